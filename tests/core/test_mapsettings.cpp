// Attaching compiled settings to a mission and taking them out again, through real files.
#include "files/mapsettings.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>

using namespace qrvn::core;

namespace {

// A mission whose own keys stand in sections a compile writes too.
constexpr std::string_view kMission = "[Basic]\r\nName=Test Mission\r\nPlayer=USSR\r\n"
                                      "[Map]\r\nTheater=TEMPERATE\r\nX=40\r\n"
                                      "[MapPack]\r\n1=QQQQ\r\n"
                                      "[OverlayPack]\r\n1=RRRR\r\n"
                                      "[USSR]\r\nCredits=75\r\nAllies=USSR\r\n"
                                      "[BADR]\r\nTechLevel=5\r\n"
                                      "[ARTY]\r\nName=Big Gun\r\n"
                                      "[Ballistic]\r\nInviso=yes\r\n"
                                      "[AI]\r\nSingleplayerAIObeyPrerequisites=yes\r\n"
                                      "[Units]\r\n0=USSR,3TNK,256,1234,0,Guard,None\r\n"
                                      "[Trigs]\r\nwin=0,0,0,0\r\n"
                                      "[MIG]\r\nCost=5000\r\n";

// Every section of a file as "name: line|line", sorted by name.
QStringList sectionsOf(std::string_view text)
{
    QStringList out;
    for (const IniSection& s : readIniSections(text)) {
        QStringList lines;
        for (const std::string& l : s.lines)
            lines << QString::fromStdString(l);
        out << QString::fromStdString(s.name) + QStringLiteral(": ") + lines.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// The first section of that name as the game reads it.
std::vector<std::string> sectionOf(std::string_view text, const std::string& name)
{
    for (const IniSection& s : readIniSections(text))
        if (s.name == name)
            return s.lines;
    return {};
}

bool holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

class TestMapSettings : public QObject
{
    Q_OBJECT

private slots:
    void mapKeysSurvive();
    void crOnlyLongMap();
};

void TestMapSettings::mapKeysSurvive()
{
    QTemporaryDir dir;
    const std::string map = dir.filePath(QStringLiteral("mission.ini")).toStdString();
    const std::string backup = dir.filePath(QStringLiteral("mission.BAK")).toStdString();
    std::ofstream(map, std::ios::binary) << kMission;

    SettingsBlock b = defaultBlock();
    b.setInt(fields::vehicles::Cost, 1500, 22);  // MIG
    CompileRequest request;
    request.options.smartCompile = true;
    NoProgress progress;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const MapCommandResult attached = attachSettingsToMap(b, map, request, progress);
        QVERIFY2(attached.ok, attached.message.c_str());
        QCOMPARE(attached.message, std::string("Settings have been succesfully attached to map file."));
        // The backup is the mission as it was before the first attach, also after the second.
        QCOMPARE(*readWholeFile(backup), std::string(kMission));
    }

    const std::string withRules = *readWholeFile(map);
    QVERIFY(withRules.starts_with("[Basic]\r\nName=Test Mission\r\nPlayer=USSR\r\n\r\n[Map]\r\n"));
    int generalSections = 0;
    for (const IniSection& s : readIniSections(withRules))
        generalSections += s.name == "General";
    QCOMPARE(generalSections, 1);
    // The game reads the mission's own keys beside ours; the MIG cost gives way to the settings'.
    QVERIFY(holds(sectionOf(withRules, "USSR"), "Credits=75"));
    QVERIFY(holds(sectionOf(withRules, "BADR"), "TechLevel=5"));
    QVERIFY(holds(sectionOf(withRules, "ARTY"), "Name=Big Gun"));
    QVERIFY(holds(sectionOf(withRules, "Ballistic"), "Inviso=yes"));
    QVERIFY(holds(sectionOf(withRules, "AI"), "SingleplayerAIObeyPrerequisites=yes"));
    QVERIFY(holds(sectionOf(withRules, "MIG"), "Cost=1500"));
    QVERIFY(!holds(sectionOf(withRules, "MIG"), "Cost=5000"));

    // Removing gives back exactly the mission's sections and keys, its own MIG cost included.
    const MapCommandResult removed = removeSettingsFromMap(map);
    QVERIFY(removed.ok);
    QCOMPARE(removed.message, std::string("Settings have been succesfully removed from map file."));
    QCOMPARE(sectionsOf(*readWholeFile(map)), sectionsOf(kMission));
    QCOMPARE(*readWholeFile(backup), std::string(kMission));
}

void TestMapSettings::crOnlyLongMap()
{
    // Line ends of a lone CR, and a [MapPack] far beyond 32 767 characters.
    std::string pack;
    std::size_t characters = 0;
    for (int n = 1; characters < 112817; ++n) {
        const std::string line = std::to_string(n) + "=" + std::string(70, static_cast<char>('a' + n % 26));
        characters += line.size() + 1;
        pack += line + "\r";
    }
    const std::string mission =
        "[Basic]\rName=Long\r[MapPack]\r" + pack + "[Units]\r0=USSR,3TNK,256,1234,0,Guard,None\r";
    QTemporaryDir dir;
    const std::string map = dir.filePath(QStringLiteral("long.mpr")).toStdString();
    std::ofstream(map, std::ios::binary) << mission;

    SettingsBlock b = defaultBlock();
    NoProgress progress;
    const MapCommandResult attached = attachSettingsToMap(b, map, CompileRequest{}, progress);
    QVERIFY2(attached.ok, attached.message.c_str());
    const std::string withRules = *readWholeFile(map);
    QCOMPARE(sectionOf(withRules, "MapPack"), sectionOf(mission, "MapPack"));
    QCOMPARE(sectionOf(withRules, "Units"), std::vector<std::string>{"0=USSR,3TNK,256,1234,0,Guard,None"});
    std::size_t read = 0;
    for (const std::string& line : sectionOf(mission, "MapPack"))
        read += line.size() + 1;
    QCOMPARE(read, characters);

    QVERIFY(removeSettingsFromMap(map).ok);
    QCOMPARE(sectionsOf(*readWholeFile(map)), sectionsOf(mission));
}

QTEST_GUILESS_MAIN(TestMapSettings)
#include "test_mapsettings.moc"
