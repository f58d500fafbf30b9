#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

// One column of a list window: title, place, shown field and width.
struct LanguageColumn {
    QString name;
    QString title;
    QString fieldName;
    int position = 0;
    int width = 0;
};

// An item of the main menu or of a pop-up menu.
struct LanguageMenuItem {
    QString menuName;
    QString caption;
    QString onClick;
    QString itemInfo;
    int imageIndex = -1;
    int typeIndex = -1;
    int deleteFlag = 0;
    QList<LanguageMenuItem> subItems;
};

// Items that become children of an existing menu item (languages, skins).
struct LanguageSubMenu {
    QString parentMenuName;
    QList<LanguageMenuItem> items;
};

struct LanguageMainMenu {
    QList<LanguageMenuItem> mainItems;
    QList<LanguageSubMenu> subMenus;
};

// An entry of a choice list with its stored value.
struct LanguageChoice {
    QString text;
    int value = 0;
};

// A loaded language file: the ROOT element, one section per window and the
// section SystemMessages. A missing section or element reads as empty.
class LanguageDocument {
public:
    explicit LanguageDocument(QDomDocument document);

    QString text(const QString& section, const QString& element) const;
    // The messages of the section SystemMessages.
    QString message(const QString& name) const;
    // A top-level text of ROOT, such as DateFormat.
    QString rootText(const QString& element) const;

    // The column list MainVirtualTreeviewHeaderColumn of a window, in item order.
    QList<LanguageColumn> columns(const QString& section) const;
    // MainForm's MainMenu.
    LanguageMainMenu mainMenu() const;
    // A pop-up menu list (items mmMainItem whose own text is the caption).
    QList<LanguageMenuItem> popupMenu(const QString& section, const QString& list) const;
    // A choice list whose items carry TypeValue or TypeIndex.
    QList<LanguageChoice> choices(const QString& section, const QString& list) const;
    // A list of plain texts (ComboxItem).
    QStringList comboItems(const QString& section, const QString& list) const;

    QDomElement root() const { return m_document.documentElement(); }

private:
    QDomElement listElement(const QString& section, const QString& list) const;

    QDomDocument m_document;
};
