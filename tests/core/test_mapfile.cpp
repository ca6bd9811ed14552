// Settings in map files: what attach and remove keep, and the file they write.
#include "files/mapfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>

using namespace qrvn::core;

namespace {

// Rules text as a compile writes it: header comments first, a separator and a comment between
// sections, the closing comment last.
const std::vector<std::string> kRules = {
    "; Created With Quorvane 98, Version 1.0",
    "; Settings Author : test",
    "[General]",
    "CrateRegen=3",
    " ",
    "; Country settings",
    "[USSR]",
    "Firepower=1.0",
    "Cost=0.9",
    " ",
    "[BADR]",
    "Cost=1000",
    " ",
    "[ARTY]",
    "Strength=75",
    " ",
    "[Ballistic]",
    "Speed=12",
    " ",
    "[AI]",
    "BuildSpeedBias=1.1",
    " ",
    "; End of Rules.INI",
};

// Puts "\r\n" after every line, the last one included, so the result reads like a file written
// with CR LF ends; an empty vector gives an empty string. The tests use it to turn an edit's lines
// back into whole file text.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

// Converts to a QStringList so that a failing QCOMPARE prints both sides line by line.
QStringList toList(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QString::fromStdString(l);
    return out;
}

// Sections as a reader of the whole file sees them: name, then its lines, sorted by name.
QStringList sectionsOf(std::string_view text)
{
    QStringList out;
    // Each section becomes one string, "name: first|second", so a whole file compares as one list
    // of strings.
    for (const IniSection& s : readIniSections(text))
        out << QString::fromStdString(s.name) + QStringLiteral(": ") + toList(s.lines).join(QLatin1Char('|'));
    // Sorting makes the comparison ignore where sections stand in the file, so only names and
    // lines count; a section that appears twice still gives two entries and would show up.
    out.sort();
    return out;
}

// The lines of the first section of that name, as the game reads the file (comments dropped).
QStringList section(std::string_view text, const std::string& name)
{
    // Only the first match counts, and a later section of the same name is ignored.
    for (const IniSection& s : readIniSections(text))
        if (s.name == name)
            return toList(s.lines);
    // A missing section and an empty one give the same empty list, which the check on [General]
    // after the second attach relies on.
    return {};
}

// The comment line in [Basic] and the upper-case [MAP] let the exact-layout test show that
// comments are dropped and the header comes out as [Map]. None of these sections is one the rules
// write.
constexpr std::string_view kMultiplayerMap = "[Basic]\r\nName=Island\r\n; a comment\r\nPlayer=Multi1\r\n"
                                             "[MAP]\r\nHeight=64\r\n"
                                             "[MapPack]\r\n1=abc\r\n2=def\r\n"
                                             "[OverlayPack]\r\n1=xyz\r\n";

// A mission with keys of its own in sections the rules also write.
constexpr std::string_view kMission = "[Basic]\r\nName=Mission\r\n"
                                      "[USSR]\r\nCredits=50\r\nCost=0.5\r\nAllies=USSR\r\n"
                                      "[BADR]\r\nTechLevel=5\r\n"
                                      "[ARTY]\r\nName=Big Gun\r\n"
                                      "[Ballistic]\r\nInviso=yes\r\n"
                                      "[AI]\r\nSingleplayerAIObeyPrerequisites=yes\r\n"
                                      "[Units]\r\n0=USSR,3TNK,256,1234,0,Guard,None\r\n"
                                      "[Trigs]\r\nt1=0,0,0,0\r\n"
                                      "[Digest]\r\n1=AAAA\r\n";

// Attach drops [Digest] and remove does not bring it back, so after a round trip the expected
// sections are the mission's own minus that single "Digest: 1=AAAA" entry.
QStringList missionWithoutDigest()
{
    QStringList s = sectionsOf(kMission);
    s.removeAll(QStringLiteral("Digest: 1=AAAA"));
    return s;
}

}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestMapFile : public QObject
{
    Q_OBJECT

private slots:
    void multiplayerMapAsBefore();
    void mapKeysSurviveAttachAndRemove();
    void secondAttachGivesBackReplacedKeys();
    void mapAttachedWithoutOwnKeys();
    void editedOwnKeys();
    void lineEnds_data();
    void lineEnds();
    void longSectionsKeptWhole();
    void writeKeepsFirstBackup();
};

void TestMapFile::multiplayerMapAsBefore()
{
    // This map has no [Digest], so the edit reports none dropped.
    const MapEdit edit = attachSettingsText(kMultiplayerMap, kRules);
    // The exact map part of the written file: the [Basic] comment is gone, [MAP] is written [Map],
    // and one or two empty lines follow each section. The rules lines are then appended unchanged.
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
    // Copied before the rules lines are appended, so it holds the map part alone.
    const QStringList mapOnly = expected;
    expected << toList(kRules);
    QCOMPARE(toList(edit.lines), expected);
    QVERIFY(!edit.digestDropped);

    // Removing from the plain map and from the attached text both give this same layout, so remove
    // rewrites the layout even when there are no settings to take out.
    QCOMPARE(toList(removeSettingsText(kMultiplayerMap).lines), mapOnly);
    QCOMPARE(toList(removeSettingsText(joined(edit.lines)).lines), mapOnly);
    // With no input at all, the result is the six empty lines of the layout above.
    QCOMPARE(toList(mapText({})), QStringList(6, QString()));
}

void TestMapFile::mapKeysSurviveAttachAndRemove()
{
    // kMission holds [Digest], so this attach drops it and reports that.
    const MapEdit edit = attachSettingsText(kMission, kRules);
    QVERIFY(edit.digestDropped);
    const std::string attached = joined(edit.lines);
    // The rules' [USSR] and the mission's [USSR] are merged into one section and not written
    // twice.
    QCOMPARE(std::count(edit.lines.begin(), edit.lines.end(), "[USSR]"), 1);
    QCOMPARE(std::count(edit.lines.begin(), edit.lines.end(), "[Digest]"), 0);
    // What the game reads: the map's keys the rules leave unset, and our value for the rest.
    QCOMPARE(section(attached, "USSR"),
             QStringList({QStringLiteral("Firepower=1.0"),
                          QStringLiteral("Cost=0.9"),
                          QStringLiteral("Credits=50"),
                          QStringLiteral("Allies=USSR")}));
    // Cost=1000 comes from the rules and TechLevel=5 from the map; the two sets of keys do not
    // clash here.
    QCOMPARE(section(attached, "BADR"), QStringList({QStringLiteral("Cost=1000"), QStringLiteral("TechLevel=5")}));
    QVERIFY(section(attached, "ARTY").contains(QStringLiteral("Name=Big Gun")));
    QVERIFY(section(attached, "Ballistic").contains(QStringLiteral("Inviso=yes")));
    QVERIFY(section(attached, "AI").contains(QStringLiteral("SingleplayerAIObeyPrerequisites=yes")));
    QCOMPARE(section(attached, "Units"), QStringList(QStringLiteral("0=USSR,3TNK,256,1234,0,Guard,None")));
    // [General] holds only the rules' key, because the mission has no such section.
    QCOMPARE(section(attached, "General"), QStringList(QStringLiteral("CrateRegen=3")));

    // Removing gives back the mission's own sections and keys, its replaced Cost included.
    const MapEdit removed = removeSettingsText(attached);
    // No [Digest] is left in the attached text, so remove reports none dropped.
    QVERIFY(!removed.digestDropped);
    QCOMPARE(sectionsOf(joined(removed.lines)), missionWithoutDigest());
    // [Basic] comes back first, followed by its empty separator line.
    QCOMPARE(toList(removed.lines).mid(0, 3),
             QStringList({QStringLiteral("[Basic]"), QStringLiteral("Name=Mission"), QString()}));
    // Removing from a map without settings keeps its sections whatever their names.
    QCOMPARE(sectionsOf(joined(removeSettingsText(kMission).lines)), missionWithoutDigest());
}

void TestMapFile::secondAttachGivesBackReplacedKeys()
{
    // The first attach, with the full rules; its output is the input of the second attach.
    const std::string once = joined(attachSettingsText(kMission, kRules).lines);
    // The second compile leaves CrateRegen and the USSR cost out (back at their defaults).
    const std::vector<std::string> second = {"; Created With Quorvane 98, Version 1.0",
                                             "[General]",
                                             " ",
                                             "[USSR]",
                                             "Firepower=1.1",
                                             " ",
                                             "[BADR]",
                                             "TechLevel=10"};
    // The second attach runs on text that already carries settings, so the old settings must be
    // replaced and not stacked.
    const MapEdit twice = attachSettingsText(once, second);
    // The first attach already removed [Digest].
    QVERIFY(!twice.digestDropped);
    const std::string text = joined(twice.lines);
    // The section headers and the header comment each appear once after two attaches, so the
    // earlier settings were taken out before the new ones went in.
    QCOMPARE(std::count(twice.lines.begin(), twice.lines.end(), "[General]"), 1);
    QCOMPARE(std::count(twice.lines.begin(), twice.lines.end(), "[USSR]"), 1);
    QCOMPARE(std::count(twice.lines.begin(), twice.lines.end(), "; Created With Quorvane 98, Version 1.0"), 1);
    // CrateRegen is gone with the first settings, and the mission has no [General] keys of its
    // own, so the section reads empty.
    QCOMPARE(section(text, "General"), QStringList());
    // Firepower takes the new value 1.1, and the mission's Cost=0.5 is visible again because the
    // second rules no longer set Cost.
    QCOMPARE(section(text, "USSR"),
             QStringList({QStringLiteral("Firepower=1.1"),
                          QStringLiteral("Credits=50"),
                          QStringLiteral("Cost=0.5"),
                          QStringLiteral("Allies=USSR")}));
    // The rules' TechLevel=10 is the only line the reader sees, so the mission's TechLevel=5 stays
    // hidden while the settings set that key.
    QCOMPARE(section(text, "BADR"), QStringList(QStringLiteral("TechLevel=10")));
    QCOMPARE(section(text, "Ballistic"), QStringList(QStringLiteral("Inviso=yes")));
    // Attaching the same rules to text that already carries them gives identical lines, so
    // repeated attaches do not pile up.
    QCOMPARE(toList(attachSettingsText(text, second).lines), toList(twice.lines));
    QCOMPARE(sectionsOf(joined(removeSettingsText(text).lines)), missionWithoutDigest());
}

void TestMapFile::mapAttachedWithoutOwnKeys()
{
    // A map text followed by a whole rules text, as an attach that carries no map keys writes it:
    // everything from the rules text's first line on is the settings'.
    const std::string attached = "[Basic]\r\nName=Old\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + joined(kRules);
    // Only the text with the rules' header line counts as carrying settings; the plain mission
    // does not.
    QVERIFY(carriesSettings(attached));
    QVERIFY(!carriesSettings(kMission));
    // Everything from the rules' first line on is removed, the blank lines included, and only
    // [Basic] with its key is left.
    QCOMPARE(sectionsOf(joined(removeSettingsText(attached).lines)), QStringList(QStringLiteral("Basic: Name=Old")));
}

void TestMapFile::editedOwnKeys()
{
    // Comment lines someone added among the map's own keys: a commented key comes back trimmed,
    // other comments and section headers do not become map lines.
    const std::string attached = "; Created With Quorvane 98, Version 1.0\r\n[USSR]\r\nCost=0.9\r\n"
                                 "; The map's own keys (commented out where the settings above set them):\r\n"
                                 "Credits=50\r\n;   Cost=0.5  \r\n;;note\r\n; [Units]\r\n;\r\n";
    // Cost=0.9 sits above the marker comment, so it counts as the settings' and is dropped. Below
    // the marker, ";   Cost=0.5  " returns as "Cost=0.5", while ";;note", "; [Units]" and ";"
    // return nothing.
    QCOMPARE(sectionsOf(joined(removeSettingsText(attached).lines)),
             QStringList(QStringLiteral("USSR: Credits=50|Cost=0.5")));
    const std::string again = joined(attachSettingsText(attached, kRules).lines);
    // Attaching to already-attached text gives the same lines as attaching once, so the marker
    // comment and commented keys are not written again.
    QCOMPARE(toList(attachSettingsText(again, kRules).lines), toList(attachSettingsText(attached, kRules).lines));
}

void TestMapFile::lineEnds_data()
{
    // Each row gives the line end that replaces every CR LF of kMission.
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR") << QStringLiteral("\r");
}

void TestMapFile::lineEnds()
{
    QFETCH(QString, lineEnd);
    std::string map(kMission);
    std::string replaced;
    // Each "\r\n" pair is replaced by the row's line end, and ++i skips the LF already consumed.
    // For the CR LF row the text comes out unchanged.
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map.compare(i, 2, "\r\n") == 0) {
            replaced += lineEnd.toStdString();
            ++i;
        } else {
            replaced += map[i];
        }
    }
    // The reader splits lines the same way for all three line ends.
    QCOMPARE(sectionsOf(replaced), sectionsOf(kMission));
    const std::string attached = joined(attachSettingsText(replaced, kRules).lines);
    // The map's [Units] line passes through attach whole, whatever line end the input used.
    QCOMPARE(section(attached, "Units"), QStringList(QStringLiteral("0=USSR,3TNK,256,1234,0,Guard,None")));
    // Removal gives back the mission's sections whatever line end the input had.
    QCOMPARE(sectionsOf(joined(removeSettingsText(attached).lines)), missionWithoutDigest());
}

void TestMapFile::longSectionsKeptWhole()
{
    std::string pack = "[MapPack]\r\n";
    std::vector<std::string> lines;
    std::size_t characters = 0;
    // Each line is "n=" plus 70 copies of a letter chosen by n % 26, counted with one extra
    // character for its line end. The first line, "1=" plus 70 letters, is 72 characters and
    // counts 73. The loop stops at the first total of at least 112817.
    for (int n = 1; characters < 112817; ++n) {
        lines.push_back(std::to_string(n) + "=" + std::string(70, static_cast<char>('A' + n % 26)));
        characters += lines.back().size() + 1;
        pack += lines.back() + "\r\n";
    }
    // Confirms that the generated section really passed the size the loop aimed for.
    QVERIFY(characters > 112800);
    const std::string map = "[Basic]\r\nName=Big\r\n" + pack + "[OverlayPack]\r\n1=xyz\r\n";
    const std::string attached = joined(attachSettingsText(map, kRules).lines);
    // All generated lines come back in order, with none split or lost after attach, and again
    // after remove.
    QCOMPARE(section(attached, "MapPack"), toList(lines));
    QCOMPARE(section(attached, "OverlayPack"), QStringList(QStringLiteral("1=xyz")));
    QCOMPARE(section(joined(removeSettingsText(attached).lines), "MapPack"), toList(lines));
}

void TestMapFile::writeKeepsFirstBackup()
{
    // The temporary folder and everything written in it are deleted when the test ends.
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("scm01ea.ini")).toStdString();
    const std::filesystem::path backup = dir.filePath(QStringLiteral("scm01ea.BAK")).toStdString();
    // Opened in binary mode, so the CR LF ends are written exactly as they stand.
    std::ofstream(file, std::ios::binary) << kMission;

    // The first write to this file creates the .BAK copy. The edit dropped [Digest], so the
    // message adds the sentence about it.
    const MapFileResult first = writeMapFile(file, attachSettingsText(kMission, kRules), kAttachedMessage);
    QVERIFY(!first.error);
    QCOMPARE(QString::fromStdString(first.message),
             QStringLiteral("Settings have been succesfully attached to map file.\nThe map's [Digest] section was "
                            "removed because it no longer matches the map; the previous file was kept as .BAK."));
    // The backup holds the mission's original bytes, digest included.
    QCOMPARE(*readWholeFile(backup), std::string(kMission));
    const std::string attached = *readWholeFile(file);
    QVERIFY(attached.find("[Units]\r\n") != std::string::npos);

    // A second attach and a remove replace the attached file, never the backup of the original.
    const MapFileResult second = writeMapFile(file, attachSettingsText(attached, kRules), kAttachedMessage);
    // This edit dropped no digest, so the message is only the plain sentence.
    QCOMPARE(second.message, std::string("Settings have been succesfully attached to map file."));
    QCOMPARE(*readWholeFile(backup), std::string(kMission));
    const MapFileResult removed = writeMapFile(file, removeSettingsText(*readWholeFile(file)), kRemovedMessage);
    QCOMPARE(removed.message, std::string("Settings have been succesfully removed from map file."));
    QCOMPARE(*readWholeFile(backup), std::string(kMission));
    QCOMPARE(sectionsOf(*readWholeFile(file)), missionWithoutDigest());

    // A map without our settings is backed up as it stands.
    const MapFileResult again = writeMapFile(file, attachSettingsText(*readWholeFile(file), kRules), kAttachedMessage);
    QVERIFY(!again.error);
    // The backup is now the file as it stood after the remove, so the mission without [Digest],
    // and no longer the original mission.
    QCOMPARE(sectionsOf(*readWholeFile(backup)), missionWithoutDigest());

    // The target file does not exist, so the write reports an error and creates no file.
    const MapFileResult missing = writeMapFile(
        dir.filePath(QStringLiteral("none.mpr")).toStdString(), attachSettingsText(kMission, kRules), kAttachedMessage);
    QVERIFY(missing.error);
    QVERIFY(!std::filesystem::exists(dir.filePath(QStringLiteral("none.mpr")).toStdString()));
}

// Runs the tests without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMapFile)
#include "test_mapfile.moc"
