/*
 * Defines the quick index's families of objects, which objects each family's buttons open, and
 * which families are shown. A fixed table lists every family in tab order with its caption, its
 * stored value name and whether it builds buttons. quickButtons gathers a family's members from
 * the catalogue, turns each into a button with its catalogue name and identifier, and sorts by
 * caption unless the family keeps a fixed mixed order. loadQuickIndex reads one True/False value
 * per family, with install-dependent defaults, and saveQuickIndex writes the same keys back.
 */
#include "review/quickindexfamilies.h"

#include "model/catalogue.h"
#include "text/asciitext.h"

#include <algorithm>

namespace qrvn::core {
namespace {

// quickFamily searches this table by family, so its order only sets the tab order.
constexpr QuickFamilyInfo kFamilies[] = {
    {QuickFamily::Infantry, "Infantry Units", "Infs", true},
    {QuickFamily::Structures, "Structures", "Strucs", true},
    {QuickFamily::Land, "Land Units", "Land", true},
    {QuickFamily::Naval, "Naval Units", "Sea", true},
    {QuickFamily::Air, "Air Units", "Air", true},
    {QuickFamily::Weapons, "Weapons", "Weaps", false},
    {QuickFamily::Projectiles, "Projectiles", "Projs", false},
    {QuickFamily::General, "General", "General", false},
    {QuickFamily::Ants, "Giant Ants", "Ant", true},
    {QuickFamily::Aftermath, "Aftermath Units", "AM", true},
};

struct Member
{
    GroupId group;
    int record;
};

QuickButton button(QuickFamily family, Member m)
{
    const ListEntry e = recordEntry(m.group, m.record);
    return {family, m.group, m.record, e.name, e.id};
}

using text::lowerAscii;

// Example: Ants gives the key "QuickIndex/Ant".
std::string keyOf(QuickFamily f)
{
    return std::string(kQuickIndexKey) + "/" + std::string(quickFamily(f).value);
}

}  // namespace

std::span<const QuickFamilyInfo> quickFamilies()
{
    return kFamilies;
}

const QuickFamilyInfo& quickFamily(QuickFamily family)
{
    for (const QuickFamilyInfo& f : kFamilies)
        if (f.family == family)
            return f;
    // Any family not in the table falls back to the first entry.
    return kFamilies[0];
}

std::vector<QuickButton> quickButtons(QuickFamily family)
{
    std::vector<Member> members;
    // Families whose order is listed by hand clear this flag; the rest are sorted by caption.
    bool sorted = true;
    const auto vehicles = [&](std::initializer_list<int> numbers) {
        for (const int n : numbers)
            members.push_back({GroupId::Vehicles, n});
    };
    switch (family) {
    case QuickFamily::Infantry:
        for (int n = 1; n <= int(infantryList().size()); ++n)
            members.push_back({GroupId::Infantry, n});
        break;
    case QuickFamily::Structures:
        for (int n = 1; n <= int(structureList().size()); ++n)
            members.push_back({GroupId::Structures, n});
        break;
    case QuickFamily::Land:
        // For families that are sorted, the order listed here matters only among equal captions,
        // since the sort is stable.
        vehicles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30, 32, 33, 34, 35});
        break;
    case QuickFamily::Naval:
        vehicles({19, 16, 17, 18, 15, 31, 36});
        break;
    case QuickFamily::Air:
        vehicles({22, 23, 25, 26, 24, 20, 21});
        break;
    case QuickFamily::Ants:
        vehicles({27, 28, 29});
        for (const int n : {48, 49, 50})
            members.push_back({GroupId::Structures, n});
        // Vehicles and structures are mixed here, so the order listed is kept.
        sorted = false;
        break;
    case QuickFamily::Aftermath:
        members.push_back({GroupId::Infantry, 25});
        members.push_back({GroupId::Infantry, 26});
        vehicles({30, 31, 32, 33, 34, 35, 36});
        sorted = false;
        break;
    case QuickFamily::Weapons:
    case QuickFamily::Projectiles:
    case QuickFamily::General:
        // These families build no buttons and return an empty list.
        break;
    }
    std::vector<QuickButton> out;
    out.reserve(members.size());
    for (const Member& m : members)
        out.push_back(button(family, m));
    if (sorted)
        std::stable_sort(out.begin(), out.end(), [](const QuickButton& a, const QuickButton& b) {
            // Upper case sorts before lower case, so "Zeta" comes before "alpha".
            return a.caption < b.caption;  // ordinal, byte by byte
        });
    return out;
}

int QuickIndexState::shownCount() const
{
    return int(std::count(shown.begin(), shown.end(), true));
}

QuickIndexState loadQuickIndex(const PreferencesStore& store, InstalledPacks installed)
{
    QuickIndexState s;
    // Only the exact text "True" is on, so "true" reads as off; a missing key takes the fallback.
    const auto read = [&](std::string_view key, bool fallback) {
        const auto t = store.read(key);
        return t ? *t == "True" : fallback;
    };
    for (const QuickFamilyInfo& f : kFamilies) {
        // On unless overridden below: Weapons and Projectiles start off, and Ants and Aftermath
        // depend on the installed add-ons.
        bool fallback = true;
        if (f.family == QuickFamily::Weapons || f.family == QuickFamily::Projectiles)
            fallback = false;
        else if (f.family == QuickFamily::Ants)
            fallback = installed.counterstrike || installed.aftermath;
        else if (f.family == QuickFamily::Aftermath)
            fallback = installed.aftermath;
        // Families that build nothing are kept as stored, never shown as tabs.
        s.setShown(f.family, read(keyOf(f.family), fallback));
    }
    s.showCaption = read(std::string(kQuickIndexKey) + "/ShowCaption", true);
    // Only families that build buttons count, because only they become tabs.
    int visible = 0;
    for (const QuickFamilyInfo& f : kFamilies)
        visible += f.buildsButtons && s.isShown(f.family) ? 1 : 0;
    // Example: with only Weapons stored as True, no tab would be visible, so Infantry is turned
    // on.
    if (visible == 0)
        s.setShown(QuickFamily::Infantry, true);
    return s;
}

void saveQuickIndex(const QuickIndexState& state, PreferencesStore& store)
{
    // Every family is written, including those that build nothing, so their stored values survive
    // a save.
    for (const QuickFamilyInfo& f : kFamilies)
        store.write(keyOf(f.family), state.isShown(f.family) ? "True" : "False");
    store.write(std::string(kQuickIndexKey) + "/ShowCaption", state.showCaption ? "True" : "False");
}

bool quickButtonMatches(const QuickButton& button, std::string_view text)
{
    if (text.empty())
        return true;
    // Both sides are lowered, so "abc" matches a caption holding "xABCx".
    const std::string needle = lowerAscii(text);
    return lowerAscii(button.caption).find(needle) != std::string::npos
           || lowerAscii(button.id).find(needle) != std::string::npos;
}

}  // namespace qrvn::core
