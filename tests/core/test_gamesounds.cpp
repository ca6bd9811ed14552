// The game's sounds: the sound table (which Report= names the game plays), the two decoders of
// its sound files against known answers, damaged files, and finding a weapon's sound in a game
// folder the way the game finds it.
#include "art/aud.h"
#include "art/gamesounds.h"
#include "art/mixfile.h"
#include "artfixtures.h"
#include "game/soundnames.h"
#include "testpaths.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace qrvn::core::art;
using namespace qrvn::test::art;
namespace game = qrvn::core::game;

namespace {

Bytes fromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ')
            ++i;
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

QList<int> samples8(const Bytes& pcm)
{
    QList<int> out;
    for (std::uint8_t b : pcm)
        out << b;
    return out;
}

QList<int> samples16(const Bytes& pcm)
{
    QList<int> out;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
        out << int(std::int16_t(std::uint16_t(pcm[i] | pcm[i + 1] << 8)));
    return out;
}

}  // namespace

class TestGameSounds : public QObject
{
    Q_OBJECT

private slots:
    void soundTableIsTheGameTable();
    void knownAnswers();
    void imaClampsAndCarriesItsState();
    void plainSamplesRawChunksAndRates();
    void damagedSoundsAreErrors_data();
    void damagedSoundsAreErrors();
    void weaponSoundFromTheGameFolder();
};

// The table in the core is the game's table row for row; names are matched in any letter case,
// the table's empty places are no sounds, and the files follow the side rule.
void TestGameSounds::soundTableIsTheGameTable()
{
    QRVN_REQUIRE_GAME_FACTS("sound-names.txt");
    std::ifstream in(qrvn::test::gameFactsDir() / "sound-names.txt");
    std::string line;
    std::getline(in, line);  // header
    const auto table = game::gameSounds();
    std::size_t n = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::istringstream cols(line);
        std::string index, name, priority, context, aftermath;
        std::getline(cols, index, '\t');
        std::getline(cols, name, '\t');
        std::getline(cols, priority, '\t');
        std::getline(cols, context, '\t');
        std::getline(cols, aftermath, '\t');
        QVERIFY2(n < table.size(), "the file has more rows than the table");
        QCOMPARE(std::stoul(index), n);
        QCOMPARE(std::string(table[n].name), name);
        QCOMPARE(table[n].priority, std::stoi(priority));
        QCOMPARE(table[n].variants, context == "IN_VAR");
        QCOMPARE(table[n].aftermathOnly, aftermath != "-");
        ++n;
    }
    QCOMPARE(n, std::size_t(165));
    QCOMPARE(table.size(), n);

    QVERIFY(game::findGameSound("mguninf1"));
    QVERIFY(!game::findGameSound("MGUNINF"));
    QVERIFY(!game::findGameSound("DOGDIE"));
    QVERIFY(!game::findGameSound("x"));
    QVERIFY(!game::findGameSound(""));
    QCOMPARE(game::gameSoundFile(*game::findGameSound("Cannon1")), std::string("CANNON1.AUD"));
    QCOMPARE(game::gameSoundFile(*game::findGameSound("MINELAY1"), true), std::string("MINELAY1.V01"));
    QCOMPARE(game::gameSoundFile(*game::findGameSound("MINELAY1"), false), std::string("MINELAY1.R01"));
    // The identifiers the game looks these files up by.
    QCOMPARE(mixId("CANNON1.AUD"), MixId(0x95DFF6EC));
    QCOMPARE(mixId("MGUNINF1.AUD"), MixId(0xE036FAF5));
    QCOMPARE(mixId("TESLA1.AUD"), MixId(0xB3A9BC28));
    QCOMPARE(mixId("MINELAY1.V01"), MixId(0xA91BFDFB));
    QCOMPARE(mixId("SOUNDS.MIX"), MixId(0xD3B23C1E));
}

void TestGameSounds::knownAnswers()
{
    // IMA, 16-bit mono, two chunks: the state carries over, and the second chunk's odd sample
    // count leaves its last high nibble unused.
    const Bytes ima = fromHex("225615000000120000000263 03000c00afde0000777708 02000600afde0000f89a");
    QCOMPARE(imaSound(), ima);
    auto sound = decodeAud(ima);
    QVERIFY2(sound, sound.error.c_str());
    QCOMPARE(sound->rate, 22050);
    QCOMPARE(sound->bits, 16);
    QCOMPARE(sound->channels, 1);
    QCOMPARE(samples16(sound->pcm), QList<int>({11, 41, 104, 240, 221, 238, 222, 2, -155}));

    // Westwood's delta packing, 8-bit: 4-bit deltas, 2-bit deltas, a 5-bit delta, raw bytes and
    // a repeat.
    const Bytes westwood = fromHex("225612000000 0e0000000001 0a000e00afde0000 41f90800e4bf811020c2");
    QCOMPARE(westwoodSound(), westwood);
    sound = decodeAud(westwood);
    QVERIFY2(sound, sound.error.c_str());
    QCOMPARE(sound->bits, 8);
    QCOMPARE(samples8(sound->pcm), QList<int>({129, 137, 137, 128, 126, 125, 125, 126, 125, 16, 32, 32, 32, 32}));

    // The 4-bit deltas clamp at 0 and 255; the 5-bit delta wraps round.
    const struct
    {
        const char* chunk;
        std::size_t size;
        QList<int> out;
    } chunks[] = {{"800340 00bf", 4, {3, 0, 0, 255}}, {"80fc40ff", 3, {252, 255, 255}}};
    for (const auto& c : chunks) {
        const auto out = decodeWestwoodChunk(fromHex(c.chunk), c.size);
        QVERIFY2(out, out.error.c_str());
        QCOMPARE(samples8(*out), c.out);
    }
}

void TestGameSounds::imaClampsAndCarriesItsState()
{
    ImaState state;
    std::vector<std::int16_t> out;
    QVERIFY(decodeImaChunk(Bytes(12, 0x77), 24, state, out));
    const QList<int> start{11, 41, 104, 240, 533, 1164, 2521, 5431, 11667, 25039, 32767};
    for (int i = 0; i < start.size(); ++i)
        QCOMPARE(int(out[std::size_t(i)]), start[i]);
    for (std::size_t i = std::size_t(start.size()); i < out.size(); ++i)
        QCOMPARE(int(out[i]), 32767);
    QCOMPARE(state.index, 88);
    // Too few packed bytes for the samples asked for.
    QVERIFY(!decodeImaChunk(Bytes(2, 0x77), 5, state, out));
}

void TestGameSounds::plainSamplesRawChunksAndRates()
{
    // Kind 0: the samples follow the header as they play, 16-bit stereo here.
    auto sound = decodeAud(buildAud(11025, 3, 0, {}, fromHex("0100ffff0280fe7f")));
    QVERIFY2(sound, sound.error.c_str());
    QCOMPARE(sound->channels, 2);
    QCOMPARE(samples16(sound->pcm), QList<int>({1, -1, -32766, 32766}));
    QCOMPARE(sound->playbackRate(), 11025);
    // A chunk whose packed and decoded sizes agree is stored as it plays, between packed ones;
    // the IMA state goes on from the chunk before it.
    sound = decodeAud(buildAud(22000, 2, 99, {{{0x77, 0x77, 0x08}, 12}, {{0x05, 0x00}, 2}, {{0xf8, 0x9a}, 6}}));
    QVERIFY2(sound, sound.error.c_str());
    QCOMPARE(samples16(sound->pcm), QList<int>({11, 41, 104, 240, 221, 238, 5, 222, 2, -155}));
    // The Windows edition plays rates near 22050 Hz at 22050 Hz.
    for (const auto& [rate, plays] :
         {std::pair{22000, 22050}, {20001, 22050}, {23999, 22050}, {20000, 20000}, {24000, 24000}, {44100, 44100}}) {
        Sound s;
        s.rate = rate;
        QCOMPARE(s.playbackRate(), plays);
    }
    // A chunk without the magic word ends the sound there, as in the game.
    Bytes cut = westwoodSound();
    Bytes second = buildAud(22050, 0, 1, {{{0x81, 0x10, 0x20}, 2}});
    cut.insert(cut.end(), second.begin() + 12, second.end());
    cut[2] = std::uint8_t(cut.size() - 12);
    cut[cut.size() - 7] = 0xAE;  // the second chunk's magic
    sound = decodeAud(cut);
    QVERIFY2(sound, sound.error.c_str());
    QCOMPARE(sound->pcm.size(), std::size_t(14));
}

void TestGameSounds::damagedSoundsAreErrors_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QString>("error");
    const Bytes ima = imaSound();
    QTest::newRow("header cut short") << Bytes(ima.begin(), ima.begin() + 11)
                                      << QStringLiteral("too short for a sound (11 bytes)");
    QTest::newRow("data cut short") << Bytes(ima.begin(), ima.end() - 1)
                                    << QStringLiteral(
                                           "the sound's 21 bytes of data reach past the end of the file (20 bytes "
                                           "after the header)");
    Bytes longChunk = ima;
    longChunk[12] = 0x20;  // the first chunk's packed size
    QTest::newRow("chunk past the end") << longChunk
                                        << QStringLiteral("the chunk at byte 12 reaches past the end of the sound");
    Bytes shortIma = buildAud(22050, 2, 99, {{{0x77}, 12}});
    QTest::newRow("IMA chunk with too few bytes")
        << shortIma << QStringLiteral("the chunk at byte 12: 1 packed bytes hold fewer than its 6 samples");
    QTest::newRow("Westwood commands end early")
        << buildAud(22050, 0, 1, {{{0x41, 0xf9}, 14}})
        << QStringLiteral("the chunk at byte 12: a command of 2 bytes reaches past the packed samples");
    QTest::newRow("Westwood commands run out")
        << buildAud(22050, 0, 1, {{{0xc2}, 14}})
        << QStringLiteral("the chunk at byte 12: the packed samples end after 3 of 14 samples");
    QTest::newRow("Sonarc") << buildAud(22050, 0, 33, {{{1, 2}, 4}})
                            << QStringLiteral("the sound is packed in a way the program does not read (kind 33)");
    QTest::newRow("no rate") << buildAud(0, 0, 1, {{{0x81, 0x10, 0x20}, 2}})
                             << QStringLiteral("the sound names no sample rate");
    Bytes noMagic = ima;
    noMagic[16] = 0;
    QTest::newRow("no chunk at all") << noMagic << QStringLiteral("the sound holds no samples");
}

void TestGameSounds::damagedSoundsAreErrors()
{
    QFETCH(Bytes, file);
    QFETCH(QString, error);
    const auto sound = decodeAud(file);
    QVERIFY(!sound);
    QCOMPARE(QString::fromStdString(sound.error), error);
}

// The game looks a sound effect up in its archives only (never a loose file), takes the first
// archive that holds it, and plays it only from an archive it keeps in memory.
void TestGameSounds::weaponSoundFromTheGameFolder()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeGameFolder(folder, {});
    writeSoundArchives(folder,
                       {{"CANNON1.AUD", westwoodSound()},
                        {"MINELAY1.V01", imaSound()},
                        {"TANK5.AUD", westwoodSound()},
                        {"TURRET1.AUD", bytesOf("short")}},
                       {{"TANK5.AUD", imaSound()}});
    writeFile(folder / "TESLA1.AUD", westwoodSound());
    const GameArchives archives(folder);
    QVERIFY(archives.problems().empty());

    using S = ReportSound::Status;
    const struct
    {
        const char* report;
        S status;
        const char* file;
        const char* where;
        std::size_t bytes;
        std::string message;
    } cases[] = {
        {"cannon1", S::Found, "CANNON1.AUD", "SOUNDS.MIX", 14, ""},
        {"MINELAY1", S::Found, "MINELAY1.V01", "SOUNDS.MIX", 18, ""},
        {"TANK5",
         S::NotCached,
         "TANK5.AUD",
         "MAIN.MIX",
         0,
         "TANK5.AUD is found first in MAIN.MIX, which the game does not keep in memory: it plays no sound for this "
         "weapon."},
        {"TESLA1",
         S::Missing,
         "TESLA1.AUD",
         "",
         0,
         "None of the game's archives in " + folder.string() + " holds TESLA1.AUD."},
        {"TURRET1",
         S::Failed,
         "TURRET1.AUD",
         "SOUNDS.MIX",
         0,
         "TURRET1.AUD in SOUNDS.MIX cannot be played: too short for a sound (5 bytes)"},
        {"MGUNINF",
         S::NotInTable,
         "",
         "",
         0,
         "The game's sound table has no sound MGUNINF: this weapon fires silently in the game."},
    };
    for (const auto& c : cases) {
        const ReportSound r = loadReportSound(archives, c.report);
        QCOMPARE(int(r.status), int(c.status));
        QCOMPARE(r.file, std::string(c.file));
        QCOMPARE(r.where, std::string(c.where));
        QCOMPARE(r.sound.pcm.size(), c.bytes);
        QCOMPARE(r.message, c.message);
    }
    QCOMPARE(loadReportSound(archives, "MINELAY1", false).file, std::string("MINELAY1.R01"));

    QTemporaryDir empty;
    const ReportSound none = loadReportSound(GameArchives(empty.path().toStdString()), "CANNON1");
    QCOMPARE(int(none.status), int(S::NoArchives));
}

QTEST_GUILESS_MAIN(TestGameSounds)
#include "test_gamesounds.moc"
