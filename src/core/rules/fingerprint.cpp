#include "rules/fingerprint.h"

#include "game/gamekeys.h"
#include "game/gamenames.h"
#include "game/targetkeys.h"
#include "rules/gamereader.h"
#include "text/asciitext.h"
#include "text/sha1.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace qrvn::core::game {
namespace {

using text::trimWhiteSpace;

using text::lowerAscii;

// What the game makes of a name it looks up in `what`: the name in one spelling, "none" for a name
// that gives nothing, "" when the earlier value stays.
std::string canonicalName(std::string_view what, std::string_view value)
{
    if (what == "sound" || what == "anim")
        return lowerAscii(value);  // tables not fully known here: only letter case is certain not to matter
    if (const auto known = knownName(what, value))
        return *known;
    if (what == "warhead" || what == "projectile")
        return {};  // an unknown name keeps the current one
    if (what == "crate")
        return "Money";
    return "none";
}

}  // namespace

bool looksLikeMap(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimWhiteSpace(text.substr(pos, end - pos));
        if (line.starts_with('[')) {
            const std::string name = lowerAscii(trimWhiteSpace(line.substr(1, line.find(']') - 1)));
            if (name == "basic" || name == "map")
                return true;
        }
        pos = end + 1;
    }
    return false;
}

std::string canonicalValue(std::string_view parser, std::string_view value, GameTarget target)
{
    if (parser == "int")
        return std::to_string(parseInt(value));
    if (parser == "fixed" || parser == "lepton")
        return target == GameTarget::Remastered ? std::to_string(parseFixed16(value))
                                                : std::to_string(parseFixed(value));
    if (parser == "fixed-as-bool")
        return std::to_string(((parseFixed(value) + 128) >> 8) & 1);
    if (parser == "mph")
        return std::to_string(parseMph(value));
    if (parser == "bool") {
        const auto b = parseBool(value);
        return b ? (*b ? "yes" : "no") : "";
    }
    if (parser.starts_with("name-ref:"))
        return canonicalName(parser.substr(9), value);
    if (parser == "owners") {
        std::string out = "owners:";
        for (const std::string& h : parseOwners(value))
            out += h + ",";
        return out;
    }
    if (parser == "prereq-list") {
        // A 32-bit set indexed by the structure's number: later structures wrap onto earlier bits.
        std::uint32_t bits = 0;
        for (std::string_view token : listTokens(value))
            if (const auto n = structureNumber(token))
                bits |= std::uint32_t(1) << (*n % kPrerequisiteBits);
        return "bits:" + std::to_string(bits);
    }
    if (parser == "verses") {
        const auto tokens = listTokens(value);
        std::string out;
        for (std::size_t i = 0; i < 5; ++i)
            out += (i < tokens.size() ? canonicalValue("fixed", tokens[i], target) : std::string("0")) + ",";
        return out;
    }
    if (parser == "powerup") {
        const auto tokens = listTokens(value);
        std::string out = std::to_string(tokens.empty() ? 0 : parseInt(tokens[0])) + ",";
        out += (tokens.size() > 1 ? lowerAscii(trimWhiteSpace(tokens[1])) : std::string("none")) + ",";
        if (tokens.size() > 2) {
            const std::string_view data = tokens[2];
            out += data.find_first_of(".%") != std::string_view::npos ? canonicalValue("fixed", data, target)
                                                                      : std::to_string(parseInt(data));
        }
        return out;
    }
    if (parser == "theme") {
        const auto tokens = listTokens(value);
        std::string out = std::to_string(tokens.empty() ? 0 : parseInt(tokens[0]));
        if (tokens.size() > 1)
            out += "," + lowerAscii(trimWhiteSpace(tokens[1]));
        return out;
    }
    return std::string(value);  // strings: display names and image names, exactly as written
}

std::string canonicalRules(std::span<const RulesFile> files, GameTarget target)
{
    std::string out;
    if (target != GameTarget::Ra1998)
        out += "#target " + std::string(targetSpelling(target)) + "\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "#file " + std::to_string(i + 1) + (files[i].isMap ? " map\n" : "\n");
        // What the game stores, as RulesDatabase::load reads it, but only for the sections and
        // keys the game reads: a text with many other keys costs no copy of them.
        struct Stored
        {
            std::string_view kind;
            bool anyKey = false;
            /// In text order; sorted by key (the first of duplicate keys kept) when written.
            std::vector<std::pair<std::string, std::string>> keys;
        };
        std::map<std::string, Stored> sections;
        Stored* current = nullptr;
        readAsTheGame(
            files[i].text,
            [&](std::string_view name, int) {
                const std::string_view kind = sectionKind(name);
                current = nullptr;
                if (kind.empty() || (files[i].isMap && (kind == "MultiplayerDefaults" || kind == "Maximums"))
                    || !readsKind(target, kind))
                    return;
                current = &sections[std::string(name)];
                current->kind = kind;
            },
            [&](std::string_view key, std::string_view value) {
                if (!current)
                    return;
                current->anyKey = true;
                const KeyPlace place = keyPlace(target, current->kind, key);
                if (place == KeyPlace::AnyRulesFile || (place == KeyPlace::StartUpRules && i == 0 && !files[i].isMap))
                    current->keys.emplace_back(key, value);
            });
        for (const auto& [section, stored] : sections) {
            // The section exists for the game even when none of its keys is read: some readers
            // then reset keys to built-in values.
            if (!stored.anyKey)
                continue;
            // In key order, the first of duplicate keys counting: the keys are sorted by reference.
            std::vector<const std::pair<std::string, std::string>*> order;
            order.reserve(stored.keys.size());
            for (const auto& k : stored.keys)
                order.push_back(&k);
            std::stable_sort(
                order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
            order.erase(std::unique(order.begin(),
                                    order.end(),
                                    [](const auto* a, const auto* b) { return a->first == b->first; }),
                        order.end());
            const std::string_view kind = stored.kind;
            out += "[" + section + "]\n";
            for (const auto* entry : order) {
                const auto& [key, value] = *entry;
                const GameKey* k = findGameKey(kind, key);
                const std::string_view parser = k ? k->parser : findAddedKey(kind, key)->parser;
                const std::string canonical = canonicalValue(parser, value, target);
                if (!canonical.empty())
                    out += key + "=" + canonical + "\n";
            }
        }
    }
    return out;
}

std::string rulesFingerprint(std::span<const RulesFile> files, GameTarget target)
{
    const Sha1Digest d = sha1(canonicalRules(files, target));
    char text[20];
    std::snprintf(
        text, sizeof text, "%02x%02x-%02x%02x-%02x%02x-%02x%02x", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
    return text;
}

NetworkCheck networkCheckOf(std::string_view fileName, std::string_view text)
{
    if (lowerAscii(fileName) == "aftrmath.ini")
        return NetworkCheck::Aftermath;
    return looksLikeMap(text) ? NetworkCheck::Map : NetworkCheck::Rules;
}

std::string_view networkCheckText(NetworkCheck check)
{
    switch (check) {
    case NetworkCheck::Rules:
        return "compared by the game in network games: a player whose RULES.INI differs cannot join (the game "
               "compares the text it loaded, so key order and letter case count there too)";
    case NetworkCheck::Aftermath:
        return "not compared in network games by the 3.03 game: compare the fingerprint before a match";
    case NetworkCheck::Map:
        return "compared in network games by file name, size and [Digest]; a player who lacks the map is sent it";
    }
    return {};
}

}  // namespace qrvn::core::game
