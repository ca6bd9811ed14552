// The two promises of a compile, checked with our model of the game's reader:
//  G1: new settings, compiled, leave the game with exactly the values the stock rules files give.
//  G2: every value a user sets that the game can hold reaches the game as set.

#include "game/gamekeys.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"
#include "rules/gamereader.h"
#include "rules/importrun.h"
#include "testpaths.h"

#include <QTemporaryDir>
#include <QTest>

#include <cctype>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace qrvn::core;
namespace gm = qrvn::core::game;

namespace {

std::string readText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KeyRow
{
    std::string kind, key, parser, builtin;
};

std::vector<KeyRow> keyRows()
{
    std::vector<KeyRow> rows;
    std::istringstream in(readText(qrvn::test::gameFactsDir() / "keys.tsv"));
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::istringstream l(line);
        std::string c;
        while (std::getline(l, c, '\t'))
            cols.push_back(c);
        cols.resize(4);
        rows.push_back({cols[0], cols[1], cols[2], cols[3]});
    }
    return rows;
}

// The sections the game reads for one kind of keys.tsv.
std::vector<std::string> sectionsOf(const std::string& kind)
{
    return gm::sectionsOfKind(kind);
}

// Keys whose value resets to a constant when their section exists but they do not.
// Each key the game reads, by the section it is read in.
std::map<std::pair<std::string, std::string>, KeyRow> keyRowsBySection()
{
    std::map<std::pair<std::string, std::string>, KeyRow> rows;
    for (const KeyRow& r : keyRows())
        for (const std::string& section : sectionsOf(r.kind))
            rows.try_emplace({section, r.key}, r);
    return rows;
}

// Imports a mod's RULES.INI and AFTRMATH.INI texts into `b`, as a user imports the two files.
ImportResult importRulesAndAftermath(const std::string& rules, const std::string& aftermath, SettingsBlock& b)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::ofstream(folder / "RULES.INI", std::ios::binary) << rules;
    std::ofstream(folder / "AFTRMATH.INI", std::ios::binary) << aftermath;
    ImportRequest request;
    request.file = folder / "RULES.INI";
    request.aftermathFile = folder / "AFTRMATH.INI";
    request.clock = [] { return 0.0; };
    return importRulesFile(request, b);
}

bool resetsWhenAbsent(const KeyRow& r)
{
    return (r.kind == "General" && r.key == "Incoming") || r.kind == "Difficulty" || r.kind == "Land"
           || r.kind == "Powerups" || (r.kind == "Projectile" && r.key == "Image")
           || (r.kind == "Warhead" && r.key == "Verses")
           || (r.kind == "Aftermath" && (r.key == "NewUnitsEnabled" || r.key == "CarrierLaunchDelay"));
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string joined(const std::set<std::string>& s)
{
    std::string out;
    for (const auto& x : s)
        out += (out.empty() ? "" : ",") + x;
    return out;
}

// What the game holds for a value text, as a comparable string.
std::string gameValue(const KeyRow& r, const std::string& text)
{
    const std::string& p = r.parser;
    if (p == "int")
        return std::to_string(gm::parseInt(text));
    if (p == "fixed" || p == "lepton")
        return std::to_string(gm::parseFixed(text));
    if (p == "fixed-as-bool")
        return std::to_string(((gm::parseFixed(text) + 128) >> 8) & 1);
    if (p == "mph")
        return std::to_string(gm::parseMph(text));
    if (p == "bool") {
        const auto b = gm::parseBool(text);
        return b ? (*b ? "yes" : "no") : "<keeps>";
    }
    if (p == "owners")
        return joined(gm::parseOwners(text));
    if (p == "prereq-list")
        return joined(gm::parsePrerequisites(text));
    if (p == "string")
        return r.key == "Image" ? lower(text) : text;
    if (p == "verses" || p == "powerup" || p == "theme") {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(text);
        while (std::getline(in, part, ','))
            if (!part.empty())
                parts.push_back(part);
        std::string out;
        if (p == "verses") {
            parts.resize(5, "0");
            for (const auto& t : parts)
                out += std::to_string(gm::parseFixed(t)) + ",";
        } else if (p == "powerup") {
            parts.resize(3);
            const std::string& d = parts[2];
            const long data =
                d.find_first_of(".%") != std::string::npos ? long(gm::parseFixed(d)) : long(gm::parseInt(d));
            out = std::to_string(gm::parseInt(parts[0])) + "," + lower(parts[1]) + "," + std::to_string(data);
        } else {
            parts.resize(2);
            out = std::to_string(gm::parseInt(parts[0])) + "," + lower(parts[1]);
        }
        return out;
    }
    return lower(text);  // name references compare without case
}

// The game's built-in value of a key, when keys.tsv states one ("yes", "-1", "1 cell", "0.2 (20%)").
std::optional<std::string> builtinValue(const KeyRow& r, const std::string& section)
{
    if (r.parser == "string" && r.key == "Image" && r.kind != "Projectile")
        return lower(section);                          // an object's image is its own section name
    if (r.kind == "Building" && r.key == "WaterBound")  // on for the types placed on water
        return std::string(section == "SYRD" || section == "SPEN" || section == "SYRF" || section == "SPEF" ? "yes"
                                                                                                            : "no");
    std::string t = r.builtin;
    if (const auto cut = t.find_first_of(" ("); cut != std::string::npos)
        t = t.substr(0, cut);
    if (t.empty() || t == "type" || t == "when" || t == "built-in" || t == "mission-specific")
        return std::nullopt;
    if (r.parser == "owners" && t == "nobody")
        return std::string();
    if (r.parser == "prereq-list" && t == "none")
        return std::string();
    if (r.parser == "string" || r.parser == "verses" || r.parser == "powerup" || r.parser == "theme")
        return std::nullopt;
    return gameValue(r, t);
}

// The game's value of one key after reading `files` in order; nullopt = its built-in value.
std::optional<std::string>
resolve(const std::vector<const gm::RulesDatabase*>& files, const KeyRow& r, const std::string& section)
{
    std::optional<std::string> value;
    for (const gm::RulesDatabase* db : files) {
        if (!db->hasSection(section))
            continue;
        if (auto v = db->value(section, r.key)) {
            if (r.parser == "bool" && !gm::parseBool(*v))
                continue;  // an unreadable flag keeps the current value
            value = gameValue(r, *v);
        } else if (resetsWhenAbsent(r)) {
            value = r.kind == "Projectile" ? std::optional<std::string>("none") : builtinValue(r, section);
        }
    }
    return value;
}

// One compile configuration: the packs installed in the game folder, the enhancements chosen,
// SmartCompile, and whether the Aftermath text goes to a file of its own.
struct Configuration
{
    InstalledPacks installed;
    bool useCSEnhance = false;
    bool amEnhanced = false;
    bool smart = true;
    bool separate = true;

    CompileOptions options() const
    {
        CompileOptions o;
        o.smartCompile = smart;
        o.useCSEnhance = useCSEnhance;
        o.amEnhanced = amEnhanced;
        o.installed = installed;
        return o;
    }
};

// The sections of the objects that only an add-on's enhancements write; a configuration without
// them leaves these sections to whatever else the game reads.
bool leftOutBy(const Configuration& c, const std::string& section)
{
    static const std::set<std::string> ants = {"ANT1", "ANT2", "ANT3", "QUEE", "LAR1"};
    return ants.contains(section) && !c.options().enhancementsActive();
}

// ---- G2: random settings --------------------------------------------------------------------

// The owner flags in the order the record stores them, with the house name the game knows
// for each.
constexpr const char* kOwnerFlagHouses[13] = {"allies",
                                              "soviet",
                                              "spain",
                                              "greece",
                                              "USSR",
                                              "BadGuy",
                                              "GoodGuy",
                                              "germany",
                                              "france",
                                              "England",
                                              "turkey",
                                              "ukraine",
                                              "Neutral"};

// Keys written as whole percentages ("20%").
bool percentKey(const KeyRow& r)
{
    static const std::set<std::string> general = {"WaterCrateChance",
                                                  "QuakeChance",
                                                  "QuakeDamage",
                                                  "VortexChance",
                                                  "RefundPercent",
                                                  "RepairPercent",
                                                  "URepairPercent",
                                                  "ProneDamage",
                                                  "ConditionRed",
                                                  "ConditionYellow",
                                                  "PowerEmergency"};
    return ((r.kind == "General" || r.kind == "AI") && general.contains(r.key)) || r.kind == "Land"
           || (r.kind == "Aftermath" && r.key.starts_with("Quake") && r.key.ends_with("Damage"));
}

// Significant digits of the decimal form a key is written with.
// The settings field that feeds a key of keys.tsv, or nullptr.
const Field* fieldOf(const Group& g, const std::string& key)
{
    static const std::map<std::string, std::string> spelling = {{"BaseDefenseDelay", "BaseDefenceDelay"},
                                                                {"InfantryBaseMult", "InfantryBaseMulti"},
                                                                {"FirePower", "Firepower"},
                                                                {"Inaccuate", "Inaccurate"}};
    const auto it = spelling.find(key);
    return findField(g, it == spelling.end() ? key : it->second);
}

const Group* groupOf(const std::string& kind)
{
    static const std::map<std::string, GroupId> kinds = {{"General", GroupId::General},
                                                         {"AI", GroupId::AI},
                                                         {"IQ", GroupId::IQ},
                                                         {"Recharge", GroupId::Recharge},
                                                         {"MultiplayerDefaults", GroupId::Multiplayer},
                                                         {"Aftermath", GroupId::Aftermath},
                                                         {"Country", GroupId::Countries},
                                                         {"Difficulty", GroupId::Difficulty},
                                                         {"Land", GroupId::Lands},
                                                         {"Unit", GroupId::Vehicles},
                                                         {"Vessel", GroupId::Vehicles},
                                                         {"Aircraft", GroupId::Vehicles},
                                                         {"Infantry", GroupId::Infantry},
                                                         {"Building", GroupId::Structures},
                                                         {"Weapon", GroupId::Weapons},
                                                         {"Projectile", GroupId::Projectiles},
                                                         {"Warhead", GroupId::Warheads}};
    const auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &group(it->second);
}

int recordOf(const Group& g, const std::string& section)
{
    if (!g.isArray())
        return 1;
    for (int n = 1; n <= g.records; ++n)
        if (recordEntry(g.id, n).id == section)
            return n;
    return 0;
}

// The numbers a reference field can hold that the game can hold too.
const std::vector<std::int64_t>& choices(Ref ref)
{
    static std::map<Ref, std::vector<std::int64_t>> made;  // the lists are fixed: made once each
    auto it = made.find(ref);
    if (it == made.end()) {
        std::vector<std::int64_t> out;
        for (std::int64_t n = -1; n <= 200; ++n)
            if (const auto e = refEntry(ref, n); e && !(ref == Ref::Sound && e->id == "DOGDIE"))
                out.push_back(n);
        it = made.emplace(ref, std::move(out)).first;
    }
    return it->second;
}

// 13 owner flags off must reach the game as no owner: the writer writes them as "Owner=none", so
// the random blocks draw empty owner sets too.
constexpr bool kEmptyOwnerSetsReachTheGame = true;

// A random text of 1 to `max` characters that a rules line carries as it stands: no ";" (the
// game cuts the value there), no "," and no white space at either end.
std::string randomText(std::mt19937& rng, std::size_t max, std::string_view alphabet)
{
    std::uniform_int_distribution<std::size_t> length(1, max), letter(0, alphabet.size() - 1);
    std::string out(length(rng), ' ');
    for (char& c : out)
        c = alphabet[letter(rng)];
    if (out.front() == ' ')
        out.front() = 'Q';
    if (out.back() == ' ')
        out.back() = 'z';
    return out;
}

constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.()'!&";
constexpr std::string_view kIdentifierLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The custom-identifier group of an object kind's Image.
GroupId customImageGroup(GroupId g)
{
    switch (g) {
    case GroupId::Vehicles:
        return GroupId::CustomVehicles;
    case GroupId::Infantry:
        return GroupId::CustomInfantry;
    case GroupId::Structures:
        return GroupId::CustomStructures;
    default:
        return GroupId::CustomProjectiles;
    }
}

std::int64_t pick(std::mt19937& rng, std::int64_t lo, std::int64_t hi)
{
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
}

template <typename List> const auto& choice(const List& list, std::mt19937& rng)
{
    return list[std::size_t(pick(rng, 0, std::int64_t(list.size()) - 1))];
}

// An object's or projectile's image: a custom identifier, another entry of its image list, or
// its own; returns the text the game reads.
std::string randomImage(std::mt19937& rng, SettingsBlock& b, const Group& g, int n)
{
    const Field& image = *findField(g, "Image");
    const Field& custom = group(customImageGroup(g.id)).fields[0];
    switch (pick(rng, 0, 2)) {
    case 0: {
        const std::string id = randomText(rng, std::size_t(custom.capacity), kIdentifierLetters);
        b.setString(custom, id, n);
        return id;
    }
    case 1:
        b.setInt(image, choice(choices(image.ref), rng), n);
        break;
    default:
        break;
    }
    return std::string(refEntry(image.ref, b.getInt(image, n))->id);
}

// A decimal as a user types it: 0 to 255.9999, with up to four digits after the point (more than
// the keys' usual three significant digits). Returns the text and the value the settings store.
std::pair<std::string, float> randomFixedText(std::mt19937& rng)
{
    const int decimals = int(pick(rng, 0, 4));
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const std::int64_t units = pick(rng, 0, 256 * scale - 1);
    std::string text = std::to_string(units / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % scale);
        fraction.insert(0, std::size_t(decimals) - fraction.size(), '0');
        text += "." + fraction;
    }
    return {text, float(double(units) / double(scale))};
}

// Power-up `n` set at random, under a random data label that must change nothing; returns the
// line's value as the game should read it.
std::string randomPowerup(std::mt19937& rng, SettingsBlock& b, int n)
{
    using namespace fields::powerups;
    static constexpr const char* kLabels[] = {"Null", "!x", "$Multiplier", "!Amount contained in crate"};
    const std::int64_t shares = pick(rng, 0, 100);
    const std::int64_t anim = choice(choices(Ref::CrateAnim), rng);
    b.setInt(Shares, shares, n);
    b.setInt(Image, anim, n);
    b.setString(DataLabel, kLabels[pick(rng, 0, 3)], n);
    std::string data;
    if (powerupDataIsFixed(n)) {  // a multiplier or duration, with its point
        const auto [text, v] = randomFixedText(rng);
        b.setFloat(Data, v, n);
        data = text.find('.') == std::string::npos ? text + ".0" : text;
    } else {
        const std::int64_t v = pick(rng, 0, 100000);
        b.setFloat(Data, float(v), n);
        data = std::to_string(v);
    }
    return std::to_string(shares) + "," + std::string(refEntry(Ref::CrateAnim, anim)->id) + "," + data;
}

// Sets one field of record `n` to a random value the game can hold and returns the text that
// value has for the game (what a hand-written rules line would say), or nullopt to skip it.
std::optional<std::string> randomValue(std::mt19937& rng, SettingsBlock& b, const KeyRow& r, const Field& f, int n)
{
    const auto pick = [&rng](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    if (r.key == "Owner") {
        std::string houses;
        for (int i = 0; i < 13; ++i) {
            const bool on = pick(0, 3) == 0;
            b.setInt(f, on, n, i);
            if (on)
                houses += (houses.empty() ? "" : ",") + std::string(kOwnerFlagHouses[i]);
        }
        if (houses.empty() && !kEmptyOwnerSetsReachTheGame) {
            b.setInt(f, 1, n, 0);
            houses = "allies";
        }
        return houses.empty() ? std::string("none") : houses;  // no flag at all: no owner
    }
    if (r.key == "Verses") {
        std::string text;
        for (int i = 0; i < 5; ++i) {
            const std::int64_t v = pick(0, 255);
            b.setInt(f, v, n, i);
            text += (i ? "," : "") + std::to_string(v) + "%";
        }
        return text;
    }
    if (r.parser == "bool" || r.parser == "fixed-as-bool") {
        const bool v = pick(0, 1);
        b.setInt(f, v, n);
        return std::string(r.parser == "bool" ? (v ? "yes" : "no") : (v ? "1" : "0"));
    }
    if (f.ref != Ref::None && f.ref != Ref::ZeroOne) {
        const auto& list = choices(f.ref);
        std::int64_t v = list[std::size_t(pick(0, std::int64_t(list.size()) - 1))];
        if (f.ref == Ref::Weapon && v > 43)
            v = 0;
        b.setInt(f, v, n);
        if (f.ref == Ref::Explosion || f.ref == Ref::InfDeath)
            return std::to_string(v);
        const auto e = refEntry(f.ref, v);
        std::string id(e->id);
        if (id == "MGUNINF")
            id = "MGUNINF1";  // the game's name of that sound
        if (f.ref == Ref::Weapon && v == 0)
            id = "none";
        return id;
    }
    const bool fixedKey = r.parser == "fixed" || r.parser == "lepton";
    if (f.type == FieldType::Float32) {
        if (!fixedKey) {  // a whole number the game reads with atoi
            const std::int64_t v = pick(0, 999);
            b.setFloat(f, float(v), n);
            return std::to_string(v);
        }
        const auto [text, v] = randomFixedText(rng);
        b.setFloat(f, v, n);
        return text;
    }
    if (percentKey(r)) {
        const std::int64_t v = pick(0, r.kind == "Land" ? 99 : 255);  // land values stay below 1.0
        b.setInt(f, v, n);
        return std::to_string(v) + (r.kind == "Aftermath" && r.key == "QuakeInfantryDamage" ? "" : "%");
    }
    std::int64_t lo = 0, hi = 100;
    if (fixedKey)
        hi = 255;
    else if (r.parser == "mph")
        hi = 100;
    else if (f.type == FieldType::Int16 || f.type == FieldType::UInt16)
        hi = 30000;
    else if (f.type == FieldType::Int32 || f.type == FieldType::UInt32)
        hi = 1000000;
    if ((r.key == "TechLevel" || r.key == "Ammo") && r.parser == "int")
        lo = -1;
    if (f.ref == Ref::ZeroOne)
        hi = 1;
    const std::int64_t v = pick(lo, hi);
    b.setInt(f, v, n);
    return std::to_string(v);
}
}  // namespace

Q_DECLARE_METATYPE(Configuration)

class TestGamePromises : public QObject
{
    Q_OBJECT
private slots:
    // Every test here checks against the game's own key table.
    void initTestCase() { QRVN_REQUIRE_GAME_FACTS("keys.tsv"); }
    void compiledDefaultsMatchStockGame_data();
    void compiledDefaultsMatchStockGame();
    void importedStockFilesMatchStockGame_data();
    void importedStockFilesMatchStockGame();
    void everyValueTheGameCanHoldReachesIt();
    void importedAftermathFileReachesTheGame();
    void keysWithoutFieldsReachTheGame();
};

void TestGamePromises::compiledDefaultsMatchStockGame_data()
{
    QTest::addColumn<Configuration>("config");
    struct Packs
    {
        const char* name;
        InstalledPacks installed;
        bool cs, am;
    };
    // The enhancements are on for the packs installed, as a game folder's detection sets them;
    // the last row keeps Aftermath's off although it is installed.
    const Packs packs[] = {{"no add-ons", {false, false}, false, false},
                           {"Counterstrike only", {true, false}, true, false},
                           {"Aftermath only", {false, true}, false, true},
                           {"both", {true, true}, true, true},
                           {"both installed, Aftermath enhancements off", {true, true}, true, false}};
    for (const Packs& p : packs)
        for (const bool smart : {true, false})
            for (const bool separate : {true, false}) {
                const std::string name = std::string(p.name) + ", SmartCompile " + (smart ? "on" : "off") + ", "
                                         + (separate ? "separate files" : "one file");
                QTest::newRow(name.c_str()) << Configuration{p.installed, p.cs, p.am, smart, separate};
            }
}

namespace {

// The keys where the game's values after our compile, in configuration `config`, differ from its
// values after the stock files: "unexpected" lists those not in `expected`, "missing" the
// expected ones that agree.
void compareWithStockGame(const Configuration& config,
                          const CompiledText& ours,
                          const std::set<std::string>& expected,
                          QStringList& unexpected,
                          QStringList& missingExpected)
{
    // The stock files are read once for all rows.
    static const auto stockRules = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "RULES.INI"));
    static const auto stockAm = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "AFTRMATH.INI"));
    QCOMPARE(ours.aftermath.has_value(), config.separate && config.amEnhanced);

    // The game reads Aftrmath.INI only where Aftermath is installed. Without one of ours it reads
    // the stock one from its archives (a compile to the game folder moves a loose one to its
    // backup).
    const auto ourRules = gm::RulesDatabase::load(joinLines(ours.main));
    const auto ourAm = ours.aftermath ? gm::RulesDatabase::load(joinLines(*ours.aftermath)) : stockAm;
    std::vector<const gm::RulesDatabase*> stockFiles{&stockRules};
    std::vector<const gm::RulesDatabase*> ourFiles{&ourRules};
    if (config.installed.aftermath) {
        stockFiles.push_back(&stockAm);
        ourFiles.push_back(&ourAm);
    }

    // One file holds each section once: the game leaves a repeated section undefined.
    std::set<std::string> headers;
    for (const std::string& l : ours.main)
        if (l.starts_with('['))
            QVERIFY2(headers.insert(l).second, l.c_str());

    std::set<std::string> found;
    for (const KeyRow& r : keyRows()) {
        for (const std::string& section : sectionsOf(r.kind)) {
            if (leftOutBy(config, section))
                continue;
            const auto builtin = builtinValue(r, section);
            auto stock = resolve(stockFiles, r, section);
            auto our = resolve(ourFiles, r, section);
            if (!stock)
                stock = builtin;
            if (!our)
                our = builtin;
            if (stock == our)
                continue;
            const std::string name = section + "." + r.key;
            found.insert(name);
            if (!expected.contains(name))
                unexpected << QString::fromStdString(name + ": stock " + stock.value_or("<built-in>") + ", ours "
                                                     + our.value_or("<built-in>"));
        }
    }
    for (const std::string& e : expected)
        if (!found.contains(e))
            missingExpected << QString::fromStdString(e);
    if (!unexpected.isEmpty())
        qWarning().noquote() << unexpected.join('\n');
    if (!missingExpected.isEmpty())
        qWarning().noquote() << "expected but not found:" << missingExpected.join(", ");
}

// Differences the settings cannot avoid in configuration `config`: fields that cannot hold what
// the stock game has.
std::set<std::string> unavoidableDifferences(const Configuration& config)
{
    // The stock [Camera] misspells its projectile, so the game keeps none; a weapon field always
    // names one.
    std::set<std::string> expected = {"Camera.Projectile"};
    // The defaults hold the owners Aftermath's file gives the mission structure (allies,soviet);
    // a game without Aftermath reads none from its RULES.INI.
    if (!config.installed.aftermath)
        expected.insert("MISS.Owner");
    // Name lines are written only with enhancements; the stock RULES.INI names the larvae, which
    // every configuration writes.
    if (!config.options().nameLines())
        expected.insert("LAR2.Name");
    return expected;
}

}  // namespace

void TestGamePromises::compiledDefaultsMatchStockGame()
{
    QRVN_REQUIRE_STOCK_RULES();
    QFETCH(Configuration, config);
    NoProgress progress;
    const auto ours = buildRulesText(defaultBlock(0), config.options(), HeaderTexts{}, config.separate, progress);
    QVERIFY(ours);
    QStringList unexpected, missingExpected;
    compareWithStockGame(config, *ours, unavoidableDifferences(config), unexpected, missingExpected);
    QCOMPARE(unexpected.size(), 0);
    QCOMPARE(missingExpected, QStringList());
}

void TestGamePromises::importedStockFilesMatchStockGame_data()
{
    compiledDefaultsMatchStockGame_data();
}

void TestGamePromises::importedStockFilesMatchStockGame()
{
    // G1 through import: the stock files imported and compiled leave the game as the stock files
    // leave it. The import reads the Aftermath file where the game does.
    QRVN_REQUIRE_STOCK_RULES();
    QFETCH(Configuration, config);
    ImportRequest request;
    request.file = qrvn::test::stockRulesDir() / "RULES.INI";
    if (config.installed.aftermath)
        request.aftermathFile = qrvn::test::stockRulesDir() / "AFTRMATH.INI";
    SettingsBlock block = defaultBlock(0);
    const ImportResult imported = importRulesFile(request, block);
    QCOMPARE(imported.status, ImportStatus::Converted);
    const CompileOptions o = config.options();
    NoProgress progress;
    const auto text = buildRulesText(block, o, HeaderTexts{}, config.separate, progress);
    QVERIFY(text);
    QStringList unexpected, missingExpected;
    compareWithStockGame(config, *text, unavoidableDifferences(config), unexpected, missingExpected);
    QCOMPARE(unexpected.size(), 0);
    QCOMPARE(missingExpected, QStringList());
    // Nothing of the import is left for the compile to warn about.
    QStringList warnings;
    for (const CompileWarning& w : compileWarnings(block, o))
        warnings << QString::fromStdString(w.text());
    QCOMPARE(warnings, QStringList());
}

void TestGamePromises::everyValueTheGameCanHoldReachesIt()
{
    std::mt19937 rng(20240506);
    const std::vector<KeyRow> rowsOfKeys = keyRows();
    std::vector<std::int64_t> usable;  // the game's first 32 structure types, as prerequisites
    for (int s = 1; s <= 50; ++s)
        if (!gm::parsePrerequisites(std::string(recordEntry(GroupId::Structures, s).id)).empty())
            usable.push_back(s);
    for (int round = 0; round < 40; ++round) {
        SettingsBlock b = defaultBlock(0);
        // What the game should end up with, per section and key.
        std::map<std::pair<std::string, std::string>, std::pair<const KeyRow*, std::string>> expected;
        int names = 0;  // the game keeps 25 name overrides; the ants and their buildings use 6
        for (const KeyRow& r : rowsOfKeys) {
            if (r.kind == "Powerups") {
                const auto n = findNumber(powerupList(), r.key);
                if (!n)
                    continue;  // ChronalVortex: no settings field
                expected[{"Powerups", r.key}] = {&r, gameValue(r, randomPowerup(rng, b, int(*n)))};
                continue;
            }
            const Group* g = groupOf(r.kind);
            if (!g)
                continue;
            if (r.key == "Name" || r.key == "Image") {
                for (const std::string& section : sectionsOf(r.kind)) {
                    const int n = recordOf(*g, section);
                    if (n == 0)
                        continue;
                    std::optional<std::string> text;
                    if (r.key == "Name") {
                        if (names == 19 || std::uniform_int_distribution<int>(0, 9)(rng) != 0)
                            continue;  // an unchanged name is not written: the game keeps its own
                        text = randomText(rng, 30, kNameLetters);
                        b.setString(g->fields[0], *text, n);
                        ++names;
                    } else {
                        text = randomImage(rng, b, *g, n);
                    }
                    expected[{section, r.key}] = {&r, gameValue(r, *text)};
                }
                continue;
            }
            const Field* f = r.key == "Prerequisite" ? &g->fields[0] : fieldOf(*g, r.key);
            if (!f || (r.kind == "General" && r.key == "MovieTime"))
                continue;  // no settings field feeds it (MovieTime is a fixed line)
            for (const std::string& section : sectionsOf(r.kind)) {
                const int n = recordOf(*g, section);
                if (n == 0)
                    continue;  // civilian buildings: fixed text
                std::optional<std::string> text;
                if (r.key == "Prerequisite") {
                    const Field& p1 = *findField(*g, "Prerequisite1");
                    const Field& p2 = *findField(*g, "Prerequisite2");
                    std::uniform_int_distribution<std::size_t> one(0, usable.size());
                    const std::size_t a = one(rng), c = one(rng);
                    const std::int64_t s1 = a < usable.size() ? usable[a] : 0;
                    const std::int64_t s2 = c < usable.size() ? usable[c] : 0;
                    b.setInt(p1, s1, n);
                    b.setInt(p2, s2, n);
                    text = (s1 ? std::string(recordEntry(GroupId::Structures, int(s1)).id) : "None") + ","
                           + (s2 ? std::string(recordEntry(GroupId::Structures, int(s2)).id) : "None");
                } else {
                    text = randomValue(rng, b, r, *f, n);
                    if (r.kind == "Weapon" && r.key == "Report" && pick(rng, 0, 3) == 0) {
                        // A custom identifier naming a sound of the game's table, in any case.
                        std::string id;
                        do
                            id = std::string(choice(soundList(), rng).id);
                        while (id == "DOGDIE" || id == "MGUNINF");
                        for (char& c : id)
                            if (pick(rng, 0, 1))
                                c = char(std::tolower(static_cast<unsigned char>(c)));
                        b.setString(fields::customWeapons::Report, id, n);
                        text = id;
                    }
                }
                if (text)
                    expected[{section, r.key}] = {&r, gameValue(r, *text)};
            }
        }

        CompileOptions o;
        o.smartCompile = round % 2 == 0;
        o.useCSEnhance = true;
        o.amEnhanced = true;
        o.installed = {true, true};
        NoProgress progress;
        const auto text = buildRulesText(b, o, HeaderTexts{}, true, progress);
        QVERIFY(text);
        const auto ourRules = gm::RulesDatabase::load(joinLines(text->main));
        const auto ourAm = gm::RulesDatabase::load(joinLines(*text->aftermath));

        QStringList lost;
        for (const auto& [where, want] : expected) {
            const auto& [section, key] = where;
            const KeyRow& r = *want.first;
            auto got = resolve({&ourRules, &ourAm}, r, section);
            if (!got)
                got = builtinValue(r, section);
            if (got != want.second)
                lost << QString::fromStdString(section + "." + key + ": set " + want.second + ", game has "
                                               + got.value_or("<built-in, unknown>"));
        }
        if (!lost.isEmpty())
            qWarning().noquote() << "round" << round << lost.join('\n');
        QCOMPARE(lost, QStringList());
        QVERIFY(expected.size() > 2000);  // the settings really were varied
    }
}

void TestGamePromises::importedAftermathFileReachesTheGame()
{
    // A community Aftermath mod: its Aftrmath.ini changes objects that Rules.ini holds and that
    // our compile writes into Rules.INI. The game reads Rules.ini, then Aftrmath.ini on top.
    const std::string rules = "[General]\r\nCrateMinimum=2\r\n\r\n"
                              "[DOG]\r\nOwner=soviet\r\nCost=200\r\nStrength=12\r\n\r\n"
                              "[E3]\r\nCost=300\r\nStrength=45\r\n\r\n"
                              "[Easy]\r\nGroundspeed=1.5\r\nArmor=1.2\r\n\r\n"
                              "[Cannon]\r\nImage=120MM\r\nROT=3\r\n\r\n"
                              "[4TNK]\r\nStrength=600\r\n";
    const std::string aftermath = "Cost=5\r\n"  // before any section: the game ignores it
                                  "[Aftermath]\r\nQuakeDelay=90\r\n\r\n"
                                  "[DOG]\r\nOwner=allies,soviet\r\n\r\n"
                                  "[E3]\r\nCost=350\r\n\r\n"
                                  "[STNK]\r\nStrength=310\r\n\r\n"
                                  // Sections whose absent keys the game resets rather than keeps.
                                  "[Easy]\r\nArmor=1.1\r\n\r\n"
                                  "[Cannon]\r\nROT=5\r\n";
    SettingsBlock b = defaultBlock(0);
    const ImportResult imported = importRulesAndAftermath(rules, aftermath, b);
    QCOMPARE(imported.status, ImportStatus::Converted);
    QVERIFY(imported.aftermathAppended);

    const Configuration config{{true, true}, true, true, true, true};
    NoProgress progress;
    const auto ours = buildRulesText(b, config.options(), HeaderTexts{}, true, progress);
    QVERIFY(ours && ours->aftermath);
    const auto ourRules = gm::RulesDatabase::load(joinLines(ours->main));
    const auto ourAm = gm::RulesDatabase::load(joinLines(*ours->aftermath));
    const auto theirRules = gm::RulesDatabase::load(rules);
    const auto theirAm = gm::RulesDatabase::load(aftermath);

    // Every key the mod's files set reaches the game as the mod's files give it.
    const std::map<std::pair<std::string, std::string>, KeyRow> rows = keyRowsBySection();
    std::set<std::pair<std::string, std::string>> set;
    for (const gm::RulesDatabase* file : {&theirRules, &theirAm})
        for (const auto& [section, keys] : file->sections())
            for (const auto& [key, text] : keys)
                set.insert({section, key});
    QStringList differences;
    for (const auto& [section, key] : set) {
        const auto row = rows.find({section, key});
        QVERIFY2(row != rows.end(), (section + "." + key).c_str());
        const auto theirs = resolve({&theirRules, &theirAm}, row->second, section);
        const auto got = resolve({&ourRules, &ourAm}, row->second, section);
        if (got != theirs)
            differences << QString::fromStdString(section + "." + key + ": mod " + theirs.value_or("?") + ", ours "
                                                  + got.value_or("<built-in>"));
    }
    if (!differences.isEmpty())
        qWarning().noquote() << differences.join('\n');
    QCOMPARE(differences, QStringList());
    QCOMPARE(set.size(), std::size_t(13));
    // The line before the Aftermath file's first section belongs to no section of either file.
    const int heavyTank = recordOf(group(GroupId::Vehicles), "4TNK");
    QCOMPARE(b.getInt(fields::vehicles::Cost, heavyTank), defaultBlock(0).getInt(fields::vehicles::Cost, heavyTank));
}

void TestGamePromises::keysWithoutFieldsReachTheGame()
{
    // G3 for what no field holds: the stock files with a key of each kind added or changed (a
    // raised [Maximums], a theme, Passengers, keys of the patched editions, a key with a comment,
    // a section of a new object) are imported and compiled; every key the files set reaches the
    // game as they give it, read through the model of the game's reader.
    QRVN_REQUIRE_STOCK_RULES();
    std::string rules = readText(qrvn::test::stockRulesDir() / "RULES.INI");
    std::string aftermath = readText(qrvn::test::stockRulesDir() / "AFTRMATH.INI");
    const auto edit = [](std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        QVERIFY2(at != std::string::npos, from.c_str());
        text.replace(at, from.size(), to);
    };
    edit(rules, "\nUnit=500\r\n", "\nUnit=1000\r\n");
    edit(rules, "\nHELL226M=1\r\n", "\nHELL226M=2,Allies\r\n");
    edit(rules, "[General]\r\n", "[General]\r\nParabombsInMultiplayer=yes\r\n");
    edit(rules, "[AI]\r\n", "[AI]\r\nFixAIParanoid=yes\r\n");
    edit(rules, "[APC]\r\n", "[APC]\r\nPassengers=8   ; more room\r\nAIBuildLimit=3\r\n");
    rules += "[XTNK]\r\nName=Super Tank ; new\r\nStrength=900\r\n";
    edit(aftermath, "[Aftermath]\r\n", "[Aftermath]\r\nAftermathFastBuildSpeed=yes\r\n");
    SettingsBlock b = defaultBlock(0);
    const ImportResult imported = importRulesAndAftermath(rules, aftermath, b);
    QCOMPARE(imported.status, ImportStatus::Converted);
    // Only the 7 added lines that no field holds: the stock files' own lines are all held by the
    // fields or ignored by the game, and the APC's Passengers goes to its field.
    QCOMPARE(imported.counts.keptAsExtra, 7);
    QCOMPARE(imported.counts.notHeld, 0);

    const Configuration config{{true, true}, true, true, true, true};
    NoProgress progress;
    const auto ours = buildRulesText(b, config.options(), HeaderTexts{}, true, progress);
    QVERIFY(ours && ours->aftermath);
    std::set<std::string> headers;
    for (const std::string& l : ours->main)
        if (l.starts_with('['))
            QVERIFY2(headers.insert(l).second, l.c_str());
    const auto ourRules = gm::RulesDatabase::load(joinLines(ours->main));
    const auto ourAm = gm::RulesDatabase::load(joinLines(*ours->aftermath));
    const auto theirRules = gm::RulesDatabase::load(rules);
    const auto theirAm = gm::RulesDatabase::load(aftermath);
    const auto stockRules = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "RULES.INI"));
    const auto stockAm = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "AFTRMATH.INI"));

    const std::map<std::pair<std::string, std::string>, KeyRow> rows = keyRowsBySection();
    // The raw text of a key the game reads without a parser we model: the last file that sets it.
    const auto raw =
        [](std::vector<const gm::RulesDatabase*> files, const std::string& section, const std::string& key) {
            std::optional<std::string> value;
            for (const gm::RulesDatabase* db : files)
                if (auto v = db->value(section, key))
                    value = v;
            return value;
        };
    QStringList differences;
    int checked = 0;
    for (const gm::RulesDatabase* file : {&theirRules, &theirAm})
        for (const auto& [section, keys] : file->sections())
            for (const auto& [key, text] : keys) {
                const auto row = rows.find({section, key});
                std::optional<std::string> theirs, got;
                if (row != rows.end()) {
                    if (section + "." + key == "Camera.Projectile")
                        continue;  // the stock misspelling: the game keeps none, a field always names one
                    // A smart compile leaves out what the game holds anyway: its built-in value.
                    theirs = resolve({&theirRules, &theirAm}, row->second, section);
                    got = resolve({&ourRules, &ourAm}, row->second, section);
                    if (!theirs)
                        theirs = builtinValue(row->second, section);
                    if (!got)
                        got = builtinValue(row->second, section);
                } else {
                    // Lines the stock files hold that the game reads nowhere (misspelt keys) are
                    // logged as ignored by the game; everything else is compared as text.
                    if (stockRules.value(section, key) || stockAm.value(section, key))
                        continue;
                    theirs = raw({&theirRules, &theirAm}, section, key);
                    got = raw({&ourRules, &ourAm}, section, key);
                }
                ++checked;
                if (got != theirs)
                    differences << QString::fromStdString(section + "." + key + ": mod " + theirs.value_or("?")
                                                          + ", ours " + got.value_or("<built-in>"));
            }
    if (!differences.isEmpty())
        qWarning().noquote() << differences.join('\n');
    QCOMPARE(differences, QStringList());
    QVERIFY(checked > 1000);
    // The added keys reached the files, each once.
    QCOMPARE(ourRules.value("Maximums", "Unit"), std::optional<std::string>("1000"));
    QCOMPARE(ourRules.value("XTNK", "Name"), std::optional<std::string>("Super Tank"));
    QCOMPARE(ourRules.value("APC", "Passengers"), std::optional<std::string>("8"));
    QCOMPARE(ourAm.value("Aftermath", "AftermathFastBuildSpeed"), std::optional<std::string>("yes"));
}

QTEST_GUILESS_MAIN(TestGamePromises)
#include "test_gamepromises.moc"
