// The library's entry points over the text tables of hinttexts.cpp.

#include "hints.h"

#include "hinttexts.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace hints {
namespace {

// Inserts '\r' before every '\n', so text that already holds "\r\n" would become "\r\r\n". The
// reserve assumes about one line end per 16 bytes.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

const std::map<uint32_t, std::string>& texts()
{
    // The table is built once, on the first call; the language makes that initialisation
    // thread-safe. The strings live until the program ends, so the c_str pointers returned below
    // stay valid.
    static const std::map<uint32_t, std::string> table = [] {
        std::map<uint32_t, std::string> t;
        // emplace keeps the first entry for a number, so a repeated number in kHintTexts is
        // ignored.
        for (std::size_t i = 0; i < kHintTextCount; ++i)
            t.emplace(kHintTexts[i].number, withCrLf(kHintTexts[i].text));
        return t;
    }();
    return table;
}

// String 1 is the tip count, strings 2 onwards the tips.
const std::map<uint32_t, std::string>& strings()
{
    static const std::map<uint32_t, std::string> table = [] {
        std::map<uint32_t, std::string> t;
        // With the 15 tips of kTips, string 1 is "15" and the tips are strings 2 to 16.
        t.emplace(1U, std::to_string(kTipCount));
        for (std::size_t i = 0; i < kTipCount; ++i)
            t.emplace(static_cast<uint32_t>(i + 2), withCrLf(kTips[i]));
        return t;
    }();
    return table;
}

// Topic -> base text number; topic 99 gives the tips' base string number.
constexpr std::array<std::pair<uint32_t, uint32_t>, 27> kTopics{{
    {1, 1100},  {2, 1200},  {3, 1300},  {4, 1400},  {5, 1500},  {6, 1600},  {7, 1700},  {8, 1800},  {9, 1900},
    {10, 2000}, {11, 2100}, {12, 2200}, {13, 2300}, {14, 2400}, {15, 2500}, {16, 2600}, {17, 2700}, {18, 2800},
    {19, 2900}, {20, 3000}, {21, 3100}, {22, 3200}, {23, 1000}, {24, 3400}, {25, 1001}, {26, 3300}, {99, 1},
}};

}  // namespace
}  // namespace hints

extern "C" {

uint32_t QRVN_HINTS_CALL GetID(uint32_t topic)
{
    // This is a linear search of the 27 pairs. An unknown topic falls through to 0.
    for (const auto& [t, base] : hints::kTopics)
        if (t == topic)
            return base;
    return 0;
}

const char* QRVN_HINTS_CALL GetText(uint32_t number, uint32_t* size)
{
    const auto& t = hints::texts();
    const auto it = t.find(number);
    // size may be null when the caller wants only the pointer.
    if (size)
        *size = it == t.end() ? 0 : static_cast<uint32_t>(it->second.size());
    return it == t.end() ? nullptr : it->second.c_str();
}

const char* QRVN_HINTS_CALL GetString(uint32_t number)
{
    const auto& s = hints::strings();
    const auto it = s.find(number);
    return it == s.end() ? nullptr : it->second.c_str();
}

}  // extern "C"
