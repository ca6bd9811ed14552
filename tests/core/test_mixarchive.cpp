// The game's archives: the file-name hash, every index form (plain, extended, digest, enciphered),
// archives inside archives, the game's search order through a game folder, and damaged archives.
#include "art/gamearchives.h"
#include "art/mixcrypt.h"
#include "art/mixfile.h"
#include "artfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qrvn::core::art;
using namespace qrvn::test::art;

namespace {

// Reads two hex digits per byte and ignores a trailing odd digit; std::stoi throws on a character
// that is not a hex digit.
Bytes fromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// qFatal stops the whole run, so callers can use the archive without checking; a fixture that
// fails to open would otherwise make every later check meaningless.
MixArchive openBytes(const Bytes& bytes)
{
    auto mix = MixArchive::open(memorySource(bytes));
    if (!mix)
        qFatal("archive did not open: %s", mix.error.c_str());
    return std::move(*mix);
}

// A missing name or a failed read comes back as a bracketed marker string, so QCOMPARE shows the
// cause instead of crashing.
std::string text(const MixArchive& mix, std::string_view name)
{
    const auto entry = mix.find(name);
    if (!entry)
        return "<missing>";
    const auto bytes = mix.read(*entry);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<" + bytes.error + ">";
}

// Adds " @" and where the file was found, so a check covers both the bytes and the source: "alpha
// @REDALERT.MIX".
std::string text(const GameFile& f)
{
    return f.status == GameFile::Status::Found ? std::string(f.bytes.begin(), f.bytes.end()) + " @" + f.where
                                               : "<missing>";
}

}  // namespace

// Each slot ending in _data feeds rows to the slot of the same name.
class TestMixArchive : public QObject
{
    Q_OBJECT

private slots:
    void hashVectors_data();
    void hashVectors();
    void knownAnswerArchive();
    void keySourceAboveModulusGivesConstantKey();
    void everyFormReadsBack_data();
    void everyFormReadsBack();
    void indexIsSortedSignedAndReadInAnyOrder();
    void digestCatchesChangedBody();
    void nestedEncryptedInsidePlain();
    void damagedArchivesFailWithMessage_data();
    void damagedArchivesFailWithMessage();
    void searchOrderOfTheGame();
    void dosEditionUsesLoresArchives();
    void damagedArchiveInFolderIsSkippedAndNamed();
};

void TestMixArchive::hashVectors_data()
{
    // Each row pairs a name with the id mixId must give for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("id");
    // clang-format off
    QTest::newRow("database")  << "local mix database.dat" << 0x54C2D545u;
    QTest::newRow("shok")      << "shok.shp"               << 0xE6E6E3D4u;
    QTest::newRow("a10")       << "a10.shp"                << 0x5CB0AAD5u;
    QTest::newRow("rules")     << "RULES.INI"              << 0xB1C3B238u;
    QTest::newRow("1tnk icon") << "1TNKICON.SHP"           << 0x1A202A85u;
    QTest::newRow("e1 icon")   << "E1ICON.SHP"             << 0xB381B1FBu;
    QTest::newRow("palette")   << "TEMPERAT.PAL"           << 0x35F90A09u;
    QTest::newRow("hires")     << "HIRES.MIX"              << 0xA7E3821Fu;
    QTest::newRow("hires1")    << "HIRES1.MIX"             << 0xAFA5E010u;
    QTest::newRow("local")     << "LOCAL.MIX"              << 0x97A79A21u;
    QTest::newRow("lores")     << "LORES.MIX"              << 0xA7E39A2Fu;
    QTest::newRow("padding")   << "ABCDE"                  << 0x888684C7u;
    // A lower-case name with a path gives the same id as "E1ICON.SHP", so the hash ignores case
    // and the folder part.
    QTest::newRow("lower case and path") << "c:\\game/e1icon.shp" << 0xB381B1FBu;
    // An empty name hashes to zero.
    QTest::newRow("empty")     << ""                       << 0u;
    // clang-format on
}

void TestMixArchive::hashVectors()
{
    QFETCH(QString, name);
    QFETCH(uint, id);
    // mixId must equal the row's id exactly.
    QCOMPARE(mixId(name.toStdString()), id);
}

void TestMixArchive::knownAnswerArchive()
{
    // keySource(2, 3) gives the same key source on every run, so the key and the archive bytes can
    // be compared with fixed expected values.
    const KeySource source = keySource(2, 3);
    const BlowfishKey key = blowfishKeyFromSource(source);
    QCOMPARE(Bytes(key.begin(), key.end()),
             fromHex("146c6c9ca162964ea0ccb073a24f49a3cfe3c0d2f428c717387596b009b39c4e125f48f733c399a13422415275a8498a"
                     "2002db16ef604144"));

    // The expected archive is a four-byte prefix, the key source, the enciphered header and the
    // body "TEST", in that order.
    Bytes expected = fromHex("00000200");
    expected.insert(expected.end(), source.begin(), source.end());
    const Bytes header = fromHex("fe5e2de5c0b0928051e749ad3b2aea5a24ba67967f4e3ad6");
    expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), {'T', 'E', 'S', 'T'});
    // 4 + 24 + 4 = 32 of the 112 bytes, so the key source takes 80 bytes.
    QCOMPARE(expected.size(), std::size_t(112));
    // The test writer builds the same bytes, and the reader finds the file in them.
    QCOMPARE(buildMix({{"RULES.INI", bytesOf("TEST")}}, MixForm::Encrypted), expected);
    const MixArchive mix = openBytes(expected);
    QVERIFY(mix.encrypted());
    // The body starts at 108, which is the last four bytes of the 112.
    QCOMPARE(mix.dataStart(), std::uint64_t(108));
    // The lower-case name finds the entry stored as RULES.INI.
    QCOMPARE(text(mix, "rules.ini"), std::string("TEST"));
}

void TestMixArchive::keySourceAboveModulusGivesConstantKey()
{
    KeySource source{};
    // With every byte 0xFF, the key comes out as zeros except a 1 in bytes 0 and 39.
    source.fill(0xFF);
    BlowfishKey expected{};
    expected[0] = 1;
    expected[39] = 1;
    QCOMPARE(blowfishKeyFromSource(source), expected);
    // Only the block at or above the modulus takes the constant.
    source = keySource(2, 3);
    // Only the bytes from 40 on are raised to 0xFF; the first 40 stay as keySource(2, 3) made
    // them.
    std::fill(source.begin() + 40, source.end(), std::uint8_t(0xFF));
    const BlowfishKey mixed = blowfishKeyFromSource(source);
    const BlowfishKey low = blowfishKeyFromSource(keySource(2, 3));
    // The first 39 key bytes match the key of the unchanged source, and only byte 39 becomes the
    // constant 1.
    QVERIFY(std::equal(low.begin(), low.begin() + 39, mixed.begin()));
    QCOMPARE(int(mixed[39]), 1);
}

void TestMixArchive::everyFormReadsBack_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("plain") << int(MixForm::Plain);
    QTest::newRow("extended") << int(MixForm::Extended);
    QTest::newRow("digest") << int(MixForm::Digest);
    QTest::newRow("encrypted") << int(MixForm::Encrypted);
    QTest::newRow("encrypted with digest") << int(MixForm::EncryptedDigest);
}

void TestMixArchive::everyFormReadsBack()
{
    QFETCH(int, form);
    // Enough entries for the enciphered index to run over several blocks and need padding.
    std::vector<MixMember> members;
    // Member i has i * 7 bytes of value i, so sizes run from 0 to 56. Together with "EMPTY", two
    // members have empty bodies.
    for (int i = 0; i < 9; ++i)
        members.push_back({"FILE" + std::to_string(i) + ".DAT", Bytes(std::size_t(i * 7), std::uint8_t(i))});
    members.push_back({"EMPTY", {}});
    const MixArchive mix = openBytes(buildMix(members, MixForm(form), keySource(0x11, 0x22)));
    // Every form except Plain is read as extended.
    QCOMPARE(mix.extended(), MixForm(form) != MixForm::Plain);
    QCOMPARE(mix.entries().size(), members.size());
    for (const MixMember& m : members) {
        const auto entry = mix.find(m.name);
        QVERIFY2(entry, m.name.c_str());
        QCOMPARE(*mix.read(*entry), m.body);
    }
    QVERIFY(!mix.find("ABSENT.DAT"));
    // An empty optional means no digest problem, and that holds for the forms without a digest
    // too.
    QCOMPARE(mix.checkDigest(), std::optional<std::string>());
}

void TestMixArchive::indexIsSortedSignedAndReadInAnyOrder()
{
    // 1TNKICON.SHP and the palette have the high bit clear, E1ICON.SHP and RULES.INI set.
    const std::vector<MixMember> members = {{"E1ICON.SHP", bytesOf("e1")},
                                            {"1TNKICON.SHP", bytesOf("tank")},
                                            {"RULES.INI", bytesOf("rules")},
                                            {"TEMPERAT.PAL", bytesOf("pal")}};
    Bytes bytes = buildMix(members);
    const MixArchive mix = openBytes(bytes);
    // Ids are read as signed values, so the names with the high bit set sort first as negative
    // numbers.
    std::vector<std::int32_t> ids;
    for (const MixEntry& e : mix.entries())
        ids.push_back(std::int32_t(e.id));
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    // Both signs are present, which shows that the sort is signed and not unsigned.
    QVERIFY(ids.front() < 0 && ids.back() > 0);
    // Bodies keep the order given, not the index order.
    QCOMPARE(mix.find("E1ICON.SHP")->offset, 0u);
    // The reader does not rely on the order: swap the first and last index rows.
    std::swap_ranges(bytes.begin() + 6, bytes.begin() + 18, bytes.begin() + 6 + 36);
    const MixArchive swapped = openBytes(bytes);
    for (const MixMember& m : members)
        QCOMPARE(text(swapped, m.name), std::string(m.body.begin(), m.body.end()));
}

void TestMixArchive::digestCatchesChangedBody()
{
    Bytes bytes = buildMix({{"A", bytesOf("alpha")}, {"B", bytesOf("beta")}}, MixForm::EncryptedDigest);
    QCOMPARE(openBytes(bytes).checkDigest(), std::optional<std::string>());
    // The body byte sits 21 bytes from the end, so the digest after the bodies takes the last 20
    // bytes.
    bytes[bytes.size() - 21] ^= 1;  // the last body byte
    QCOMPARE(openBytes(bytes).checkDigest(), std::optional<std::string>("the digest does not match the bodies"));
    // Cutting 10 bytes leaves only part of the digest, and checkDigest reports it as missing.
    bytes.resize(bytes.size() - 10);
    QCOMPARE(openBytes(bytes).checkDigest(), std::optional<std::string>("the digest after the bodies is missing"));
}

void TestMixArchive::nestedEncryptedInsidePlain()
{
    const Bytes inner = buildMix({{"E1ICON.SHP", bytesOf("inner icon")}}, MixForm::Encrypted);
    const MixArchive outer = openBytes(buildMix({{"README", bytesOf("x")}, {"HIRES.MIX", inner}}));
    const auto entry = outer.find("HIRES.MIX");
    QVERIFY(entry);
    // The entry's byte range serves as the source of a second archive, so the enciphered inner
    // archive is read in place, inside the plain one.
    const auto nested = MixArchive::open(outer.entrySource(*entry));
    QVERIFY2(nested, nested.error.c_str());
    QCOMPARE(text(*nested, "E1ICON.SHP"), std::string("inner icon"));
}

void TestMixArchive::damagedArchivesFailWithMessage_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("plain") << int(MixForm::Plain);
    QTest::newRow("extended") << int(MixForm::Extended);
    QTest::newRow("encrypted") << int(MixForm::Encrypted);
}

void TestMixArchive::damagedArchivesFailWithMessage()
{
    QFETCH(int, form);
    const Bytes whole = buildMix({{"A", bytesOf("alpha")}, {"B", bytesOf("beta")}}, MixForm(form));
    // Every shorter copy is refused with a message: the index or an entry passes the end.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const auto mix = MixArchive::open(memorySource(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(n))));
        QVERIFY2(!mix, qPrintable(QStringLiteral("opened at %1 bytes").arg(n)));
        QVERIFY(!mix.error.empty());
    }
    // An entry whose offset reaches past the end, and a count far beyond the file.
    if (MixForm(form) == MixForm::Plain) {
        Bytes bad = whole;
        // Byte 13 lies 7 bytes into the first index row, which starts at 6; setting it to 0x7F
        // sends that entry past the end of the file.
        bad[6 + 4 + 3] = 0x7F;
        QVERIFY(MixArchive::open(memorySource(bad)).error.find("reaches past the end of the archive")
                != std::string::npos);
        bad = whole;
        // The first two bytes become 0xFF, which the reader takes as an entry count of 65535, far
        // more than the file holds.
        bad[0] = bad[1] = 0xFF;
        QCOMPARE(MixArchive::open(memorySource(bad)).error,
                 std::string("the index of 65535 entries reaches past the end"));
    }
}

void TestMixArchive::searchOrderOfTheGame()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Archive k of the game's order holds F0..Fk: each name is held by its own archive and every
    // later one, and the first in the game's order wins.
    const std::vector<std::string> order = {"EXPAND2.MIX", "HIRES1.MIX", "EXPAND.MIX", "REDALERT.MIX"};
    // Archive k holds F0 up to Fk plus its own ICON.SHP, each body being the archive's name, so
    // the body shows which archive answered.
    const auto membersOf = [&](std::size_t k) {
        std::vector<MixMember> m;
        for (std::size_t i = 0; i <= k; ++i)
            m.push_back({"F" + std::to_string(i), bytesOf(order[k])});
        m.push_back({"ICON.SHP", bytesOf(order[k])});
        return m;
    };
    // Only the first three archives are written loose here, and HIRES1.MIX is the enciphered one.
    for (std::size_t k = 0; k < 3; ++k)
        writeFile(folder / order[k], buildMix(membersOf(k), k == 1 ? MixForm::Encrypted : MixForm::Plain));
    // REDALERT.MIX holds LOCAL.MIX and HIRES.MIX; the loose file of the same name beats them all.
    std::vector<MixMember> redalert = membersOf(3);
    redalert.push_back({"LOCAL.MIX", buildMix({{"F3", bytesOf("LOCAL.MIX")}, {"F4", bytesOf("LOCAL.MIX")}})});
    redalert.push_back(
        {"HIRES.MIX",
         buildMix({{"F3", bytesOf("HIRES.MIX")}, {"F4", bytesOf("HIRES.MIX")}, {"F5", bytesOf("HIRES.MIX")}},
                  MixForm::Encrypted)});
    // Written under a lower-case name, it is still mounted as REDALERT.MIX.
    writeFile(folder / "redalert.mix", buildMix(redalert, MixForm::Digest));
    // The loose file keeps its own spelling, and that spelling appears as where it was found.
    writeFile(folder / "Icon.Shp", bytesOf("loose"));

    const GameArchives game(folder);
    QCOMPARE(game.edition(), ArtEdition::Windows);
    QVERIFY(game.problems().empty());
    QStringList mounted;
    for (const auto& m : game.archives())
        mounted << QString::fromStdString(m.name + "@" + m.where);
    // Loose archives are mounted first in the game's order, then the archives nested in
    // REDALERT.MIX.
    QCOMPARE(mounted,
             QStringList({"EXPAND2.MIX@loose",
                          "HIRES1.MIX@loose",
                          "EXPAND.MIX@loose",
                          "REDALERT.MIX@loose",
                          "LOCAL.MIX@REDALERT.MIX",
                          "HIRES.MIX@REDALERT.MIX"}));
    // Each Fk is first held by archive k. F3 through F5 show that REDALERT.MIX beats its nested
    // LOCAL.MIX, and LOCAL.MIX beats HIRES.MIX.
    QCOMPARE(text(game.find("F0")), std::string("EXPAND2.MIX @EXPAND2.MIX"));
    QCOMPARE(text(game.find("F1")), std::string("HIRES1.MIX @HIRES1.MIX"));
    // The lower-case "f2" finds F2, so the search ignores case.
    QCOMPARE(text(game.find("f2")), std::string("EXPAND.MIX @EXPAND.MIX"));
    QCOMPARE(text(game.find("F3")), std::string("REDALERT.MIX @REDALERT.MIX"));
    QCOMPARE(text(game.find("F4")), std::string("LOCAL.MIX @LOCAL.MIX"));
    QCOMPARE(text(game.find("F5")), std::string("HIRES.MIX @HIRES.MIX"));
    QCOMPARE(text(game.find("ICON.SHP")), std::string("loose @Icon.Shp"));
    // A name held nowhere reports Missing, not an empty body.
    QCOMPARE(game.find("NOTHERE").status, GameFile::Status::Missing);

    // Without the Aftermath archive the next one in line answers.
    std::filesystem::remove(folder / "EXPAND2.MIX");
    const GameArchives plain(folder);
    // Five archives remain, and F0 now comes from HIRES1.MIX, the next one that holds it.
    QCOMPARE(plain.archives().size(), std::size_t(5));
    QCOMPARE(text(plain.find("F0")), std::string("HIRES1.MIX @HIRES1.MIX"));
}

void TestMixArchive::dosEditionUsesLoresArchives()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // With only RA.EXE present, the folder is detected as the DOS edition.
    writeFile(folder / "RA.EXE", bytesOf("MZ"));
    writeFile(folder / "REDALERT.MIX",
              buildMix({{"HIRES.MIX", buildMix({{"E1ICON.SHP", bytesOf("hi")}})},
                        {"LORES.MIX", buildMix({{"E1ICON.SHP", bytesOf("lo")}})}}));
    QCOMPARE(detectEdition(folder), ArtEdition::Dos);
    // The DOS edition reads LORES.MIX, and naming the Windows edition explicitly switches the
    // search to HIRES.MIX.
    QCOMPARE(text(GameArchives(folder).find("E1ICON.SHP")), std::string("lo @LORES.MIX"));
    QCOMPARE(text(GameArchives(folder, ArtEdition::Windows).find("E1ICON.SHP")), std::string("hi @HIRES.MIX"));
    writeFile(folder / "ra95.exe", bytesOf("MZ"));
    // Once ra95.exe is present too, detection chooses Windows.
    QCOMPARE(detectEdition(folder), ArtEdition::Windows);
}

void TestMixArchive::damagedArchiveInFolderIsSkippedAndNamed()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // A two-byte file cannot be an archive, so it lands in problems.
    writeFile(folder / "EXPAND.MIX", fromHex("0500"));
    writeFile(folder / "REDALERT.MIX", buildMix({{"A", bytesOf("alpha")}}));
    const GameArchives game(folder);
    // Exactly one problem is recorded, naming the file and its size.
    QCOMPARE(game.problems().size(), std::size_t(1));
    QCOMPARE(game.problems().front(), std::string("EXPAND.MIX: too short for an archive (2 bytes)"));
    // The broken archive is skipped, and the search still answers from REDALERT.MIX.
    QCOMPARE(text(game.find("A")), std::string("alpha @REDALERT.MIX"));
}

QTEST_GUILESS_MAIN(TestMixArchive)
#include "test_mixarchive.moc"
