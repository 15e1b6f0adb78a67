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

#include <limits>

#include "failure_message.h"
#include "schematics.h"
#include "x11_window.h"

namespace {

constexpr int Px(int twips) { return (twips + 7) / 15; }  // nearest pixel at 96 dpi
constexpr QRect Twips(int x, int y, int w, int h) { return {Px(x), Px(y), Px(w), Px(h)}; }

const QColor kCaptionColour(64, 0, 0);

// The labels' face is asked for first; where it is missing, Liberation Sans stands in: it has
// the proportions of the usual sans-serif dialog faces and comes with Debian.
const QStringList kLabelFaces{"MS Sans Serif", "Liberation Sans"};

QFont LabelFont() {
    QFont font;
    font.setFamilies(kLabelFaces);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// The window's own font, for the boxes and buttons: 7.5 pt is the largest size of this face at
// which "Ohms" fits the content of the 33-pixel unit boxes.
QFont BoxFont() {
    QFont font;
    font.setFamilies({"Liberation Sans"});
    font.setPointSizeF(7.5);
    font.setBold(false);
    return font;
}

QString Number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

struct Form1::NetworkPanel {
    const char* frame;
    const char* caption;
    int left;
    std::array<const char*, 3> labels;
    std::array<Field, 3> values;
    std::array<Field, 3> units;
    const char* button;
    const char* button_caption;
};

const Form1::NetworkPanel Form1::kDeltaPanel{"Frame1", "Delta Network", 240, {"Label1", "Label2", "Label3"},
                                   kDeltaFields, {Field::Text1, Field::Text2, Field::Text3},
                                   "Delta", "Calculate Delta"};
const Form1::NetworkPanel Form1::kYPanel{"Frame2", "Y Network", 2520, {"Label4", "Label5", "Label6"},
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
    setFont(BoxFont());

    BuildControls();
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
    frame->setFont(LabelFont());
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
    edit->setFont(BoxFont());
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
        KeepDefaultTextColour(label);
        AddBox(frame, panel.values[row], Twips(480, top, 735, 285), Qt::AlignHCenter);
        AddBox(frame, panel.units[row], Twips(1320, top, 495, 285), Qt::AlignLeft);
    }
    button = new QPushButton(panel.button_caption, frame);
    button->setObjectName(panel.button);
    button->setGeometry(Twips(240, 1800, 1572, 252));
    button->setFont(BoxFont());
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
}

QLineEdit* Form1::Edit(Field field) const { return fields_[static_cast<std::size_t>(field)].second; }

void Form1::Run(const std::function<void()>& command) {
    for (auto [field, edit] : fields_) model_.SetText(field, edit->text().toStdString());
    command();
    for (auto [field, edit] : fields_) {
        const QString text = QString::fromStdString(model_.Text(field));
        // Boxes the command left alone keep their cursor and undo history.
        if (edit->text() != text) edit->setText(text);
    }
}

void Form1::Calculate(Calculation (CalculatorModel::*press)(), const std::array<Field, 3>& read,
                      const std::array<Field, 3>& written) {
    Calculation calculation;
    Run([&] { calculation = (model_.*press)(); });

    for (std::size_t k = 0; k < 3; ++k) {
        const QString note = QStringLiteral("Read as %1 by the last calculation.").arg(Number(calculation.read[k]));
        Edit(read[k])->setToolTip(note);
        Edit(read[k])->setAccessibleDescription(note);
    }
    if (const auto* values = std::get_if<SideValues>(&calculation.result)) {
        for (std::size_t k = 0; k < 3; ++k) {
            const QString note = QStringLiteral("Calculated as %1 by the last calculation.").arg(Number((*values)[k]));
            Edit(written[k])->setToolTip(note);
            Edit(written[k])->setAccessibleDescription(note);
        }
        return;
    }
    const auto message = FailureMessage(std::get<ConversionError>(calculation.result), written == kDeltaFields);
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message.text, QMessageBox::Ok, this);
    box->setObjectName("FailureMessage");
    box->setInformativeText(message.advice);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
