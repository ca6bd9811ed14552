// The settings block's byte layout, field access and the registry behind it.
#include "model/catalogue.h"
#include "model/defaults.h"
#include "model/fieldpath.h"
#include "model/fields.h"
#include "model/settingsblock.h"

#include <QtTest>

using namespace qrvn::core;

class TestSettingsBlock : public QObject
{
    Q_OBJECT

private slots:
    void recordOffsets_data();
    void recordOffsets();
    void littleEndianPatterns();
    void registryCoversEveryByteButReserved();
    void overlongLengthByteStaysInsideField();
    void setStringKeepsTailBytes();
    void fieldPaths_data();
    void fieldPaths();
    void refusedValuesLeaveBlockUnchanged_data();
    void refusedValuesLeaveBlockUnchanged();
};

void TestSettingsBlock::recordOffsets_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<int>("lastByte");
    // clang-format off
    QTest::newRow("vehicle 1")   << int(GroupId::Vehicles) << 1 << 8860 << 8951;
    // Vehicles take 92 bytes each from 8860, so record 36 starts at 8860 + 35 × 92 = 12080 and
    // ends at 12171.
    QTest::newRow("vehicle 36")  << int(GroupId::Vehicles) << 36 << 12080 << 12171;
    // Infantry record 26 at 14472 with 92-byte records puts infantry record 1 at 12172, straight
    // after vehicle 36.
    QTest::newRow("infantry 26") << int(GroupId::Infantry) << 26 << 14472 << 14563;
    QTest::newRow("land 1")      << int(GroupId::Lands) << 1 << 14564 << 14568;
    // Structure 50 spans 96 bytes from 8764, so structures start at 8764 - 49 × 96 = 4060, the
    // base used in littleEndianPatterns.
    QTest::newRow("structure 50")<< int(GroupId::Structures) << 50 << 8764 << 8859;
    QTest::newRow("weapon sound 43") << int(GroupId::CustomWeapons) << 43 << 1100 << 1108;
    // clang-format on
}

void TestSettingsBlock::recordOffsets()
{
    QFETCH(int, group);
    QFETCH(int, record);
    QFETCH(int, firstByte);
    QFETCH(int, lastByte);
    const Group& g = qrvn::core::group(GroupId(group));
    // The same formula must hold for every group: the start is base plus (record - 1) × recordSize
    // and the end is one byte before the next record.
    QCOMPARE(int(g.base + (record - 1) * g.recordSize), firstByte);
    QCOMPARE(int(g.base + record * g.recordSize - 1), lastByte);
}

void TestSettingsBlock::littleEndianPatterns()
{
    SettingsBlock b;
    // Record 2 is used so that a wrong record offset would hit other bytes and make the read fail.
    const std::size_t cost = group(GroupId::Vehicles).offsetOf(fields::vehicles::Cost, 2);
    b.mainBytes()[cost] = 0x34;
    b.mainBytes()[cost + 1] = 0x12;
    // Low byte first: 0x34 then 0x12 reads as 0x1234.
    QCOMPARE(b.getInt(fields::vehicles::Cost, 2), 0x1234);
    b.setInt(fields::vehicles::Cost, -2, 2);
    // -2 is stored in two's complement, 0xFFFE, low byte first.
    QCOMPARE(int(b.mainBytes()[cost]), 0xFE);
    QCOMPARE(int(b.mainBytes()[cost + 1]), 0xFF);

    // TechLevel is one signed byte in structures but an int16 in vehicles.
    b.setInt(fields::structures::TechLevel, -1, 1);
    QCOMPARE(int(b.mainBytes()[4060 + 31]), 0xFF);
    // Writing -1 to the one-byte structure field must not reach the next byte.
    QCOMPARE(int(b.mainBytes()[4060 + 32]), 0);
    b.setInt(fields::vehicles::TechLevel, -1, 1);
    QCOMPARE(int(b.mainBytes()[8860 + 32]), 0xFF);
    QCOMPARE(int(b.mainBytes()[8860 + 33]), 0xFF);

    b.setFloat(fields::general::CrateRegen, 2.5f);
    QCOMPARE(int(b.mainBytes()[1288 + 3]), 0x40);  // 2.5f = 0x40200000
    QCOMPARE(int(b.mainBytes()[1288 + 2]), 0x20);
    b.setDate(fields::header::DateCreated, 1.0);
    QCOMPARE(int(b.mainBytes()[516 + 7]), 0x3F);  // 1.0 = 0x3FF0000000000000
    QCOMPARE(int(b.mainBytes()[516 + 6]), 0xF0);
}

// Every byte of the main block is either named by exactly one field or reserved; the reserved
// bytes are exactly those the layout leaves without a value.
void TestSettingsBlock::registryCoversEveryByteButReserved()
{
    // Counts how many fields claim each byte of the main block; fields in custom-part groups are
    // skipped because they live in the other block.
    std::vector<int> owners(kMainBlockSize, 0);
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main)
            continue;
        for (int n = 1; n <= g.records; ++n)
            for (const Field& f : g.fields)
                for (std::size_t i = 0; i < f.count * f.width(); ++i)
                    ++owners[g.offsetOf(f, n) + i];
    }
    int reserved = 0;
    for (int o : owners) {
        // Any byte claimed twice would mean two fields overlap.
        QVERIFY(o <= 1);
        reserved += o == 0;
    }
    // 2 in the header, 314 after the multiplayer defaults, 3 after the lands, and the reserved
    // bytes inside the records and the general settings.
    QCOMPARE(owners[514], 0);
    QCOMPARE(owners[1842], 0);
    QCOMPARE(owners[2155], 0);
    QCOMPARE(owners[14609], 0);
    // Byte 75 of a vehicle record is left unowned; the reader relies on it being reserved.
    QCOMPARE(owners[8860 + 75], 0);  // a vehicle's byte 75 (the reader's GuardRange)
    QCOMPARE(owners[1280 + 262], 0);
    // The template name's length byte belongs to a field, so it must be counted as owned.
    QCOMPARE(owners[14640], 1);  // template name length byte
    // The 314 bytes after the multiplayer defaults alone make the reserved count at least that
    // large; the other reserved bytes push it higher.
    QVERIFY(reserved > 314);
}

void TestSettingsBlock::overlongLengthByteStaysInsideField()
{
    SettingsBlock b;
    const std::size_t name = group(GroupId::Structures).offsetOf(fields::structures::Name, 1);
    // The length byte is read as stored, but the text read is capped at the field's 30 characters.
    b.mainBytes()[name] = 255;  // claims 255 characters in a 30-character field
    for (int i = 1; i <= 30; ++i)
        b.mainBytes()[name + std::size_t(i)] = 'A';
    b.mainBytes()[name + 31] = 'X';  // TechLevel, must not be read as text
    QCOMPARE(b.getString(fields::structures::Name, 1), std::string(30, 'A'));
    // storedLength gives the raw byte, so callers can still see the bad length.
    QCOMPARE(int(b.storedLength(fields::structures::Name, 1)), 255);
}

void TestSettingsBlock::setStringKeepsTailBytes()
{
    SettingsBlock b;
    // Writing a longer text first puts characters beyond the later text's end, so the check below
    // can see whether they survive.
    b.setString(fields::header::Author, "Longer Author Name");
    b.setString(fields::header::Author, "Me");
    QCOMPARE(b.getString(fields::header::Author), std::string("Me"));
    // Byte 258 is the length and 259 onward the text, so byte 261 still holds the 'n' of "Longer".
    QCOMPARE(char(b.mainBytes()[258 + 3]), 'n');  // the old text after the length stays
    b.setString(fields::customVehicles::Image, "TOOLONG", 3);
    // Text longer than the field is cut to fit; this Image field holds four characters.
    QCOMPARE(b.getString(fields::customVehicles::Image, 3), std::string("TOOL"));
}

void TestSettingsBlock::fieldPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("number");
    // clang-format off
    QTest::newRow("vehicle cost")   << "vehicles.V2RL.Cost" << "900" << "vehicles" << 1 << "Cost" << 900.0;
    QTest::newRow("general float")  << "general.CrateRegen" << "2.5" << "general" << 1 << "CrateRegen" << 2.5;
    QTest::newRow("country")        << "countries.England.Armor" << "1.25" << "countries" << 1 << "Armor" << 1.25;
    // A fourth part picks an element inside the field, here the England entry of Owner on record
    // 2, "1TNK".
    QTest::newRow("owner flag")     << "vehicles.1TNK.Owner.england" << "1" << "vehicles" << 2 << "Owner" << 1.0;
    // Record names match regardless of case: "colt45" finds weapon record 1.
    QTest::newRow("case of record") << "weapons.colt45.Damage" << "-5" << "weapons" << 1 << "Damage" << -5.0;
    QTest::newRow("difficulty")     << "difficulty.Difficult.ROF" << "1.5" << "difficulty" << 3 << "ROF" << 1.5;
    QTest::newRow("powerup")        << "powerups.TimeQuake.Shares" << "7" << "powerups" << 17 << "Shares" << 7.0;
    // clang-format on
}

void TestSettingsBlock::fieldPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, group);
    QFETCH(int, record);
    QFETCH(QString, field);
    QFETCH(double, number);
    const auto resolved = resolveFieldPath(path.toStdString());
    QVERIFY(std::holds_alternative<FieldPath>(resolved));
    const FieldPath& p = std::get<FieldPath>(resolved);
    QCOMPARE(QString::fromLatin1(qrvn::core::group(p.field->group).key), group);
    QCOMPARE(QString::fromLatin1(p.field->name), field);
    QCOMPARE(p.record, record);
    SettingsBlock b = defaultBlock();
    // setFieldFromText returns an empty optional on success, so the negated result means the value
    // was accepted.
    QVERIFY(!setFieldFromText(b, p, value.toStdString()));
    // number() reads the field back as a double whatever its stored type, so int and float rows
    // compare the same way.
    QCOMPARE(b.number(*p.field, p.record, p.index), number);
}

void TestSettingsBlock::refusedValuesLeaveBlockUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("int16 overflow")   << "vehicles.V2RL.Cost" << "99999" << "99999 is out of range (-32768..32767)";
    // A weapon reference accepts 0 to 43, one value per weapon record plus 0.
    QTest::newRow("weapon reference") << "vehicles.V2RL.Primary" << "44" << "44 is out of range (0..43)";
    QTest::newRow("bool")             << "general.OreGrows" << "2" << "2 is out of range (0 or 1)";
    // Only a point is accepted as decimal separator, so "2,5" is rejected.
    QTest::newRow("not a number")     << "general.CrateRegen" << "2,5" << "\"2,5\" is not a number (a decimal number)";
    QTest::newRow("fraction in int")  << "vehicles.V2RL.Cost" << "9.5" << "\"9.5\" is not a whole number (-32768..32767)";
    QTest::newRow("name too long")    << "structures.IRON.Name" << QString(31, QLatin1Char('x'))
                                      << "\"" + QString(31, QLatin1Char('x')) + "\" is longer than 30 characters";
    // Verses needs exactly 5 values, and each must fit in one byte.
    QTest::newRow("verses count")     << "warheads.HE.Verses" << "1,2,3" << "expected 5 comma-separated values";
    QTest::newRow("verses element")   << "warheads.HE.Verses" << "90,75,60,25,300" << "300 is out of range (0..255)";
    // clang-format on
}

void TestSettingsBlock::refusedValuesLeaveBlockUnchanged()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const auto resolved = resolveFieldPath(path.toStdString());
    QVERIFY(std::holds_alternative<FieldPath>(resolved));
    SettingsBlock b = defaultBlock();
    const SettingsBlock before = b;
    const auto error = setFieldFromText(b, std::get<FieldPath>(resolved), value.toStdString());
    QVERIFY(error.has_value());
    QCOMPARE(QString::fromStdString(*error), message);
    // A rejected value must leave every byte as it was, so no partial write remains.
    QVERIFY(b == before);
}

QTEST_GUILESS_MAIN(TestSettingsBlock)
#include "test_settingsblock.moc"
