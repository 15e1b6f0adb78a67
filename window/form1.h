#pragma once

// The calculator's one window. Data flows one way through it:
//
//   typing in a box  ->  CalculatorModel::SetText        (the model holds every text)
//   a click          ->  one model command: PressCalculateDelta, PressCalculateY or
//                        SelectElementType, which reads and writes the model's texts
//   its report       ->  Show(): just the boxes the command wrote take the model's new texts,
//                        with notes on what was read and calculated, or the failure message
//
// The window never computes anything, and the model knows nothing of widgets.

#include <QWidget>

#include <array>

#include "calculator_model.h"
#include "failure_message.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;

namespace form_layout {
struct Control;
}

/// The calculator's one window: the delta and Y panels, the element type group and the two
/// schematic pictures, bound to a CalculatorModel that it owns.
class Form1 : public QWidget {
public:
    /// The window in its initial state, not yet shown.
    Form1();

private:
    struct Fonts {
        QFont boxes;   // the window's, its boxes' and its buttons'
        QFont labels;  // the frames', their labels' and option buttons'
    };

    /// A control of the layout table in `parent`, without its name and place; frames take
    /// `label_font`.
    QWidget* AddControl(const form_layout::Control& control, QWidget* parent, const QFont& label_font);
    void KeepDefaultTextColour(QWidget* widget) const;
    /// Whether a control of the layout table shows its texts whole in the font.
    bool Fits(const form_layout::Control& control, const QFont& font) const;
    /// The labels' and the window's fonts, each at the largest size at which every text it
    /// shows fits its control, for the controls of the layout table.
    Fonts ChooseFonts() const;
    void BuildControls(const QFont& label_font);
    void SetTabOrder();
    void SetAccessibility();
    /// The unit a value box's unit box shows now, without blanks around it.
    QString UnitOf(Field value) const;
    /// What a screen reader calls a value box: its name in the failure message, its unit and
    /// its place in the network.
    QString ValueName(Field field) const;
    /// Names again the value boxes beside the given unit boxes, with the units they show now.
    template <std::size_t N>
    void NameValueBoxesBeside(const std::array<Field, N>& units);
    void Connect();

    /// Shows the model's texts in the given boxes, each from its start.
    template <std::size_t N>
    void ShowTexts(const std::array<Field, N>& fields);
    /// Shows what a calculate command wrote, with notes on every box it read or wrote, or why
    /// it failed.
    void Show(const Calculation& calculation);
    /// Shows the failure message box, made once and reused.
    void ShowFailure(const FailureText& message);
    QLineEdit* Box(Field field) const { return boxes_[static_cast<std::size_t>(field)]; }

    CalculatorModel model_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QLabel*, 6> labels_{};              // Label1 … Label6
    std::array<QLineEdit*, kFieldCount> boxes_{};  // one per Field, in its order
    QPushButton* Delta = nullptr;
    QPushButton* Y = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QButtonGroup* options_ = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QMessageBox* failure_ = nullptr;
};
