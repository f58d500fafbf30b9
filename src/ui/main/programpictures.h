#pragma once

#include <QIcon>
#include <QStringList>

// The program's own pictures, drawn for it and compiled into it: its icon and
// the small pictures of the menu items, chosen by an item's ImageIndex.
class ProgramPictures {
public:
    // The program's icon, sharp at every size from the title bar to the about window.
    static QIcon ProgramIcon();
    // The picture of a menu item's ImageIndex; a null icon for -1 or an unknown index.
    static QIcon MenuPicture(int imageIndex);
    // The picture names in ImageIndex order.
    static QStringList MenuPictureNames();
};
