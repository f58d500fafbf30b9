/*
 * Reads parts of a language XML document into plain structs. Every lookup walks down from ROOT by
 * the first child with a given name. QDom gives null elements for missing names, so a missing
 * section or list reads as an empty string or an empty list, not an error. Menu items are read
 * recursively, with each item's mmSubItem children becoming its subItems. Integer attributes that
 * are absent or not numbers fall back to defaults, some of them taken from the item's place in its
 * list.
 */
#include "core/languagedocument.h"

namespace {

const QString mainMenuItemTag = QStringLiteral("mmMainItem");
const QString subItemTag = QStringLiteral("mmSubItem");

// Collects only direct children with this tag, in document order. A null parent yields an empty
// list, because its firstChildElement is null too.
QList<QDomElement> childElements(const QDomElement& parent, const QString& tag)
{
    QList<QDomElement> elements;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag)) {
        elements.append(e);
    }
    return elements;
}

// The text nodes directly under an element, without those of its children.
QString ownText(const QDomElement& element)
{
    // Takes text and CDATA nodes directly under the element and skips child elements. A caption
    // written beside mmSubItem children therefore leaves out their texts, which element.text()
    // would include.
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection()) {
            text += n.nodeValue();
        }
    }
    return text.trimmed();
}

int intAttribute(const QDomElement& element, const QString& name, int fallback)
{
    bool ok = false;
    // Surrounding spaces are trimmed first. An absent attribute reads as empty text, which toInt
    // rejects, so the fallback is returned.
    const int value = element.attribute(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

LanguageMenuItem readMenuItem(const QDomElement& element)
{
    LanguageMenuItem item;
    item.menuName = element.attribute(QStringLiteral("MenuName"));
    item.onClick = element.attribute(QStringLiteral("OnClick"));
    item.itemInfo = element.attribute(QStringLiteral("ItemInfo"));
    item.imageIndex = intAttribute(element, QStringLiteral("ImageIndex"), -1);
    item.typeIndex = intAttribute(element, QStringLiteral("TypeIndex"), -1);
    item.deleteFlag = intAttribute(element, QStringLiteral("DeleteFlag"), 0);
    const QDomElement caption = element.firstChildElement(QStringLiteral("MenuCaption"));
    // A MenuCaption child wins over the item's own text when both are present.
    item.caption = caption.isNull() ? ownText(element) : caption.text();
    // Recursion goes as deep as the file nests mmSubItem elements.
    for (const QDomElement& sub : childElements(element, subItemTag)) {
        item.subItems.append(readMenuItem(sub));
    }
    return item;
}

}  // namespace

LanguageDocument::LanguageDocument(QDomDocument document) : m_document(std::move(document)) {}

QString LanguageDocument::text(const QString& section, const QString& element) const
{
    return root().firstChildElement(section).firstChildElement(element).text();
}

QString LanguageDocument::message(const QString& name) const
{
    return text(QStringLiteral("SystemMessages"), name);
}

QString LanguageDocument::rootText(const QString& element) const
{
    return root().firstChildElement(element).text();
}

QDomElement LanguageDocument::listElement(const QString& section, const QString& list) const
{
    return root().firstChildElement(section).firstChildElement(list);
}

QList<LanguageColumn> LanguageDocument::columns(const QString& section) const
{
    QList<LanguageColumn> columns;
    const QDomElement list =
        listElement(section, QStringLiteral("MainVirtualTreeviewHeaderColumn"));
    for (const QDomElement& e : childElements(list, QStringLiteral("Column"))) {
        LanguageColumn column;
        column.name = e.attribute(QStringLiteral("Name"));
        column.title = e.text();
        column.fieldName = e.attribute(QStringLiteral("FieldName"));
        // Without a Position attribute, a column takes its index in the list: the third Column
        // gets 2.
        column.position = intAttribute(e, QStringLiteral("Position"), int(columns.size()));
        column.width = intAttribute(e, QStringLiteral("Width"), 0);
        columns.append(column);
    }
    return columns;
}

LanguageMainMenu LanguageDocument::mainMenu() const
{
    LanguageMainMenu menu;
    const QDomElement list = listElement(QStringLiteral("MainForm"), QStringLiteral("MainMenu"));
    for (const QDomElement& e : childElements(list, mainMenuItemTag)) {
        menu.mainItems.append(readMenuItem(e));
    }
    // These groups are kept apart from mainItems and carry only the name of the item they belong
    // under.
    for (const QDomElement& e : childElements(list, QStringLiteral("mmSubMainItem"))) {
        LanguageSubMenu sub;
        sub.parentMenuName = e.attribute(QStringLiteral("ParentMenuName"));
        for (const QDomElement& item : childElements(e, subItemTag)) {
            sub.items.append(readMenuItem(item));
        }
        menu.subMenus.append(sub);
    }
    return menu;
}

QList<LanguageMenuItem> LanguageDocument::popupMenu(const QString& section,
                                                    const QString& list) const
{
    QList<LanguageMenuItem> items;
    for (const QDomElement& e : childElements(listElement(section, list), mainMenuItemTag)) {
        items.append(readMenuItem(e));
    }
    return items;
}

QList<LanguageChoice> LanguageDocument::choices(const QString& section,
                                                const QString& list) const
{
    QList<LanguageChoice> choices;
    const QDomElement parent = listElement(section, list);
    // Every child element counts here whatever its tag, unlike the other list readers, which
    // filter by tag.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // The value falls back to TypeIndex, which itself falls back to the index in the list. An
        // item with only TypeIndex="5" gets value 5, and a third item with neither attribute gets
        // 2.
        const int index = intAttribute(e, QStringLiteral("TypeIndex"), int(choices.size()));
        choices.append({e.text(), intAttribute(e, QStringLiteral("TypeValue"), index)});
    }
    return choices;
}

QStringList LanguageDocument::comboItems(const QString& section, const QString& list) const
{
    QStringList items;
    for (const QDomElement& e :
         childElements(listElement(section, list), QStringLiteral("ComboxItem"))) {
        items.append(e.text());
    }
    return items;
}
