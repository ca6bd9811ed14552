#pragma once
// The File Editor's section menu: every section of a rules file by name, grouped as the settings
// are, each item's hint describing it. Items of the Aftermath pack are disabled while its
// enhancements are off.

class QMenu;

namespace qrvn::ui {

/// The hint suffix of the items disabled without the Aftermath enhancements.
inline constexpr char kAftermathOffSuffix[] = " [disabled because to the Aftermath enhancements are turned off]";

/// Fills `menu`; each item's text (without '&') is the section name, and its data holds it too.
void fillSectionMenu(QMenu& menu, bool aftermathEnhanced);

}  // namespace qrvn::ui
