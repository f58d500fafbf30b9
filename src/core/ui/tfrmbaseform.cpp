/*
 * Installs itself as an event filter on the whole application to see its own widgets' key events
 * before they do, and hands each key press once to FormKeyDown. The one-time setup, language font
 * then DoLoadLanguage, runs from Create or from the first showEvent, guarded by m_initialised. The
 * first show also centres the window. KeepSizeInOptions reads the stored size, and the destructor
 * writes it back. Calls that may throw go through the controller's RunCommand.
 */
#include "core/ui/tfrmbaseform.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "users/tuseroption.h"

namespace {

const QString chineseLanguage = QStringLiteral("Chinese");
// A font with the Chinese glyphs; where it is not installed the default family
// stays, and the font matcher finds the glyphs elsewhere.
const QString chineseFontFamily = QStringLiteral("WenQuanYi Micro Hei");
constexpr int chineseFontPointSize = 9;

}  // namespace

TfrmBaseForm::TfrmBaseForm(TSystemController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    // Filtering the application rather than the dialog shows keys sent to any child before the
    // child handles them. The destructor removes the filter again, so the application stops
    // calling into a destroyed window.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

TfrmBaseForm::~TfrmBaseForm()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
    // Runs in the base destructor, after the heir's part is gone. It uses only the size, the
    // option name and the controller.
    StoreSize();
}

bool TfrmBaseForm::FormKeyDown(QKeyEvent* /*event*/)
{
    return false;
}

void TfrmBaseForm::KeepSizeInOptions(const QString& name)
{
    m_sizeOptionName = name;
    TUserOption* options = m_controller.UserOption.get();
    if (!options) {
        return;
    }
    // A failing read is caught by RunCommand and leaves the current size. With W stored as 0 and H
    // as 480, only the height changes.
    RunCommand([&] {
        const int height = options->GetOptionInt(name + QLatin1Char('H'));
        const int width = options->GetOptionInt(name + QLatin1Char('W'));
        resize(width > 0 ? width : this->width(), height > 0 ? height : this->height());
    });
}

bool TfrmBaseForm::RunCommand(const std::function<void()>& command)
{
    return m_controller.RunCommand(command);
}

void TfrmBaseForm::showEvent(QShowEvent* event)
{
    // Returns at once when Create has already run it.
    Initialise();
    QDialog::showEvent(event);
    // Centred only once, so later shows keep the place the user moved the window to.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen();
    }
}

bool TfrmBaseForm::eventFilter(QObject* watched, QEvent* event)
{
    if (IsKeyEventOfThisWindow(watched, event)) {
        if (event->type() != QEvent::KeyPress) {
            m_lastKey = nullptr;  // a release or a shortcut check: the next press is a new key
        } else if (IsFirstSightOfKey(event, static_cast<QWidget*>(watched)) &&
                   FormKeyDown(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBaseForm::Initialise()
{
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    ApplyLanguageFont();
    DoLoadLanguage();
}

void TfrmBaseForm::ApplyLanguageFont()
{
    if (m_controller.LanguageName() != chineseLanguage) {
        return;
    }
    QFont chinese = font();
    if (QFontDatabase::hasFamily(chineseFontFamily)) {
        // Without that family installed, only the point size changes.
        chinese.setFamilies({chineseFontFamily});
    }
    chinese.setPointSize(chineseFontPointSize);
    setFont(chinese);
}

void TfrmBaseForm::CentreOnScreen()
{
    const QScreen* shownOn = screen();
    if (!shownOn) {
        return;
    }
    QRect frame = frameGeometry();
    // frameGeometry includes the title bar, so the whole window is centred, not just its client
    // area.
    frame.moveCenter(shownOn->geometry().center());
    move(frame.topLeft());
}

bool TfrmBaseForm::IsKeyEventOfThisWindow(const QObject* watched, const QEvent* event) const
{
    const QEvent::Type type = event->type();
    const bool keyEvent =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    // Only widget receivers whose top-level window is this dialog count; keys in other windows
    // pass through unchanged.
    return keyEvent && watched->isWidgetType() &&
           static_cast<const QWidget*>(watched)->window() == this;
}

bool TfrmBaseForm::IsFirstSightOfKey(const QEvent* event, QWidget* receiver)
{
    // An unhandled key is resent to each parent as the same event object, reaching an ancestor of
    // the last receiver. That counts as the same key. A different event, or one on a widget
    // outside that chain, starts a new sight.
    const bool travelling =
        event == m_lastKey && m_lastKeyReceiver && receiver->isAncestorOf(m_lastKeyReceiver);
    if (travelling) {
        return false;
    }
    m_lastKey = event;
    m_lastKeyReceiver = receiver;
    return true;
}

void TfrmBaseForm::StoreSize()
{
    TUserOption* options = m_controller.UserOption.get();
    // Nothing is stored unless KeepSizeInOptions named the option. A minimised or maximised size
    // is not kept as the window's size.
    if (m_sizeOptionName.isEmpty() || !options || isMinimized() || isMaximized()) {
        return;
    }
    RunCommand([&] {
        options->SetOptionInt(m_sizeOptionName + QLatin1Char('H'), height());
        options->SetOptionInt(m_sizeOptionName + QLatin1Char('W'), width());
    });
}
