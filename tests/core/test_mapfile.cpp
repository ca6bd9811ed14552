// Settings in map files: what attach and remove keep, and the file they write.
#include "files/mapfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace qrvn::core;

namespace {

const std::vector<std::string> kRules = {
    "; rules made by a test",
    "[General]",
    "CrateRegen=3",
    "",
    "[USSR]",
    "Firepower=1.0",
    "Cost=0.9",
    "",
};

QStringList toList(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QString::fromStdString(l);
    return out;
}

constexpr std::string_view kMultiplayerMap = "[Basic]\r\nName=Island\r\n; a comment\r\nPlayer=Multi1\r\n"
                                             "[MAP]\r\nHeight=64\r\n"
                                             "[MapPack]\r\n1=abc\r\n2=def\r\n"
                                             "[OverlayPack]\r\n1=xyz\r\n";

constexpr std::string_view kMission = "[Basic]\r\nName=Mission\r\n"
                                      "[USSR]\r\nCredits=50\r\nAllies=USSR\r\nCost=0.5\r\n"
                                      "[Units]\r\n0=USSR,3TNK,256,1234,0,Guard,None\r\n"
                                      "[Trigs]\r\nt1=0,0,0,0\r\n"
                                      "[Digest]\r\n1=AAAA\r\n";

}  // namespace

class TestMapFile : public QObject
{
    Q_OBJECT

private slots:
    void multiplayerMapAsBefore();
    void missionKeepsItsSections();
    void attachingTwiceLeavesOneCopy();
    void removeGivesBackTheMission();
    void sectionBufferCutsLongSections();
    void writeKeepsBackup();
};

void TestMapFile::multiplayerMapAsBefore()
{
    const MapEdit edit = attachSettingsText(kMultiplayerMap, kRules, footprintOf(kRules));
    QStringList expected{QStringLiteral("[Basic]"),
                         QStringLiteral("Name=Island"),
                         QStringLiteral("Player=Multi1"),
                         QString(),
                         QStringLiteral("[Map]"),
                         QStringLiteral("Height=64"),
                         QString(),
                         QString(),
                         QStringLiteral("[MapPack]"),
                         QStringLiteral("1=abc"),
                         QStringLiteral("2=def"),
                         QString(),
                         QString(),
                         QStringLiteral("[OverlayPack]"),
                         QStringLiteral("1=xyz"),
                         QString()};
    expected << toList(kRules);
    QCOMPARE(toList(edit.lines), expected);
    QVERIFY(!edit.digestDropped);

    const MapEdit removed = removeSettingsText(kMultiplayerMap, footprintOf(kRules));
    QCOMPARE(toList(removed.lines), expected.mid(0, 16));
    QCOMPARE(toList(mapText({})), QStringList(6, QString()));
}

void TestMapFile::missionKeepsItsSections()
{
    const MapEdit edit = attachSettingsText(kMission, kRules, footprintOf(kRules));
    QVERIFY(edit.digestDropped);
    const QStringList lines = toList(edit.lines);
    QVERIFY(lines.contains(QStringLiteral("[Units]")));
    QVERIFY(lines.contains(QStringLiteral("0=USSR,3TNK,256,1234,0,Guard,None")));
    QVERIFY(lines.contains(QStringLiteral("t1=0,0,0,0")));
    QVERIFY(!lines.contains(QStringLiteral("[Digest]")));
    QCOMPARE(lines.count(QStringLiteral("[USSR]")), 1);
    // The house settings join our multipliers; the mission's own Cost gives way to ours.
    const auto ussr = lines.indexOf(QStringLiteral("[USSR]"));
    const QStringList section = lines.mid(ussr, 6);
    QVERIFY(section.contains(QStringLiteral("Credits=50")));
    QVERIFY(section.contains(QStringLiteral("Allies=USSR")));
    QVERIFY(section.contains(QStringLiteral("Cost=0.9")));
    QVERIFY(!lines.contains(QStringLiteral("Cost=0.5")));
}

void TestMapFile::attachingTwiceLeavesOneCopy()
{
    const RulesFootprint footprint = footprintOf(kRules);
    std::string once;
    for (const auto& l : attachSettingsText(kMission, kRules, footprint).lines)
        once += l + "\r\n";
    // The second compile leaves CrateRegen out (back at its default): no stale line may survive.
    const std::vector<std::string> second = {"[General]", "", "[USSR]", "Firepower=1.0", "Cost=0.8", ""};
    const QStringList lines = toList(attachSettingsText(once, second, footprint).lines);
    QCOMPARE(lines.count(QStringLiteral("[General]")), 1);
    QCOMPARE(lines.count(QStringLiteral("[USSR]")), 1);
    QVERIFY(!lines.contains(QStringLiteral("CrateRegen=3")));
    QVERIFY(!lines.contains(QStringLiteral("Cost=0.9")));
    QCOMPARE(lines.count(QStringLiteral("Credits=50")), 1);
}

void TestMapFile::removeGivesBackTheMission()
{
    const RulesFootprint footprint = footprintOf(kRules);
    std::string attached;
    for (const auto& l : attachSettingsText(kMission, kRules, footprint).lines)
        attached += l + "\r\n";
    const QStringList lines = toList(removeSettingsText(attached, footprint).lines);
    QVERIFY(!lines.contains(QStringLiteral("[General]")));
    QVERIFY(!lines.contains(QStringLiteral("Firepower=1.0")));
    QVERIFY(lines.contains(QStringLiteral("[Units]")));
    QVERIFY(lines.contains(QStringLiteral("[Trigs]")));
    const auto ussr = lines.indexOf(QStringLiteral("[USSR]"));
    QVERIFY(ussr > 0);
    QCOMPARE(lines.mid(ussr, 4),
             QStringList(
                 {QStringLiteral("[USSR]"), QStringLiteral("Credits=50"), QStringLiteral("Allies=USSR"), QString()}));
}

void TestMapFile::sectionBufferCutsLongSections()
{
    std::string map = "[MapPack]\n";
    for (int i = 0; i < 500; ++i)
        map += std::to_string(i) + "=" + std::string(100, 'A') + "\n";
    const auto lines = mapText(readIniSections(map));
    std::size_t used = 0;
    for (std::size_t i = 1; i + 5 < lines.size(); ++i)  // the MapPack lines, before the trailing empty lines
        used += lines[i].size() + 1;
    QVERIFY(used <= kProfileSectionBuffer - 1);
    QVERIFY(used > kProfileSectionBuffer - 110);
}

void TestMapFile::writeKeepsBackup()
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("scm01ea.ini")).toStdString();
    std::ofstream(file, std::ios::binary) << kMission;
    const MapEdit edit = attachSettingsText(kMission, kRules, footprintOf(kRules));
    const MapFileResult result = writeMapFile(file, edit, kAttachedMessage);
    QVERIFY(!result.error);
    QCOMPARE(QString::fromStdString(result.message),
             QString::fromLatin1(kAttachedMessage.data()) + QString::fromLatin1(kDigestDroppedNote.data()));
    QCOMPARE(*readWholeFile(dir.filePath(QStringLiteral("scm01ea.BAK")).toStdString()), std::string(kMission));
    QVERIFY(readWholeFile(file)->find("[Units]\r\n") != std::string::npos);

    const MapFileResult missing =
        writeMapFile(dir.filePath(QStringLiteral("none.mpr")).toStdString(), edit, kAttachedMessage);
    QVERIFY(missing.error);
    QVERIFY(!std::filesystem::exists(dir.filePath(QStringLiteral("none.mpr")).toStdString()));
}

QTEST_GUILESS_MAIN(TestMapFile)
#include "test_mapfile.moc"
