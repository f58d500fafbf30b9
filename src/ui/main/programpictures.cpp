/*
 * Maps picture names to SVG files compiled into the resources. MenuPicture looks an index up in
 * MenuPictureNames, so a name's position in that list is the ImageIndex that selects it, and an
 * index outside the list gives a null icon.
 */
#include "ui/main/programpictures.h"

namespace {

QString resourcePath(const QString& name)
{
    // For example "refresh" becomes ":/pictures/refresh.svg".
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

}  // namespace

QIcon ProgramPictures::ProgramIcon()
{
    return QIcon(resourcePath(QStringLiteral("ledgerwick")));
}

// The order is the ImageIndex the language files give the menu items.
QStringList ProgramPictures::MenuPictureNames()
{
    // The list holds 31 names, indexes 0 to 30; inserting a name shifts the index of every name
    // after it.
    return {
        QStringLiteral("switchuser"), QStringLiteral("refresh"),  QStringLiteral("modify"),
        QStringLiteral("delete"),     QStringLiteral("print"),    QStringLiteral("backup"),
        QStringLiteral("restore"),    QStringLiteral("import"),   QStringLiteral("export"),
        QStringLiteral("exit"),       QStringLiteral("query"),    QStringLiteral("stat"),
        QStringLiteral("month"),      QStringLiteral("contrast"), QStringLiteral("forecast"),
        QStringLiteral("sync"),       QStringLiteral("money"),    QStringLiteral("categories"),
        QStringLiteral("users"),      QStringLiteral("warning"),  QStringLiteral("fixed"),
        QStringLiteral("share"),      QStringLiteral("password"), QStringLiteral("personal"),
        QStringLiteral("options"),    QStringLiteral("capitals"), QStringLiteral("calculator"),
        QStringLiteral("notebook"),   QStringLiteral("help"),     QStringLiteral("update"),
        QStringLiteral("about"),
    };
}

QIcon ProgramPictures::MenuPicture(int imageIndex)
{
    // The list is built afresh on each call.
    const QStringList names = MenuPictureNames();
    // For example -1 and 31 both give the null icon.
    if (imageIndex < 0 || imageIndex >= names.size()) {
        return QIcon();
    }
    return QIcon(resourcePath(names.at(imageIndex)));
}
