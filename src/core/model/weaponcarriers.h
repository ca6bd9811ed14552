#pragma once
// The objects that carry a weapon: every infantry type, vehicle and structure whose primary or
// secondary weapon it is under the settings as they are.

#include "model/fields.h"

#include <vector>

namespace qrvn::core {

class SettingsBlock;

struct WeaponCarrier
{
    GroupId group;
    int record = 0;       ///< from 1
    bool primary = true;  ///< false: the secondary weapon
};

/// The carriers of weapon `weapon` (from 1): infantry, then vehicles, then structures, each in
/// record order; an object with the weapon as both primary and secondary is listed once.
std::vector<WeaponCarrier> weaponCarriers(const SettingsBlock& block, int weapon);

}  // namespace qrvn::core
