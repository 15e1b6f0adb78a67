#include "form1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <string_view>

#include "accessibility.h"
#include "schematics.h"
#include "task_bar.h"
#include "text_fit.h"

namespace {

constexpr int Px(int twips) { return (twips + 7) / 15; }  // nearest pixel at 96 dpi
constexpr QRect Twips(int x, int y, int w, int h) { return {Px(x), Px(y), Px(w), Px(h)}; }
constexpr QSize TwipSize(int w, int h) { return {Px(w), Px(h)}; }
constexpr QRect Twips(int x, int y, QSize size) { return {QPoint(Px(x), Px(y)), size}; }

// The sizes the fonts are fitted to, before the controls are made.
constexpr QSize kPanelSize = TwipSize(2052, 2172);
constexpr QSize kNumberSize = TwipSize(252, 252);
constexpr QSize kValueBoxSize = TwipSize(735, 285);
constexpr QSize kUnitBoxSize = TwipSize(495, 285);
constexpr QSize kButtonSize = TwipSize(1572, 252);
constexpr QRect kTypeFramePlace = Twips(1800, 2760, 1695, 1092);
constexpr auto kTypeFrameCaption = "Element Type";

// Each caption begins with four blanks, which set the word off from its button.
struct OptionButton {
    const char* name;
    const char* caption;
    QRect place;
    ElementType type;
};
constexpr OptionButton kOptions[] = {
    {"Option1", "    Resistor", Twips(120, 240, 1332, 252), ElementType::Resistor},
    {"Option2", "    Inductor", Twips(120, 480, 1332, 252), ElementType::Inductor},
    {"Option3", "    Capacitor", Twips(120, 720, 1455, 225), ElementType::Capacitor},
};

const QColor kCaptionColour(64, 0, 0);

#ifdef Q_OS_WIN
// Windows has the labels' face only as a bitmap face in a few sizes without a bold of its own,
// which would show the captions in a regular stroke where one of its sizes fits (at 200 %). The
// program carries Liberation Sans, with its bold, in its resources (windows_faces.cpp).
const QStringList kLabelFaces{"Liberation Sans"};
#else
// The labels' face is asked for first where the font database has it; elsewhere Liberation Sans
// stands in: it has the proportions of the usual sans-serif dialog faces and comes with Debian.
// A face the database lacks is never asked for (see InstalledFaces). Whatever face is finally
// given, the sizes are fitted to it.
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
    font.setFamilies(InstalledFaces(faces, QFont::SansSerif));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The unit box beside a value box: Text1 … Text3 beside delta1_txt … delta3_txt, Text4 … Text6
// beside Y1_txt … Y3_txt.
Field UnitBeside(Field value) { return kUnitFields[static_cast<std::size_t>(value)]; }

bool IsUnit(Field field) { return std::find(kUnitFields.begin(), kUnitFields.end(), field) != kUnitFields.end(); }

// How a note names the element type a calculation ran for, in the order of ElementType.
QString TypePlural(ElementType type) {
    static const QString plurals[] = {"resistors", "inductors", "capacitors"};
    return plurals[static_cast<std::size_t>(type)];
}

QString Shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Of the 2 px that Qt keeps between the frame and the text, one goes to the text, so that a
// result with five integer digits fits a 49-pixel value box at the labels' sizes.
QMargins BoxTextMargins() { return {-1, 0, -1, 0}; }

// The note is the box's tooltip, and its description to screen readers (TextBoxAccessible).
void SetNote(QLineEdit* box, const QString& note) {
    if (box->toolTip() == note) return;
    box->setToolTip(note);
    DescriptionChanged(*box);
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
    InstallAccessibility();
    setObjectName("Form1");
    setWindowTitle(QStringLiteral(DELTAY_TITLE));
    // A dialog frame with a close box only. The widget is no QDialog, so Enter and Escape
    // press nothing and close nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(4830), Px(3960));
    setWindowIcon(QIcon(QStringLiteral(":/delta-y.xpm")));
    // The fonts are chosen before any control is made, and each control is made in its font:
    // none is laid out again for a new font.
    const Fonts fonts = ChooseFonts();
    setFont(fonts.boxes);
    {
        // Qt's line edit lays out its text once as it is made, before it has its parent's font,
        // in the application's font: the default face would be looked up through the platform's
        // fallbacks and loaded, about a tenth of the start-up, only to be dropped at once. While
        // the controls are made, the application's font is the boxes'.
        const auto restore = qScopeGuard([font = QGuiApplication::font()] { QGuiApplication::setFont(font); });
        QGuiApplication::setFont(fonts.boxes);
        BuildControls(fonts.labels);
    }
    SetTabOrder();
    SetAccessibility();
    Connect();
    Box(Field::delta1_txt)->setFocus();
    KeepOutOfTaskBar(*this);
}

QGroupBox* Form1::AddFrame(const char* name, const char* caption, QRect place, const QFont& font) {
    // Labels and option buttons take their frame's font; boxes and buttons have the window's.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(name);
    frame->setFont(font);
    frame->setTitle(caption);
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
    // Made empty and given its font before its text, so that the text is laid out once, in the
    // box's font rather than first in the frame's.
    auto* box = new QLineEdit(parent);
    box->setFont(font());
    box->setText(Text(model_.Text(field)));
    box->setObjectName(Text(FieldName(field)));
    box->setGeometry(place);
    box->setAlignment(alignment | Qt::AlignVCenter);
    box->setTextMargins(BoxTextMargins());
    // Qt would cut a typed or pasted text at 32767 characters; the model takes any length.
    box->setMaxLength(std::numeric_limits<int>::max());
    boxes_[static_cast<std::size_t>(field)] = box;
}

void Form1::KeepDefaultTextColour(QWidget* widget) const {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

QGroupBox* Form1::AddNetworkPanel(const NetworkPanel& panel, QPushButton*& button, const QFont& label_font) {
    QGroupBox* frame = AddFrame(panel.frame, panel.caption, Twips(panel.left, 120, kPanelSize), label_font);
    for (std::size_t row = 0; row < 3; ++row) {
        const int top = 360 + 480 * static_cast<int>(row);
        auto* label = new QLabel(QString::number(row + 1), frame);
        label->setObjectName(panel.labels[row]);
        label->setGeometry(Twips(240, top, kNumberSize));
        labels_[panel.first_label + row] = label;
        KeepDefaultTextColour(label);
        AddBox(frame, panel.values[row], Twips(480, top, kValueBoxSize), Qt::AlignHCenter);
        AddBox(frame, panel.units[row], Twips(1320, top, kUnitBoxSize), Qt::AlignLeft);
    }
    button = new QPushButton(frame);
    button->setFont(font());
    button->setText(panel.button_caption);
    button->setObjectName(panel.button);
    button->setGeometry(Twips(240, 1800, kButtonSize));
    button->setAutoDefault(false);
    button->setDefault(false);
    return frame;
}

void Form1::BuildControls(const QFont& label_font) {
    // The pictures come first so that Frame3, created later, is drawn over them where they meet.
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(Twips(120, 2640, 1725, 1140));
    Image2->setPicture(DeltaSchematic());
    Image3 = new QLabel(this);
    Image3->setObjectName("Image3");
    Image3->setGeometry(Twips(3240, 2520, 1485, 1320));
    Image3->setPicture(YSchematic());

    Frame1 = AddNetworkPanel(kDeltaPanel, Delta, label_font);
    Frame2 = AddNetworkPanel(kYPanel, Y, label_font);

    Frame3 = AddFrame("Frame3", kTypeFrameCaption, kTypeFramePlace, label_font);
    options_ = new QButtonGroup(this);
    QRadioButton** const buttons[] = {&Option1, &Option2, &Option3};
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        const OptionButton& option = kOptions[k];
        auto* button = new QRadioButton(option.caption, Frame3);
        button->setObjectName(option.name);
        button->setGeometry(option.place);
        KeepDefaultTextColour(button);
        options_->addButton(button, static_cast<int>(option.type));
        *buttons[k] = button;
    }
    Option1->setChecked(true);
}

Form1::Fonts Form1::ChooseFonts() const {
    const QStyle& style = *this->style();
    // Each box must show whole its current text and the widest it may be given: a five-digit
    // result in a value box, every unit text in a unit box.
    QStringList units;
    for (auto type : {ElementType::Resistor, ElementType::Inductor, ElementType::Capacitor}) units << Text(UnitText(type));
    const QMargins box_margins = BoxTextMargins();
    const auto box_fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        for (Field field : kFields) {
            const bool unit = IsUnit(field);
            QStringList texts = unit ? units : QStringList{kWidestValue};
            texts << Text(model_.Text(field));
            for (const QString& text : texts) {
                if (!ShowsWhole(style, unit ? kUnitBoxSize : kValueBoxSize, box_margins, metrics, text)) return false;
            }
        }
        for (const NetworkPanel* panel : {&kDeltaPanel, &kYPanel}) {
            if (!CaptionFits(style, kButtonSize, panel->button_caption, metrics, QStyle::SE_PushButtonContents))
                return false;
        }
        return true;
    };
    const auto label_fits = [&style](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const OptionButton& option : kOptions) {
            if (!CaptionFits(style, option.place.size(), option.caption, metrics, QStyle::SE_RadioButtonContents))
                return false;
        }
        for (int number = 1; number <= 3; ++number) {
            if (metrics.horizontalAdvance(QString::number(number)) > kNumberSize.width() ||
                metrics.height() > kNumberSize.height())
                return false;
        }
        return FrameCaptionFits(style, kPanelSize, kDeltaPanel.caption, font) &&
               FrameCaptionFits(style, kPanelSize, kYPanel.caption, font) &&
               FrameCaptionFits(style, kTypeFramePlace.size(), kTypeFrameCaption, font);
    };
    // Each size is checked from the wanted one down, and the search stops at the first that
    // fits: the sizes above it are all that are loaded besides it.
    Fonts fonts;
    const QFont boxes = Font(kBoxFaces, kBoxPixels, false);
    fonts.boxes = LargestFitting(boxes, kBoxPixels, box_fits).value_or(Smallest(boxes));
    // A bitmap face comes in a few sizes only; where none of them fits, as with Wine's
    // "MS Sans Serif", the labels take the boxes' scalable face in bold.
    const QFont labels = Font(kLabelFaces, kLabelPixels, true);
    if (auto fitting = LargestFitting(labels, kLabelPixels, label_fits)) {
        fonts.labels = *fitting;
    } else {
        const QFont fallback = Font(kBoxFaces, kLabelPixels, true);
        fonts.labels = LargestFitting(fallback, kLabelPixels, label_fits).value_or(Smallest(fallback));
    }
    return fonts;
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
    for (std::size_t k = 0; k < 3; ++k) {
        Box(kUnitFields[k])->setAccessibleName(QStringLiteral("Delta %1 unit").arg(k + 1));
        Box(kUnitFields[k + 3])->setAccessibleName(QStringLiteral("Y %1 unit").arg(k + 1));
    }
    NameValueBoxesBeside(kUnitFields);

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

QString Form1::UnitOf(Field value) const { return Box(UnitBeside(value))->text().trimmed(); }

QString Form1::ValueName(Field field) const {
    // A box is first called what the failure message calls it ("Y 2"), then by its unit, then
    // by where it sits: delta side k joins the terminals below, Y arm k runs from terminal k.
    const char* const delta_terminals[] = {"1 and 3", "2 and 3", "1 and 2"};
    const auto index = static_cast<std::size_t>(field);
    const bool delta = index < 3;
    const int k = static_cast<int>(index % 3);
    const QString name = ValueCalled(delta, k + 1);
    const QString place = delta ? QStringLiteral("between terminals %1").arg(delta_terminals[k])
                                : QStringLiteral("arm from terminal %1 to the centre").arg(k + 1);
    const QString unit = UnitOf(field);
    return unit.isEmpty() ? QStringLiteral("%1, %2").arg(name, place) : QStringLiteral("%1 in %2, %3").arg(name, unit, place);
}

template <std::size_t N>
void Form1::NameValueBoxesBeside(const std::array<Field, N>& units) {
    for (const auto& side : {kDeltaFields, kYFields}) {
        for (Field value : side) {
            if (std::find(units.begin(), units.end(), UnitBeside(value)) != units.end())
                Box(value)->setAccessibleName(ValueName(value));
        }
    }
}

void Form1::Connect() {
    for (Field field : kFields) {
        QLineEdit* box = Box(field);
        connect(box, &QLineEdit::textEdited, this, [this, field, box](const QString& text) {
            model_.SetText(field, text.toStdString());
            // A note tells what a calculation read or wrote; the edited text is neither.
            SetNote(box, {});
            if (IsUnit(field)) NameValueBoxesBeside(std::array{field});
        });
    }
    connect(options_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) return;
        const auto type = static_cast<ElementType>(id);
        const auto& units = model_.SelectElementType(type);
        ShowTexts(units);
        NameValueBoxesBeside(units);
        Announce(*this, QStringLiteral("All units are now %1.").arg(Text(UnitText(type))));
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
    // The results are announced, as the boxes that show them do not have the focus.
    const bool to_delta = calculation.direction == Direction::ToDelta;
    QStringList results;
    for (std::size_t k = 0; k < 3; ++k) {
        const Field field = calculation.written_fields[k];
        QLineEdit* box = Box(field);
        QString note = QStringLiteral("Calculated as %1 by the last calculation, for %2.")
                           .arg(Shortest((*values)[k]), TypePlural(model_.Type()));
        // A result too wide for its box is shown by its start; the note gives it whole.
        if (!ShowsWhole(*box, box->fontMetrics(), box->text())) note = box->text() + '\n' + note;
        SetNote(box, note);
        const QString unit = UnitOf(field);
        results << QStringLiteral("%1 is %2").arg(ValueCalled(to_delta, static_cast<int>(k) + 1), box->text()) +
                       (unit.isEmpty() ? QString() : ' ' + unit);
    }
    Announce(*this, QStringLiteral("New %1 values: %2.").arg(to_delta ? "delta" : "Y", results.join(", ")));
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
    DescribeMessage(*failure_);
    failure_->open();
}
