#pragma once
// The program's name and version as the windows and compiled rules files show them.

#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

inline constexpr std::string_view kApplicationTitle = "Quorvane 98 Shareware";

/// The version text from the program's version data: at most 30 characters; "< No Data
/// Available >" without version data, "No Version Info" when shorter than 2 characters.
inline std::string versionText(std::optional<std::string_view> productVersion)
{
    if (!productVersion)
        return "< No Data Available >";
    if (productVersion->size() < 2)
        return "No Version Info";
    return std::string(productVersion->substr(0, 30));
}

inline std::string welcomeText(std::string_view version)
{
    return "Welcome to Quorvane 98; version " + std::string(version);
}

}  // namespace qrvn::core
