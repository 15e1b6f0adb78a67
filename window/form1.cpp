#include "form1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <limits>
#include <string_view>

#include "schematics.h"
#include "task_bar.h"
#include "text_fit.h"

namespace {

constexpr int Px(int twips) { return (twips + 7) / 15; }  // nearest pixel at 96 dpi
constexpr QRect Twips(int x, int y, int w, int h) { return {Px(x), Px(y), Px(w), Px(h)}; }

const QColor kCaptionColour(64, 0, 0);

#ifdef Q_OS_WIN
// Windows has the labels' face only as a bitmap face in a few sizes without a bold of its own,
// which would show the captions in a regular stroke where one of its sizes fits (at 200 %). The
// program carries Liberation Sans, with its bold, in its resources (windows_faces.cpp).
const QStringList kLabelFaces{"Liberation Sans"};
#else
// The labels' face is asked for first; where it is missing, Liberation Sans stands in: it has
// the proportions of the usual sans-serif dialog faces and comes with Debian. Whatever face
// fontconfig finally gives, the sizes are fitted to it.
const QStringList kLabelFaces{"MS Sans Serif", "Liberation Sans"};
#endif
const QStringList kBoxFaces{"Liberation Sans"};

// Fonts are sized in pixels, like the layout, so that text and boxes keep their proportion at
// any dpi. The labels' 8.25 pt is 11 px at 96 dpi; the window's own font is at most 10 px.
constexpr int kLabelPixels = 11;
constexpr int kBoxPixels = 10;

// The widest text a value box must show whole: a result with five integer digits.
constexpr auto kWidestValue = "99999.999";

QFont Font(const QStringList& faces, int pixels, bool bold) {
    QFont font;
    font.setFamilies(faces);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

void SetNote(QLineEdit* box, const QString& note) {
    box->setToolTip(note);
    box->setAccessibleDescription(note);
}

}  // namespace

struct Form1::NetworkPanel {
    const char* frame;
    const char* caption;
    int left;
    std::size_t first_label;  // index of its first number label in labels_
    std::array<const char*, 3> labels;
    std::array<Field, 3> values;
    std::array<Field, 3> units;
    const char* button;
    const char* button_caption;
};

const Form1::NetworkPanel Form1::kDeltaPanel{"Frame1", "Delta Network", 240, 0, {"Label1", "Label2", "Label3"},
                                   kDeltaFields, {Field::Text1, Field::Text2, Field::Text3},
                                   "Delta", "Calculate Delta"};
const Form1::NetworkPanel Form1::kYPanel{"Frame2", "Y Network", 2520, 3, {"Label4", "Label5", "Label6"},
                               kYFields, {Field::Text4, Field::Text5, Field::Text6},
                               "Y", "Calculate Y"};

Form1::Form1() {
    setObjectName("Form1");
    setWindowTitle("Delta - Y Transformation");
    // A dialog frame with a close box only. The widget is no QDialog, so Enter and Escape
    // press nothing and close nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(4830), Px(3960));
    setWindowIcon(QIcon(QStringLiteral(":/delta-y.xpm")));
    setFont(Font(kBoxFaces, kBoxPixels, false));

    BuildControls();
    FitFonts();
    SetTabOrder();
    SetAccessibility();
    Connect();
    Box(Field::delta1_txt)->setFocus();
    KeepOutOfTaskBar(*this);
}

QGroupBox* Form1::AddFrame(const char* name, const char* caption, QRect place) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    frame->setGeometry(place);
    // Opaque, so that the element-type frame hides the pictures where it overlaps them.
    frame->setAutoFillBackground(true);
    // The caption colour would pass on to labels and option buttons; they set theirs back.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, kCaptionColour);
    frame->setPalette(palette);
    return frame;
}

void Form1::AddBox(QWidget* parent, Field field, QRect place, Qt::Alignment alignment) {
    auto* box = new QLineEdit(Text(model_.Text(field)), parent);
    box->setObjectName(Text(FieldName(field)));
    box->setGeometry(place);
    box->setAlignment(alignment | Qt::AlignVCenter);
    // Of the 2 px that Qt keeps between the frame and the text, one goes to the text, so that a
    // result with five integer digits fits a 49-pixel value box at the labels' sizes.
    box->setTextMargins(-1, 0, -1, 0);
    // Qt would cut a typed or pasted text at 32767 characters; the model takes any length.
    box->setMaxLength(std::numeric_limits<int>::max());
    boxes_[static_cast<std::size_t>(field)] = box;
}

void Form1::KeepDefaultTextColour(QWidget* widget) const {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

QGroupBox* Form1::AddNetworkPanel(const NetworkPanel& panel, QPushButton*& button) {
    QGroupBox* frame = AddFrame(panel.frame, panel.caption, Twips(panel.left, 120, 2052, 2172));
    for (std::size_t row = 0; row < 3; ++row) {
        const int top = 360 + 480 * static_cast<int>(row);
        auto* label = new QLabel(QString::number(row + 1), frame);
        label->setObjectName(panel.labels[row]);
        label->setGeometry(Twips(240, top, 252, 252));
        labels_[panel.first_label + row] = label;
        KeepDefaultTextColour(label);
        AddBox(frame, panel.values[row], Twips(480, top, 735, 285), Qt::AlignHCenter);
        AddBox(frame, panel.units[row], Twips(1320, top, 495, 285), Qt::AlignLeft);
    }
    button = new QPushButton(panel.button_caption, frame);
    button->setObjectName(panel.button);
    button->setGeometry(Twips(240, 1800, 1572, 252));
    button->setAutoDefault(false);
    button->setDefault(false);
    return frame;
}

void Form1::BuildControls() {
    // The pictures come first so that Frame3, created later, is drawn over them where they meet.
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(Twips(120, 2640, 1725, 1140));
    Image2->setPicture(DeltaSchematic());
    Image3 = new QLabel(this);
    Image3->setObjectName("Image3");
    Image3->setGeometry(Twips(3240, 2520, 1485, 1320));
    Image3->setPicture(YSchematic());

    Frame1 = AddNetworkPanel(kDeltaPanel, Delta);
    Frame2 = AddNetworkPanel(kYPanel, Y);

    Frame3 = AddFrame("Frame3", "Element Type", Twips(1800, 2760, 1695, 1092));
    options_ = new QButtonGroup(this);
    // Each caption begins with four blanks, which set the word off from its button.
    const struct { QRadioButton*& button; const char* name; const char* caption; QRect place; ElementType type; } options[] = {
        {Option1, "Option1", "    Resistor", Twips(120, 240, 1332, 252), ElementType::Resistor},
        {Option2, "Option2", "    Inductor", Twips(120, 480, 1332, 252), ElementType::Inductor},
        {Option3, "Option3", "    Capacitor", Twips(120, 720, 1455, 225), ElementType::Capacitor},
    };
    for (const auto& option : options) {
        option.button = new QRadioButton(option.caption, Frame3);
        option.button->setObjectName(option.name);
        option.button->setGeometry(option.place);
        KeepDefaultTextColour(option.button);
        options_->addButton(option.button, static_cast<int>(option.type));
    }
    Option1->setChecked(true);
}

void Form1::FitFonts() {
    // Each box must show whole its current text and the widest it may be given: a five-digit
    // result in a value box, every unit text in a unit box.
    QStringList units;
    for (auto type : {ElementType::Resistor, ElementType::Inductor, ElementType::Capacitor}) units << Text(UnitText(type));
    const auto box_fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        for (Field field : kFields) {
            const bool unit = std::find(kUnitFields.begin(), kUnitFields.end(), field) != kUnitFields.end();
            QStringList texts = unit ? units : QStringList{kWidestValue};
            texts << Box(field)->text();
            for (const QString& text : texts) {
                if (!ShowsWhole(*Box(field), metrics, text)) return false;
            }
        }
        return CaptionFits(*Delta, metrics, QStyle::SE_PushButtonContents) &&
               CaptionFits(*Y, metrics, QStyle::SE_PushButtonContents);
    };
    const auto label_fits = [this](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const QRadioButton* option : {Option1, Option2, Option3}) {
            if (!CaptionFits(*option, metrics, QStyle::SE_RadioButtonContents)) return false;
        }
        for (const QLabel* label : labels_) {
            if (metrics.horizontalAdvance(label->text()) > label->width() || metrics.height() > label->height())
                return false;
        }
        return CaptionFits(*Frame1, font) && CaptionFits(*Frame2, font) && CaptionFits(*Frame3, font);
    };
    const QFont box_font = LargestFitting(Font(kBoxFaces, kBoxPixels, false), kBoxPixels, box_fits)
                               .value_or(Smallest(Font(kBoxFaces, kBoxPixels, false)));
    // A bitmap face comes in a few sizes only; where none of them fits, as with Wine's
    // "MS Sans Serif", the labels take the boxes' scalable face in bold.
    const QFont label_font =
        LargestFitting(Font(kLabelFaces, kLabelPixels, true), kLabelPixels, label_fits)
            .value_or(LargestFitting(Font(kBoxFaces, kLabelPixels, true), kLabelPixels, label_fits)
                          .value_or(Smallest(Font(kBoxFaces, kLabelPixels, true))));
    // Labels and option buttons take their frame's font; boxes and buttons have the window's.
    setFont(box_font);
    for (QGroupBox* frame : {Frame1, Frame2, Frame3}) frame->setFont(label_font);
    for (QLineEdit* box : boxes_) box->setFont(box_font);
    Delta->setFont(box_font);
    Y->setFont(box_font);
}

void Form1::SetTabOrder() {
    QWidget* const order[] = {
        Box(Field::delta1_txt), Box(Field::Y1_txt), Delta, Y, Option1, Option2, Option3,
        Box(Field::Text1), Box(Field::Text2), Box(Field::Text3), Box(Field::Text4), Box(Field::Text5),
        Box(Field::Text6), Box(Field::delta2_txt), Box(Field::delta3_txt), Box(Field::Y2_txt), Box(Field::Y3_txt),
    };
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);
}

void Form1::SetAccessibility() {
    // Delta side k joins the terminals below; Y arm k runs from terminal k to the centre.
    const char* const delta_terminals[] = {"1 and 3", "2 and 3", "1 and 2"};
    for (std::size_t k = 0; k < 3; ++k) {
        const int number = static_cast<int>(k) + 1;
        Box(kDeltaFields[k])->setAccessibleName(
            QStringLiteral("Delta %1, between terminals %2").arg(number).arg(delta_terminals[k]));
        Box(kYFields[k])->setAccessibleName(QStringLiteral("Y arm %1, from terminal %1 to the centre").arg(number));
        Box(kUnitFields[k])->setAccessibleName(QStringLiteral("Delta %1 unit").arg(number));
        Box(kUnitFields[k + 3])->setAccessibleName(QStringLiteral("Y arm %1 unit").arg(number));
    }

    // Screen readers get the words, not the captions' leading blanks.
    Option1->setAccessibleName("Resistor");
    Option2->setAccessibleName("Inductor");
    Option3->setAccessibleName("Capacitor");

    Image2->setAccessibleName("Delta network schematic");
    Image2->setAccessibleDescription(
        "Terminals 1 and 2 at the top, terminal 3 at the bottom, grounded. Delta 3 joins terminals 1 and 2, "
        "delta 1 joins terminals 1 and 3, delta 2 joins terminals 2 and 3.");
    Image3->setAccessibleName("Y network schematic");
    Image3->setAccessibleDescription(
        "Terminals 1 and 2 at the top, terminal 3 at the bottom, grounded. Arm 1 runs from terminal 1, "
        "arm 2 from terminal 2 and arm 3 from terminal 3 to the centre node.");
}

void Form1::Connect() {
    for (Field field : kFields) {
        QLineEdit* box = Box(field);
        connect(box, &QLineEdit::textEdited, this, [this, field, box](const QString& text) {
            model_.SetText(field, text.toStdString());
            // A note tells what a calculation read or wrote; the edited text is neither.
            SetNote(box, {});
        });
    }
    connect(options_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) ShowTexts(model_.SelectElementType(static_cast<ElementType>(id)));
    });
    connect(Delta, &QPushButton::clicked, this, [this] { Show(model_.PressCalculateDelta()); });
    connect(Y, &QPushButton::clicked, this, [this] { Show(model_.PressCalculateY()); });
}

template <std::size_t N>
void Form1::ShowTexts(const std::array<Field, N>& fields) {
    for (Field field : fields) {
        Box(field)->setText(Text(model_.Text(field)));
        Box(field)->setCursorPosition(0);  // a text too long for its box shows its start
    }
}

void Form1::Show(const Calculation& calculation) {
    for (std::size_t k = 0; k < 3; ++k) {
        QLineEdit* box = Box(calculation.read_fields[k]);
        box->setCursorPosition(0);
        SetNote(box, QStringLiteral("Read as %1 by the last calculation.").arg(Shortest(calculation.read[k])));
    }
    const auto* values = std::get_if<SideValues>(&calculation.result);
    if (values == nullptr) {
        // The boxes it was to write keep older texts, which this calculation did not make.
        for (Field field : calculation.written_fields) SetNote(Box(field), {});
        ShowFailure(FailureMessage(std::get<ConversionError>(calculation.result), calculation.direction));
        return;
    }
    ShowTexts(calculation.written_fields);
    for (std::size_t k = 0; k < 3; ++k) {
        QLineEdit* box = Box(calculation.written_fields[k]);
        QString note = QStringLiteral("Calculated as %1 by the last calculation.").arg(Shortest((*values)[k]));
        // A result too wide for its box is shown by its start; the note gives it whole.
        if (!ShowsWhole(*box, box->fontMetrics(), box->text())) note = box->text() + '\n' + note;
        SetNote(box, note);
    }
}

void Form1::ShowFailure(const FailureText& message) {
    // One message box serves every failure: a new top-level window each time would leave
    // resources of the windowing system behind.
    if (failure_ == nullptr) {
        failure_ = new QMessageBox(QMessageBox::Warning, windowTitle(), {}, QMessageBox::Ok, this);
        failure_->setObjectName("FailureMessage");
        failure_->setDefaultButton(QMessageBox::Ok);
        failure_->setEscapeButton(QMessageBox::Ok);
    }
    failure_->setText(message.text);
    failure_->setInformativeText(message.advice);
    failure_->open();
}
