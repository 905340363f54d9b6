#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time so that no image files ship.
namespace lexoscope::ui {

// The About window's logo, 75 x 105.
QPixmap LogoPicture();
// The window icon.
QIcon ProgramIcon();
// 16 x 16: an opening folder with an arrow; the theme's "folder-open" when there is one.
QIcon FolderOpenIcon();
// 16 x 16: a circular arrow; the theme's "view-refresh" when there is one.
QIcon RefreshIcon();

}  // namespace lexoscope::ui
