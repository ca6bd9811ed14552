/*
 * Answers where-used questions for a name typed by the user. Each matching weapon, warhead,
 * projectile, structure or owner becomes one WhereUsed entry, listing every record that refers to
 * it. Weapons are found through the primary and secondary fields of structures, vehicles and
 * infantry. Warheads and projectiles are found through the weapon records, structures through the
 * two prerequisite fields, and owners through one element of the owner field. Names come from the
 * current settings block, so renamed objects are shown under their edited names, and whereUsedText
 * turns the results into lines.
 */
#include "balance/whereused.h"

#include "model/catalogue.h"
#include "text/asciitext.h"
#include "text/codepage.h"

#include <algorithm>

namespace qrvn::core::balance {
namespace {

// The object groups are scanned in this order, so uses are listed as structures, then vehicles,
// then infantry.
constexpr GroupId kObjectGroups[] = {GroupId::Structures, GroupId::Vehicles, GroupId::Infantry};

// Only ASCII letters are folded, so any other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    return text::lowerAscii(a) == text::lowerAscii(b);
}

// Object records use the name stored in the block, which reflects edits. Other records, and object
// kinds without a name field, fall back to the catalogue's fixed name.
std::string nameOf(const SettingsBlock& block, GroupId g, int n)
{
    const ObjectKind* k = objectKind(g);
    if (k && k->name && (g == GroupId::Structures || g == GroupId::Vehicles || g == GroupId::Infantry))
        return block.getString(*k->name, n);
    return std::string(recordEntry(g, n).name);
}

Use use(const SettingsBlock& block, std::string relation, GroupId g, int n)
{
    return Use{std::move(relation), g, n, std::string(recordEntry(g, n).id), nameOf(block, g, n)};
}

// Every record of the object groups whose field `pick(group)` holds `value`.
template <typename Pick>
void objectsWith(
    const SettingsBlock& block, std::string_view relation, std::int64_t value, Pick pick, std::vector<Use>& out)
{
    // pick may return nullptr to skip a group. Record numbers run from 1 to the size of the
    // group's object list.
    for (GroupId g : kObjectGroups) {
        const Field* f = pick(g);
        if (!f)
            continue;
        const int count = int(objectList(g).size());
        for (int n = 1; n <= count; ++n)
            if (block.getInt(*f, n) == value)
                out.push_back(use(block, std::string(relation), g, n));
    }
}

// Any group other than structures or vehicles gets the infantry field, so callers pass only
// kObjectGroups.
const Field* primaryOf(GroupId g)
{
    return g == GroupId::Structures ? &fields::structures::Primary
           : g == GroupId::Vehicles ? &fields::vehicles::Primary
                                    : &fields::infantry::Primary;
}
const Field* secondaryOf(GroupId g)
{
    return g == GroupId::Structures ? &fields::structures::Secondary
           : g == GroupId::Vehicles ? &fields::vehicles::Secondary
                                    : &fields::infantry::Secondary;
}

// Groups not named here return an empty word, which leaves a blank column in whereUsedText.
std::string_view groupWord(GroupId g)
{
    switch (g) {
    case GroupId::Structures:
        return "structures";
    case GroupId::Vehicles:
        return "vehicles";
    case GroupId::Infantry:
        return "infantry";
    case GroupId::Weapons:
        return "weapons";
    default:
        return "";
    }
}

}  // namespace

std::vector<WhereUsed> whereUsed(const SettingsBlock& block, std::string_view name)
{
    std::vector<WhereUsed> found;
    // The catalogue number is 1-based, so the entry for weapon number w sits at index w - 1. Each
    // kind is looked up on its own, so one name can yield several entries.
    if (const auto w = findNumber(weaponList(), name, true)) {
        WhereUsed r{"weapon " + std::string(weaponList()[std::size_t(*w - 1)].id), {}};
        objectsWith(block, "primary", *w, primaryOf, r.uses);
        objectsWith(block, "secondary", *w, secondaryOf, r.uses);
        found.push_back(std::move(r));
    }
    // Lists the weapon records whose field f holds value, for example every weapon whose Warhead
    // is warhead number h.
    const auto weaponsWith = [&](const Field& f, std::string_view relation, int value, WhereUsed& r) {
        for (int n = 1; n <= 43; ++n)
            if (block.getInt(f, n) == value)
                r.uses.push_back(use(block, std::string(relation), GroupId::Weapons, n));
    };
    if (const auto h = findNumber(warheadList(), name, true)) {
        WhereUsed r{"warhead " + std::string(warheadList()[std::size_t(*h - 1)].id), {}};
        weaponsWith(fields::weapons::Warhead, "warhead", *h, r);
        found.push_back(std::move(r));
    }
    if (const auto p = findNumber(projectileList(), name, true)) {
        WhereUsed r{"projectile " + std::string(projectileList()[std::size_t(*p - 1)].id), {}};
        weaponsWith(fields::weapons::Projectile, "projectile", *p, r);
        found.push_back(std::move(r));
    }
    if (const auto s = findObject(structureList(), name, true)) {
        WhereUsed r{"structure " + std::string(structureList()[std::size_t(*s - 1)].id), {}};
        for (GroupId g : kObjectGroups) {
            const ObjectKind* k = objectKind(g);
            const int count = int(objectList(g).size());
            for (int n = 1; n <= count; ++n) {
                // A kind without a prerequisite field skips that test. A record that names the
                // structure in both prerequisites is still listed once.
                const bool first = k->prerequisite1 && block.getInt(*k->prerequisite1, n) == *s;
                const bool second = k->prerequisite2 && block.getInt(*k->prerequisite2, n) == *s;
                if (first || second)
                    r.uses.push_back(use(block, "prerequisite", g, n));
            }
        }
        found.push_back(std::move(r));
    }
    // An owner matches by its identifier, label or game name. The owner's index i selects the
    // element of each object's owner field, and any nonzero value counts as can-build.
    for (std::size_t i = 0; i < kOwnerFlags.size(); ++i) {
        const OwnerFlag& o = kOwnerFlags[i];
        if (!sameName(o.id, name) && !sameName(o.label, name) && !sameName(o.gameName, name))
            continue;
        WhereUsed r{"owner " + std::string(o.id), {}};
        for (GroupId g : kObjectGroups) {
            const ObjectKind* k = objectKind(g);
            const int count = int(objectList(g).size());
            for (int n = 1; n <= count; ++n)
                if (block.getInt(*k->owner, n, int(i)) != 0)
                    r.uses.push_back(use(block, "owner", g, n));
        }
        found.push_back(std::move(r));
        // Only the first owner that matches is reported.
        break;
    }
    return found;
}

std::string whereUsedText(const std::vector<WhereUsed>& found)
{
    std::string out;
    for (const WhereUsed& w : found) {
        // An entry with no uses prints "not used". Names are stored in the code page and are
        // converted to UTF-8 for output.
        out += w.what + ": " + (w.uses.empty() ? "not used" : std::to_string(w.uses.size()) + " uses") + "\n";
        for (const Use& u : w.uses)
            out += "  " + u.relation + "  " + std::string(groupWord(u.group)) + "  " + u.id + "  "
                   + codePageToUtf8(u.name) + "\n";
    }
    return out;
}

}  // namespace qrvn::core::balance
