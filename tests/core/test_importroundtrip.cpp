// Our own compile read back: random valid settings, compiled into one file (SmartCompile off,
// Aftermath on) and imported (Normal), give back every field that the writer writes and the
// game reads. The stock rules files, imported, give our defaults.

#include "model/catalogue.h"
#include "model/defaults.h"
#include "model/fieldpath.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "testpaths.h"

#include <QTest>

#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace qrvn::core;

namespace {

/// A field of one record, named as the failure messages name it: "vehicles.Cost".
std::string fieldName(const Group& g, const Field& f)
{
    return std::string(g.key) + "." + std::string(f.name);
}

/// The groups the rules text carries (header, template and power-up labels are the file's own).
bool carried(const Group& g, const Field& f)
{
    if (g.id == GroupId::Header || g.id == GroupId::Template)
        return false;
    return !(g.id == GroupId::Powerups && f.name == "DataLabel");
}

class Random
{
public:
    explicit Random(unsigned seed)
        : m_rng(seed)
    {}
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(m_rng);
    }
    /// A decimal with at most two significant digits, which every decimal format carries.
    float decimal()
    {
        static constexpr double kScale[] = {0.01, 0.1, 1, 10};
        const double v = double(between(0, 99)) * kScale[between(0, 3)];
        return float(v);
    }
    std::string text(std::size_t maxLength, const char* alphabet)
    {
        std::string s(std::size_t(between(1, std::int64_t(maxLength))), 'A');
        const std::int64_t n = std::int64_t(std::strlen(alphabet)) - 1;
        for (char& c : s)
            c = alphabet[between(0, n)];
        return s;
    }

private:
    std::mt19937 m_rng;
};

bool inList(std::span<const ListEntry> list, const std::string& id)
{
    return findNumber(list, id, true).has_value();
}
bool inList(std::span<const ObjectEntry> list, const std::string& id)
{
    return findObject(list, id, true).has_value();
}

/// A custom identifier that is no entry of the list its field replaces.
std::string customId(Random& r, GroupId g, std::size_t capacity)
{
    for (;;) {
        const std::string id = r.text(capacity, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        const bool taken = g == GroupId::CustomWeapons       ? inList(soundList(), id)
                           : g == GroupId::CustomProjectiles ? inList(projectileImageList(), id)
                           : g == GroupId::CustomVehicles    ? inList(vehicleImageList(), id)
                           : g == GroupId::CustomStructures  ? (inList(structureList(), id) || id == "NONE")
                                                             : inList(infantryList(), id);
        if (!taken)
            return id;
    }
}

SettingsBlock randomBlock(unsigned seed)
{
    Random r(seed);
    SettingsBlock b = defaultBlock();
    for (const Group& g : groups()) {
        for (int n = 1; n <= g.records; ++n) {
            for (const Field& f : g.fields) {
                if (!carried(g, f))
                    continue;
                if (g.part == BlockPart::Custom) {
                    b.setString(f, r.between(0, 1) ? customId(r, g.id, f.capacity) : "", n);
                } else if (f.type == FieldType::String) {
                    b.setString(
                        f, r.text(f.capacity, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), n);
                } else if (f.type == FieldType::Float32) {
                    b.setFloat(f, r.decimal(), n);
                } else {
                    // 32-bit fields stay within what a 4-byte float holds exactly: the reader
                    // reads whole numbers through one (2E3 is 2000).
                    const ValueRange range = fieldRange(f);
                    const auto lo = std::max<std::int64_t>(std::int64_t(range.min), -16777216);
                    const auto hi = std::min<std::int64_t>(std::int64_t(range.max), 16777216);
                    for (int i = 0; i < f.count; ++i)
                        b.setInt(f, r.between(lo, hi), n, i);
                }
            }
        }
    }
    // A custom identifier is written in place of the number it replaces, which keeps its default.
    const SettingsBlock d = defaultBlock();
    const std::pair<const Field*, const Field*> customs[] = {
        {&fields::customVehicles::Image, &fields::vehicles::Image},
        {&fields::customStructures::Image, &fields::structures::Image},
        {&fields::customInfantry::Image, &fields::infantry::Image},
        {&fields::customProjectiles::Image, &fields::projectiles::Image},
        {&fields::customWeapons::Report, &fields::weapons::Report}};
    for (const auto& [custom, replaced] : customs)
        for (int n = 1; n <= group(custom->group).records; ++n)
            if (!b.getString(*custom, n).empty())
                b.setInt(*replaced, d.getInt(*replaced, n), n);
    // Power-ups other than multipliers and durations carry whole numbers (cash, damage points).
    for (int n = 1; n <= group(GroupId::Powerups).records; ++n)
        if (!powerupDataIsFixed(n))
            b.setFloat(fields::powerups::Data, std::trunc(b.getFloat(fields::powerups::Data, n)), n);
    // The multiplayer money rule (Money no greater than MaxMoney) holds for any valid set.
    namespace mp = fields::multiplayer;
    if (b.getInt(mp::Money) > b.getInt(mp::MaxMoney))
        b.setInt(mp::Money, b.getInt(mp::MaxMoney));
    return b;
}

SettingsBlock compileAndImport(const SettingsBlock& b, std::vector<std::string>* log = nullptr)
{
    CompileOptions o;
    o.smartCompile = false;
    o.amEnhanced = true;
    o.installed = {true, true};
    NoProgress p;
    const auto text = buildRulesText(b, o, HeaderTexts{}, false, p);
    if (!text)
        qFatal("compile cancelled");
    ImportRequest request;
    request.options.logSuccesses = false;
    // No weapon is written as no Primary/Secondary line; this option reads the absence so.
    request.options.weaponNoneIfNotFound = true;
    SettingsBlock back = defaultBlock();
    ImportResult result = importRulesLines(text->main, "roundtrip.ini", request, back);
    if (log)
        *log = std::move(result.log);
    if (qEnvironmentVariableIsSet("QRVN_DUMP_ROUNDTRIP"))
        for (const auto& l : text->main)
            qInfo("%s", l.c_str());
    return back;
}

/// Every element of every carried field that differs: "vehicles.Cost" -> records.
std::map<std::string, std::set<int>> differences(const SettingsBlock& a, const SettingsBlock& b)
{
    std::map<std::string, std::set<int>> out;
    for (const Group& g : groups())
        for (int n = 1; n <= g.records; ++n)
            for (const Field& f : g.fields)
                if (carried(g, f))
                    for (int i = 0; i < (f.type == FieldType::String ? 1 : f.count); ++i)
                        if (a.get(f, n, i) != b.get(f, n, i))
                            out[fieldName(g, f)].insert(n);
    // The game holds prerequisites as a set: the order of the two and a repeated one do not count.
    for (const GroupId gid : {GroupId::Vehicles, GroupId::Structures, GroupId::Infantry}) {
        const Group& g = group(gid);
        const Field& p1 = *findField(g, "Prerequisite1");
        const Field& p2 = *findField(g, "Prerequisite2");
        for (const std::string& name : {fieldName(g, p1), fieldName(g, p2)}) {
            const auto it = out.find(name);
            if (it == out.end())
                continue;
            std::erase_if(it->second, [&](int n) {
                const auto set = [&](const SettingsBlock& s) {
                    std::set<std::int64_t> r{s.getInt(p1, n), s.getInt(p2, n)};
                    r.erase(0);
                    return r;
                };
                return set(a) == set(b);
            });
            if (it->second.empty())
                out.erase(it);
        }
    }
    // The game has no sound DOGDIE: the import reads it as no sound, which is what the game plays.
    if (auto it = out.find("weapons.Report"); it != out.end()) {
        const auto dogdie = findNumber(soundList(), "DOGDIE", true, 0);
        std::erase_if(it->second, [&](int n) { return a.getInt(fields::weapons::Report, n) == dogdie; });
        if (it->second.empty())
            out.erase(it);
    }
    // A structure whose image is its own gets no Image line (the game's built-in image), so the
    // reader cannot tell it from a file that leaves the image alone.
    namespace st = fields::structures;
    if (auto it = out.find("structures.Image"); it != out.end()) {
        std::erase_if(it->second, [&](int n) { return a.getInt(st::Image, n) == n; });
        if (it->second.empty())
            out.erase(it);
    }
    return out;
}

QString describe(const std::map<std::string, std::set<int>>& diffs)
{
    QStringList out;
    for (const auto& [name, records] : diffs) {
        QStringList rs;
        for (int n : records)
            rs << QString::number(n);
        out << QString::fromStdString(name) + " [" + rs.join(',') + "]";
    }
    return out.join("; ");
}

}  // namespace

class TestImportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void randomBlocksComeBack();
    void stockFilesGiveDefaults();
};

void TestImportRoundTrip::randomBlocksComeBack()
{
    // What the rules text deliberately does not carry, by field; nothing else may differ.
    const std::set<std::string> keptAsExtra = {
        "general.MovieTime",             // written as the fixed line MovieTime=.06
        "aftermath.ChronoTankDuration",  // not read
        "projectiles.Shadow",            // written only as Shadow=No (for high projectiles)
        // Keys the game never reads: the import logs them as ignored by the game.
        "general.LZScanRadius",
        "multiplayer.AIPlayers",
        "recharge.Saboteur",
        "vehicles.Reload",
        "structures.Reload",
        "infantry.Reload",
        "infantry.NoMovingFire",
        "projectiles.RangeLimit",
    };
    // Ships and aircraft read neither Tracked nor NoMovingFire.
    std::set<int> vesselsAndAircraft;
    for (const char* id :
         {"SS", "DD", "CA", "LST", "PT", "MSUB", "CARR", "BADR", "U2", "MIG", "YAK", "TRAN", "HELI", "HIND"})
        vesselsAndAircraft.insert(*findObject(vehicleList(), id));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const SettingsBlock b = randomBlock(seed);
        std::vector<std::string> log;
        auto diffs = differences(b, compileAndImport(b, &log));
        for (const std::string& name : keptAsExtra)
            diffs.erase(name);
        for (const char* name : {"vehicles.Tracked", "vehicles.NoMovingFire"}) {
            if (auto it = diffs.find(name); it != diffs.end()) {
                std::erase_if(it->second, [&](int n) { return vesselsAndAircraft.contains(n); });
                if (it->second.empty())
                    diffs.erase(it);
            }
        }
        QVERIFY2(diffs.empty(), qPrintable(QString("seed %1: %2").arg(seed).arg(describe(diffs))));
    }
}

void TestImportRoundTrip::stockFilesGiveDefaults()
{
    QRVN_REQUIRE_STOCK_RULES();
    ImportRequest request;
    request.file = qrvn::test::stockRulesDir() / "RULES.INI";
    request.aftermathFile = qrvn::test::stockRulesDir() / "AFTRMATH.INI";
    SettingsBlock block = defaultBlock();
    const ImportResult result = importRulesFile(request, block);
    QCOMPARE(result.status, ImportStatus::Converted);
    // Keys the game ignores (misspelt, or never read for that object) are logged and not read,
    // so the stock files give exactly the defaults, which follow the stock game.
    const auto diffs = differences(defaultBlock(), block);
    QVERIFY2(diffs.empty(), qPrintable(describe(diffs)));
}

QTEST_GUILESS_MAIN(TestImportRoundTrip)
#include "test_importroundtrip.moc"
