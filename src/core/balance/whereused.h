#pragma once
// Where-used: which objects carry a weapon, which weapons use a warhead or a projectile, which
// objects a structure unlocks, which objects an owner can build.

#include "model/settingsblock.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::balance {

struct Use
{
    std::string relation;  ///< "primary", "secondary", "warhead", "projectile", "prerequisite", "owner"
    GroupId group;         ///< the group of the user
    int record = 0;
    std::string id;    ///< the user's identifier
    std::string name;  ///< its display name, in the code page
    friend bool operator==(const Use&, const Use&) = default;
};

struct WhereUsed
{
    std::string what;  ///< "weapon 90mm", "warhead AP", "structure WEAP", "owner england"; empty: unknown
    std::vector<Use> uses;
};

/// What uses `name`: a weapon, warhead, projectile or structure identifier, or an owner name
/// (ignoring case). Several may share a name (a weapon and a projectile); each is listed.
std::vector<WhereUsed> whereUsed(const SettingsBlock& block, std::string_view name);

/// The uses as lines of text ("  primary  vehicles  2TNK  Medium Tank"), UTF-8.
std::string whereUsedText(const std::vector<WhereUsed>& found);

}  // namespace qrvn::core::balance
