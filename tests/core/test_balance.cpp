// The balance arithmetic against the game's worked examples over the stock values (the compiled
// defaults), its quirks, the workbench table and matchup, where-used, and relative changes through
// the session's one change path.
#include "balance/balance.h"
#include "balance/balancetable.h"
#include "balance/relativechange.h"
#include "balance/whereused.h"
#include "files/session.h"
#include "model/catalogue.h"
#include "model/defaults.h"

#include <QTest>

#include <cmath>

using namespace qrvn::core;
using namespace qrvn::core::balance;

// QTest data columns and QFETCH can hold these two types only once they are declared as metatypes.
Q_DECLARE_METATYPE(qrvn::core::balance::Options)
Q_DECLARE_METATYPE(qrvn::core::balance::Stance)

namespace {

// Finds a stock object by id and pairs it with its group. The optional is dereferenced as it
// comes, so the id must be one the list holds.
ObjectRef vehicle(std::string_view id)
{
    return ObjectRef{GroupId::Vehicles, *findObject(vehicleList(), id)};
}
ObjectRef infantry(std::string_view id)
{
    return ObjectRef{GroupId::Infantry, *findObject(infantryList(), id)};
}
// Weapon and warhead ids resolve to the record numbers that the block setters and Arithmetic calls
// take.
int weapon(std::string_view id)
{
    return *findNumber(weaponList(), id);
}
int warhead(std::string_view id)
{
    return *findNumber(warheadList(), id);
}
int country(std::string_view id)
{
    return *findNumber(countryList(), id, false, 0);
}

// Default options with only the frame rate set. Every expected time in seconds below is a frame
// count divided by this rate.
Options options(int fps = 15)
{
    Options o;
    o.fps = fps;
    return o;
}

// Finds the column for key, then the row with id, and indexes its values by the column's position
// in t.columns. When no row matches it returns NaN, which the tests check with std::isnan to show
// a row or a value is absent.
double columnValue(const Table& t, std::string_view id, std::string_view key)
{
    const Column* c = findColumn(t.columns, key);
    for (const Row& r : t.rows)
        if (r.id == id)
            return r.values[std::size_t(c - t.columns.data())];
    return std::nan("");
}

}  // namespace

class TestBalance : public QObject
{
    Q_OBJECT

private slots:
    void fixedPoint();
    void mediumTankAgainstHeavyTank_data();
    void mediumTankAgainstHeavyTank();
    void riflemanAgainstRifleman_data();
    void riflemanAgainstRifleman();
    void mediumTankUpkeep_data();
    void mediumTankUpkeep();
    void quirks();
    void splashFalloff();
    void tableAndMatchup();
    void tableFormats();
    void whereUsedAnswers();
    void relativeOps_data();
    void relativeOps();
    void relativeChangeThroughSession();
    void relativeChangeRefusedOutOfRange();
};

void TestBalance::fixedPoint()
{
    // The parsed values and products the arithmetic rests on.
    QCOMPARE(gameFixed(1.1f), 281);
    QCOMPARE(gameFixed(1.2f), 307);
    QCOMPARE(gameFixed(0.8f), 204);
    QCOMPARE(gameFixed(0.9f), 230);
    QCOMPARE(gameFixed(0.016f), 4);
    QCOMPARE(gameFixed(0.04f), 10);
    QCOMPARE(percentFixed(20), 51);
    QCOMPARE(percentFixed(30), 76);
    // Products with a 256ths factor round instead: 30 × 281 / 256 = 32.9 gives 33.
    QCOMPARE(mulFixed(30, 281), 33);
    QCOMPARE(mulFixed(15, 128), 8);  // 7.5 rounds up
    QCOMPARE(mulFixedFixed(281, 256), 281);
    QCOMPARE(divFixed(573, 256), 573);
    // 65536 / 192 = 341.3 is cut to 341; a zero input yields 0.
    QCOMPARE(invFixed(192), 341);
    QCOMPARE(invFixed(0), 0);
}

// Each row gives damage per hit, hits to kill, frames per shot cycle, damage a second, seconds to
// kill and the table's shots a second. Seconds count the gaps between hits: 14 hits leave 13
// cycles of 50 frames. That is 650 frames, 43.3 s at 15 fps and 32.5 s at 20 fps.
void TestBalance::mediumTankAgainstHeavyTank_data()
{
    QTest::addColumn<Options>("opts");
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("cycle");
    QTest::addColumn<double>("dps");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("shotsPerSecond");

    // Damage a second is damage × fps / cycle: 30 × 15 / 50 = 9 and 30 × 20 / 50 = 12. Shots a
    // second is fps / cycle, 0.3 and 0.4.
    QTest::newRow("15 fps") << options(15) << 30 << 14 << 50 << 9.0 << 650.0 / 15 << 0.3;
    QTest::newRow("20 fps") << options(20) << 30 << 14 << 50 << 12.0 << 32.5 << 0.4;
    Options england = options();
    england.defender.country = country("England");  // Armor 1.1 makes the target weaker
    // 30 × 1.1 = 33 a hit needs 13 hits, so 12 gaps of 50 frames. The German shooter row expects
    // the same 33, 13 hits and 9.9 a second.
    QTest::newRow("England target") << england << 33 << 13 << 50 << 9.9 << 12 * 50 / 15.0 << 0.3;
    Options germany = options();
    germany.attacker.country = country("Germany");
    QTest::newRow("German shooter") << germany << 33 << 13 << 50 << 9.9 << 12 * 50 / 15.0 << 0.3;
    Options france = options();
    france.attacker.country = country("France");
    // France changes only the cycle, to 55 frames. Damage a second becomes 30 × 15 / 55, and 13
    // gaps take 13 × 55 / 15 seconds.
    QTest::newRow("French shooter") << france << 30 << 14 << 55 << 30 * 15 / 55.0 << 13 * 55 / 15.0 << 15 / 55.0;
}

void TestBalance::mediumTankAgainstHeavyTank()
{
    QFETCH(Options, opts);
    QFETCH(int, damage);
    QFETCH(int, hits);
    QFETCH(int, cycle);
    QFETCH(double, dps);
    QFETCH(double, seconds);
    QFETCH(double, shotsPerSecond);
    const SettingsBlock b = defaultBlock();
    const Arithmetic math(b, opts);
    const auto h = math.versus(vehicle("2TNK"), vehicle("3TNK"));
    QVERIFY(h);
    QCOMPARE(h->first, damage);
    QCOMPARE(h->count, hits);
    // Both flags are false here. Quirks passes true first for the two-shot cycle, and the rifleman
    // passes true second.
    QCOMPARE(math.cycleFrames(weapon("90mm"), false, false), cycle);
    QVERIFY(std::abs(h->dps - dps) < 1e-9);
    QVERIFY(std::abs(h->seconds - seconds) < 1e-9);

    // The weapons table is built against 3TNK as target, which fills its hits column. Without a
    // target that column stays NaN, as tableAndMatchup shows.
    const Table t = computeTable(b, Kind::Weapons, opts, vehicle("3TNK"));
    QVERIFY(std::abs(columnValue(t, "90mm", "shots_per_s") - shotsPerSecond) < 1e-9);
    QCOMPARE(columnValue(t, "90mm", "hits"), double(hits));
}

// The same gap rule as for the tank applies. Scared: 6 hits, 5 gaps of 22 frames, 110 frames.
// Standing: 4 hits, 66 frames. Prone: 7 hits, 132 frames.
void TestBalance::riflemanAgainstRifleman_data()
{
    QTest::addColumn<Stance>("stance");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("later");
    QTest::addColumn<int>("hits");
    QTest::addColumn<double>("seconds");

    // The first hit scares the target: 15, then 8 a hit (15 x 50 % = 7.5, rounded up).
    QTest::newRow("scared, 15 fps") << Stance::Scared << 15 << 15 << 8 << 6 << 110 / 15.0;
    QTest::newRow("scared, 20 fps") << Stance::Scared << 20 << 15 << 8 << 6 << 5.5;
    QTest::newRow("never prone") << Stance::Standing << 15 << 15 << 15 << 4 << 66 / 15.0;
    // Prone from the start halves even the first hit, so every hit does 8.
    QTest::newRow("prone throughout") << Stance::Prone << 15 << 8 << 8 << 7 << 132 / 15.0;
}

void TestBalance::riflemanAgainstRifleman()
{
    QFETCH(Stance, stance);
    QFETCH(int, fps);
    QFETCH(int, first);
    QFETCH(int, later);
    QFETCH(int, hits);
    QFETCH(double, seconds);
    const SettingsBlock b = defaultBlock();
    Options o = options(fps);
    o.stance = stance;
    const Arithmetic math(b, o);
    const auto h = math.versus(infantry("E1"), infantry("E1"));
    QVERIFY(h);
    QCOMPARE(h->first, first);
    QCOMPARE(h->later, later);
    QCOMPARE(h->count, hits);
    QVERIFY(std::abs(h->seconds - seconds) < 1e-9);
    // ROF 20 and the launch stage: 22 frames a shot, 0.68 shots a second at 15 fps.
    QCOMPARE(math.cycleFrames(weapon("M1Carbine"), false, true), 22);
}

// Build time in frames grows as power drops: 540 at full power and 13770 with none. A second
// factory halves it to 270.
void TestBalance::mediumTankUpkeep_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("factories");
    QTest::addColumn<int>("frames");

    QTest::newRow("full power") << 100 << 1 << 540;
    QTest::newRow("90 %") << 90 << 1 << 810;
    QTest::newRow("75 %") << 75 << 1 << 972;
    QTest::newRow("50 %") << 50 << 1 << 2268;
    QTest::newRow("no power") << 0 << 1 << 13770;
    QTest::newRow("two factories") << 100 << 2 << 270;
}

void TestBalance::mediumTankUpkeep()
{
    QFETCH(int, power);
    QFETCH(int, factories);
    QFETCH(int, frames);
    const SettingsBlock b = defaultBlock();
    Options o = options();
    o.powerPercent = power;
    o.factories = factories;
    const Arithmetic math(b, o);
    const ObjectRef tank = vehicle("2TNK");
    QCOMPARE(math.buildFrames(tank), frames);
    // Selling the 800-credit tank returns 400, half its cost.
    QCOMPARE(math.refund(tank), 400);
    const auto repair = math.repair(tank);
    QVERIFY(repair);
    QCOMPARE(repair->cost, 4);
    QCOMPARE(repair->step, 10);
    QCOMPARE(math.cellsPerSecond(tank), 1.0);  // 16 leptons a frame on clear land
    const Table t = computeTable(b, Kind::Vehicles, o);
    QCOMPARE(columnValue(t, "2TNK", "credits_per_hp"), 2.0);
}

void TestBalance::quirks()
{
    SettingsBlock b = defaultBlock();
    const int gun = weapon("90mm");
    // Burst is a flag: 5 fires exactly as 2, two shots per 3 + ROF frames.
    b.setInt(fields::weapons::Burst, 2, gun);
    const Arithmetic two(b, options());
    QVERIFY(two.twoShooter(gun, 0));
    const auto pairTwo = two.versus(vehicle("2TNK"), vehicle("3TNK"));
    b.setInt(fields::weapons::Burst, 5, gun);
    const Arithmetic five(b, options());
    const auto pairFive = five.versus(vehicle("2TNK"), vehicle("3TNK"));
    // With Burst set, one cycle is 3 + 50 = 53 frames for two shots.
    QCOMPARE(five.cycleFrames(gun, true, false), 53);
    QCOMPARE(pairFive->dps, pairTwo->dps);
    QCOMPARE(pairFive->frames, pairTwo->frames);
    QCOMPARE(pairFive->frames, 7 * 3 + 6 * 50);  // 14 hits: 7 gaps of 3 frames, 6 of 50
    // Burst goes back to 1 so that the later checks in this slot see a single-shot gun.
    b.setInt(fields::weapons::Burst, 1, gun);

    // Spread is a whole number: 0.5 reads as 0, and 0 steps damage every 2 leptons.
    b.setFloat(fields::warheads::Spread, 0.5f, warhead("AP"));
    const Arithmetic halfSpread(b, options());
    QCOMPARE(halfSpread.spread(warhead("AP")), 0);
    QCOMPARE(halfSpread.damageAt(100, warhead("AP"), 3), 100);
    QCOMPARE(halfSpread.damageAt(100, warhead("AP"), 4), 50);

    // No 1-HP floor: 420 strength falls to exactly 14 hits of 30.
    b.setInt(fields::vehicles::Strength, 420, vehicle("3TNK").record);
    // 14 × 30 = 420 exactly, so the last hit brings strength to 0 and counts. hitsToKill(60, 30,
    // 30) likewise expects 2, and with zero damage the expected count is 0.
    QCOMPARE(Arithmetic(b, options()).versus(vehicle("2TNK"), vehicle("3TNK"))->count, 14);
    QCOMPARE(Arithmetic::hitsToKill(60, 30, 30), 2);
    QCOMPARE(Arithmetic::hitsToKill(50, 0, 0), 0);

    // Easy's Armor 1.2 multiplies the damage the player's objects take: 30 becomes 36.
    Options easy = options();
    easy.defender.difficulty = 0;
    QCOMPARE(Arithmetic(b, easy).damage(gun, 3), 36);

    // A negative damage heals, untouched by firepower, Verses and MinDamage.
    b.setInt(fields::weapons::Damage, -20, gun);
    // Even a German shooter's firepower leaves the healing at -20.
    Options german = options();
    german.attacker.country = country("Germany");
    QCOMPARE(Arithmetic(b, german).damage(gun, 3), -20);
}

void TestBalance::splashFalloff()
{
    // SA (Spread 3), 100 after Verses: full to 29 leptons, 50 at 30-44, 25 at 60, 6 from 240 out.
    const SettingsBlock b = defaultBlock();
    const Arithmetic math(b, options());
    const int sa = warhead("SA");
    QCOMPARE(math.spread(sa), 3);
    // Pairs of distance in leptons and expected damage. They cover both ends of the full and half
    // bands, and a distance beyond 240 to show that the floor of 6 still holds there.
    const std::pair<int, int> expected[] = {{0, 100}, {29, 100}, {30, 50}, {44, 50}, {60, 25}, {240, 6}, {380, 6}};
    for (const auto& [distance, damage] : expected)
        QCOMPARE(math.damageAt(100, sa, distance), damage);
    // The warheads table reports the same 29 leptons as the last distance of full damage.
    const Table t = computeTable(b, Kind::Warheads, options());
    QCOMPARE(columnValue(t, "SA", "full_damage_to"), 29.0);
}

void TestBalance::tableAndMatchup()
{
    const SettingsBlock b = defaultBlock();
    // Ships and aircraft have tables of their own.
    const Table vehicles = computeTable(b, Kind::Vehicles, options());
    QVERIFY(!std::isnan(columnValue(vehicles, "2TNK", "Cost")));
    // DD has no row in the vehicles table but has one in the ships table.
    QVERIFY(std::isnan(columnValue(vehicles, "DD", "Cost")));
    QVERIFY(!std::isnan(columnValue(computeTable(b, Kind::Ships, options()), "DD", "Cost")));
    // Against heavy armour by default: 9 damage a second for 800 credits.
    QCOMPARE(columnValue(vehicles, "2TNK", "dps.heavy"), 9.0);
    // Damage a second per 1000 credits: 9 × 1000 / 800 = 11.25.
    QCOMPARE(columnValue(vehicles, "2TNK", "dps_per_1000"), 9.0 * 1000 / 800);
    QVERIFY(std::isnan(columnValue(vehicles, "2TNK", "hits")));  // no target, no strength
    QVERIFY(std::isnan(columnValue(vehicles, "MCV", "dps")));    // unarmed

    const Arithmetic math(b, options());
    // Cells are at(attacker, defender), in the order of the two lists. Cell (0, 0) is 2TNK against
    // 3TNK, with the same 14 hits and 650 frames as versus. In (1, 1) the MCV has no weapon
    // against E1.
    const Matchup m = computeMatchup(math, {vehicle("2TNK"), vehicle("MCV")}, {vehicle("3TNK"), infantry("E1")});
    QCOMPARE(m.at(0, 0).hits, 14);
    QVERIFY(std::abs(m.at(0, 0).seconds - 650 / 15.0) < 1e-9);
    QVERIFY(!m.at(1, 1).armed);
    QVERIFY(m.at(0, 1).armed);
}

void TestBalance::tableFormats()
{
    SettingsBlock b = defaultBlock();
    // A name with a comma and quotes exercises the escaping of each format.
    b.setString(fields::vehicles::Name, "Tank, \"Medium\"", vehicle("2TNK").record);
    const Table t = computeTable(b, Kind::Vehicles, options());
    const std::vector<std::string> keys{"Cost", "Armor", "dps"};
    const std::string csv = formatTable(b, t, TableFormat::Csv, keys);
    // CSV ends lines with CRLF and shows the key dps as the header DPS. A field holding a comma or
    // quote is quoted, with inner quotes doubled.
    QVERIFY(csv.starts_with("Id,Name,Cost,Armor,DPS\r\n"));
    QVERIFY(csv.find("2TNK,\"Tank, \"\"Medium\"\"\",800,heavy,9.0\r\n") != std::string::npos);
    // JSON keeps the keys as given, escapes quotes with backslashes, writes numbers bare and gives
    // the unarmed MCV's damage a second as null.
    const std::string json = formatTable(b, t, TableFormat::Json, keys);
    const std::string tank = "{\"id\": \"2TNK\", \"name\": \"Tank, \\\"Medium\\\"\", \"Cost\": 800, "
                             "\"Armor\": \"heavy\", \"dps\": 9.0}";
    QVERIFY(json.find(tank) != std::string::npos);
    const std::string unarmed = "\"id\": \"MCV\", \"name\": \"Mobile Construction Vehicle\", \"Cost\": 2500, "
                                "\"Armor\": \"light\", \"dps\": null";
    QVERIFY(json.find(unarmed) != std::string::npos);
    const std::string md = formatTable(b, t, TableFormat::Markdown, keys);
    // Markdown right-aligns the numeric Cost and DPS columns; Id, Name and Armor stay
    // left-aligned.
    QVERIFY(md.starts_with("| Id | Name | Cost | Armor | DPS |\n| --- | --- | ---: | --- | ---: |\n"));
}

void TestBalance::whereUsedAnswers()
{
    const SettingsBlock b = defaultBlock();
    const auto contains = [](const WhereUsed& w, std::string_view relation, std::string_view id) {
        return std::ranges::any_of(w.uses, [&](const Use& u) { return u.relation == relation && u.id == id; });
    };
    // Lookups ignore case: "90MM" finds weapon 90mm and "ap" finds the AP warhead. Each answer
    // lists its uses as relation and id pairs.
    const auto gun = whereUsed(b, "90MM");
    QCOMPARE(gun.size(), std::size_t(1));
    QCOMPARE(gun[0].what, std::string("weapon 90mm"));
    QVERIFY(contains(gun[0], "primary", "2TNK"));
    const auto ap = whereUsed(b, "ap");
    QCOMPARE(ap.size(), std::size_t(1));
    QVERIFY(contains(ap[0], "warhead", "90mm"));
    // 90mm uses AP but M1Carbine does not, so the relation is recorded weapon by weapon.
    QVERIFY(!contains(ap[0], "warhead", "M1Carbine"));
    const auto factory = whereUsed(b, "WEAP");
    QVERIFY(contains(factory[0], "prerequisite", "2TNK"));
    const auto england = whereUsed(b, "England");
    QCOMPARE(england.size(), std::size_t(1));
    // The owner relation is expected exactly when 2TNK's Owner value, read this way, is non-zero.
    // The check therefore holds whatever owners the stock data gives.
    QVERIFY(contains(england[0], "owner", "2TNK")
            == (b.getInt(fields::vehicles::Owner, vehicle("2TNK").record, 9) != 0));
    // An unknown name gives an empty list.
    QVERIFY(whereUsed(b, "nothing").empty());
}

void TestBalance::relativeOps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("amount");
    using K = RelativeOp::Kind;
    // A percentage needs its sign; "10%" alone is refused below.
    QTest::newRow("percent") << "+10 %" << true << int(K::Percent) << 10.0;
    QTest::newRow("minus percent") << "-5%" << true << int(K::Percent) << -5.0;
    // The times-sign row parses like "x" and "*", and the minus-sign row gives an Add of -50.
    QTest::newRow("times sign") << QString::fromUtf8("\xC3\x97"
                                                     "1.2")
                                << true << int(K::Times) << 1.2;
    QTest::newRow("x") << "x 1.2" << true << int(K::Times) << 1.2;
    QTest::newRow("star") << "*0.5" << true << int(K::Times) << 0.5;
    QTest::newRow("minus sign") << QString::fromUtf8("\xE2\x88\x92"
                                                     "50")
                                << true << int(K::Add) << -50.0;
    QTest::newRow("plus") << "+50" << true << int(K::Add) << 50.0;
    QTest::newRow("equals") << "= 300" << true << int(K::Set) << 300.0;
    // A bare number sets the value just as "=" does.
    QTest::newRow("bare") << "300" << true << int(K::Set) << 300.0;
    QTest::newRow("percent without sign") << "10%" << false << 0 << 0.0;
    QTest::newRow("word") << "more" << false << 0 << 0.0;
    // Blank text, a word and exponent notation are all refused. Kind and amount are never compared
    // for refused rows.
    QTest::newRow("empty") << " " << false << 0 << 0.0;
    QTest::newRow("exponent") << "=1e3" << false << 0 << 0.0;
}

// parseRelativeOp returns a variant that holds a RelativeOp only on success; ok is checked against
// which alternative it holds.
void TestBalance::relativeOps()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, kind);
    QFETCH(double, amount);
    const auto parsed = parseRelativeOp(text.toStdString());
    QCOMPARE(std::holds_alternative<RelativeOp>(parsed), ok);
    if (ok) {
        QCOMPARE(int(std::get<RelativeOp>(parsed).kind), kind);
        QCOMPARE(std::get<RelativeOp>(parsed).amount, amount);
    }
}

void TestBalance::relativeChangeThroughSession()
{
    SettingsSession session(defaultBlock(), "x.qvs");
    const std::vector<int> records{vehicle("2TNK").record, vehicle("3TNK").record, vehicle("1TNK").record};
    // Planning computes each record's before and after and a label. The block changes only later,
    // at session.apply.
    const RelativePlan plan = planRelativeChange(
        session.block(), fields::vehicles::Cost, 0, records, std::get<RelativeOp>(parseRelativeOp("+10 %")));
    QVERIFY(plan.ok());
    // 800 + 10 % = 880.
    QCOMPARE(plan.writes[0].after, 880.0);
    QCOMPARE(plan.writes[1].after, 1045.0);  // 950 and a tenth
    QCOMPARE(plan.writes[2].after, 770.0);   // 700 and a tenth
    const Change c =
        session.apply(ChangeKind::Workbench, plan.label, [&plan](SettingsBlock& b) { applyRelativePlan(b, plan); });
    QCOMPARE(c.fields.size(), std::size_t(3));
    QCOMPARE(c.label, std::string("Balance Workbench: 3 objects"));
    QCOMPARE(session.block().getInt(fields::vehicles::Cost, records[0]), 880);
    // The computed columns follow the stored value.
    const Table t = computeTable(session.block(), Kind::Vehicles, options());
    // After the change, damage a second per 1000 credits is 9 × 1000 / 880, about 10.23.
    QCOMPARE(columnValue(t, "2TNK", "dps_per_1000"), 9.0 * 1000 / 880);
    session.undo(c);
    QCOMPARE(session.block(), defaultBlock());

    // A percentage of Verses rounds to whole percents; a float keeps its fraction.
    const RelativePlan verses = planRelativeChange(
        session.block(), fields::warheads::Verses, 3, {warhead("AP")}, RelativeOp{RelativeOp::Kind::Times, 0.333});
    QVERIFY(verses.ok());
    QCOMPARE(verses.writes[0].where.index, 3);
    QCOMPARE(verses.writes[0].after, 33.0);
    const RelativePlan range = planRelativeChange(
        session.block(), fields::weapons::Range, 0, {weapon("90mm")}, RelativeOp{RelativeOp::Kind::Add, 0.25});
    QVERIFY(range.ok());
    QCOMPARE(range.writes[0].after, double(float(range.writes[0].before + 0.25)));
}

void TestBalance::relativeChangeRefusedOutOfRange()
{
    SettingsBlock b = defaultBlock();
    const SettingsBlock before = b;
    const std::vector<int> records{vehicle("2TNK").record, vehicle("4TNK").record};
    // 4TNK's 1700 credits times 40 leaves the range, so neither object changes (2TNK's 32000 fits).
    const RelativePlan plan =
        planRelativeChange(b, fields::vehicles::Cost, 0, records, RelativeOp{RelativeOp::Kind::Times, 40});
    QVERIFY(!plan.ok());
    QCOMPARE(plan.problems.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(plan.problems[0]).startsWith("4TNK: Cost would be 68000, outside "));
    // Applying a plan that is not ok writes nothing: the block still equals the copy taken before
    // planning.
    applyRelativePlan(b, plan);
    QCOMPARE(b, before);
    const RelativePlan below =
        planRelativeChange(b, fields::vehicles::Strength, 0, records, RelativeOp{RelativeOp::Kind::Add, -100000});
    QVERIFY(!below.ok());
    // A list choice is no number to scale.
    QVERIFY(!planRelativeChange(b, fields::vehicles::Armor, 0, records, RelativeOp{}).ok());
    // A fixed-point range of 400 cells: past what the 1998 game holds, within the Remastered
    // Collection's 16.16.
    const std::vector<int> cannon{weapon("75mm")};
    const RelativeOp times100{RelativeOp::Kind::Times, 100};
    // 75mm's stock range is 4.0, so × 100 asks for 400.
    QCOMPARE(b.number(fields::weapons::Range, cannon[0], 0), 4.0);
    QVERIFY(!planRelativeChange(b, fields::weapons::Range, 0, cannon, times100).ok());
    b.setTarget(GameTarget::Remastered);
    // After the switch of target the same request plans cleanly, and applying it stores 400.
    // QVERIFY2 shows the first problem if it does not.
    const RelativePlan remastered = planRelativeChange(b, fields::weapons::Range, 0, cannon, times100);
    QVERIFY2(remastered.ok(), remastered.problems.empty() ? "" : remastered.problems[0].c_str());
    applyRelativePlan(b, remastered);
    QCOMPARE(b.number(fields::weapons::Range, cannon[0], 0), 400.0);
}

// Registers the class as test_balance with the folder's shared test program instead of defining
// main().
QTEST_GUILESS_MAIN(TestBalance)
#include "test_balance.moc"
