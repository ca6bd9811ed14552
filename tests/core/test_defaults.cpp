// Defaults, Reset all and the catalogue behind them.
#include "model/catalogue.h"
#include "model/defaults.h"

#include <QtTest>

using namespace qrvn::core;
using namespace qrvn::core::fields;

class TestDefaults : public QObject
{
    Q_OBJECT

private slots:
    void headerOfNewSettings();
    void resetKeepsReservedBytes();
    void resetAllMatchesTheGroupResets();
    void resetAfterLoadRestoresLarvae();
    void powerupReset();
    void objectBuildRules();
    void catalogueLists();
    void everyRecordConsistent();
};

void TestDefaults::headerOfNewSettings()
{
    // The argument to defaultBlock becomes the creation date, while the last-compiled date stays
    // 0.
    const SettingsBlock b = defaultBlock(45000.5);
    QCOMPARE(b.getInt(header::FileVersion), 9);
    QCOMPARE(b.getInt(header::AddOnFlags), 4);
    QCOMPARE(b.getString(templ::TemplateName), std::string("Default"));
    QCOMPARE(b.getString(header::Author), std::string("Anonymous Shareware User"));
    QCOMPARE(b.getString(header::Description), std::string());
    QCOMPARE(b.getDate(header::DateCreated), 45000.5);
    QCOMPARE(b.getDate(header::DateLastCompiled), 0.0);
    for (std::uint8_t byte : b.customBytes())
        QCOMPARE(int(byte), 0);
}

void TestDefaults::resetKeepsReservedBytes()
{
    SettingsBlock b;
    // The sentinel fills 0xAB and 0xCD mark every byte, so any byte that resetAll touches loses
    // its sentinel.
    b.mainBytes().fill(0xAB);
    b.customBytes().fill(0xCD);
    resetAll(b, 0);
    QCOMPARE(int(b.mainBytes()[514]), 0xAB);   // header reserved
    QCOMPARE(int(b.mainBytes()[2000]), 0xAB);  // the 314 reserved bytes
    QCOMPARE(int(b.mainBytes()[8860 + 75]), 0xAB);
    QCOMPARE(int(b.customBytes()[0]), 0);  // the custom names block is cleared
}

void TestDefaults::resetAllMatchesTheGroupResets()
{
    // Whatever the block held, Reset all writes what the header reset and every group's Reset
    // All write, clears the custom names, and leaves every other byte alone.
    std::uint32_t seed = 12345;
    // There are three rounds, each with fresh pseudo-random main bytes and a custom block filled
    // with 0x00, 0x11 and 0x22 in turn.
    for (int round = 0; round < 3; ++round) {
        SettingsBlock held;
        for (auto& byte : held.mainBytes()) {
            // A linear congruential generator from a fixed seed makes the block contents repeat
            // from run to run, and the upper bits (seed >> 16) become the byte.
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
        held.customBytes().fill(static_cast<std::uint8_t>(0x11 * round));
        SettingsBlock expected = held;
        defaults::resetHeader(expected, 4567.25);
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            const auto id = static_cast<GroupId>(g);
            // Only groups in the main part get a group reset here, and the custom bytes are
            // cleared by the fill below.
            if (id != GroupId::Header && group(id).part == BlockPart::Main)
                defaults::resetGroup(expected, id);
        }
        expected.customBytes().fill(0);
        SettingsBlock reset = held;
        resetAll(reset, 4567.25);
        QVERIFY(reset == expected);
    }
}

void TestDefaults::resetAfterLoadRestoresLarvae()
{
    SettingsBlock b = defaultBlock();
    for (int n : {49, 50}) {
        // setInt takes the value before the record number, so records 49 and 50 get 9 in both
        // fields.
        b.setInt(structures::Sight, 9, n);
        b.setInt(structures::Points, 9, n);
    }
    resetAll(b, 0);
    for (int n : {49, 50}) {
        QCOMPARE(b.getInt(structures::Sight, n), 0);
        QCOMPARE(b.getInt(structures::Points, n), 0);
    }
}

void TestDefaults::powerupReset()
{
    SettingsBlock b = defaultBlock();
    // A copy taken before the changes is the reference for the full reset below.
    const SettingsBlock pristine = b;
    for (int n = 1; n <= 17; ++n)
        b.setInt(powerups::Shares, 99, n);
    // Resetting record 5 restores only its share to the default 10, and record 4 keeps its 99.
    defaults::resetPowerup(b, 5);
    QCOMPARE(b.getInt(powerups::Shares, 5), 10);
    QCOMPARE(b.getInt(powerups::Shares, 4), 99);
    // Record number 0 resets every powerup, which the comparison with the untouched copy proves.
    defaults::resetPowerup(b, 0);
    QVERIFY(b == pristine);
    QCOMPARE(b.getString(powerups::DataLabel, 1), std::string("$Multipler"));
    // Float fields are compared exactly, as stored single-precision values.
    QCOMPARE(b.getFloat(powerups::Data, 13), 1.7f);
}

void TestDefaults::objectBuildRules()
{
    const SettingsBlock b = defaultBlock();
    // ATEK: tech 10, WEAP and DOME, allies only; its Image is its own number.
    QCOMPARE(b.getString(structures::Name, 3), std::string("Allied Technology Centre"));
    QCOMPARE(b.getInt(structures::TechLevel, 3), 10);
    QCOMPARE(b.getInt(structures::Prerequisite1, 3), 5);
    QCOMPARE(b.getInt(structures::Prerequisite2, 3), 18);
    QCOMPARE(b.getInt(structures::Owner, 3, 0), 1);
    QCOMPARE(b.getInt(structures::Owner, 3, 1), 0);
    QCOMPARE(b.getInt(structures::Image, 3), 3);
    // Fakes borrow the real building's image; civilians share two images.
    QCOMPARE(b.getInt(structures::Image, 43), 14);
    QCOMPARE(b.getInt(infantry::Image, 17), 16);
    QCOMPARE(b.getInt(infantry::IsCanine, 1), 1);
    QCOMPARE(b.getInt(infantry::IsCanine, 2), 0);
    // Weapons refer by number: the V2's SCUD, the 3TNK's two 105mm.
    QCOMPARE(b.getInt(vehicles::Primary, 1), 35);
    QCOMPARE(b.getInt(vehicles::Secondary, 3), 17);
    QCOMPARE(b.getInt(weapons::Projectile, 21), 13);  // 155mm: Ballistic
    QCOMPARE(b.getInt(warheads::Verses, 2, 4), 100);  // HE against concrete
    QCOMPARE(b.getFloat(general::RepairRate), 0.016f);
}

void TestDefaults::catalogueLists()
{
    // With 149 sounds, 148 is the last index.
    QCOMPARE(soundList().size(), std::size_t(149));
    QCOMPARE(QString::fromLatin1(soundList()[148].id), QStringLiteral("FIXIT1"));
    QCOMPARE(QString::fromLatin1(refEntry(Ref::VehicleImage, 37)->id), QStringLiteral("FTNK"));
    // Value 0 has no entry for weapons or structures, yet for sounds it names the NONE entry.
    QVERIFY(!refEntry(Ref::Weapon, 0));
    QVERIFY(!refEntry(Ref::Structure, 0));
    QCOMPARE(QString::fromLatin1(refEntry(Ref::Sound, 0)->id), QStringLiteral("NONE"));
    // Whether the lookup finds mgg depends on the third argument: true gives index 7, false gives
    // nothing.
    QCOMPARE(findObject(vehicleList(), "mgg", true), std::optional<int>(7));
    QCOMPARE(findObject(vehicleList(), "mgg", false), std::optional<int>());
    QCOMPARE(addOnOf(GroupId::Vehicles, 27), AddOn::Counterstrike);
    // Add-on membership goes by record number within the group: vehicles 27 and 30 belong to
    // different add-ons, and structure 50 belongs to none.
    QCOMPARE(addOnOf(GroupId::Vehicles, 30), AddOn::Aftermath);
    QCOMPARE(addOnOf(GroupId::Structures, 50), AddOn::None);
    QVERIFY(QString::fromLatin1(infantryList()[14].name).startsWith(QStringLiteral("Civilian - ")));
}

// After Reset all every object has a name, an image and prerequisites that exist or none,
// and every bool8 holds 0 or 1.
void TestDefaults::everyRecordConsistent()
{
    const SettingsBlock b = defaultBlock();
    // Only groups in the main part of the block are walked.
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main)
            continue;
        // Records are numbered from 1 to g.records, and each element of a multi-count field is
        // checked.
        for (int n = 1; n <= g.records; ++n)
            for (const Field& f : g.fields) {
                for (int i = 0; i < f.count; ++i) {
                    if (f.type == FieldType::Bool8)
                        QVERIFY2(b.getInt(f, n, i) <= 1, f.name.data());
                    if (f.isInteger() && f.ref != Ref::None) {
                        // Each ref other than None is expected to have a range, and the value must
                        // lie between its min and max inclusive.
                        const auto range = refRange(f.ref);
                        const auto v = b.getInt(f, n, i);
                        QVERIFY2(v >= range->min && v <= range->max, f.name.data());
                    }
                }
                // The name is a whole-string field, so it is checked once per record rather than
                // once per element.
                if (f.name == "Name")
                    QVERIFY(!b.getString(f, n).empty());
            }
    }
}

QTEST_GUILESS_MAIN(TestDefaults)
#include "test_defaults.moc"
