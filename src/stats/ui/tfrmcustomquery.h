#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/ui/tfrmbaseform.h"
#include "ledger/list/recordsort.h"
#include "ledger/tmoneytypeinfo.h"
#include "ledger/ui/recordfieldcontrols.h"
#include "stats/customquery.h"
#include "stats/customqueryconditions.h"

class GridLineDelegate;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class RecordListView;

// The custom query: finds records by any combination of kind, money type,
// category (with everything below it), amount, date, remark text and user, lists
// them with their count and totals, and lets the user change, delete, print and
// export them. Every rule lives in CustomQuery; the window gathers the
// conditions and shows the result.
//
// Enter in any condition runs the query. The conditions a user leaves in the
// window are there again when he opens it next, while the program runs.
class TfrmCustomQuery : public TfrmBaseForm, private RecordFieldControls {
    Q_OBJECT
public:
    // Fills the list's pop-up menu with the main window's list menu, binding each
    // item to the command of its OnClick name.
    using Commands = QHash<QString, std::function<void()>>;
    using PopMenuBuilder = std::function<void(QMenu* menu, const Commands& commands)>;

    explicit TfrmCustomQuery(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmCustomQuery() override;

    // Shows the window modally for the logged-in user and destroys it.
    static void ShowCustomQuery(TSystemController& controller, const PopMenuBuilder& buildPopMenu,
                                QWidget* parent);

    void SetPopMenuBuilder(const PopMenuBuilder& buildPopMenu);
    // The conditions the controls show.
    CustomQueryConditions Conditions() const;
    // Puts conditions into the controls as the user would choose them; a user or
    // money type that is gone stays unchosen.
    void ShowConditions(const CustomQueryConditions& conditions);

private:
    void BuildControls();
    QLayout* BuildConditionRows();
    QLayout* BuildButtonRow();
    void ConnectControls();
    void DoLoadLanguage() override;
    void LoadComparisonItems();
    void LoadColumns();
    void LoadTabs();
    void LoadMoneyTypes(const QString& userName);
    void SelectTab(int index);
    void TabChanged(int index);

    void KindChanged();
    void ShowCategory(const QString& id, const QString& code, const QString& kind,
                      const QString& name);
    void ChooseCategory();
    void AmountComparisonChanged();
    void DateTicked(bool ticked);
    void DateComparisonChanged();

    void btnQueryClick();
    void btnResetClick();
    void btnPrintClick();
    void btnExportClick();
    void ModifyFocused();
    void DeleteSelected();
    void HeaderClicked(int column);
    void SetButtonsEnabled(bool enabled);
    // Query, Reset, Print and Export disabled and the hourglass shown while a
    // query runs, put back however it ends.
    class BusyWhileRunning {
    public:
        explicit BusyWhileRunning(TfrmCustomQuery* form);
        ~BusyWhileRunning();

    private:
        TfrmCustomQuery* m_form;
    };
    void ShowStatus(const CustomQuery::Totals& totals);
    QString LoggedInUser() const;
    bool IsConditionControl(const QWidget* focused) const;

    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_shownUser;
    QStringList m_tabUserNames;
    int m_allDataTab = -1;
    bool m_quietTabs = false;
    QList<TMoneyTypeInfo> m_moneyTypes;
    QString m_categoryId;
    QString m_categoryCode;
    QString m_categoryKind;
    QString m_categoryName;
    // The conditions of the result shown: what print and export hand on.
    std::optional<CustomQueryConditions> m_lastRun;
    RecordSort m_sort;

    QComboBox* cbMoney = nullptr;
    QLabel* lbTwoMoney = nullptr;
    MoneyEdit* edtMoney2 = nullptr;
    QCheckBox* ckbInputDate = nullptr;
    QComboBox* cbDate = nullptr;
    QLabel* lbTwoDate = nullptr;
    QDateEdit* dtpInputDate2 = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
    RecordListView* vtMain = nullptr;
    GridLineDelegate* m_gridLines = nullptr;
    QTabBar* tcMain = nullptr;
    QLabel* sbMainPanel0 = nullptr;
    QLabel* sbMainPanel1 = nullptr;
    QMenu* m_popMenu = nullptr;
};
