/*
 * Computes and checks the SHA-1 [Digest] of a map file. loadInOrder reads the sections through the
 * game's own reader, keeping order and duplicates, and savedText writes them back as the text that
 * gets hashed. mapDigest base64-encodes the hash of that text. checkMapDigest decodes the values
 * stored in the first [Digest] section and compares them with a fresh hash of the same text.
 */
#include "files/mapdigest.h"

#include "rules/gamereader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace qrvn::core {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct LoadedSection
{
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> entries;  // in file order, duplicates kept
};

// The game's loader, keeping order and duplicates, as its save writes them back.
std::vector<LoadedSection> loadInOrder(std::string_view text)
{
    std::vector<LoadedSection> sections;
    game::readAsTheGame(
        text,
        [&](std::string_view name, int line) {
            // Each header opens a new section, and each key is appended to the last one opened.
            sections.push_back({std::string(name), line, {}});
        },
        [&](std::string_view key, std::string_view value) { sections.back().entries.emplace_back(key, value); });
    // Sections without entries are dropped, so savedText writes no bare header and checkMapDigest
    // can only find a [Digest] that holds values.
    std::erase_if(sections, [](const LoadedSection& s) { return s.entries.empty(); });
    return sections;
}

std::string base64(const Sha1Digest& d)
{
    std::string out;
    for (std::size_t i = 0; i < d.size(); i += 3) {
        // Up to three bytes are packed into 24 bits, and missing bytes count as zero. For a
        // 20-byte SHA-1 there are 7 groups; the last starts at i = 18 with only two bytes, so it
        // ends in one '=' and the result is 28 characters.
        const std::uint32_t n = std::uint32_t(d[i]) << 16 | (i + 1 < d.size() ? std::uint32_t(d[i + 1]) << 8 : 0)
                                | (i + 2 < d.size() ? d[i + 2] : 0);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < d.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < d.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> decodeBase64(std::string_view text)
{
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        // The zero check is needed because strchr with '\0' would match the table's terminator and
        // give index 64.
        const char* at = c ? std::strchr(kBase64, c) : nullptr;
        if (!at)
            continue;  // padding and anything else carry no bits
        // Each accepted character adds 6 bits, and four of them make three whole bytes.
        bits = bits << 6 | std::uint32_t(at - kBase64);
        if (++count == 4) {
            out.push_back(std::uint8_t(bits >> 16));
            out.push_back(std::uint8_t(bits >> 8));
            out.push_back(std::uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // Two leftover characters give 12 bits, of which the top 8 form one byte. Three give 18 bits,
    // which form two bytes; the low bits are the padding zeros.
    if (count == 2)
        out.push_back(std::uint8_t(bits >> 4));
    else if (count == 3) {
        out.push_back(std::uint8_t(bits >> 10));
        out.push_back(std::uint8_t(bits >> 2));
    }
    return out;
}

std::string savedText(const std::vector<LoadedSection>& sections)
{
    std::string out;
    bool digestSkipped = false;
    for (const LoadedSection& s : sections) {
        // Only the first [Digest] is left out, and any later one is hashed like any other section.
        if (s.name == "Digest" && !digestSkipped) {
            digestSkipped = true;  // the game clears the section before it computes the digest
            continue;
        }
        out += "[" + s.name + "]\r\n";
        for (const auto& [key, value] : s.entries)
            out += key + "=" + value + "\r\n";
        out += "\r\n";
    }
    return out;
}

}  // namespace

std::string digestedText(std::string_view mapFile)
{
    return savedText(loadInOrder(mapFile));
}

std::string mapDigest(std::string_view mapFile)
{
    return base64(sha1(digestedText(mapFile)));
}

std::optional<DigestCheck> checkMapDigest(std::string_view mapFile)
{
    const auto sections = loadInOrder(mapFile);
    // This is the first [Digest], the same one savedText skips.
    const auto digest = std::ranges::find(sections, std::string("Digest"), &LoadedSection::name);
    if (digest == sections.end())
        return std::nullopt;
    std::string encoded;
    // The values of all its keys are joined in file order, and the keys themselves play no part.
    for (const auto& [key, value] : digest->entries)
        encoded += value;
    const std::vector<std::uint8_t> stored = decodeBase64(encoded);
    if (stored.empty())
        return std::nullopt;
    const Sha1Digest computed = sha1(savedText(sections));
    DigestCheck check;
    check.line = digest->line;
    // Only the first 20 decoded bytes are compared, so extra stored bytes still match, while fewer
    // than 20 never do.
    check.matches = stored.size() >= computed.size() && std::equal(computed.begin(), computed.end(), stored.begin());
    return check;
}

}  // namespace qrvn::core
