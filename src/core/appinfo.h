#pragma once

#include <QString>

// Fixed facts of the installation that exist before any file is read.
class AppInfo {
public:
    // The title by which a second start finds the running copy.
    static QString applicationTitle() { return QStringLiteral("Wickledger - Ledger Wick"); }
    // The name the user's data folder ($XDG_DATA_HOME/Ledgerwick) is made of.
    static QString applicationName() { return QStringLiteral("Ledgerwick"); }
    // The version stamp written into a new SYSOPTION row.
    static QString initialVersion() { return QStringLiteral("2.2"); }
    // The name of the desktop entry, icon and AppStream data the installation brings:
    // desktops match the running program's windows to its menu entry by it.
    static QString desktopId() { return QStringLiteral("org.ledgerwick.Ledgerwick"); }
    // Folder of read-only installation files, relative to the executable's folder.
    static QString shareDirFromExecutable() { return QStringLiteral("../share/ledgerwick"); }
};
