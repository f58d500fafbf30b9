#pragma once

#include <QStringList>

class QTabBar;
class QKeyEvent;
class QTreeView;
class QWidget;
class TSystemController;

// The controller's window services. A control's "Tag" is its dynamic property
// "Tag" (an integer, 0 when unset); a negative Tag keeps a control out of the
// walks of EnableControls and SetEditState.
class WindowHelpers {
public:
    // Captions of btnAdd, btnModify, btnDelete, btnSave and btnClose of a
    // maintenance window, from the section BaseManageForm.
    static void SetBaseButtonCaptions(const TSystemController& controller, QWidget* form);

    // One of the two looks of a tree list. As a list: a header whose columns can be
    // resized and moved and shown or hidden from its pop-up menu, sort glyphs,
    // full-row multiple selection. As a tree: a hidden header, single full-row
    // selection, root decoration by `showRoot`; `showTreeLines` is kept as the
    // property "showTreeLines" for the style. `hotTrack` highlights the header
    // section under the mouse in either look; the list look also highlights the row
    // under the mouse. The header menu never hides the last shown column.
    static void SetTreeStyle(QTreeView* tree, bool asList, bool showTreeLines, bool showRoot,
                             bool hotTrack);

    // Enables or disables the container itself when its Tag is above 0, and every
    // control inside it, at any depth, whose Tag is 0 or more.
    static void EnableControls(QWidget* container, bool enabled);

    // Makes the edit fields of a container read-only or editable (grey or white
    // background), optionally clears them and sets their tab stop; buttons, combo
    // boxes and lists are disabled while read-only.
    static void SetEditState(QWidget* container, bool readOnly, bool clear, bool tabStop);

    // LoadVisibleUsers of the controller with its tab control: one tab per display
    // name, the first selected; no tabs when the user sees nobody else.
    static void LoadVisibleUsers(TSystemController& controller, const QString& userName,
                                 const QString& userDisplayName, QStringList& names,
                                 QStringList& displayNames, QTabBar* tabs);

    static int Tag(const QWidget* widget);
    // Return or the keypad's Enter.
    static bool IsEnter(const QKeyEvent* event);
    // A tooltip that shows `text` as it stands. Qt reads a tooltip that looks
    // like markup as rich text, so a name or remark such as "<b>x</b>" would
    // otherwise show bold, or load whatever an <img> names.
    static QString PlainToolTip(const QString& text);
};
