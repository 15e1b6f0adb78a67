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
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <functional>
#include <limits>

#include "failure_message.h"
#include "schematics.h"
#include "x11_window.h"

namespace {

constexpr int Px(int twips) { return (twips + 7) / 15; }  // nearest pixel at 96 dpi
constexpr QRect Twips(int x, int y, int w, int h) { return {Px(x), Px(y), Px(w), Px(h)}; }

const QColor kCaptionColour(64, 0, 0);

// The labels' face is asked for first; where it is missing, Liberation Sans stands in: it has
// the proportions of the usual sans-serif dialog faces and comes with Debian. Whatever face
// fontconfig finally gives, the sizes below are fitted to it.
const QStringList kLabelFaces{"MS Sans Serif", "Liberation Sans"};
const QStringList kBoxFaces{"Liberation Sans"};

// Fonts are sized in pixels, like the layout, so that text and boxes keep their proportion at
// any dpi. The labels' 8.25 pt is 11 px at 96 dpi; the window's own font is at most 10 px.
constexpr int kLabelPixels = 11;
constexpr int kBoxPixels = 10;
constexpr int kSmallestPixels = 6;

// The widest texts each font must show whole, besides the controls' own captions: a result
// with five integer digits in a value box, and every unit text in a unit box.
constexpr auto kWidestValue = "99999.999";

QFont Font(const QStringList& faces, int pixels, bool bold) {
    QFont font;
    font.setFamilies(faces);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Qt's line edit keeps 2 px between its contents rectangle and the text, and centres or aligns
// a text only when its width plus one fits there; otherwise it scrolls.
constexpr int kLineEditMargin = 2;

bool FitsLineEdit(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return metrics.horizontalAdvance(text) + 1 <= contents.width() - 2 * kLineEditMargin &&
           metrics.height() <= contents.height();
}

bool FitsButton(const QAbstractButton& button, const QFontMetrics& metrics, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(element, &option, &button);
    return metrics.horizontalAdvance(button.text()) <= contents.width() && metrics.height() <= contents.height();
}

bool FitsFrame(const QGroupBox& frame, const QFont& font) {
    QGroupBox probe(frame.title());  // the caption rectangle follows the frame's font
    probe.setFont(font);
    probe.setGeometry(frame.geometry());
    QStyleOptionGroupBox option;
    option.initFrom(&probe);
    option.text = probe.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = probe.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &probe);
    return probe.rect().contains(label) && QFontMetrics(font).horizontalAdvance(probe.title()) <= label.width();
}

/// The largest pixel size from `largest` down at which `fits` holds, else the smallest tried.
QFont FittedFont(const QStringList& faces, int largest, bool bold, const std::function<bool(const QFont&)>& fits) {
    for (int pixels = largest; pixels > kSmallestPixels; --pixels) {
        QFont font = Font(faces, pixels, bold);
        if (fits(font)) return font;
    }
    return Font(faces, kSmallestPixels, bold);
}

QString Shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

void SetNote(QLineEdit* edit, const QString& note) {
    edit->setToolTip(note);
    edit->setAccessibleDescription(note);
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
    // A plain top-level widget, not a dialog class: nothing here reacts to Enter or Escape.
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
    Edit(Field::delta1_txt)->setFocus();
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
    auto* edit = new QLineEdit(QString::fromStdString(model_.Text(field)), parent);
    edit->setObjectName(QString::fromUtf8(FieldName(field).data(), static_cast<qsizetype>(FieldName(field).size())));
    edit->setGeometry(place);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    // Of the 2 px that Qt keeps between the frame and the text, one goes to the text, so that a
    // result with five integer digits fits a 49-pixel value box in the font sizes of the labels.
    edit->setTextMargins(-1, 0, -1, 0);
    edit->setMaxLength(std::numeric_limits<int>::max());
    fields_[static_cast<std::size_t>(field)] = {field, edit};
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
    const QFont box_font = FittedFont(kBoxFaces, kBoxPixels, false, [this](const QFont& font) {
        const QFontMetrics metrics(font);
        for (auto [field, edit] : fields_) {
            QStringList texts{edit->text()};
            if (std::find(kUnitFields.begin(), kUnitFields.end(), field) != kUnitFields.end()) {
                for (auto type : {ElementType::Resistor, ElementType::Inductor, ElementType::Capacitor})
                    texts << QString::fromUtf8(UnitText(type).data(), static_cast<qsizetype>(UnitText(type).size()));
            } else {
                texts << kWidestValue;
            }
            for (const QString& text : texts) {
                if (!FitsLineEdit(*edit, metrics, text)) return false;
            }
        }
        return FitsButton(*Delta, metrics, QStyle::SE_PushButtonContents) &&
               FitsButton(*Y, metrics, QStyle::SE_PushButtonContents);
    });
    const QFont label_font = FittedFont(kLabelFaces, kLabelPixels, true, [this](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const QRadioButton* option : {Option1, Option2, Option3}) {
            if (!FitsButton(*option, metrics, QStyle::SE_RadioButtonContents)) return false;
        }
        for (const QLabel* label : labels_) {
            if (metrics.horizontalAdvance(label->text()) > label->width() || metrics.height() > label->height())
                return false;
        }
        return FitsFrame(*Frame1, font) && FitsFrame(*Frame2, font) && FitsFrame(*Frame3, font);
    });
    // Labels and option buttons take their frame's font; boxes and buttons have the window's.
    setFont(box_font);
    for (QGroupBox* frame : {Frame1, Frame2, Frame3}) frame->setFont(label_font);
    for (auto [field, edit] : fields_) edit->setFont(box_font);
    Delta->setFont(box_font);
    Y->setFont(box_font);
}

void Form1::SetTabOrder() {
    const QWidget* order[] = {
        Edit(Field::delta1_txt), Edit(Field::Y1_txt), Delta, Y, Option1, Option2, Option3,
        Edit(Field::Text1), Edit(Field::Text2), Edit(Field::Text3), Edit(Field::Text4), Edit(Field::Text5),
        Edit(Field::Text6), Edit(Field::delta2_txt), Edit(Field::delta3_txt), Edit(Field::Y2_txt), Edit(Field::Y3_txt),
    };
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        setTabOrder(const_cast<QWidget*>(order[k]), const_cast<QWidget*>(order[k + 1]));
    }
}

void Form1::SetAccessibility() {
    const struct { Field field; const char* name; } names[] = {
        {Field::delta1_txt, "Delta 1, between terminals 1 and 3"},
        {Field::delta2_txt, "Delta 2, between terminals 2 and 3"},
        {Field::delta3_txt, "Delta 3, between terminals 1 and 2"},
        {Field::Y1_txt, "Y arm 1, from terminal 1 to the centre"},
        {Field::Y2_txt, "Y arm 2, from terminal 2 to the centre"},
        {Field::Y3_txt, "Y arm 3, from terminal 3 to the centre"},
        {Field::Text1, "Delta 1 unit"},
        {Field::Text2, "Delta 2 unit"},
        {Field::Text3, "Delta 3 unit"},
        {Field::Text4, "Y arm 1 unit"},
        {Field::Text5, "Y arm 2 unit"},
        {Field::Text6, "Y arm 3 unit"},
    };
    for (const auto& [field, name] : names) Edit(field)->setAccessibleName(name);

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
    connect(options_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) Run([this, id] { model_.SelectElementType(static_cast<ElementType>(id)); });
    });
    connect(Delta, &QPushButton::clicked, this,
            [this] { Calculate(&CalculatorModel::PressCalculateDelta, kYFields, kDeltaFields); });
    connect(Y, &QPushButton::clicked, this,
            [this] { Calculate(&CalculatorModel::PressCalculateY, kDeltaFields, kYFields); });
    // A note describes the text a calculation saw or wrote; once the user edits it, it is gone.
    for (auto [field, edit] : fields_) {
        connect(edit, &QLineEdit::textEdited, this, [edit] { SetNote(edit, {}); });
    }
}

QLineEdit* Form1::Edit(Field field) const { return fields_[static_cast<std::size_t>(field)].second; }

void Form1::Run(const std::function<void()>& command) {
    for (auto [field, edit] : fields_) model_.SetText(field, edit->text().toStdString());
    command();
    for (auto [field, edit] : fields_) {
        const QString text = QString::fromStdString(model_.Text(field));
        // Boxes the command left alone keep their cursor and undo history.
        if (edit->text() == text) continue;
        edit->setText(text);
        edit->setCursorPosition(0);  // a text too long for its box shows its start
    }
}

void Form1::Calculate(Calculation (CalculatorModel::*press)(), const std::array<Field, 3>& read,
                      const std::array<Field, 3>& written) {
    Calculation calculation;
    Run([&] { calculation = (model_.*press)(); });

    for (std::size_t k = 0; k < 3; ++k) {
        QLineEdit* edit = Edit(read[k]);
        edit->setCursorPosition(0);
        SetNote(edit, QStringLiteral("Read as %1 by the last calculation.").arg(Shortest(calculation.read[k])));
    }
    if (const auto* values = std::get_if<SideValues>(&calculation.result)) {
        for (std::size_t k = 0; k < 3; ++k) {
            QLineEdit* edit = Edit(written[k]);
            QString note = QStringLiteral("Calculated as %1 by the last calculation.").arg(Shortest((*values)[k]));
            // A result too wide for its box is shown by its start; the note gives it whole.
            if (!FitsLineEdit(*edit, edit->fontMetrics(), edit->text())) note = edit->text() + "\n" + note;
            SetNote(edit, note);
        }
        return;
    }
    // The boxes that were to be written keep older texts, which this calculation did not make.
    for (Field field : written) SetNote(Edit(field), {});
    ShowFailure(FailureMessage(std::get<ConversionError>(calculation.result), written == kDeltaFields));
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
