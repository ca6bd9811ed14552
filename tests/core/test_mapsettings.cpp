// Attaching compiled settings to a mission and taking them out again, through real files.
#include "files/mapsettings.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace qrvn::core;

namespace {

constexpr std::string_view kMission = "[Basic]\r\nName=Test Mission\r\nPlayer=USSR\r\n"
                                      "[Map]\r\nTheater=TEMPERATE\r\nX=40\r\n"
                                      "[MapPack]\r\n1=QQQQ\r\n"
                                      "[OverlayPack]\r\n1=RRRR\r\n"
                                      "[USSR]\r\nCredits=75\r\nAllies=USSR\r\n"
                                      "[Units]\r\n0=USSR,3TNK,256,1234,0,Guard,None\r\n"
                                      "[Trigs]\r\nwin=0,0,0,0\r\n"
                                      "[MIG]\r\nCost=5000\r\n";

std::vector<IniSection> sectionsOf(const std::string& path)
{
    return readIniSections(*readWholeFile(path));
}

const IniSection* find(const std::vector<IniSection>& sections, const std::string& name)
{
    for (const IniSection& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

}  // namespace

class TestMapSettings : public QObject
{
    Q_OBJECT

private slots:
    void attachThenRemove();
};

void TestMapSettings::attachThenRemove()
{
    QTemporaryDir dir;
    const std::string map = dir.filePath(QStringLiteral("mission.ini")).toStdString();
    std::ofstream(map, std::ios::binary) << kMission;
    const std::vector<IniSection> original = readIniSections(kMission);

    SettingsBlock b = defaultBlock();
    b.setInt(fields::vehicles::Cost, 1500, 22);  // MIG
    CompileRequest request;
    request.options.smartCompile = true;
    NoProgress progress;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const MapCommandResult attached = attachSettingsToMap(b, map, request, progress, nullptr);
        QVERIFY2(attached.ok, attached.message.c_str());
        QCOMPARE(attached.message, std::string(kAttachedMessage));
    }
    QVERIFY(readWholeFile(dir.filePath(QStringLiteral("mission.BAK")).toStdString())->starts_with("[Basic]"));

    const auto withRules = sectionsOf(map);
    QVERIFY(find(withRules, "General"));
    QVERIFY(find(withRules, "Units"));
    QVERIFY(find(withRules, "Trigs"));
    int generalSections = 0;
    for (const IniSection& s : withRules)
        generalSections += s.name == "General";
    QCOMPARE(generalSections, 1);
    // The mission's MIG cost gives way to the settings'; its house credits stay.
    const IniSection* mig = find(withRules, "MIG");
    QVERIFY(mig);
    QVERIFY(std::count(mig->lines.begin(), mig->lines.end(), "Cost=1500") == 1);
    QVERIFY(std::count(mig->lines.begin(), mig->lines.end(), "Cost=5000") == 0);
    QVERIFY(std::count(find(withRules, "USSR")->lines.begin(), find(withRules, "USSR")->lines.end(), "Credits=75")
            == 1);

    const MapCommandResult removed = removeSettingsFromMap(map);
    QVERIFY(removed.ok);
    const auto after = sectionsOf(map);
    QVERIFY(!find(after, "General"));
    QVERIFY(!find(after, "MIG"));  // the mission's own Cost was a key a compile writes
    for (const char* name : {"Units", "Trigs", "MapPack", "OverlayPack"})
        QCOMPARE(find(after, name)->lines, find(original, name)->lines);
    QCOMPARE(find(after, "USSR")->lines, find(original, "USSR")->lines);
    QCOMPARE(find(after, "Map")->lines, find(original, "Map")->lines);
}

QTEST_GUILESS_MAIN(TestMapSettings)
#include "test_mapsettings.moc"
