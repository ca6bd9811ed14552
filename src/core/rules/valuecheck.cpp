/*
 * Checks one rules value against how the game will read it, given the parser name from the key
 * table, and returns a list of problems, each with a kind, an offset into the value and a message.
 * checkValue picks the check by parser name. The number parsers go to checkNumber, which sorts the
 * text with shapeOf and quotes what game::parseInt or game::parseFixed makes of it. Name
 * references, owner lists and prerequisite lists are looked up through the game's name functions.
 * An empty value or a parser it does not recognise gives no problems, and checkNumber reports at
 * most one problem per value.
 */
#include "rules/valuecheck.h"

#include "game/gamenames.h"
#include "rules/gamereader.h"
#include "text/asciitext.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace qrvn::core::rules {
namespace {

std::string quoted(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

using text::lowerAscii;

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A decimal number as people write it: sign, digits, a fraction, an exponent, a per cent sign.
struct NumberShape
{
    bool number = false;
    bool negative = false;
    bool fraction = false;     ///< digits after a point that are not all zero
    bool percent = false;      ///< ends in %
    std::size_t exponent = 0;  ///< where the exponent starts; 0 when there is none
    double value = 0;          ///< what it looks like (per cent not applied)
};

// Walks an optional sign, digits, an optional point with fraction digits, an optional exponent and
// an optional trailing %, in that order. `number` is set only when this consumes the whole text,
// so "12abc" or "5e" reports nothing at all. For "1.5e3%", exponent is 3, percent is set and value
// is 1500.
NumberShape shapeOf(std::string_view v)
{
    NumberShape s;
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        s.negative = v[i++] == '-';
    std::size_t digits = 0;
    while (i < v.size() && isDigit(v[i]))
        ++i, ++digits;
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && isDigit(v[i])) {
            s.fraction = s.fraction || v[i] != '0';
            ++i, ++digits;
        }
    }
    if (digits == 0)
        return s;
    // An exponent is taken only when a digit follows the e, after an optional sign. Otherwise the
    // e is left unconsumed and the text is not a number. Since digits precede it, its index is
    // never 0, which lets 0 mean "none".
    if (i + 1 < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        std::size_t j = i + 1;
        if (v[j] == '+' || v[j] == '-')
            ++j;
        if (j < v.size() && isDigit(v[j])) {
            s.exponent = i;
            i = j;
            while (i < v.size() && isDigit(v[i]))
                ++i;
        }
    }
    if (i < v.size() && v[i] == '%') {
        s.percent = true;
        ++i;
    }
    if (i != v.size())
        return s;
    s.number = true;
    // The % is cut off before strtod, which itself reads the exponent, so the per cent is applied
    // later by the caller.
    s.value = std::strtod(std::string(v.substr(0, v.back() == '%' ? v.size() - 1 : v.size())).c_str(), nullptr);
    return s;
}

// Shows an 8.8 raw value with four significant digits: raw 384 gives "1.5", raw 2900 (11.328125)
// gives "11.33".
std::string fixedText(std::uint16_t raw)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", raw / 256.0);
    return text;
}

void checkNumber(std::string_view parser,
                 std::string_view key,
                 std::string_view value,
                 GameTarget target,
                 std::vector<ValueProblem>& out)
{
    const NumberShape s = shapeOf(value);
    if (!s.number)
        return;
    // Only "int" and "mph" read whole numbers. The other number parsers read fixed point, and
    // `reads` quotes what the game ends up with.
    const bool whole = parser == "int" || parser == "mph";
    const std::string reads = whole ? std::to_string(game::parseInt(value)) : fixedText(game::parseFixed(value));
    // An exponent is reported before any other shape problem, since the game stops reading at the
    // e.
    if (s.exponent) {
        out.push_back({CheckKind::NumberExponent,
                       s.exponent,
                       quoted(value) + " has an exponent, which the game does not read: " + quoted(key) + " is " + reads
                           + ", not " + quoted(value)});
        return;
    }
    if (whole) {
        // A fraction of zeros such as "2.0" is not flagged, and neither is a per cent. The offset
        // points at the decimal point.
        if (s.fraction && !s.percent)
            out.push_back({CheckKind::FractionInWholeNumber,
                           value.find('.'),
                           quoted(key) + " takes whole numbers: the game reads " + quoted(value) + " as " + reads});
        return;
    }
    // For fixed-point keys only an unsigned whole per cent such as "50%" is taken as a per cent.
    // "12.5%", "-5%" and "+5%" are flagged.
    if (s.percent && (s.fraction || s.negative || value.front() == '+')) {
        out.push_back({CheckKind::PercentFraction,
                       0,
                       "the game reads " + quoted(value) + " as " + reads
                           + ": only whole per cents without a sign are per cents (" + quoted(key) + ")"});
        return;
    }
    // "50%" looks like 0.5 here, and that value is what the range checks below compare.
    const double looks = s.percent ? s.value / 100 : s.value;
    // The Remastered range check quotes no read value, because fixedText models only the 8.8 form.
    if (target == GameTarget::Remastered) {  // 16.16 fixed point
        if (s.negative || looks >= 65536)
            out.push_back({CheckKind::FixedOutOfRange,
                           0,
                           quoted(key) + " holds 0 to 65535.99998 in the Remastered Collection: " + quoted(value)
                               + " wraps round"});
        return;
    }
    // For 8.8 a negative value or one of 256 or more is flagged, e.g. "300" or "300%" (3.0 is
    // fine).
    if (s.negative || looks >= 256)
        out.push_back({CheckKind::FixedOutOfRange,
                       0,
                       quoted(key) + " holds 0 to 255.996: the game reads " + quoted(value) + " as " + reads});
}

void checkName(std::string_view what, std::string_view key, std::string_view value, std::vector<ValueProblem>& out)
{
    // Names of a kind without a name table pass, as do names the table knows.
    if (!game::knowsNames(what) || game::knownName(what, value))
        return;
    // "none", compared case-insensitively, is accepted only for the four kinds below. For the
    // other kinds it is an unknown name.
    const bool none = lowerAscii(value) == "none";
    if (none && (what == "weapon" || what == "armor" || what == "unit" || what == "sound"))
        return;  // the usual way to name nothing
    std::string effect;
    if (what == "warhead" || what == "projectile")
        effect = "the " + std::string(what) + " stays as it was";
    else if (what == "crate")
        effect = "the crate gives money";
    else
        effect = "it reads as none";
    out.push_back(
        {CheckKind::UnknownName,
         0,
         "the game knows no " + std::string(what) + " " + quoted(value) + " (" + quoted(key) + "): " + effect});
}

void checkOwners(std::string_view key, std::string_view value, std::vector<ValueProblem>& out)
{
    // "none" says on purpose that nobody builds it: the compile writes it so.
    if (lowerAscii(value) == "none")
        return;
    // Each unknown token is reported at its pointer distance from the start of the value. Then the
    // whole list is judged as the game would take it.
    for (std::string_view token : game::listTokens(value)) {
        if (game::parseOwners(token).empty())
            out.push_back({CheckKind::UnknownName,
                           std::size_t(token.data() - value.data()),
                           "the game knows no house or side " + quoted(token) + " in " + quoted(key)
                               + (std::isspace(static_cast<unsigned char>(token.front()))
                                          || std::isspace(static_cast<unsigned char>(token.back()))
                                      ? " (list entries are not trimmed)"
                                      : "")
                               + "; it adds nobody"});
    }
    // This can add a second problem when every token was unknown.
    if (game::parseOwners(value).empty())
        out.push_back(
            {CheckKind::NoValidOwner, 0, quoted(key) + " names no house the game knows: nobody can build this"});
}

void checkPrerequisites(std::string_view key, std::string_view value, std::vector<ValueProblem>& out)
{
    for (std::string_view token : game::listTokens(value)) {
        const std::size_t offset = std::size_t(token.data() - value.data());
        const auto n = game::structureNumber(token);
        if (!n) {
            // "none" tokens are skipped without a report.
            if (lowerAscii(token) != "none")
                out.push_back(
                    {CheckKind::UnknownName,
                     offset,
                     "the game knows no structure " + quoted(token) + " in " + quoted(key) + "; it is left out"});
            continue;
        }
        // A structure number at or past kPrerequisiteBits is taken modulo kPrerequisiteBits, so it
        // names another structure rather than failing.
        if (*n >= game::kPrerequisiteBits) {
            const std::string_view wraps = game::structureName(*n % game::kPrerequisiteBits);
            out.push_back({CheckKind::PrerequisiteWrap,
                           offset,
                           "only the first 32 structures can be prerequisites: the game takes " + quoted(token) + " as "
                               + quoted(wraps)});
        }
    }
}

}  // namespace

std::vector<ValueProblem>
checkValue(std::string_view parser, std::string_view key, std::string_view value, GameTarget target)
{
    std::vector<ValueProblem> out;
    if (value.empty())
        return out;
    if (parser == "int" || parser == "mph" || parser == "fixed" || parser == "lepton")
        checkNumber(parser, key, value, target, out);
    else if (parser == "fixed-as-bool") {
        // A truthy word such as "yes" is flagged because a number reader takes it as 0. Digit-led
        // values pass.
        const auto b = game::parseBool(value);
        if (b && *b && !isDigit(value.front()))
            out.push_back({CheckKind::WordInNumber,
                           0,
                           quoted(key) + " is read as a number: " + quoted(value) + " reads as 0 (no); write 1"});
    } else if (parser.starts_with("name-ref:"))
        checkName(parser.substr(9), key, value, out);
    else if (parser == "owners")
        checkOwners(key, value, out);
    else if (parser == "prereq-list")
        checkPrerequisites(key, value, out);
    return out;
}

}  // namespace qrvn::core::rules
