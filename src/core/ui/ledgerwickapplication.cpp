#include "core/ui/ledgerwickapplication.h"

#include <exception>

#include "core/appinfo.h"
#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"

LedgerwickApplication::LedgerwickApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(AppInfo::applicationName());
    // No display name: Qt would append it to every window title, and the title bar
    // is to name the program as its menu entry does (the main window's caption).
    setDesktopFileName(AppInfo::desktopId());
}

bool LedgerwickApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        // Its message was shown where the command was refused.
    } catch (const QueryError& error) {
        ShowUncaught(error.message());
    } catch (const std::exception& error) {
        ShowUncaught(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void LedgerwickApplication::ShowUncaught(const QString& message)
{
    if (m_controller) {
        m_controller->ShowError(message);
    }
}
