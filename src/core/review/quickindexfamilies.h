#pragma once
// The quick index's families of objects: which objects each tab shows, in which order, which
// editor each button opens, and which families are shown, as the store keeps them.

#include "game/gamefolder.h"
#include "model/fields.h"
#include "prefs/preferences.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace qrvn::core {

enum class QuickFamily : std::uint8_t
{
    Infantry = 1,
    Structures = 2,
    Land = 3,
    Naval = 4,
    Air = 5,
    Weapons = 6,
    Projectiles = 7,
    General = 8,
    Ants = 9,
    Aftermath = 10,
};

struct QuickFamilyInfo
{
    QuickFamily family;
    std::string_view caption;  ///< the tab's caption
    std::string_view value;    ///< the store's value name
    bool buildsButtons;        ///< Weapons, Projectiles and General build nothing
};

/// Every family in tab order.
std::span<const QuickFamilyInfo> quickFamilies();
const QuickFamilyInfo& quickFamily(QuickFamily family);

/// One button: the object it opens and what it shows.
struct QuickButton
{
    QuickFamily family;
    GroupId group;  ///< Infantry, Structures or Vehicles: the editor it opens
    int record;     ///< the object's number, from 1
    std::string_view caption;
    std::string_view id;  ///< the rules identifier
};

/// A family's buttons in their order (sorted by caption with an ordinal comparison where the
/// family asks for it).
std::vector<QuickButton> quickButtons(QuickFamily family);

/// Which families are shown, by family number (index 0 unused), and the caption switch.
struct QuickIndexState
{
    std::array<bool, 11> shown{};
    bool showCaption = true;
    bool isShown(QuickFamily f) const { return shown[std::size_t(f)]; }
    void setShown(QuickFamily f, bool on) { shown[std::size_t(f)] = on; }
    int shownCount() const;
    friend bool operator==(const QuickIndexState&, const QuickIndexState&) = default;
};

inline constexpr std::string_view kQuickIndexKey = "QuickIndex";
inline constexpr std::string_view kCannotRemoveLastTab = "Cannot Remove Last Tab.";

/// Only the exact text "True" turns a value on; missing values take their defaults (the Giant
/// Ants with either add-on installed, the Aftermath units with Aftermath). With every family off
/// the infantry comes up.
QuickIndexState loadQuickIndex(const PreferencesStore& store, InstalledPacks installed);
void saveQuickIndex(const QuickIndexState& state, PreferencesStore& store);

/// Whether a button's caption or identifier holds `text` (ASCII letters in any case).
bool quickButtonMatches(const QuickButton& button, std::string_view text);

}  // namespace qrvn::core
