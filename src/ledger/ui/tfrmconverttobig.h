#pragma once

#include "core/money.h"
#include "core/ui/tfrmbaseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MoneyEdit;

// A small tool: an amount typed in edtMoney is shown in Chinese capital numerals
// (AmountToChinese) while the user types, and btnCopy puts the capitals on the
// clipboard. The editor takes amounts below 10^12 yuan with at most two
// decimals: a digit is refused once the value's shortest text is longer than
// eleven characters, and the editor refuses anything longer that is pasted.
// Both fields are wide enough for the largest amount and its capitals.
class TfrmConvertToBig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmConvertToBig(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowConvertToBig(TSystemController& controller, QWidget* parent);

protected:
    void DoLoadLanguage() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void BuildControls();
    void FitWidths();
    Money KeptAmount() const;
    void edtMoneyChange();
    void btnCopyClick();

    QGroupBox* gbConvert = nullptr;
    QLabel* lbMoney = nullptr;
    MoneyEdit* edtMoney = nullptr;
    QLabel* lbResult = nullptr;
    QLineEdit* edtResult = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;
};
