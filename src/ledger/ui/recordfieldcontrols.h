#pragma once

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QWidget;
class TSystemController;

// The controls of one record's fields as the entry panel and the record dialog
// both show them: kind, money type, amount, date, category and remark, each with
// its label. A window holding them derives from this and lays them out itself.
class RecordFieldControls {
protected:
    // The amount editor takes ten characters at the most: 9999999.99.
    static constexpr double LargestAmount = 9999999.99;

    // Creates the controls on `parent` with their object names; each label but the
    // category's is the buddy of its control (the category has several inputs).
    void BuildRecordFields(QWidget* parent);
    // The labels' captions and the amount's display format from the language
    // file's MainForm section; the amount editor then takes 0 to LargestAmount.
    void LoadRecordFieldTexts(const TSystemController& controller);

    QLabel* lbInOrPayOut = nullptr;
    QComboBox* cbInOrPayOut = nullptr;
    QLabel* lbMoneyType = nullptr;
    QComboBox* cbMoneyType = nullptr;
    QLabel* lbMoney = nullptr;
    QDoubleSpinBox* edtMoney = nullptr;
    QLabel* lbDate = nullptr;
    QDateEdit* dtpInputDate = nullptr;
    QLabel* lbExpenseType = nullptr;
    QLineEdit* edtExpenseType = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
};
