#pragma once
// The pictures of the program's commands. Commands the desktop knows (open, save, help...) take
// the icon theme's picture by its freedesktop name, with Qt's standard picture where the theme
// has none; the settings windows and the program's own commands use its own drawings
// (resource files under :/icons).

#include <QIcon>

namespace qrvn::ui {

/// The picture of window number n (a null icon for numbers without one).
QIcon commandIcon(int number);
/// A theme picture by its freedesktop name, else Qt's standard picture `fallback`. Pictures are
/// read when first shown, once for the run.
QIcon themeIcon(const char* name, int fallback);
/// The resource file of the program's own picture of window number n, or empty when the number
/// takes a theme picture.
QString ownIconFile(int number);

}  // namespace qrvn::ui
