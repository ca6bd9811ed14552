/*
 * Compiles a SettingsBlock into the lines of a rules text, collects warnings about values the game
 * will misread or ignore, and saves the result to a game, spawn or mod folder or a chosen file
 * with backups. compileSettings runs compileTextWith, which stamps a copy of the settings, checks
 * the extra rules first, builds the text section by section through buildText (each progress step
 * may cancel), then gathers compileWarnings and targetTextWarnings. saveRulesFiles then writes in
 * three passes: checks every target, writes every temporary file, and only then moves old files to
 * backups and new ones into place; a failed write may be retried through the caller's prompt.
 * Every warning check adds through one WarningSink, which filters by an optional WarningScope, and
 * compares values with stockDefaults, which is built once.
 */
#include "rules/compiledriver.h"

#include "files/messages.h"
#include "game/gamefolder.h"
#include "game/gamekeys.h"
#include "game/soundnames.h"
#include "game/targetkeys.h"
#include "io/safewrite.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "model/fieldtext.h"
#include "platform/oslayer.h"
#include "platform/pathtext.h"
#include "rules/extrarules.h"
#include "rules/fingerprint.h"
#include "rules/gamereader.h"
#include "rules/importsteps.h"
#include "rules/rulescheck.h"
#include "text/decimal.h"
#include "text/numberparse.h"
#include "text/oledate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

namespace qrvn::core {
namespace {

namespace fs = std::filesystem;

// ---- saving -------------------------------------------------------------------------------

struct Target
{
    // The path that is replaced; phase 0 of saveRulesFiles swaps it for the target that
    // checkOutput resolves.
    fs::path final;
    const Lines* text = nullptr;  ///< nullptr (and no `bytes`): only move an existing file to its backup
    // Empty until writeTemporary succeeds, and cleared once the file is moved into place or
    // removed, so removeTemporaries only touches files still pending.
    fs::path temp;
    std::optional<std::string> bytes = std::nullopt;  ///< a file that is no rules text (ccmod.json)
};

// Writes `bytes` to a fresh temporary file beside `final`; the errno on failure.
std::optional<SaveFailure> writeTemporary(Target& t, const std::string& bytes)
{
    const TemporaryWrite tmp = writeTemporaryBeside(t.final, bytes);
    // created is false when no file could be made at all; compileSettings reports that as "Cannot
    // create file" instead of offering a retry.
    if (tmp.error != 0)
        return SaveFailure{tmp.error, t.final, !tmp.created, {}};
    // Remembered so that a failure in a later target can delete this file again.
    t.temp = tmp.path;
    return std::nullopt;
}

// Called on every failure after the temporary files were begun; errors from remove are kept in ec,
// so one stuck file does not stop the others from being cleaned.
void removeTemporaries(std::vector<Target>& targets)
{
    for (Target& t : targets)
        if (!t.temp.empty()) {
            std::error_code ec;
            fs::remove(t.temp, ec);
            forgetTemporary(t.temp);
            // Clearing makes a second call, or a call after a file was already moved into place,
            // skip this target.
            t.temp.clear();
        }
}

// The ASCII upper-case form of a file name, for comparing names as the game folder does.
std::string upperName(const fs::path& p)
{
    // Only the file name part is compared, so "rules.ini" and "RULES.INI" both give "RULES.INI".
    std::string s = utf8Text(p.filename());
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The backup of `file`: an existing .BAK of any letter case, else the name with ".BAK".
fs::path existingBackup(const fs::path& file)
{
    const fs::path wanted = backupName(file);
    // A bare file name has no parent path; "." makes the lookup search the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto found = findGameFile(folder, utf8Text(wanted.filename())))
        return *found;
    return wanted;
}

// ---- warnings -----------------------------------------------------------------------------

// The structures the game can name as prerequisites (its first 32 structure types).
constexpr std::array<std::string_view, 32> kPrerequisiteStructures{
    "ATEK", "IRON", "WEAP", "PDOX", "PBOX", "HBOX", "DOME", "GAP",  "GUN",  "AGUN", "FTUR",
    "FACT", "PROC", "SILO", "HPAD", "SAM",  "AFLD", "POWR", "APWR", "STEK", "HOSP", "BARR",
    "TENT", "KENN", "FIX",  "BIO",  "MISS", "SYRD", "SPEN", "MSLO", "FCOM", "TSLA"};

// The largest 8.8 fixed-point value: 255 + 255/256 = 255.99609375, shown to the user as 255.996.
constexpr double kFixedMax = 255.0 + 255.0 / 256.0;
// A stored float shown with the digits it really holds (0.001, not 0.00100000005).
constexpr int kFloatDigits = 7;

// Holds the output list by reference and an optional scope, so every check filters by section in
// one place instead of each doing its own test.
struct WarningSink
{
    std::vector<CompileWarning>& list;
    const WarningScope* scope = nullptr;  ///< nullptr: every section

    /// Whether a warning about `section` belongs to the list (checked before the check runs).
    bool wants(std::string_view section) const { return !scope || section == scope->section; }
    // Name-count warnings use the section "*"; they are kept for a full check, for a scope that
    // asks for the name count, or for a scope whose section is "*".
    bool wantsNameCount() const { return !scope || scope->nameCount || scope->section == "*"; }
    void add(std::string section, std::string_view key, std::string value, std::string reason)
    {
        // A warning filed under "*" goes through wantsNameCount, so a scope of "*" also receives
        // the target-wide notes added under "*".
        if (section == "*" ? wantsNameCount() : wants(section))
            list.push_back({std::move(section), std::string(key), std::move(value), std::move(reason)});
    }
};

// The settings the float checks compare with, made once: the defaults do not change while the
// program runs.
const SettingsBlock& stockDefaults()
{
    // A function-local static is built on the first call only, and that initialisation is
    // thread-safe in C++.
    static const SettingsBlock d = defaultBlock(0);
    return d;
}

void checkFixed(WarningSink& w, const std::string& section, std::string_view key, float v, GameTarget target)
{
    const double d = double(v);
    if (target == GameTarget::Remastered) {
        const FixedRange range = fixedRange(target);
        if (!std::isfinite(d) || d < 0 || d > range.maximum)
            w.add(section, key, decimalText(d, kFloatDigits), "the game holds decimals from 0 to 65535.99998 only");
        else if (d != 0 && d < range.step)
            w.add(section,
                  key,
                  decimalText(d, kFloatDigits),
                  "the game holds nothing smaller than 1/65536 here; it reads 0");
        // Returning here keeps the 8.8 limits below from ever being applied to the Remastered
        // target.
        return;
    }
    if (!std::isfinite(d) || d < 0 || d > kFixedMax)
        w.add(section, key, decimalText(d, kFloatDigits), "the game holds decimals from 0 to 255.996 only");
    else if (d != 0 && d < 1.0 / 256)
        w.add(section, key, decimalText(d, kFloatDigits), "the game holds nothing smaller than 1/256 here; it reads 0");
}

void checkWhole(WarningSink& w, const std::string& section, std::string_view key, float v)
{
    // A value differing from its truncation has a fraction: 2.5 warns, -3.0 does not.
    if (double(v) != std::trunc(double(v)))
        w.add(section, key, decimalText(double(v), kFloatDigits), "the game reads a whole number here");
}

// A whole number the game reads through atoi into a 32-bit integer.
void checkWholeInt(WarningSink& w, const std::string& section, std::string_view key, float v)
{
    const double d = double(v);
    // The bounds of a 32-bit signed integer; a value outside them, such as 3e9, gets only the
    // range warning and never also the whole-number one.
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        w.add(section, key, decimalText(d, kFloatDigits), "the game holds whole numbers up to 2147483647 only");
    else
        checkWhole(w, section, key, v);
}

// Power-ups whose data the game uses as an amount (cash, damage points); the others ignore it.
bool powerupDataIsUsed(int n)
{
    // n is 1-based and indexes powerupList at n - 1, so it must lie between 1 and the list's size.
    const std::string_view id = powerupList()[std::size_t(n - 1)].id;
    return id == "Money" || id == "Explosion" || id == "Napalm";
}

void checkUnread(WarningSink& w,
                 const SettingsBlock& b,
                 const SettingsBlock& d,
                 const std::string& section,
                 const Field& f,
                 int record)
{
    // Compares the exact stored numbers; Float32 fields are shown with kFloatDigits digits, the
    // others with 10, so whole numbers print in full.
    if (w.wants(section) && b.number(f, record) != d.number(f, record))
        w.add(section,
              f.name,
              decimalText(b.number(f, record), f.type == FieldType::Float32 ? kFloatDigits : 10),
              "the game never reads this key");
}

std::string sectionOf(GroupId g, int n)
{
    // Copies the record's id, which serves as its section name in the rules text.
    return std::string(recordEntry(g, n).id);
}

// What the target leaves out of the compile, and the values its own code replaces.
void targetSettingsWarnings(WarningSink& w, const SettingsBlock& b, const CompileOptions& o, const SettingsBlock& d)
{
    const GameTarget target = b.target();
    // Only the Remastered target has these notes; every other target returns with none.
    if (target != GameTarget::Remastered)
        return;
    using namespace fields;
    // Added with no key or value, so CompileWarning::text prints it as "[section]: reason".
    if (w.wants(kDifficultySections))
        w.add(std::string(kDifficultySections),
              {},
              {},
              "not written: the Remastered Collection reads no difficulty sections (its launcher supplies the "
              "difficulty values)");
    if (w.wants("General"))
        w.add("General",
              "EnemyHealth",
              b.getInt(general::EnemyHealth) ? "Yes" : "No",
              "not written: the Remastered Collection does not read EnemyHealth");
    // The note only matters when amEnhanced writes the Aftermath units.
    if (o.amEnhanced && w.wants("*"))
        w.add("*",
              {},
              {},
              "in skirmish and multiplayer with the lobby's Aftermath units on, the Remastered Collection reads "
              "MPLAYER.INI after a map's rules: a key MPLAYER.INI sets replaces the map's value");
    // Dereferences the lookup unchecked, so id must be a country in countryList.
    const auto country = [&](std::string_view id, const Field& f) {
        const int n = int(*findNumber(countryList(), id));
        const std::string section(id);
        const auto* over = game::findTargetOverride(target, section, f.name);
        if (!over || !w.wants(section))
            return;
        const double v = double(b.getFloat(f, n));
        // The tolerance is 1/512, half an 8.8 step: 0.9 and 0.901 stay silent, 1.0 warns.
        if (std::fabs(v - 0.9) > 1.0 / 512)
            w.add(section, f.name, decimalText(v, kFloatDigits), std::string(over->reason));
    };
    country("England", countries::Armor);
    country("France", countries::ROF);
    // These three switches warn only where an override exists for the target and the value differs
    // from the stock default.
    for (const Field* f : {&general::MCVUndeploy, &general::OreGrows, &general::OreSpreads}) {
        const auto* over = game::findTargetOverride(target, "General", f->name);
        if (over && w.wants("General") && b.getInt(*f) != d.getInt(*f))
            w.add("General", f->name, b.getInt(*f) ? "Yes" : "No", std::string(over->reason));
    }
}

}  // namespace

std::string CompileWarning::text() const
{
    // With a key it reads "[General] EnemyHealth=No: reason"; without one "[General]: reason".
    if (key.empty())
        return "[" + section + "]: " + reason;
    return "[" + section + "] " + key + "=" + value + ": " + reason;
}

std::vector<CompileWarning> extraRulesWarnings(const SettingsBlock& b)
{
    std::vector<CompileWarning> out;
    // Empty extra rules skip the check entirely and give no warnings.
    if (b.extraRules().empty())
        return out;
    rules::CheckOptions options;
    options.fileKind = rules::FileKind::Rules;
    options.target = b.target();
    // Only faults in the lines given are wanted: no findings about sections or keys the text
    // leaves out, and no success notes.
    options.missingSections = false;
    options.missingKeys = false;
    options.successes = false;
    // Extra rules of a million unknown keys would give a million warnings: the first thousand are
    // listed, the rest counted.
    options.findingLimit = kExtraRulesWarningLimit;
    const rules::CheckResult result = rules::checkRulesText(b.extraRules(), options);
    // The values of the keys found (the first line of each, as a compile reads them), looked up
    // by section and key so that many findings stay linear; only the keys with a finding are
    // indexed, and the text is read once without a list of its keys.
    using Where = std::pair<std::string_view, std::string_view>;
    struct WhereHash
    {
        std::size_t operator()(const Where& w) const
        {
            const std::hash<std::string_view> h;
            // Unsigned arithmetic wraps, so the product and sum are well defined for any hash
            // values.
            return h(w.first) * 31 + h(w.second);
        }
    };
    // An entry stays nullopt until the first line of its key is visited, so a later duplicate line
    // never replaces the first value.
    std::unordered_map<Where, std::optional<std::string_view>, WhereHash> values;
    for (const rules::CheckFinding& f : result.findings)
        if (!f.key.empty())
            values.try_emplace(Where{f.section, f.key});
    // The second pass over the text is skipped when no finding names a key.
    if (!values.empty())
        visitExtraKeys(b.extraRules(),
                       [&values](std::string_view section, std::string_view key, std::string_view value) {
                           if (const auto it = values.find(Where{section, key}); it != values.end() && !it->second)
                               it->second = value;
                       });
    const auto valueOf = [&values](const std::string& section, const std::string& key) {
        const auto it = values.find(Where{section, key});
        // A key never seen in the text gives an empty value rather than failing.
        return it == values.end() || !it->second ? std::string() : std::string(*it->second);
    };
    for (const rules::CheckFinding& f : result.findings) {
        // A section given twice is one section in the compile, never two.
        if (rules::checkRow(f.kind).severity == rules::Severity::Note || f.kind == rules::CheckKind::DuplicateSection)
            continue;
        // Of a key given twice the compile writes the first line only.
        const std::string reason = f.kind == rules::CheckKind::DuplicateKey
                                       ? f.key + " is given twice in [" + f.section + "]; the compile writes the first"
                                       : f.message;
        out.push_back({f.section,
                       f.key,
                       f.key.empty() ? std::string() : valueOf(f.section, f.key),
                       "extra rules line " + std::to_string(f.line) + ": " + reason});
    }
    // Findings beyond findingLimit arrive only as a count and become a single "*" warning.
    if (result.findingsLeftOut > 0)
        out.push_back({"*",
                       {},
                       {},
                       std::to_string(result.findingsLeftOut)
                           + " more findings in the extra rules are not listed (qrvn-cli lint of the extra rules text "
                             "lists them all)"});
    return out;
}

std::string ExtraOverride::message() const
{
    // For example "[General] X is held by the <editor> (5); this line overrides it", where 5 is
    // what the fields alone would write.
    return "[" + section + "] " + key + " is held by the " + std::string(editorOf(*field)) + " (" + fieldValue
           + "); this line overrides it";
}

std::string overriddenText(const ExtraOverride& o)
{
    return "overridden by extra rules: " + o.extraValue;
}

std::vector<ExtraOverride> extraOverrides(const SettingsBlock& b)
{
    std::vector<ExtraOverride> out;
    // Scans the text line by line like a compile, remembering per field-held key its first line
    // and number.
    const std::string_view text = b.extraRules();
    if (text.empty())
        return out;
    // The extra rules' key lines as a compile reads them, each with its line.
    std::string section;
    bool inSection = false;
    std::set<std::pair<std::string, std::string>> seen;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text::trimmed(text.substr(pos, end - pos));
        ++number;
        // After the last line pos becomes size + 1, which ends the loop.
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
        // A line starting with "[" and holding "]" is a header; the section is the trimmed text
        // between them, and anything after "]" is ignored.
        if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
            section = std::string(text::trimmed(line.substr(1, line.find(']') - 1)));
            inSection = true;
            continue;
        }
        // A comment after ";" is cut before the key is split, so "Key=1 ; note" gives the value
        // "1".
        line = line.substr(0, line.find(';'));
        const std::size_t eq = line.find('=');
        // Key lines before the first header, and lines without "=", are skipped.
        if (!inSection || eq == std::string_view::npos)
            continue;
        const std::string_view key = text::trimmed(line.substr(0, eq));
        const std::string_view value = text::trimmed(line.substr(eq + 1));
        if (key.empty())
            continue;
        // Only the keys a field holds are remembered: extra rules of a million other keys cost
        // no list of them.
        const auto held = fieldOfRulesKey(section, key);
        // seen is filled before the empty-value test, so a first line with an empty value still
        // takes its pair's place and later lines of that key are not reported either.
        if (!held || !seen.insert({section, std::string(key)}).second || value.empty())
            continue;
        // fieldValue is left empty here and filled in once the plain text is built.
        out.push_back({section, std::string(key), std::string(value), {}, held->field, held->record, number});
    }
    if (out.empty())
        return out;
    // What the compile writes from the fields, without the extra rules.
    SettingsBlock plain = b;
    plain.setExtraRules({});
    // The options are fixed here, not taken from the user: smartCompile off, both enhancement
    // flags on and both add-ons marked installed.
    CompileOptions o;
    o.smartCompile = false;
    o.useCSEnhance = true;
    o.amEnhanced = true;
    o.installed = {true, true};
    NoProgress progress;
    std::optional<game::LinesDatabase> written;
    // A RangeError leaves written empty, and every override below then reads "not written".
    try {
        if (auto compiled = buildRulesText(plain, o, HeaderTexts{}, false, progress))
            written.emplace(std::move(compiled->main));
    } catch (const RangeError&) {
    }
    for (ExtraOverride& e : out) {
        // find returns a pointer to the written value, or nullptr when the key is absent from the
        // plain text.
        const std::string_view* v = written ? written->find(e.section, e.key) : nullptr;
        e.fieldValue = v ? std::string(*v) : std::string("not written");
    }
    return out;
}

DateFormats isoDateFormats()
{
    // The fallback formatters compileTextWith uses when a request lacks either its date or its
    // time formatter.
    return {[](double d) { return oleDateText(d); }, [](double d) { return oleTimeText(d); }};
}

std::string joinLines(const Lines& lines)
{
    // Each line is followed by CR LF, the last included, so the exact size is reserved up front:
    // {"[A]", "x=1"} gives "[A]\r\nx=1\r\n", 10 bytes; no lines give an empty string.
    std::size_t size = 0;
    for (const std::string& l : lines)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string writeErrorMessage(int code)
{
    // The text the retry prompt shows in compileSettings, with the failing error code.
    return "An error occured while writing the compiled settings.\nError # " + std::to_string(code)
           + "\n(Press help for assitance.)";
}

// Every check, each limited to `scope` (nullptr: the whole settings).
static std::vector<CompileWarning>
collectWarnings(const SettingsBlock& b, const CompileOptions& o, const WarningScope* scope)
{
    // The sink's scope decides which sections are checked; d is the stock block every "set by the
    // user" test compares with.
    std::vector<CompileWarning> list;
    WarningSink w{list, scope};
    const SettingsBlock& d = stockDefaults();

    // Decimal keys the game reads as 8.8 fixed point, or as whole numbers.
    for (const Group& g : groups()) {
        // Only groups of the main block part are checked.
        if (g.part != BlockPart::Main)
            continue;
        for (const Field& f : g.fields) {
            if (f.type != FieldType::Float32)
                continue;
            for (int n = 1; n <= g.records; ++n) {
                // Array groups take the record's id as section, others the group key; the four
                // groups below are then given their section names explicitly.
                std::string section = g.isArray() ? sectionOf(g.id, n) : std::string(g.key);
                if (g.id == GroupId::General)
                    section = "General";
                else if (g.id == GroupId::Recharge)
                    section = "Recharge";
                else if (g.id == GroupId::AI)
                    section = "AI";
                else if (g.id == GroupId::Difficulty)
                    section = sectionOf(g.id, n);
                // Difficulty sections are skipped for a target that reads none, since they are
                // never written.
                if (!w.wants(section) || (g.id == GroupId::Difficulty && !game::readsKind(b.target(), "Difficulty")))
                    continue;
                const float v = b.getFloat(f, n);
                if (f.name == "Reload" || f.name == "MovieTime" || g.id == GroupId::Powerups)
                    continue;  // Reload is never read (below); MovieTime is not written from its field;
                               // power-up data follows the power-up's kind (below)
                if (std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(d.getFloat(f, n)))
                    continue;  // a default the stock game holds the same way; only values the user set are reported
                // These four keys are read as whole numbers; every other decimal key is read as
                // fixed point.
                if (f == fields::general::GapRadius || f == fields::general::OreTruckRate
                    || f == fields::ai::InfantryBaseMulti || f == fields::warheads::Spread)
                    checkWhole(w, section, f.name, v);
                else
                    checkFixed(w, section, f.name, v, b.target());
            }
        }
    }

    // Power-up data: multipliers and durations are 8.8 fixed point, cash and damage whole numbers.
    for (int n = 1; n <= 17 && w.wants("Powerups"); ++n) {
        const float v = b.getFloat(fields::powerups::Data, n);
        if (std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(d.getFloat(fields::powerups::Data, n)))
            continue;
        const std::string_view key = powerupList()[std::size_t(n - 1)].id;
        // Data of a fixed-point kind is range checked, data used as an amount must be a whole
        // 32-bit number, and data the power-up ignores is not checked.
        if (powerupDataIsFixed(n))
            checkFixed(w, "Powerups", key, v, b.target());
        else if (powerupDataIsUsed(n))
            checkWholeInt(w, "Powerups", key, v);
    }

    // Prerequisites beyond the game's first 32 structure types land on another building's bit.
    for (const ObjectKind& k : objectKinds()) {
        if (!k.prerequisite1)
            continue;
        for (int n = 1; n <= group(k.group).records; ++n)
            for (const Field* f : {k.prerequisite1, k.prerequisite2}) {
                if (!w.wants(recordEntry(k.group, n).id))
                    continue;
                // A value that refEntry maps to no structure is skipped; only named structures
                // outside the first 32 warn.
                const auto e = refEntry(Ref::Structure, b.getInt(*f, n));
                if (e && std::ranges::find(kPrerequisiteStructures, e->id) == kPrerequisiteStructures.end())
                    w.add(sectionOf(k.group, n),
                          "Prerequisite",
                          std::string(e->id),
                          "the game can only use its first 32 structure types as prerequisites");
            }
    }

    // The game keeps no more than 25 name overrides.
    if (o.nameLines() && w.wantsNameCount()) {
        // Counts the Name lines the compile writes: enhancement-only objects are counted whenever
        // enhancements are active, structure 50 always, and every other object only when its name
        // differs from the stock list.
        int names = 0;
        for (GroupId g : {GroupId::Vehicles, GroupId::Infantry, GroupId::Structures}) {
            const Field& name = group(g).fields[0];
            const auto objects = objectList(g);
            for (int n = 1; n <= int(objects.size()); ++n) {
                const bool enhancedOnly = (g == GroupId::Vehicles && n >= 27 && n <= 29)
                                          || (g == GroupId::Structures && (n == 48 || n == 49));
                if (enhancedOnly && !o.enhancementsActive())
                    continue;
                // The ant buildings carry their names whenever Name lines are written.
                const bool alwaysNamed = enhancedOnly || (g == GroupId::Structures && n == 50);
                if (alwaysNamed || b.getString(name, n) != objects[std::size_t(n - 1)].name)
                    ++names;
            }
        }
        // For example 20 renamed objects plus the five enhancement-only ones and structure 50 make
        // 26, one more than the game keeps.
        if (names > 25)
            w.add("*", "Name", std::to_string(names) + " lines", "the game keeps only the first 25 name overrides");
    }

    // Reports the game has no sound for: a name outside its own sound table is silence.
    for (int n = 1; n <= 43; ++n) {
        if (!w.wants(recordEntry(GroupId::Weapons, n).id))
            continue;
        const std::string report = game::reportSoundName(b, n);
        // An empty report means no sound is written and is not reported.
        if (!report.empty() && !game::findGameSound(report))
            w.add(sectionOf(GroupId::Weapons, n), "Report", report, std::string(game::kSilentReport));
    }

    // Keys the game never reads, set away from their defaults.
    checkUnread(w, b, d, "General", fields::general::LZScanRadius, 1);
    checkUnread(w, b, d, "MultiplayerDefaults", fields::multiplayer::AIPlayers, 1);
    checkUnread(w, b, d, "Recharge", fields::recharge::Saboteur, 1);
    for (int n = 1; n <= 36; ++n) {
        checkUnread(w, b, d, sectionOf(GroupId::Vehicles, n), fields::vehicles::Reload, n);
        // Ships and aircraft are no ground units: they read neither Tracked nor NoMovingFire.
        const std::string_view id = vehicleList()[std::size_t(n - 1)].id;
        // Vehicle records 15 to 26, plus CARR and MSUB by id, are the vessels and aircraft.
        const bool vesselOrAircraft = (n >= 15 && n <= 26) || id == "CARR" || id == "MSUB";
        if (vesselOrAircraft) {
            checkUnread(w, b, d, std::string(id), fields::vehicles::Tracked, n);
            checkUnread(w, b, d, std::string(id), fields::vehicles::NoMovingFire, n);
        }
    }
    for (int n = 1; n <= 26; ++n) {
        checkUnread(w, b, d, sectionOf(GroupId::Infantry, n), fields::infantry::Reload, n);
        checkUnread(w, b, d, sectionOf(GroupId::Infantry, n), fields::infantry::NoMovingFire, n);
    }
    for (int n = 1; n <= 50; ++n)
        checkUnread(w, b, d, sectionOf(GroupId::Structures, n), fields::structures::Reload, n);
    for (int n = 1; n <= 18; ++n)
        checkUnread(w, b, d, sectionOf(GroupId::Projectiles, n), fields::projectiles::RangeLimit, n);

    // Texts that would break their line, or be cut at ";", are written with spaces there.
    for (const TextFault& t : textFaults(b)) {
        const Group& g = group(t.field->group);
        // Whether ";" is also replaced depends on isRulesValueText, and the reason text follows
        // the same choice.
        const bool value = isRulesValueText(*t.field);
        w.add(g.isArray() ? sectionOf(g.id, t.record) : std::string(g.key),
              t.field->name,
              oneLineText(b.getString(*t.field, t.record), value),
              value ? "control characters and \";\" are written as spaces"
                    : "control characters are written as spaces");
    }

    // Extra rules lines that override a field: the game reads the line, not the field.
    for (const ExtraOverride& e : extraOverrides(b))
        w.add(e.section, e.key, e.fieldValue, overriddenText(e));

    // The notes for the chosen target come after all field checks, so they follow them in the
    // list.
    targetSettingsWarnings(w, b, o, d);

    // Values that only make sense together.
    using namespace fields;
    // Pairs that contradict each other; ConditionRed equal to ConditionYellow also warns, such as
    // 50% and 50%.
    if (b.getInt(general::CrateMinimum) > b.getInt(general::CrateMaximum))
        w.add("General",
              "CrateMinimum",
              std::to_string(b.getInt(general::CrateMinimum)),
              "more than CrateMaximum (" + std::to_string(b.getInt(general::CrateMaximum)) + ")");
    if (b.getInt(multiplayer::Money) > b.getInt(multiplayer::MaxMoney))
        w.add("MultiplayerDefaults",
              "Money",
              std::to_string(b.getInt(multiplayer::Money)),
              "more than MaxMoney (" + std::to_string(b.getInt(multiplayer::MaxMoney)) + ")");
    if (b.getInt(general::ConditionRed) >= b.getInt(general::ConditionYellow))
        w.add("General",
              "ConditionRed",
              std::to_string(b.getInt(general::ConditionRed)) + "%",
              "not below ConditionYellow (" + std::to_string(b.getInt(general::ConditionYellow)) + "%)");
    // The computer's base grows only while its structure ratios add up to more than 100%.
    const std::array<const Field*, 8> ratios{&ai::RefineryRatio,
                                             &ai::BarracksRatio,
                                             &ai::AARatio,
                                             &ai::WarRatio,
                                             &ai::HelipadRatio,
                                             &ai::AirstripRatio,
                                             &ai::TeslaRatio,
                                             &ai::DefenseRatio};
    double total = 0;
    for (const Field* f : ratios)
        total += double(b.getFloat(*f));
    // Rounded to whole percent, so ratios adding up to 1.004 give 100 and warn, while 1.006 gives
    // 101 and does not.
    const long percent = std::lround(total * 100);
    // When the total is too low, each of the eight ratios gets its own warning.
    if (percent < 101)
        for (const Field* f : ratios)
            w.add("AI",
                  f->name,
                  decimalText(b.getFloat(*f), kFloatDigits),
                  "the ratios add up to " + std::to_string(percent) + "%; the base grows only above 100%");
    return list;
}

std::vector<CompileWarning> compileWarnings(const SettingsBlock& b, const CompileOptions& o)
{
    // No scope: every section is checked.
    return collectWarnings(b, o, nullptr);
}

std::vector<CompileWarning> compileWarnings(const SettingsBlock& b, const CompileOptions& o, const WarningScope& scope)
{
    // Only what the scope names is checked; the scope must outlive the call, since the sink keeps
    // its address.
    return collectWarnings(b, o, &scope);
}

std::vector<CompileWarning> targetTextWarnings(const SettingsBlock& b, const CompiledText& text)
{
    std::vector<CompileWarning> out;
    // Only the CnCNet target has these warnings; every other target gets an empty list.
    if (b.target() != GameTarget::CnCNet)
        return out;
    // Reads the joined main text back, so the values are those written after the extra rules were
    // applied.
    const auto rules = game::RulesDatabase::load(joinLines(text.main));
    for (const std::string_view key : kBuildCapKeys) {
        const auto value = rules.value("Maximums", key);
        if (!value)
            continue;
        const std::int32_t cap = game::parseInt(*value);
        // For a cap V the player can build V - kCnCNetCapMargin, floored at 0; the 64-bit
        // subtraction cannot overflow even for the smallest 32-bit cap.
        out.push_back({"Maximums",
                       std::string(key),
                       *value,
                       "CnCNet's edition refuses to build once a count plus " + std::to_string(kCnCNetCapMargin)
                           + " reaches this value: a player can build "
                           + std::to_string(std::max<std::int64_t>(0, std::int64_t(cap) - kCnCNetCapMargin))});
    }
    return out;
}

std::vector<std::string> leftOutAddOnWarnings(const CompileOptions& o)
{
    std::vector<std::string> out;
    // Aftermath's enhancements write the Counterstrike objects as well.
    if (o.installed.counterstrike && !o.useCSEnhance && !o.enhancementsActive())
        out.emplace_back("Counterstrike is installed but its enhancements are off: the ant units and buildings "
                         "are not written");
    if (o.installed.aftermath && !o.amEnhanced)
        out.emplace_back("Aftermath is installed but its enhancements are off: no Aftrmath.INI, [Aftermath] "
                         "section or Aftermath units, weapons and warhead are written");
    return out;
}

namespace {

// Declared ahead so that buildRulesText can pass its own ExtraLines choice into the shared builder
// defined below.
std::optional<CompiledText> buildText(const SettingsBlock& b,
                                      const CompileOptions& o,
                                      const HeaderTexts& h,
                                      bool separateAftermath,
                                      Progress& progress,
                                      ExtraLines extraLines);

}  // namespace

std::optional<CompiledText> buildRulesText(
    const SettingsBlock& b, const CompileOptions& o, const HeaderTexts& h, bool separateAftermath, Progress& progress)
{
    // Used for fingerprints and override checks; extra rules are added one line per element.
    return buildText(b, o, h, separateAftermath, progress, ExtraLines::OnePerElement);
}

namespace {

std::optional<CompiledText> buildText(const SettingsBlock& b,
                                      const CompileOptions& o,
                                      const HeaderTexts& h,
                                      bool separateAftermath,
                                      Progress& progress,
                                      ExtraLines extraLines)
{
    CompiledText text;
    Lines& main = text.main;
    // Reserved ahead for the size of a typical full text, to avoid regrowing while appending.
    main.reserve(3200);
    Lines list;
    // Each writer fills list with one part; append moves its strings into main without copying and
    // empties list for the next part.
    const auto append = [&main, &list] {
        main.insert(main.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        list.clear();
    };
    // step returns false when the user cancels, and each stage then returns nullopt with nothing
    // saved.
    const auto step = [&progress](const char* what) { return progress.step(what); };

    // The stages run in the order the sections appear in the text; reordering them reorders the
    // file.
    if (!step("General Settings"))
        return std::nullopt;
    writeGeneralSection(list, b, o, h);
    append();
    if (!step("Theme"))
        return std::nullopt;
    writeThemeSection(list);
    append();
    if (!step("Multiplayer Settings"))
        return std::nullopt;
    writeMultiplayerSection(list, b, o.smartCompile);
    append();
    if (!step("Special Weapons Charge Times"))
        return std::nullopt;
    writeRechargeSection(list, b, o.smartCompile);
    append();
    if (!step("Open Heap Maximums"))
        return std::nullopt;
    writeMaximumsSection(list);
    append();
    if (!step("Artifical Intellegence Settings"))
        return std::nullopt;
    writeAISection(list, b);
    append();
    if (!step("Computer IQ Settings"))
        return std::nullopt;
    writeIQSection(list, b);
    append();
    if (!step("Country Settings"))
        return std::nullopt;
    writeCountrySections(list, b);
    append();
    if (!step("Difficulty Settings"))
        return std::nullopt;
    // The step still runs for targets that read no difficulty sections, so progress counts the
    // same stages.
    if (game::readsKind(b.target(), "Difficulty"))  // the Remastered launcher supplies them
        writeDifficultySections(list, b);
    append();
    // The object, weapon, projectile and warhead writers also take progress and may cancel in the
    // middle of their work.
    if (!step("Unit Settings (Vehicles,Structures and Infantry)")
        || !writeObjectSections(list, b, Pass::Main, o, progress))
        return std::nullopt;
    append();
    if (!step("Weapon Statistics") || !writeWeaponSections(list, b, Pass::Main, o, progress))
        return std::nullopt;
    append();
    if (!step("Projectile Statistics") || !writeProjectileSections(list, b, o, progress))
        return std::nullopt;
    append();
    if (!step("WarHead Characteristics") || !writeWarheadSections(list, b, Pass::Main, progress))
        return std::nullopt;
    append();
    if (!step("Land Settings"))
        return std::nullopt;
    writeLandSections(list, b);
    append();
    if (!step("Crate Settings"))
        return std::nullopt;
    writePowerupSection(list, b);
    append();
    if (!step("Mission Settings"))
        return std::nullopt;
    writeMissionSections(list);
    append();

    if (o.amEnhanced) {
        if (!step("Aftermath Settings"))
            return std::nullopt;
        // The Aftermath part is built in its own list, starting with its comment line, so it can
        // either become a separate text or be added after all main sections.
        Lines am{"; Aftermath Settings"};
        writeAftermathSection(am, b, h, separateAftermath);
        if (!writeObjectSections(am, b, Pass::Aftermath, o, progress)
            || !writeWeaponSections(am, b, Pass::Aftermath, o, progress)
            || !writeWarheadSections(am, b, Pass::Aftermath, progress))
            return std::nullopt;
        if (separateAftermath)
            text.aftermath = std::move(am);
        else
            main.insert(main.end(), am.begin(), am.end());
    }
    if (!b.extraRules().empty()) {
        if (!step("Extra Rules"))
            return std::nullopt;
        // Only when a separate text.aftermath exists for the CnCNet target are the extra rules
        // split by where the target reads each key.
        if (text.aftermath && b.target() == GameTarget::CnCNet) {
            ExtraRules extra = parseExtraRules(extraRulesAsWritten(b.extraRules()));
            // CnCNet's edition reads its start-up keys from RULES.INI only: they never go into the
            // Aftermath text, whatever section they are in.
            ExtraRules startUp;
            for (ExtraSection& s : extra) {
                ExtraSection moved{s.name, {}};
                // Removes the start-up keys from each section and keeps them, with their section
                // name, in startUp.
                std::erase_if(s.keys, [&](const ExtraKey& k) {
                    const bool rulesOnly = game::keyPlace(GameTarget::CnCNet, game::sectionKind(s.name), k.name)
                                           == game::KeyPlace::StartUpRules;
                    if (rulesOnly)
                        moved.keys.push_back(k);
                    return rulesOnly;
                });
                if (!moved.keys.empty())
                    startUp.push_back(std::move(moved));
            }
            // Sections emptied by the move are dropped, so no empty header goes into the Aftermath
            // text.
            std::erase_if(extra, [](const ExtraSection& s) { return s.keys.empty(); });
            // Start-up keys go to main only (no Aftermath text); the rest is added with the
            // Aftermath text available.
            addExtraRules(main, nullptr, std::move(startUp), extraLines);
            addExtraRules(main, &*text.aftermath, std::move(extra), extraLines);
        } else {
            // The text as a compile writes it; a copy only when a byte must change.
            const std::string& stored = b.extraRules();
            // The same test extraRulesAsWritten applies; when no byte would change, the stored
            // text is passed without a copy.
            const bool clean = std::ranges::none_of(
                stored, [](char c) { return isControlCharacter(c) && c != '\r' && c != '\n' && c != '\t'; });
            // scrubbed must outlive the addExtraRules call, since the string_view passed refers to
            // it.
            const std::string scrubbed = clean ? std::string() : extraRulesAsWritten(stored);
            addExtraRules(main,
                          text.aftermath ? &*text.aftermath : nullptr,
                          clean ? std::string_view(stored) : scrubbed,
                          extraLines);
        }
    }
    return text;
}

}  // namespace

std::optional<SaveFailure> saveRulesFiles(const CompiledText& text, const CompileRequest& request)
{
    std::vector<Target> targets;
    const Lines* aftermath = text.aftermath ? &*text.aftermath : nullptr;
    // A nullptr aftermath still yields a target: an existing Aftermath file there is then only
    // moved to its backup.
    if (request.toGameFolder()) {
        targets.push_back({gameFilePath(request.gameFolder, kRulesFileName), &text.main, {}});
        targets.push_back({gameFilePath(request.gameFolder, kAftermathFileName), aftermath, {}});
    } else if (request.toSpawnFolder()) {
        targets.push_back({gameFilePath(request.spawnFolder, kSpawnRulesName), &text.main, {}});
        targets.push_back({gameFilePath(request.spawnFolder, kSpawnAftermathName), aftermath, {}});
    } else if (request.toModFolder()) {
        // A refused mod folder fails with code 0 and a refusal message before anything is written.
        if (auto problem = modFolderProblem(*request.mod))
            return SaveFailure{0, request.mod->modFolder(), false, *problem + ". Nothing was written."};
        // From the code: files[0] is the manifest, files[1] and files[2] take the main text, and
        // any later entry takes the Aftermath text.
        const auto files = request.mod->files(aftermath != nullptr);
        std::error_code ec;
        fs::create_directories(files[2].parent_path(), ec);  // <Mod>/Data/
        if (ec)
            return SaveFailure{ec.value(), files[2].parent_path(), true, {}};
        // The manifest is given as bytes, not lines, so it is written unchanged instead of joined
        // with CR LF.
        targets.push_back({files[0], nullptr, {}, modManifestJson(request.mod->manifest)});
        for (std::size_t i = 1; i < files.size(); ++i)
            targets.push_back({gameFilePath(files[i].parent_path(), utf8Text(files[i].filename())),
                               i < 3 ? &text.main : aftermath,
                               {}});
        // Each of the two folders gets a target with no content, which moves a stale Aftermath
        // file to its backup.
        if (!aftermath)  // an Aftermath text of an earlier compile no longer belongs to the mod
            for (const fs::path& folder : {files[1].parent_path(), files[2].parent_path()})
                targets.push_back({gameFilePath(folder, kModAftermathName), nullptr, {}});
    } else {
        targets.push_back({request.targetFile, &text.main, {}});
    }

    // 0. Only regular files (or new names) that this compile does not read are replaced; a file
    //    marked read-only only when the user says so, and never a file that is its own backup.
    for (Target& t : targets) {
        const OutputCheck check = checkOutput(t.final, request.inputs);
        if (check.refused())
            return SaveFailure{0, t.final, false, check.message};
        // Refused when the backup name, compared in upper case, is the target's own name.
        if (upperName(existingBackup(check.target)) == upperName(check.target))
            return SaveFailure{0,
                               t.final,
                               false,
                               "\"" + utf8Text(t.final)
                                   + "\" would be its own backup (.BAK); choose another name. Nothing was written."};
        // A read-only file is replaced only when replaceReadOnly is set and returns true for that
        // path.
        if (check.readOnly && !(request.replaceReadOnly && request.replaceReadOnly(t.final)))
            return SaveFailure{0, t.final, false, readOnlyRefusal(utf8Text(t.final))};
        t.final = check.target;
    }
    // 1. Every text complete in a temporary file first: a failure here changes nothing.
    for (Target& t : targets) {
        // Targets with neither text nor bytes only take part in the backup step below.
        if (!t.text && !t.bytes)
            continue;
        // Bytes win over text; a failure deletes every temporary written so far.
        if (auto failure = writeTemporary(t, t.bytes ? *t.bytes : joinLines(*t.text))) {
            removeTemporaries(targets);
            return failure;
        }
    }
    // 2. Old files to their backups, new files into place.
    for (Target& t : targets) {
        std::error_code ec;
        const bool exists = fs::exists(t.final, ec);
        fs::path backup;
        if (exists) {
            backup = existingBackup(t.final);
            // Replaces an older backup in one step.
            if (const int error = os::replaceFile(t.final, backup); error != 0) {
                removeTemporaries(targets);
                return SaveFailure{error, t.final, false, {}};
            }
        }
        if (t.temp.empty())
            continue;
        if (const int error = os::replaceFile(t.temp, t.final); error != 0) {
            // When the new file cannot be put in place, the backup is moved back so the target
            // keeps its old contents.
            if (exists)
                os::replaceFile(backup, t.final);
            removeTemporaries(targets);
            return SaveFailure{error, t.final, false, {}};
        }
        // Cleared so a failure in a later target does not try to remove a file now in place.
        forgetTemporary(t.temp);
        t.temp.clear();
    }
    return std::nullopt;
}

CompileStamp compileStamp(const SettingsBlock& b, double now)
{
    CompileStamp stamp;
    // Records the time of the compile and the vehicles whose second prerequisite is -1.
    stamp.date = now;
    // A second prerequisite of -1 on a vehicle means none.
    for (int n = 1; n <= group(GroupId::Vehicles).records; ++n)
        if (b.getInt(fields::vehicles::Prerequisite2, n) == -1)
            stamp.clearedPrerequisites.push_back(n);
    return stamp;
}

void applyCompileStamp(SettingsBlock& b, const CompileStamp& stamp)
{
    // Stores the compile date and turns each recorded -1 prerequisite into 0.
    b.setDate(fields::header::DateLastCompiled, stamp.date);
    for (int n : stamp.clearedPrerequisites)
        b.setInt(fields::vehicles::Prerequisite2, 0, n);
}

namespace {

/// compileText, with the extra rules' lines as `extraLines` asks.
CompileOutput
compileTextWith(const SettingsBlock& settings, const CompileRequest& request, Progress& progress, ExtraLines extraLines)
{
    CompileOutput out;
    CompileResult& result = out.result;
    result.stamp = compileStamp(settings, request.now);
    // The text is that of the stamped settings; a copy only where the stamp changes what is written.
    std::optional<SettingsBlock> stamped;
    // The settings are copied only when the stamp clears a prerequisite; otherwise the text is
    // built from the caller's block directly.
    if (!result.stamp.clearedPrerequisites.empty()) {
        stamped = settings;
        applyCompileStamp(*stamped, result.stamp);
    }
    const SettingsBlock& b = stamped ? *stamped : settings;

    // The request's formatters are used only when both the date and the time formatter are set.
    const DateFormats formats = request.formats.date && request.formats.time ? request.formats : isoDateFormats();
    HeaderTexts texts = request.texts;
    // The header's creation date comes from the stamped block, and both compile texts come from
    // request.now.
    texts.createdDate = formats.date(b.getDate(fields::header::DateCreated));
    texts.compileDate = formats.date(request.now);
    texts.compileTime = formats.time(request.now);

    // What the rules check finds in the extra rules, before the text is built: its tables of a
    // large text and the text are never held at once.
    std::vector<CompileWarning> extraWarnings = extraRulesWarnings(b);
    for (CompileWarning& w : extraRulesControlWarnings(b))
        extraWarnings.push_back(std::move(w));
    try {
        // A RangeError ends the compile with its message and the error kept in the result; no text
        // is returned.
        out.text = buildText(b, request.options, texts, request.separateAftermath(), progress, extraLines);
    } catch (const RangeError& e) {
        result.status = CompileStatus::RangeError;
        result.message = e.what();
        result.rangeError = e;
        return out;
    }
    // A nullopt text means a progress step cancelled.
    if (!out.text) {
        result.status = CompileStatus::Cancelled;
        result.message = kCompilationCancelled;
        return out;
    }
    // Warnings are ordered: field checks, then target text notes, then the extra rules findings
    // gathered earlier.
    result.warnings = compileWarnings(b, request.options);
    for (CompileWarning& w : targetTextWarnings(b, *out.text))
        result.warnings.push_back(std::move(w));
    for (CompileWarning& w : extraWarnings)
        result.warnings.push_back(std::move(w));
    result.status = CompileStatus::Success;
    return out;
}

}  // namespace

CompileOutput compileText(const SettingsBlock& settings, const CompileRequest& request, Progress& progress)
{
    return compileTextWith(settings, request, progress, ExtraLines::OnePerElement);
}

CompileResult
compileSettings(const SettingsBlock& b, const CompileRequest& request, Progress& progress, const RetryPrompt& retry)
{
    // The text is only saved and fingerprinted, both of its joined bytes: the extra rules' lines
    // are packed.
    CompileOutput out = compileTextWith(b, request, progress, ExtraLines::Packed);
    CompileResult& result = out.result;
    if (result.status != CompileStatus::Success)
        return result;
    // Each retry reruns saveRulesFiles from phase 0; refusals and files that cannot be created end
    // the loop without a prompt.
    while (auto failure = saveRulesFiles(*out.text, request)) {
        if (!failure->refusal.empty()) {
            result.status = CompileStatus::WriteFailed;
            result.message = failure->refusal;
            return result;
        }
        if (failure->cannotCreate) {
            result.status = CompileStatus::WriteFailed;
            result.message = "Cannot create file " + utf8Text(failure->path);
            return result;
        }
        // With no retry prompt, or when it returns false, the compile ends as Aborted.
        if (!retry || !retry(writeErrorMessage(failure->code))) {
            result.status = CompileStatus::Aborted;
            result.message = kCompiledUnsuccessfully;
            return result;
        }
    }
    // The fingerprint is taken only after the files are saved, from the same lines that were
    // written.
    result.fingerprint = compiledFingerprint(*out.text, b.target());
    if (request.separateAftermath())
        result.message = kCompiledSuccessfully;
    return result;
}

std::string extraRulesAsWritten(std::string_view text)
{
    // Every control character except CR, LF and tab becomes a space; the length is unchanged, so
    // byte positions stay the same.
    std::string out(text);
    for (char& c : out)
        if (isControlCharacter(c) && c != '\r' && c != '\n' && c != '\t')
            c = ' ';
    return out;
}

std::vector<CompileWarning> extraRulesControlWarnings(const SettingsBlock& b)
{
    std::vector<CompileWarning> out;
    std::string section;
    std::size_t pos = 0;
    const std::string_view text = b.extraRules();
    // Lines are split at LF only; a trailing CR stays in the line and is trimmed below where
    // needed.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Most lines hold no control character: they cost no copy.
        if (std::none_of(line.begin(), line.end(), [](char c) {
                return isControlCharacter(c) && c != '\r' && c != '\n' && c != '\t';
            })) {
            // The section is tracked through clean lines too, so a faulty key later on still names
            // its section.
            const auto first = line.find_first_not_of(" \t\r");
            if (first != std::string_view::npos && line[first] == '[') {
                const auto close = line.find(']', first);
                section = std::string(line.substr(
                    first + 1, close == std::string_view::npos ? std::string_view::npos : close - first - 1));
            }
            continue;
        }
        // Headers are read from the scrubbed line, giving the section name as it is written.
        const std::string written = extraRulesAsWritten(line);
        const auto first = written.find_first_not_of(" \t\r");
        if (first != std::string::npos && written[first] == '[') {
            const auto close = written.find(']', first);
            section = written.substr(first + 1, close == std::string::npos ? std::string::npos : close - first - 1);
        }
        if (written == line)
            continue;
        // The key and value split at the first "="; a line without "=" is reported whole as its
        // key, with an empty value.
        const auto eq = written.find('=');
        std::string key = eq == std::string::npos ? written : written.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : written.substr(eq + 1);
        // Trailing CR and spaces are trimmed from the value, leading spaces and trailing CR or
        // spaces from the key.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        key.erase(0, key.find_first_not_of(' '));
        while (!key.empty() && (key.back() == ' ' || key.back() == '\r'))
            key.pop_back();
        // A line before any header is filed under "Extra Rules", and an empty key as "(line)".
        out.push_back({section.empty() ? std::string("Extra Rules") : section,
                       key.empty() ? std::string("(line)") : key,
                       value,
                       "control characters in the extra rules are written as spaces"});
    }
    return out;
}

std::string compiledFingerprint(const CompiledText& text, GameTarget target)
{
    const std::string main = joinLines(text.main);
    const std::string aftermath = text.aftermath ? joinLines(*text.aftermath) : std::string();
    // The main text, then the Aftermath text when there is one, each joined with CR LF as
    // saveRulesFiles writes it.
    std::vector<game::RulesFile> files{{main, false}};
    if (text.aftermath)
        files.push_back({aftermath, false});
    return game::rulesFingerprint(files, target);
}

std::string settingsFingerprint(const SettingsBlock& b, const CompileOptions& o)
{
    NoProgress progress;
    try {
        // Header texts are left empty and the Aftermath text kept separate; a cancelled build or a
        // RangeError gives an empty fingerprint.
        const auto text = buildRulesText(b, o, HeaderTexts{}, true, progress);
        return text ? compiledFingerprint(*text, b.target()) : std::string();
    } catch (const RangeError&) {
        return {};
    }
}

}  // namespace qrvn::core
