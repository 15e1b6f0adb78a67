#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <utility>

#include "calculator_model.h"
#include "failure_message.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;

/// The calculator's one window: the delta and Y panels, the element type group and the two
/// schematic places, bound to a CalculatorModel that it owns.
class Form1 : public QWidget {
public:
    /// The window in its initial state, not yet shown.
    Form1();

private:
    struct NetworkPanel;
    static const NetworkPanel kDeltaPanel;
    static const NetworkPanel kYPanel;

    QGroupBox* AddFrame(const char* name, const char* caption, QRect place);
    void AddBox(QWidget* parent, Field field, QRect place, Qt::Alignment alignment);
    void KeepDefaultTextColour(QWidget* widget) const;
    QGroupBox* AddNetworkPanel(const NetworkPanel& panel, QPushButton*& button);
    void BuildControls();
    /// Sizes the labels' and the window's fonts to the largest at which every text fits.
    void FitFonts();
    void SetTabOrder();
    void SetAccessibility();
    void Connect();

    /// Hands the model the boxes' texts, runs one command, and shows what it wrote.
    void Run(const std::function<void()>& command);
    /// Runs a calculate command and tells the user what it read, computed, or why it failed.
    void Calculate(Calculation (CalculatorModel::*press)(), const std::array<Field, 3>& read,
                   const std::array<Field, 3>& written);
    /// Shows the failure message box, made once and reused.
    void ShowFailure(const FailureText& message);
    QLineEdit* Edit(Field field) const;

    CalculatorModel model_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QLabel*, 6> labels_{};  // Label1 … Label6
    std::array<std::pair<Field, QLineEdit*>, kFieldCount> fields_{};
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
