/*
 * Finds every infantry type, vehicle and structure whose primary or secondary weapon slot holds a
 * given weapon number, scanning the three groups in that order, record by record.
 */
#include "model/weaponcarriers.h"

#include "model/settingsblock.h"

namespace qrvn::core {

std::vector<WeaponCarrier> weaponCarriers(const SettingsBlock& block, int weapon)
{
    struct Slots
    {
        GroupId group;
        const Field* primary;
        const Field* secondary;
    };
    const Slots kinds[] = {
        {GroupId::Infantry, &fields::infantry::Primary, &fields::infantry::Secondary},
        {GroupId::Vehicles, &fields::vehicles::Primary, &fields::vehicles::Secondary},
        {GroupId::Structures, &fields::structures::Primary, &fields::structures::Secondary},
    };
    std::vector<WeaponCarrier> out;
    // Zero means no weapon, so no object is reported as carrying it.
    if (weapon <= 0)
        return out;
    for (const Slots& k : kinds)
        for (int n = 1; n <= group(k.group).records; ++n) {
            // The else keeps an object with the weapon in both slots to one entry, marked primary.
            if (block.getInt(*k.primary, n) == weapon)
                out.push_back({k.group, n, true});
            else if (block.getInt(*k.secondary, n) == weapon)
                out.push_back({k.group, n, false});
        }
    return out;
}

}  // namespace qrvn::core
