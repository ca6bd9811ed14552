// The two promises of a compile, checked with our model of the game's reader:
//  G1: new settings, compiled, leave the game with exactly the values the stock rules files give.
//  G2: every value a user sets that the game can hold reaches the game as set.

#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"
#include "rules/gamereader.h"
#include "testpaths.h"

#include <QTest>

#include <fstream>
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
    std::istringstream in(readText(qrvn::test::testDataDir() / "game_keys.tsv"));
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

bool isVessel(std::string_view id)
{
    for (auto v : {"SS", "DD", "CA", "LST", "PT", "MSUB", "CARR"})
        if (id == v)
            return true;
    return false;
}
bool isAircraft(std::string_view id)
{
    for (auto v : {"BADR", "U2", "MIG", "YAK", "TRAN", "HELI", "HIND"})
        if (id == v)
            return true;
    return false;
}

// The sections the game reads for one kind of keys.tsv.
std::vector<std::string> sectionsOf(const std::string& kind)
{
    std::vector<std::string> out;
    const auto ids = [&out](auto list) {
        for (const auto& e : list)
            out.emplace_back(e.id);
    };
    if (kind == "Unit" || kind == "Vessel" || kind == "Aircraft") {
        for (const auto& e : vehicleList()) {
            const bool v = isVessel(e.id), a = isAircraft(e.id);
            if ((kind == "Vessel" && v) || (kind == "Aircraft" && a) || (kind == "Unit" && !v && !a))
                out.emplace_back(e.id);
        }
    } else if (kind == "Infantry") {
        ids(infantryList());
    } else if (kind == "Building") {
        ids(structureList());
        for (int n = 1; n <= 37; ++n)
            out.push_back(n < 10 ? "V0" + std::to_string(n) : "V" + std::to_string(n));
    } else if (kind == "Weapon") {
        ids(weaponList());
    } else if (kind == "Projectile") {
        ids(projectileList());
    } else if (kind == "Warhead") {
        ids(warheadList());
    } else if (kind == "Country") {
        ids(countryList());
    } else if (kind == "Difficulty") {
        ids(difficultyList());
    } else if (kind == "Land") {
        ids(landList());
    } else if (kind == "Theme") {
        out.emplace_back("ThemeControl");
    } else if (kind == "Mission") {
        for (auto m : {"Sleep", "Harmless", "Sticky", "Attack", "Move", "QMove", "Retreat", "Guard", "Enter",
                       "Capture", "Harvest", "Area Guard", "Return", "Stop", "Ambush", "Hunt", "Unload",
                       "Sabotage", "Construction", "Selling", "Repair", "Rescue", "Missile"})
            out.emplace_back(m);
    } else {
        out.push_back(kind);  // General, AI, IQ, Recharge, Maximums, Powerups, Aftermath, ...
    }
    return out;
}

// Keys whose value resets to a constant when their section exists but they do not.
bool resetsWhenAbsent(const KeyRow& r)
{
    return (r.kind == "General" && r.key == "Incoming") || r.kind == "Difficulty" || r.kind == "Land" ||
           r.kind == "Powerups" || (r.kind == "Projectile" && r.key == "Image") ||
           (r.kind == "Warhead" && r.key == "Verses") ||
           (r.kind == "Aftermath" && (r.key == "NewUnitsEnabled" || r.key == "CarrierLaunchDelay"));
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
            const long data = d.find_first_of(".%") != std::string::npos ? long(gm::parseFixed(d))
                                                                           : long(gm::parseInt(d));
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
        return lower(section);  // an object's image is its own section name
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
std::optional<std::string> resolve(const std::vector<const gm::RulesDatabase*>& files, const KeyRow& r,
                                   const std::string& section)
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

CompiledText compileDefaults(bool smart)
{
    CompileOptions o;
    o.smartCompile = smart;
    o.useCSEnhance = true;
    o.amEnhanced = true;
    o.installed = {true, true};
    NoProgress progress;
    auto text = buildRulesText(defaultBlock(0), o, HeaderTexts{}, true, progress);
    return *text;
}

}  // namespace

class TestGamePromises : public QObject
{
    Q_OBJECT
private slots:
    void compiledDefaultsMatchStockGame_data();
    void compiledDefaultsMatchStockGame();
};

void TestGamePromises::compiledDefaultsMatchStockGame_data()
{
    QTest::addColumn<bool>("smart");
    QTest::newRow("SmartCompile on") << true;
    QTest::newRow("SmartCompile off") << false;
}

void TestGamePromises::compiledDefaultsMatchStockGame()
{
    QRVN_REQUIRE_STOCK_RULES();
    QFETCH(bool, smart);
    const auto stockRules = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "RULES.INI"));
    const auto stockAm = gm::RulesDatabase::load(readText(qrvn::test::stockRulesDir() / "AFTRMATH.INI"));
    const CompiledText ours = compileDefaults(smart);
    const auto ourRules = gm::RulesDatabase::load(joinLines(ours.main));
    const auto ourAm = gm::RulesDatabase::load(joinLines(*ours.aftermath));

    // Differences the settings cannot avoid: fields that cannot hold what the stock game has.
    const std::set<std::string> expected = {
        // The stock [Camera] misspells its projectile, so the game keeps none; a weapon field
        // always names one.
        "Camera.Projectile",
        // Objects the stock files give no owner: with no owner flag the writer says Neutral.
        "HOSP.Owner", "BIO.Owner", "CYCL.Owner", "BARB.Owner", "WOOD.Owner", "BARL.Owner",
        "BRL3.Owner", "MINV.Owner", "MINP.Owner", "LAR1.Owner", "LAR2.Owner", "ANT1.Owner", "ANT2.Owner",
        "ANT3.Owner",
    };

    QStringList unexpected;
    QStringList missingExpected;
    std::set<std::string> found;
    for (const KeyRow& r : keyRows()) {
        for (const std::string& section : sectionsOf(r.kind)) {
            const auto builtin = builtinValue(r, section);
            auto stock = resolve({&stockRules, &stockAm}, r, section);
            auto our = resolve({&ourRules, &ourAm}, r, section);
            if (!stock)
                stock = builtin;
            if (!our)
                our = builtin;
            if (stock == our)
                continue;
            const std::string name = section + "." + r.key;
            found.insert(name);
            if (!expected.contains(name))
                unexpected << QString::fromStdString(name + ": stock " + stock.value_or("<built-in>") + ", ours " +
                                                     our.value_or("<built-in>"));
        }
    }
    for (const std::string& e : expected)
        if (!found.contains(e))
            missingExpected << QString::fromStdString(e);
    if (!unexpected.isEmpty())
        qWarning().noquote() << unexpected.join('\n');
    QCOMPARE(unexpected.size(), 0);
    if (!missingExpected.isEmpty())
        qWarning().noquote() << "expected but not found:" << missingExpected.join(", ");
    QCOMPARE(missingExpected, QStringList());
}

QTEST_GUILESS_MAIN(TestGamePromises)
#include "test_gamepromises.moc"
