// Cameos: the game's name rules for each kind of object under the settings as edited, and the
// pictures drawn from a game folder (found, missing, damaged), kept once decoded.
#include "art/cameo.h"
#include "artfixtures.h"
#include "model/catalogue.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qrvn::core;
using namespace qrvn::core::art;
using namespace qrvn::test::art;

namespace {

// Looks up the record number of object id in the group's object list. If it is not there, qFatal
// stops the whole run, because every later lookup and setting depends on a real record.
int recordOf(GroupId g, std::string_view id)
{
    const auto n = findObject(objectList(g), id);
    if (!n)
        qFatal("no object %s", std::string(id).c_str());
    return *n;
}

}  // namespace

// Each private slot is one QtTest case. nameRules_data feeds rows to nameRules, and the two folder
// tests each build a throwaway game folder in a QTemporaryDir.
class TestCameo : public QObject
{
    Q_OBJECT

private slots:
    void nameRules_data();
    void nameRules();
    void superweaponIcons();
    void picturesFromAGameFolder();
    void damagedIconAndMissingPalette();
};

// Each row names an object, applies at most one edit to the default settings and gives the exact
// file name the game would load. Comparing whole names means a rule change in any group shows up
// as a failing row.
void TestCameo::nameRules_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("edit");   // "image=N", "custom=TEXT", "tech=N" or empty
    QTest::addColumn<QString>("cameo");  // empty: the game loads none
    // These are short aliases only, so the rows fit in aligned columns; the enum values come back
    // through GroupId(group) in nameRules.
    const int inf = int(GroupId::Infantry), veh = int(GroupId::Vehicles), str = int(GroupId::Structures);
    // clang-format off
    QTest::newRow("infantry")                 << inf << "E1"       << ""              << "E1ICON.SHP";
    QTest::newRow("infantry: four characters")<< inf << "EINSTEIN" << ""              << "EINSICON.SHP";
    // Setting image 13 on E1 must give the same name as the EINSTEIN row. This shows that the
    // image setting, not the object's own identifier, decides the cameo.
    QTest::newRow("infantry: image changed")  << inf << "E1"       << "image=13"      << "EINSICON.SHP";
    QTest::newRow("infantry: custom image")   << inf << "E2"       << "custom=shok"   << "SHOKICON.SHP";
    QTest::newRow("vehicle")                  << veh << "1TNK"     << ""              << "1TNKICON.SHP";
    QTest::newRow("aircraft")                 << veh << "MIG"      << ""              << "MIGICON.SHP";
    QTest::newRow("vessel")                   << veh << "SS"       << ""              << "SSICON.SHP";
    QTest::newRow("vehicle: image changed")   << veh << "V2RL"     << "image=2"       << "1TNKICON.SHP";
    QTest::newRow("vehicle: extra image")     << veh << "V2RL"     << "image=37"      << "FTNKICON.SHP";
    QTest::newRow("vehicle: custom image")    << veh << "JEEP"     << "custom=MYTK"   << "MYTKICON.SHP";
    QTest::newRow("vehicle: cannot be built") << veh << "TRUK"     << ""              << "TRUKICON.SHP";
    QTest::newRow("structure")                << str << "IRON"     << ""              << "IRONICON.SHP";
    // An empty expected name means cameoFileName returns no value. Raising the TechLevel brings
    // the name back, and setting it to -1 takes it away, as the next two rows check.
    QTest::newRow("structure at TechLevel -1")<< str << "FACT"     << ""              << "";
    QTest::newRow("structure made buildable") << str << "FACT"     << "tech=5"        << "FACTICON.SHP";
    QTest::newRow("structure made -1")        << str << "POWR"     << "tech=-1"       << "";
    // Fake structures keep their own identifier in the name. The row after checks that TechLevel
    // -1 hides them too, as it does for real structures.
    QTest::newRow("fake: image of the real")  << str << "FACF"     << ""              << "FACFICON.SHP";
    QTest::newRow("fake dome")                << str << "DOMF"     << ""              << "DOMFICON.SHP";
    QTest::newRow("fake at TechLevel -1")     << str << "SPEF"     << ""              << "";
    QTest::newRow("fake: short custom image") << str << "WEAF"     << "custom=GAP"    << "GAPFCON.SHP";
    QTest::newRow("real: short identifier")   << str << "GAP"      << ""              << "GAPICON.SHP";
    QTest::newRow("structure: image changed") << str << "SILO"     << "image=1"       << "IRONICON.SHP";
    // clang-format on
}

// Starts from the default block each time, so rows cannot affect each other. It then writes only
// the field the edit column names and compares the resulting name.
void TestCameo::nameRules()
{
    QFETCH(int, group);
    QFETCH(QString, id);
    QFETCH(QString, edit);
    QFETCH(QString, cameo);
    const GroupId g = GroupId(group);
    const int record = recordOf(g, id.toStdString());
    SettingsBlock block = defaultBlock();
    // Any group other than Infantry or Vehicles falls through to the structures fields, so only
    // these three groups are valid in the data rows.
    const Field& image = g == GroupId::Infantry   ? fields::infantry::Image
                         : g == GroupId::Vehicles ? fields::vehicles::Image
                                                  : fields::structures::Image;
    const Field& custom = g == GroupId::Infantry   ? fields::customInfantry::Image
                          : g == GroupId::Vehicles ? fields::customVehicles::Image
                                                   : fields::customStructures::Image;
    // For an empty edit the section is empty and none of the branches match, so the defaults go
    // through unchanged.
    const QString value = edit.section(QLatin1Char('='), 1);
    if (edit.startsWith(QStringLiteral("image=")))
        block.setInt(image, value.toInt(), record);
    else if (edit.startsWith(QStringLiteral("custom=")))
        block.setString(custom, value.toStdString(), record);
    else if (edit.startsWith(QStringLiteral("tech=")))
        block.setInt(fields::structures::TechLevel, value.toInt(), record);
    const auto file = cameoFileName(block, g, record);
    // No value becomes an empty string, which matches the empty cameo column of rows where the
    // game loads nothing.
    QCOMPARE(QString::fromStdString(file.value_or("")), cameo);
}

// Compares the superweapon icons as an ordered list, so changing the order of superweapons() fails
// this check as surely as renaming an icon does.
void TestCameo::superweaponIcons()
{
    QStringList icons;
    for (const SuperweaponInfo& s : superweapons())
        icons << QString::fromUtf8(s.icon.data(), qsizetype(s.icon.size()));
    QCOMPARE(icons,
             QStringList({"SONRICON.SHP",
                          "ATOMICON.SHP",
                          "WARPICON.SHP",
                          "PBMBICON.SHP",
                          "PINFICON.SHP",
                          "CAMICON.SHP",
                          "INFXICON.SHP",
                          "GPSSICON.SHP"}));
    // The listing names what the program looks up, including these and every stock cameo.
    const auto known = knownArtNames();
    // Each name must appear in knownArtNames. The failure message is the missing name itself, so a
    // failure says at once which lookup the listing lost.
    for (std::string_view n : {"GPSSICON.SHP", "E1ICON.SHP", "FACFICON.SHP", "FTNKICON.SHP", "TEMPERAT.PAL"})
        QVERIFY2(std::find(known.begin(), known.end(), n) != known.end(), std::string(n).c_str());
}

// Checks decoding against a folder built from fixture icons. It covers the colours from the test
// palette, lookup without regard to case, caching and the Missing status.
void TestCameo::picturesFromAGameFolder()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Only E1ICON.SHP and 1TNKICON.SHP exist. The second icon gets an explicit 32 by 24 size,
    // which is used below to tell the two apart.
    writeGameFolder(folder, {{"E1ICON.SHP", iconShp(5, 9)}, {"1TNKICON.SHP", iconShp(7, 3, 32, 24)}});
    CameoLibrary library(folder);
    QVERIFY(library.hasArt());
    QCOMPARE(library.paletteProblem(), std::string());
    const SettingsBlock block = defaultBlock();

    const Cameo& e1 = library.objectCameo(block, GroupId::Infantry, recordOf(GroupId::Infantry, "E1"));
    QCOMPARE(e1.status, Cameo::Status::Found);
    // where names the archive the picture came from, not the file inside it.
    QCOMPARE(e1.where, std::string("HIRES.MIX"));
    QCOMPARE(e1.image.width, 64);
    QCOMPARE(e1.image.height, 48);
    // Corner transparent, border colour 5 and fill colour 9 of the test palette.
    QCOMPARE(Bytes(e1.image.rgba.begin(), e1.image.rgba.begin() + 4), Bytes({0, 0, 252, 0}));
    QCOMPARE(Bytes(e1.image.rgba.begin() + 4, e1.image.rgba.begin() + 8), Bytes({20, 60, 232, 255}));
    // The middle pixel is row 24, column 32 of a 64-pixel-wide image at 4 bytes a pixel: (24 * 64
    // + 32) * 4 = 6272.
    const std::size_t middle = (24 * 64 + 32) * 4;
    QCOMPARE(Bytes(e1.image.rgba.begin() + std::ptrdiff_t(middle), e1.image.rgba.begin() + std::ptrdiff_t(middle + 4)),
             Bytes({36, 108, 216, 255}));
    // A lowercase name still finds 1TNKICON.SHP, and its width of 32 proves that it found that
    // icon and not E1's.
    QCOMPARE(library.cameo("1tnkicon.shp").image.width, 32);
    // Kept: the same object, not decoded again.
    QCOMPARE(&library.cameo("E1ICON.SHP"), &e1);

    // E2's icon was never written, so it is Missing. FACT has no cameo at all under the defaults,
    // as nameRules shows, and also reports Missing rather than failing.
    QCOMPARE(library.objectCameo(block, GroupId::Infantry, recordOf(GroupId::Infantry, "E2")).status,
             Cameo::Status::Missing);
    QCOMPARE(library.objectCameo(block, GroupId::Structures, recordOf(GroupId::Structures, "FACT")).status,
             Cameo::Status::Missing);

    // No game folder: nothing is found and nothing fails.
    CameoLibrary none{std::filesystem::path()};
    QVERIFY(!none.hasArt());
    QCOMPARE(none.cameo("E1ICON.SHP").status, Cameo::Status::Missing);
}

// A shortened icon must fail with a message while its sound neighbour still decodes. A folder with
// no palette must fail every picture with a reason.
void TestCameo::damagedIconAndMissingPalette()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    Bytes broken = iconShp(1, 2, 8, 8);
    // Dropping the last three bytes cuts into the packed pixel data of frame 0, which leaves the
    // header readable.
    broken.resize(broken.size() - 3);
    writeGameFolder(folder, {{"E1ICON.SHP", broken}, {"E2ICON.SHP", iconShp(1, 2, 8, 8)}});
    CameoLibrary library(folder);
    const Cameo& e1 = library.cameo("E1ICON.SHP");
    QCOMPARE(e1.status, Cameo::Status::Failed);
    // The prefix pins the file, the archive and the frame. starts_with lets the rest of the
    // message vary, and printing the error on failure shows what was actually reported.
    QVERIFY2(e1.error.starts_with("E1ICON.SHP (HIRES.MIX): frame 0: the packed data ends"), e1.error.c_str());
    QCOMPARE(library.cameo("E2ICON.SHP").status, Cameo::Status::Found);

    // Without the palette every picture fails and says why.
    const std::filesystem::path bare = folder / "bare";
    std::filesystem::create_directories(bare);
    // The folder holds only HIRES1.MIX, with no palette. hasArt is still true, yet decoding needs
    // TEMPERAT.PAL.
    writeFile(bare / "HIRES1.MIX", buildMix({{"E1ICON.SHP", iconShp(1, 2, 8, 8)}}));
    CameoLibrary noPalette(bare);
    QVERIFY(noPalette.hasArt());
    QCOMPARE(noPalette.cameo("E1ICON.SHP").status, Cameo::Status::Failed);
    // A second lookup of the same name reports the same failure and reason.
    QCOMPARE(noPalette.cameo("E1ICON.SHP").error, std::string("TEMPERAT.PAL not found"));
}

QTEST_GUILESS_MAIN(TestCameo)
#include "test_cameo.moc"
