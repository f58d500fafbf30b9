#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ui/tfrmbaseform.h"
#include "ledger/texpenseinfo.h"
#include "sync/synaccount.h"
#include "sync/synwindowside.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class SynTransferSteps;
class TTreeList;

// The synchronisation window: the uploads of the account on the service (list,
// download and merge, delete) and the upload of this ledger; the records a merge
// inserted or updated are listed for a look, a change or a deletion.
//
// Every transfer runs on a worker thread of its own, one at a time (the window is
// busy meanwhile, only Close stays usable); the worker's steps come back to this
// window through synchronous hand-backs and are skipped once the window is gone.
// The rules are SynTransferSteps', SynDownloadMerge's and SynChangedRecords'.
class TfrmSynWithNetwork : public TfrmBaseForm, public SynWindowSide {
    Q_OBJECT
public:
    TfrmSynWithNetwork(TSystemController& controller, const QString& dataDir,
                       QWidget* parent = nullptr);
    ~TfrmSynWithNetwork() override;

    // Shows the window modally; it is gone when this returns.
    static void ShowSynWithNetwork(TSystemController& controller, const QString& dataDir,
                                   QWidget* parent = nullptr);

    bool IsBusy() const { return m_busy; }

    // --- SynWindowSide -----------------------------------------------------------
    void SetIdle() override;
    void SetStatus(const QString& messageName) override;
    void ShowUploadDates(const QStringList& dates) override;
    void RefreshUploadDates() override;
    void MergeDownloaded(const QByteArray& payload) override;

public slots:
    void reject() override;

protected:
    void DoLoadLanguage() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QGroupBox* BuildServerGroup();
    QGroupBox* BuildDataGroup();
    void BuildDeleteMenu();
    void BuildListMenu();
    void ApplyColumns();
    void SetBusy();
    void SetStatusText(const QString& text);
    // Starts one command's worker; the window is busy until the worker ends it.
    void StartWorker(const std::function<void(SynTransferSteps&)>& work);
    QString ChosenDate() const;
    bool CheckDateChosen();

    void Refresh();
    void Download();
    void Upload();
    void DeleteOnServer(int deleteFlag);

    void LoadChangedRecords();
    void ModifyFocused();
    void DeleteSelected();
    void ShowListMenu(const QPoint& position);

    void TableStarted(int tableIndex, int tableCount, const QString& table, int rowCount);
    void RowDone(int rowsDone);
    void ShowProgress(bool visible);

    QString m_dataDir;
    SynAccount m_account;
    QStringList m_changedIds;
    bool m_busy = false;
    bool m_merging = false;
    QElapsedTimer m_sinceRepaint;

    QGroupBox* gbServer = nullptr;
    QLabel* lbSynTime = nullptr;
    QComboBox* cbbUploadDate = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnDelete = nullptr;
    QMenu* pmDelete = nullptr;
    QGroupBox* gbData = nullptr;
    TTreeList* vtMain = nullptr;
    QMenu* vtPopMenu = nullptr;
    QPushButton* btnSyn = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lbTotalProgress = nullptr;
    QProgressBar* pbTotal = nullptr;
    QLabel* lbCurProgress = nullptr;
    QProgressBar* pbCurrent = nullptr;
    QStatusBar* sbMain = nullptr;
    QLabel* m_statusStep = nullptr;
    QLabel* m_statusAccount = nullptr;
};
