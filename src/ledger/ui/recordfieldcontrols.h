#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;
class MoneyEdit;
class TSystemController;

// The controls of one record's fields as the entry panel and the record dialog
// both show them: kind, money type, amount, date, category and remark, each with
// its label. A window holding them derives from this and lays them out itself.
class RecordFieldControls {
protected:
    // The amount editor takes ten characters at the most: 9999999.99.
    static constexpr int AmountWholeDigits = 7;

    // Creates the controls on `parent` with their object names; each label but the
    // category's is the buddy of its control (the category has several inputs).
    void BuildRecordFields(QWidget* parent);
    // The labels' captions and the amount's display format from the language
    // file's MainForm section; the amount typed is kept, shown in the new format.
    void LoadRecordFieldTexts(const TSystemController& controller);
    // Shows a chosen category's name, or with `isPrompt` the prompt to choose one,
    // which must never pass for a category: it is grey and slanted, also under a
    // skin (whose sheet styles QLineEdit[prompt="true"]).
    void ShowCategoryText(const QString& text, bool isPrompt);

    QLabel* lbInOrPayOut = nullptr;
    QComboBox* cbInOrPayOut = nullptr;
    QLabel* lbMoneyType = nullptr;
    QComboBox* cbMoneyType = nullptr;
    QLabel* lbMoney = nullptr;
    MoneyEdit* edtMoney = nullptr;
    QLabel* lbDate = nullptr;
    QDateEdit* dtpInputDate = nullptr;
    QLabel* lbExpenseType = nullptr;
    QLineEdit* edtExpenseType = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
};
