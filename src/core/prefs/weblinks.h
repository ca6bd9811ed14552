#pragma once
// The On Line menu's web site links: each opens the address a preference holds. Nothing is built
// in: a program cannot know where a site will be, so a link without an address stays disabled.

#include "shell/desktopfiles.h"

#include <string_view>

namespace qrvn::core {

struct WebLink
{
    std::string_view name;     ///< the menu entry's object name
    std::string_view caption;  ///< the menu caption ("&" marks the access key)
    std::string_view key;      ///< the preference that holds the address
    std::string_view hint;
};

/// Support pages (four), the download page, the official sites (five), in menu order. The three
/// Quorvane sites share their addresses with the desktop web links.
inline constexpr WebLink kWebLinks[] = {
    {"MnuLinkSupportHome", "Support &Home Page", "WebSupportHome", "The support pages of Quorvane 98"},
    {"MnuLinkSupportFAQ", "&Frequently Asked Questions", "WebSupportFAQ", "Answers to the questions most asked"},
    {"MnuLinkSupportBugs", "Report a &Bug", "WebSupportBugs", "Tell the makers of a fault in Quorvane 98"},
    {"MnuLinkSupportGuide", "Rules Gu&ide", "WebSupportGuide", "What the settings of the rules file do"},
    {"MnuLinkDownload", "&Download Page", "WebDownload", "Download the latest version of Quorvane 98"},
    {"MnuLinkSiteUK", "Quorvane &UK Home Site", desktop::kWebSites[0].key, "The Quorvane 98 home site"},
    {"MnuLinkSiteUSA", "Quorvane U&SA Site", desktop::kWebSites[1].key, "The Quorvane 98 site in the USA"},
    {"MnuLinkSiteAustralia",
     "Quorvane &Australian Site",
     desktop::kWebSites[2].key,
     "The Quorvane 98 site in Australia"},
    {"MnuLinkRedAlert", "&Red Alert Official Site", "WebRedAlert", "The official site of Red Alert"},
    {"MnuLinkAddOns", "Red Alert Add-&on Packs", "WebAddOns", "The official pages of Counterstrike and The Aftermath"},
};

/// The hint of a link without an address.
inline constexpr std::string_view kWebLinkUnset =
    "No address is set for this link: enter it on the Web Site Links page of the Options";

}  // namespace qrvn::core
