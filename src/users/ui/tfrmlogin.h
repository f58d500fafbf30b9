#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QTimer;
class LoginSession;
class TSystemController;

// The login window: user name, password and "save user name and password".
// The rules live in LoginSession; the window only gathers what was typed.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(TSystemController& controller, LoginSession& session, const QString& dataDir,
              QWidget* parent = nullptr);

    // Logs in without showing the window: the remembered user with his stored
    // digest, or the administrator while no record exists yet.
    bool TryAutomaticLogin();
    // The user's language file could not be read: the program must end.
    bool FatalFailure() const { return m_fatal; }
    bool AutomaticFlag() const { return m_automatic; }

    // Brings the window to the front, restored when it was minimised.
    void ShowAndRaise();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadTexts();
    void Prepare();
    bool CheckLogin();
    void btnOKClick();
    void lbSaveUserNameAndPasswordClick();
    void Timer1Timer();
    void LoadBanner(const QString& path);
    static bool IsUsableLogo(const QString& path);

    TSystemController& m_controller;
    LoginSession& m_session;
    QString m_dataDir;
    bool m_automatic = false;
    bool m_fatal = false;
    bool m_logoShown = false;  // the logo came: the timer is not needed again
    QString m_digest;

    QLabel* RxGIFAnimator1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lbUserName = nullptr;
    QComboBox* ckbUserName = nullptr;
    QLabel* lbPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* ckbSaveUserNameAndPassword = nullptr;
    QLabel* lbSaveUserNameAndPassword = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lbVersion = nullptr;
    QTimer* Timer1 = nullptr;
    QMovie* m_banner = nullptr;
    QString m_logoLink;
};
