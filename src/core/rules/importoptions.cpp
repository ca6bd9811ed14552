/*
 * Maps import groups to their command-line keys and back, and holds the import selection. The
 * selection keeps one flag per group, one per [General] part and a 64-bit record set per group,
 * all set by the constructor. record() answers false for an unselected group, true for numbers
 * outside 1..64, and otherwise the record's bit; setRecord ignores numbers outside that range.
 * everything() is true only when every flag and every bit is set.
 */
#include "rules/importoptions.h"

namespace qrvn::core {

namespace {

// Indexed by the ImportGroup value, so the order must match the enum's: Vehicles, value 8, gives
// "vehicles".
constexpr std::array<std::string_view, kImportGroupCount> kGroupKeys{"general",
                                                                     "multiplayer",
                                                                     "recharge",
                                                                     "ai",
                                                                     "iq",
                                                                     "countries",
                                                                     "difficulty",
                                                                     "infantry",
                                                                     "vehicles",
                                                                     "structures",
                                                                     "weapons",
                                                                     "projectiles",
                                                                     "warheads",
                                                                     "lands",
                                                                     "powerups",
                                                                     "aftermath"};

}  // namespace

std::string_view importGroupKey(ImportGroup g)
{
    return kGroupKeys[static_cast<std::size_t>(g)];
}

// A linear, exact and case-sensitive match, so "Vehicles" gives nullopt.
std::optional<ImportGroup> findImportGroup(std::string_view key)
{
    for (std::size_t i = 0; i < kGroupKeys.size(); ++i)
        if (kGroupKeys[i] == key)
            return static_cast<ImportGroup>(i);
    return std::nullopt;
}

ImportSelection::ImportSelection()
{
    m_groups.fill(true);
    m_general.fill(true);
    for (auto& r : m_records)
        r.set();
}

bool ImportSelection::record(ImportGroup g, int n) const
{
    if (!group(g))
        return false;
    // A number with no bit follows the group: n = 70 in a selected group answers true.
    if (n < 1 || n > 64)
        return true;
    // Record n is bit n - 1, so record 1 is bit 0.
    return m_records[static_cast<std::size_t>(g)].test(static_cast<std::size_t>(n - 1));
}

void ImportSelection::setRecord(ImportGroup g, int n, bool on)
{
    if (n >= 1 && n <= 64)
        m_records[static_cast<std::size_t>(g)].set(static_cast<std::size_t>(n - 1), on);
}

void ImportSelection::setAllRecords(ImportGroup g, bool on)
{
    if (on)
        m_records[static_cast<std::size_t>(g)].set();
    else
        m_records[static_cast<std::size_t>(g)].reset();
}

bool ImportSelection::everything() const
{
    for (bool g : m_groups)
        if (!g)
            return false;
    for (bool p : m_general)
        if (!p)
            return false;
    // all() checks all 64 bits, including those past a list's length, so clearing a list leaves
    // everything() false until setAllRecords(g, true) sets them again.
    for (const auto& r : m_records)
        if (!r.all())
            return false;
    return true;
}

}  // namespace qrvn::core
