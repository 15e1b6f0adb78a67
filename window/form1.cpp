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
#include <cmath>
#include <limits>
#include <string_view>

#include "accessibility.h"
#include "form_layout.h"
#include "task_bar.h"
#include "text_fit.h"
#include "value_text.h"

namespace {

using form_layout::Control;
using form_layout::Kind;

const QColor kCaptionColour(64, 0, 0);

#ifdef Q_OS_WIN
// The Windows build carries Liberation Sans with its bold (carried_faces.h); why, in
// docs/WINDOWS.md, "Faces".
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
QString WidestValue() { return QStringLiteral("99999.") + QString(kDecimals, u'9'); }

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

// The note of a box a calculation read. A text beyond the largest double reads as an infinity,
// which the note tells in words.
QString ReadNote(double value) {
    if (std::isinf(value)) {
        const QString number = value > 0 ? QStringLiteral("a number") : QStringLiteral("a negative number");
        return QStringLiteral("Read as %1 beyond the largest the calculator can hold (%2) by the last calculation.")
            .arg(number, LargestNumberText());
    }
    return QStringLiteral("Read as %1 by the last calculation.").arg(Shortest(value));
}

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

Form1::Form1() {
    InstallAccessibility();
    setObjectName(form_layout::kWindow);
    setWindowTitle(QStringLiteral(DELTAY_TITLE));
    // A dialog frame with a close box only. The widget is no QDialog, so Enter and Escape
    // press nothing and close nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(form_layout::kWindowSize);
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

QWidget* Form1::AddControl(const Control& control, QWidget* parent, const QFont& label_font) {
    switch (control.kind) {
    case Kind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setPicture(control.picture());
        return picture;
    }
    case Kind::Frame: {
        // Labels and option buttons take their frame's font; boxes and buttons have the window's.
        auto* frame = new QGroupBox(parent);
        frame->setFont(label_font);
        frame->setTitle(control.text);
        // Opaque, so that the element-type frame hides the pictures where it overlaps them.
        frame->setAutoFillBackground(true);
        // The caption colour would pass on to labels and option buttons; they set theirs back.
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, kCaptionColour);
        frame->setPalette(palette);
        return frame;
    }
    case Kind::NumberLabel: {
        auto* label = new QLabel(control.text, parent);
        KeepDefaultTextColour(label);
        *std::find(labels_.begin(), labels_.end(), nullptr) = label;  // in the table's order
        return label;
    }
    case Kind::ValueBox:
    case Kind::UnitBox: {
        // Made empty and given its font before its text, so that the text is laid out once, in
        // the box's font rather than first in the frame's.
        const Field field = FieldNamed(control.name).value();
        auto* box = new QLineEdit(parent);
        box->setFont(font());
        box->setText(Text(model_.Text(field)));
        box->setAlignment((control.kind == Kind::ValueBox ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        box->setTextMargins(BoxTextMargins());
        // Qt would cut a typed or pasted text at 32767 characters; the model takes any length.
        box->setMaxLength(std::numeric_limits<int>::max());
        boxes_[static_cast<std::size_t>(field)] = box;
        return box;
    }
    case Kind::Button: {
        auto* button = new QPushButton(parent);
        button->setFont(font());
        button->setText(control.text);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case Kind::OptionButton: {
        auto* button = new QRadioButton(control.text, parent);
        KeepDefaultTextColour(button);
        options_->addButton(button, static_cast<int>(control.type));
        return button;
    }
    }
    Q_UNREACHABLE();
    return nullptr;
}

void Form1::KeepDefaultTextColour(QWidget* widget) const {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

void Form1::BuildControls(const QFont& label_font) {
    options_ = new QButtonGroup(this);
    for (const Control& control : form_layout::kControls) {
        QWidget* parent =
            control.parent == objectName() ? this : findChild<QWidget*>(control.parent, Qt::FindDirectChildrenOnly);
        QWidget* widget = AddControl(control, parent, label_font);
        widget->setObjectName(control.name);
        widget->setGeometry(control.place);
    }
    Frame1 = findChild<QGroupBox*>("Frame1");
    Frame2 = findChild<QGroupBox*>("Frame2");
    Frame3 = findChild<QGroupBox*>("Frame3");
    Delta = findChild<QPushButton*>("Delta");
    Y = findChild<QPushButton*>("Y");
    Option1 = findChild<QRadioButton*>("Option1");
    Option2 = findChild<QRadioButton*>("Option2");
    Option3 = findChild<QRadioButton*>("Option3");
    Image2 = findChild<QLabel*>("Image2");
    Image3 = findChild<QLabel*>("Image3");
    Option1->setChecked(true);
}

bool Form1::Fits(const Control& control, const QFont& font) const {
    const QStyle& style = *this->style();
    const QFontMetrics metrics(font);
    const QSize size = control.place.size();
    // A box must show whole its current text and the widest it may be given: a five-digit
    // result in a value box, every unit text in a unit box.
    const auto box_fits = [&](QStringList texts) {
        texts << Text(model_.Text(FieldNamed(control.name).value()));
        return std::ranges::all_of(
            texts, [&](const QString& text) { return ShowsWhole(style, size, BoxTextMargins(), metrics, text); });
    };
    switch (control.kind) {
    case Kind::Picture: return true;
    case Kind::Frame: return FrameCaptionFits(style, size, control.text, font);
    case Kind::NumberLabel:
        return metrics.horizontalAdvance(control.text) <= size.width() && metrics.height() <= size.height();
    case Kind::ValueBox: return box_fits({WidestValue()});
    case Kind::UnitBox:
        return box_fits({Text(UnitText(ElementType::Resistor)), Text(UnitText(ElementType::Inductor)),
                         Text(UnitText(ElementType::Capacitor))});
    case Kind::Button: return CaptionFits(style, size, control.text, metrics, QStyle::SE_PushButtonContents);
    case Kind::OptionButton: return CaptionFits(style, size, control.text, metrics, QStyle::SE_RadioButtonContents);
    }
    return false;
}

Form1::Fonts Form1::ChooseFonts() const {
    // Whether every control in the labels' font (or every other) fits in a font.
    const auto all_fit = [this](bool labels) {
        return [this, labels](const QFont& font) {
            return std::ranges::all_of(form_layout::kControls, [&](const Control& control) {
                return form_layout::InLabelFont(control.kind) != labels || Fits(control, font);
            });
        };
    };
    // Each size is checked from the wanted one down, and the search stops at the first that
    // fits: the sizes above it are all that are loaded besides it.
    Fonts fonts;
    const QFont boxes = Font(kBoxFaces, kBoxPixels, false);
    fonts.boxes = LargestFitting(boxes, kBoxPixels, all_fit(false)).value_or(Smallest(boxes));
    // A bitmap face comes in a few sizes only; where none of them fits, as with Wine's
    // "MS Sans Serif", the labels take the boxes' scalable face in bold.
    const QFont labels = Font(kLabelFaces, kLabelPixels, true);
    if (auto fitting = LargestFitting(labels, kLabelPixels, all_fit(true))) {
        fonts.labels = *fitting;
    } else {
        const QFont fallback = Font(kBoxFaces, kLabelPixels, true);
        fonts.labels = LargestFitting(fallback, kLabelPixels, all_fit(true)).value_or(Smallest(fallback));
    }
    return fonts;
}

void Form1::SetTabOrder() {
    // clang-format off
    QWidget* const order[] = {
        Box(Field::delta1_txt), Box(Field::Y1_txt), Delta, Y, Option1, Option2, Option3,
        Box(Field::Text1), Box(Field::Text2), Box(Field::Text3), Box(Field::Text4), Box(Field::Text5),
        Box(Field::Text6), Box(Field::delta2_txt), Box(Field::delta3_txt), Box(Field::Y2_txt), Box(Field::Y3_txt),
    };
    // clang-format on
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
    return unit.isEmpty() ? QStringLiteral("%1, %2").arg(name, place)
                          : QStringLiteral("%1 in %2, %3").arg(name, unit, place);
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
        SetNote(box, ReadNote(calculation.Value(calculation.read_fields[k])));
    }
    if (calculation.error) {
        // The boxes it was to write keep older texts, which this calculation did not make.
        for (Field field : calculation.written_fields) SetNote(Box(field), {});
        ShowFailure(FailureMessage(*calculation.error, calculation.direction));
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
                           .arg(Shortest(calculation.Value(field)), TypePlural(model_.Type()));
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
