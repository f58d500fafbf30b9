/*
 * Implements the window services as free functions over Qt widgets. The Tag is read from a dynamic
 * property. The local walk visits a container depth-first and prunes at any negative Tag;
 * SetEditState uses it, while EnableControls judges each descendant by its own Tag. SetTreeStyle
 * installs the header's column menu once per header, marked by another dynamic property, and
 * showHeaderMenu builds a fresh menu on each request.
 */
#include "core/ui/windowhelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "core/systemcontroller.h"

namespace {

// These are the names of the dynamic properties holding a control's Tag and the mark that a header
// already has its column menu.
const char* tagProperty = "Tag";
const char* headerMenuProperty = "ledgerwickHeaderMenu";

void setBackground(QWidget* widget, bool grey)
{
    QPalette palette = widget->palette();
    // Read-only fields take the palette's button colour; editable ones take plain white.
    palette.setColor(QPalette::Base,
                     grey ? widget->palette().color(QPalette::Button) : QColor(Qt::white));
    widget->setPalette(palette);
}

// Walks the container and its descendants, skipping those with a negative Tag
// (and what lies inside them).
template <typename Visit>
void walk(QWidget* widget, Visit visit)
{
    // The check also applies to the starting container, so a negative Tag on it makes the whole
    // walk do nothing.
    if (WindowHelpers::Tag(widget) < 0) {
        return;
    }
    visit(widget);
    for (QObject* child : widget->children()) {
        // Top-level windows parented to the widget, such as dialogs, are not descended into.
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            walk(w, visit);
        }
    }
}

void showHeaderMenu(QTreeView* tree, const QPoint& position)
{
    QHeaderView* header = tree->header();
    // The menu lives on the stack. exec blocks until the menu closes, and then the menu and its
    // actions are destroyed together with their connections.
    QMenu menu(tree);
    const QAbstractItemModel* model = tree->model();
    const int columns = model ? model->columnCount() : 0;
    // The count is taken once before the loop. For example, 4 columns with 1 hidden gives 3; with
    // only 1 shown column, that column's entry is disabled.
    const int shownColumns = columns - header->hiddenSectionCount();
    for (int column = 0; column < columns; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        QAction* action = menu.addAction(title);
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        // The last shown column stays: without it the header, and this menu, would be gone.
        action->setEnabled(header->isSectionHidden(column) || shownColumns > 1);
        QObject::connect(action, &QAction::toggled, tree, [header, column](bool shown) {
            header->setSectionHidden(column, !shown);
        });
    }
    menu.exec(header->mapToGlobal(position));
}

}  // namespace

int WindowHelpers::Tag(const QWidget* widget)
{
    // A missing property converts to 0.
    return widget ? widget->property(tagProperty).toInt() : 0;
}

void WindowHelpers::SetBaseButtonCaptions(const TSystemController& controller, QWidget* form)
{
    const QString section = QStringLiteral("BaseManageForm");
    // Buttons are found by object name at any depth under the form, and a missing one is skipped.
    // The text key is the name plus Caption, so btnSave reads btnSaveCaption.
    for (const char* name : {"btnAdd", "btnModify", "btnDelete", "btnSave", "btnClose"}) {
        const QString objectName = QString::fromLatin1(name);
        if (auto* button = form->findChild<QAbstractButton*>(objectName)) {
            button->setText(controller.Text(section, objectName + QStringLiteral("Caption")));
        }
    }
}

void WindowHelpers::SetTreeStyle(QTreeView* tree, bool asList, bool showTreeLines, bool showRoot,
                                 bool hotTrack)
{
    QHeaderView* header = tree->header();
    tree->setAllColumnsShowFocus(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setProperty("showTreeLines", showTreeLines);
    // Hot tracking: the section and, in the list look, the row under the mouse light up.
    header->viewport()->setAttribute(Qt::WA_Hover, hotTrack);
    // The tree's viewport always takes hover in the list look, and in the tree look only with
    // hotTrack.
    tree->viewport()->setAttribute(Qt::WA_Hover, asList || hotTrack);
    if (asList) {
        header->setVisible(true);
        header->setSectionsMovable(true);
        header->setSectionsClickable(true);
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setSortIndicatorShown(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setRootIsDecorated(false);
        if (!tree->uniformRowHeights()) {
            tree->setUniformRowHeights(true);
            // Rows laid out before keep no height under the new rule until the
            // next layout: lay them out now, or they can neither be seen nor clicked.
            tree->doItemsLayout();
        }
        tree->setExpandsOnDoubleClick(false);
        // The mark keeps repeated calls from connecting the menu again, which would open one menu
        // per connection.
        if (!header->property(headerMenuProperty).toBool()) {
            header->setProperty(headerMenuProperty, true);
            header->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(header, &QHeaderView::customContextMenuRequested, tree,
                             [tree](const QPoint& position) { showHeaderMenu(tree, position); });
        }
    } else {
        header->setVisible(false);
        header->setStretchLastSection(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setRootIsDecorated(showRoot);
        tree->setExpandsOnDoubleClick(true);
    }
}

void WindowHelpers::EnableControls(QWidget* container, bool enabled)
{
    // The container itself needs a positive Tag, unlike its children.
    if (Tag(container) > 0) {
        container->setEnabled(enabled);
    }
    // findChildren reaches every depth and judges each child by its own Tag. A child with Tag 0
    // inside a panel with a negative Tag is still switched.
    for (QWidget* child : container->findChildren<QWidget*>()) {
        if (Tag(child) >= 0) {
            child->setEnabled(enabled);
        }
    }
}

void WindowHelpers::SetEditState(QWidget* container, bool readOnly, bool clear, bool tabStop)
{
    walk(container, [=](QWidget* widget) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setReadOnly(readOnly);
            if (clear) {
                edit->clear();
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            memo->setReadOnly(readOnly);
            if (clear) {
                memo->clear();
            }
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            rich->setReadOnly(readOnly);
            if (clear) {
                rich->clear();
            }
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            spin->setReadOnly(readOnly);
            if (clear) {
                spin->clear();
            }
        } else if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
            widget->setEnabled(!readOnly);
            return;
        } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget)) {
            widget->setEnabled(!readOnly);
            setBackground(widget, readOnly);
            return;
        } else {
            return;
        }
        setBackground(widget, readOnly);
        // Without a tab stop the field can still take focus by mouse click.
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

void WindowHelpers::LoadVisibleUsers(TSystemController& controller, const QString& userName,
                                     const QString& userDisplayName, QStringList& names,
                                     QStringList& displayNames, QTabBar* tabs)
{
    // The tabs are cleared even when the controller reports nobody, so old tabs never remain.
    const bool any = controller.LoadVisibleUsers(userName, userDisplayName, names, displayNames);
    while (tabs->count() > 0) {
        tabs->removeTab(0);
    }
    if (!any) {
        return;
    }
    for (const QString& displayName : displayNames) {
        // A tab reads "&" as the mark of its shortcut letter; a name shows it as typed.
        tabs->addTab(QString(displayName).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    tabs->setCurrentIndex(0);
}

bool WindowHelpers::IsEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QString WindowHelpers::PlainToolTip(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    // pre-wrap keeps the spaces and line breaks that HTML would collapse, and the escaping turns
    // markup characters into entities. An empty text stays empty, so no blank tooltip appears.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
