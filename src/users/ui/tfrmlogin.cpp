/*
 * The login dialog builds its controls, fills their texts from the controller's language table,
 * and preloads the user list, the version text and any remembered login from LoginSession. Every
 * login decision goes through LoginSession::Check: TryAutomaticLogin calls it without showing the
 * window, and the OK button calls it while the window is open. A Fatal result sets m_fatal so that
 * the caller can end the program. While the window is shown, a timer polls the controller until a
 * downloaded logo is ready, then puts it in the banner along with its hint and link. Enter and
 * clicks on the save label and the banner are handled in the event filter.
 */
#include "users/ui/tfrmlogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "users/loginsession.h"

namespace {
constexpr int bannerHeight = 64;
// The dialog never gets shorter than this, even when the layout's size hint is smaller.
constexpr int leastHeight = 190;
// Tick interval for checking whether the downloaded logo is ready. The timer runs only while the
// window is shown and the logo has not been taken yet.
constexpr int logoPollMs = 200;
}  // namespace

// The order matters: LoadTexts and Prepare write into widgets that BuildControls must already have
// created.
TfrmLogin::TfrmLogin(TSystemController& controller, LoginSession& session, const QString& dataDir,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_controller(controller),
      m_session(session),
      m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("frmLogin"));
    BuildControls();
    LoadTexts();
    Prepare();
}

void TfrmLogin::BuildControls()
{
    RxGIFAnimator1 = new QLabel(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setFixedHeight(bannerHeight);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    // The banner gets the filter so that a click on it can open the logo link once one is set.
    RxGIFAnimator1->installEventFilter(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The background below the banner carries no picture of its own: a narrow
    // band, so that the fields sit right under the banner.
    Image1->setFixedHeight(8);

    lbUserName = new QLabel(this);
    lbUserName->setObjectName(QStringLiteral("lbUserName"));
    lbUserName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ckbUserName = new QComboBox(this);
    ckbUserName->setObjectName(QStringLiteral("ckbUserName"));
    ckbUserName->setEditable(true);
    // NoInsert keeps a typed name out of the list. Enter is handled by the event filter, which
    // moves focus to the password.
    ckbUserName->setInsertPolicy(QComboBox::NoInsert);
    ckbUserName->installEventFilter(this);
    // The editable combo's line edit receives the key presses itself, so it needs the filter as
    // well as the combo.
    ckbUserName->lineEdit()->installEventFilter(this);

    lbPassword = new QLabel(this);
    lbPassword->setObjectName(QStringLiteral("lbPassword"));
    lbPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->installEventFilter(this);

    ckbSaveUserNameAndPassword = new QCheckBox(this);
    ckbSaveUserNameAndPassword->setObjectName(QStringLiteral("ckbSaveUserNameAndPassword"));
    lbSaveUserNameAndPassword = new QLabel(this);
    lbSaveUserNameAndPassword->setObjectName(QStringLiteral("lbSaveUserNameAndPassword"));
    lbSaveUserNameAndPassword->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so a click on this label reaches
    // lbSaveUserNameAndPasswordClick through the event filter.
    lbSaveUserNameAndPassword->installEventFilter(this);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFlat(true);
    // Without auto-default, Enter is not taken over by the dialog's default-button handling; the
    // event filter decides what Enter does.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFlat(true);
    btnCancel->setAutoDefault(false);
    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));

    auto* fields = new QGridLayout;
    fields->addWidget(lbUserName, 0, 0);
    fields->addWidget(ckbUserName, 0, 1);
    fields->addWidget(lbPassword, 1, 0);
    fields->addWidget(edtPassword, 1, 1);
    auto* save = new QHBoxLayout;
    save->addWidget(ckbSaveUserNameAndPassword);
    save->addWidget(lbSaveUserNameAndPassword, 1);
    fields->addLayout(save, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbVersion);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(RxGIFAnimator1);
    layout->addWidget(Image1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addLayout(fields);
    body->addLayout(buttons);
    layout->addLayout(body);
    // The width is fixed at 380. The height is the layout's hint but at least leastHeight: a hint
    // of 170 gives 190, and a hint of 230 gives 230.
    setFixedSize(380, qMax(leastHeight, layout->sizeHint().height()));

    connect(btnOK, &QPushButton::clicked, this, &TfrmLogin::btnOKClick);
    // reject goes through done, so Cancel also stops the logo timer.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(logoPollMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmLogin::Timer1Timer);
}

void TfrmLogin::LoadTexts()
{
    setWindowTitle(m_controller.Text("LoginForm", "Caption"));
    lbUserName->setText(m_controller.Text("LoginForm", "lbUserNameCaption"));
    lbPassword->setText(m_controller.Text("LoginForm", "lbPasswordCaption"));
    lbSaveUserNameAndPassword->setText(
        m_controller.Text("LoginForm", "CkbSaveUserNameAndPasswordCaption"));
    btnOK->setText(m_controller.Text("LoginForm", "btnOKCaption"));
    btnCancel->setText(m_controller.Text("LoginForm", "btnCancelCaption"));
}

void TfrmLogin::LoadBanner(const QString& path)
{
    // An earlier animation is stopped and released before the new picture is set, so replacing the
    // session's banner with the logo leaves no second movie running.
    if (m_banner) {
        m_banner->stop();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    // Only a format the reader can animate gets a QMovie. A still picture goes to setPixmap, and
    // so does a file that cannot be read, which gives an empty pixmap.
    if (QImageReader(path).supportsAnimation()) {
        m_banner = new QMovie(path, QByteArray(), this);
        RxGIFAnimator1->setMovie(m_banner);
        m_banner->start();
    } else {
        RxGIFAnimator1->setPixmap(QPixmap(path));
    }
}

void TfrmLogin::Prepare()
{
    const QString banner = m_session.BannerPicture();
    if (!banner.isEmpty()) {
        LoadBanner(banner);
    }
    ckbUserName->addItems(m_session.UserNames());
    // Index -1 leaves the name field empty unless a remembered name is written below.
    ckbUserName->setCurrentIndex(-1);
    lbVersion->setText(m_session.VersionText());

    const LoginSession::Remembered remembered = m_session.ReadRemembered();
    if (!remembered.userName.isEmpty()) {
        ckbUserName->setEditText(remembered.userName);
        ckbSaveUserNameAndPassword->setChecked(remembered.automatic);
        // The remembered digest fills the password field and m_digest only for a remembered
        // automatic login. Otherwise only the name is prefilled.
        if (remembered.automatic) {
            edtPassword->setText(remembered.digest);
            m_digest = remembered.digest;
        }
    }
    // m_automatic starts as the remembered choice and is passed to every Check. Clicking the save
    // label sets it to false.
    m_automatic = ckbSaveUserNameAndPassword->isChecked();
}

bool TfrmLogin::TryAutomaticLogin()
{
    if (m_automatic) {
        return CheckLogin();
    }
    QString administrator;
    // FirstStartAdministrator may supply an administrator name and fill m_digest. The name is put
    // into the field so that Check reads it from there.
    if (m_session.FirstStartAdministrator(administrator, m_digest)) {
        ckbUserName->setEditText(administrator);
        return CheckLogin();
    }
    return false;
}

bool TfrmLogin::CheckLogin()
{
    const LoginSession::Result result =
        m_session.Check(ckbUserName->currentText(), m_automatic, m_digest, edtPassword->text(),
                        ckbSaveUserNameAndPassword->isChecked());
    // m_fatal lets btnOKClick and the caller, through FatalFailure, end the program instead of
    // offering another try.
    if (result == LoginSession::Result::Fatal) {
        m_fatal = true;
        return false;
    }
    if (result == LoginSession::Result::Success) {
        return true;
    }
    // After a failure with a hand-typed empty name, focus returns to the name field, or to the
    // password field when the name field cannot take focus.
    if (!m_automatic && ckbUserName->currentText().trimmed().isEmpty()) {
        if (ckbUserName->isEnabled() && ckbUserName->isVisible()) {
            ckbUserName->setFocus();
        } else if (edtPassword->isEnabled() && edtPassword->isVisible()) {
            edtPassword->setFocus();
        }
    }
    return false;
}

void TfrmLogin::btnOKClick()
{
    if (CheckLogin()) {
        accept();
    } else if (m_fatal) {
        reject();
    }
}

void TfrmLogin::lbSaveUserNameAndPasswordClick()
{
    ckbSaveUserNameAndPassword->toggle();
    // Only a click on the label clears the automatic flag; toggling the checkbox directly leaves
    // m_automatic as it is.
    m_automatic = false;
}

void TfrmLogin::Timer1Timer()
{
    // Until network access is on and the controller reports the logo ready, each tick returns and
    // the timer keeps running.
    if (!m_controller.NetworkEnabled() || !m_controller.LogoReady) {
        return;
    }
    // The timer is stopped and the logo marked as shown before the file is checked, so an unusable
    // logo is not retried on later ticks or later showings.
    Timer1->stop();
    m_logoShown = true;
    const QString logo = QDir(m_dataDir).filePath(QStringLiteral("logo.gif"));
    if (!IsUsableLogo(logo)) {
        return;
    }
    LoadBanner(logo);
    // The hint comes from the maker's site: shown as the text it is, never as markup.
    RxGIFAnimator1->setToolTip(
        Qt::convertFromPlainText(m_controller.LogoHint, Qt::WhiteSpaceNoWrap));
    m_logoLink = m_controller.LogoLink;
    if (!m_logoLink.isEmpty()) {
        RxGIFAnimator1->setCursor(Qt::PointingHandCursor);
    }
}

// The downloaded logo is shown only when it reads as a picture of reasonable size.
bool TfrmLogin::IsUsableLogo(const QString& path)
{
    constexpr qint64 maxBytes = 1024 * 1024;
    constexpr int maxSide = 1000;
    // A file of 1 MiB (1048576 bytes) or more is refused before it is decoded. A missing file has
    // size 0 and fails at the reader below instead.
    if (QFileInfo(path).size() >= maxBytes) {
        return false;
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    // size() reads only the header, and the full read at the end confirms the data decodes. For
    // example, a 1200x800 picture fails on its width.
    return reader.canRead() && size.isValid() && size.width() <= maxSide &&
           size.height() <= maxSide && !reader.read().isNull();
}

void TfrmLogin::done(int result)
{
    // The logo is waited for only while the window is up; the login window lives
    // on for the whole run, and its timer must not wake the program all that time.
    Timer1->stop();
    QDialog::done(result);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_logoShown) {
        // Each showing restarts polling until the logo has been taken once.
        Timer1->start();
    }
    if (ckbUserName->isEnabled()) {
        ckbUserName->setFocus();
    }
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the name field, whether the combo or its line edit, moves focus to the
        // password. Enter in the password clicks OK, so it follows the button's path. The key is
        // consumed in both cases.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ckbUserName || watched == ckbUserName->lineEdit()) {
                edtPassword->setFocus();
                return true;
            }
            if (watched == edtPassword) {
                btnOK->click();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbSaveUserNameAndPassword) {
            lbSaveUserNameAndPasswordClick();
            return true;
        }
        // The banner reacts only after Timer1Timer has set a link, and the release is consumed
        // even when the link is not opened.
        if (watched == RxGIFAnimator1 && !m_logoLink.isEmpty()) {
            // Only web addresses are opened; the link comes from the maker's site.
            const QUrl url(m_logoLink);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                QDesktopServices::openUrl(url);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::ShowAndRaise()
{
    // A minimised window is restored first; raise and activateWindow then bring it to the front
    // and give it focus.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}
