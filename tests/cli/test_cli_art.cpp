// qrvn-cli cameo and mix list over a synthetic game folder: PNG pictures of the right size and
// colours, the settings' Image names followed, objects without a cameo reported, and archive
// listings with the names the program knows.
#include "artfixtures.h"
#include "clirun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <png.h>

using namespace qrvn::test;
using namespace qrvn::test::art;

namespace {

// Decoded picture: the width and height in pixels, and the pixels row after row with four bytes
// each (red, green, blue, alpha); a failed read leaves it at 0 by 0 with no bytes.
struct Png
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads the whole file into memory and decodes it with libpng's simplified API, which needs a
// zeroed png_image with its version set. Either step failing returns an empty Png, so a comparison
// on width or on rgba fails instead of crashing.
Png readPng(const std::filesystem::path& file)
{
    const std::string bytes = contents(file);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    // Set only after the header is read, so libpng converts whatever colour type the file holds
    // into four bytes a pixel, and PNG_IMAGE_SIZE then comes to width × height × 4.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 makes libpng pack the rows tightly, which is the layout the index
    // arithmetic in pixel relies on.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return {};
    out.width = int(image.width);
    out.height = int(image.height);
    return out;
}

// Picks one pixel's four bytes at offset (y × width + x) × 4. For (32, 24) in a 64-wide picture
// that is (24 × 64 + 32) × 4 = 6272. x and y must lie inside the picture.
Bytes pixel(const Png& p, int x, int y)
{
    const auto at = p.rgba.begin() + std::ptrdiff_t((y * p.width + x) * 4);
    return Bytes(at, at + 4);
}

}  // namespace

class TestCliArt : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The synthetic game folder, written once in initTestCase and read by every test.
    std::filesystem::path m_game;
    // Joins a name onto the temporary directory that holds all the test's files.
    std::filesystem::path path(const char* name) const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / name;
    }

private slots:
    // Three icon files only, so any other object's cameo is missing. The 1TNK icon is built with
    // the extra arguments 32 and 24, which the output reports as 32x24; the other two come out
    // 64x48.
    void initTestCase()
    {
        m_game = path("game");
        writeGameFolder(
            m_game,
            {{"E1ICON.SHP", iconShp(5, 9)}, {"1TNKICON.SHP", iconShp(7, 3, 32, 24)}, {"GPSSICON.SHP", iconShp(2, 4)}});
    }

    // The lower-case "e1" still writes E1.png, so names are matched regardless of case. Each
    // written picture gives one stdout line naming the SHP, the archive it came from and its size.
    void cameoWritesPictures()
    {
        const auto out = path("out");
        const CliResult r = runCli({"cameo", m_game.string(), "e1", "1TNK", "GPSS", "-o", out.string()});
        QCOMPARE(r.err, std::string());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 (out / "E1.png").string() + ": E1ICON.SHP from HIRES.MIX, 64x48\n" + (out / "1TNK.png").string()
                     + ": 1TNKICON.SHP from HIRES.MIX, 32x24\n" + (out / "GPSS.png").string()
                     + ": GPSSICON.SHP from HIRES.MIX, 64x48\n");
        const Png e1 = readPng(out / "E1.png");
        QCOMPARE(e1.width, 64);
        QCOMPARE(e1.height, 48);
        QCOMPARE(pixel(e1, 0, 0), Bytes({0, 0, 252, 0}));  // colour 0 stays transparent
        QCOMPARE(pixel(e1, 1, 0), Bytes({20, 60, 232, 255}));
        QCOMPARE(pixel(e1, 32, 24), Bytes({36, 108, 216, 255}));
        QCOMPARE(readPng(out / "1TNK.png").width, 32);
    }

    // Relies on cameoWritesPictures having run first, because it compares against out/E1.png.
    // Without the settings E2 fails with code 1, since there is no E2ICON.SHP. With Image=E1 set
    // for E2, the picture is E1's, pixel for pixel.
    void cameoFollowsTheSettings()
    {
        const auto settings = path("e2.qvs");
        QCOMPARE(runCli({"new", "-o", settings.string()}).code, 0);
        QCOMPARE(runCli({"set", settings.string(), "infantry.E2.Image=E1"}).code, 0);
        const auto out = path("followed");
        QCOMPARE(runCli({"cameo", m_game.string(), "E2", "-o", out.string()}).code, 1);
        const CliResult r =
            runCli({"cameo", m_game.string(), "E2", "-o", out.string(), "--settings", settings.string()});
        QCOMPARE(r.code, 0);
        QCOMPARE(readPng(out / "E2.png").rgba, readPng(path("out") / "E1.png").rgba);
    }

    // Exit codes: 1 when some pictures cannot be made or the folder has no art, and 2 for an
    // unknown object or a missing -o. The missing cameos go to stderr, one line each, in the order
    // they were asked for.
    void cameoReportsWhatItCannotWrite()
    {
        const auto out = path("some");
        const CliResult r = runCli({"cameo", m_game.string(), "E2", "FACT", "E1", "-o", out.string()});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err,
                 std::string("qrvn-cli cameo: E2: no E2ICON.SHP in the game's files\n"
                             "qrvn-cli cameo: FACT: the game loads no cameo for it\n"));
        QVERIFY(std::filesystem::exists(out / "E1.png"));  // the others are written all the same

        const CliResult unknown = runCli({"cameo", m_game.string(), "NOSUCH", "-o", out.string()});
        QCOMPARE(unknown.code, 2);
        QVERIFY(
            unknown.err.starts_with("qrvn-cli cameo: \"NOSUCH\" is no infantry, vehicle, structure or superweapon\n"));

        const auto empty = path("empty");
        std::filesystem::create_directories(empty);
        const CliResult noArt = runCli({"cameo", empty.string(), "E1", "-o", out.string()});
        QCOMPARE(noArt.code, 1);
        QCOMPARE(noArt.err,
                 "qrvn-cli cameo: no game art in \"" + empty.string()
                     + "\": the pictures come from the game's REDALERT.MIX (or its loose files)\n");
        // Without -o the command is a usage error.
        QCOMPARE(runCli({"cameo", m_game.string(), "E1"}).code, 2);
    }

    // The fixture's REDALERT.MIX holds two entries: LOCAL.MIX at offset 0, whose size equals a mix
    // built from TEMPERAT.PAL alone, and a second entry starting right where it ends. Lines are id
    // in hex, offset, size and name, separated by tabs.
    void mixList()
    {
        const CliResult r = runCli({"mix", "list", (m_game / "REDALERT.MIX").string()});
        QCOMPARE(r.code, 0);
        const std::string local = std::to_string(buildMix({{"TEMPERAT.PAL", testPalette()}}).size());
        QCOMPARE(r.out.substr(0, r.out.find('\n')), std::string("# extended, enciphered index, 2 entries"));
        QVERIFY2(r.out.find("97A79A21\t0\t" + local + "\tLOCAL.MIX\n") != std::string::npos, r.out.c_str());
        QVERIFY2(r.out.find("A7E3821F\t" + local + "\t") != std::string::npos, r.out.c_str());

        // UNKNOWN.BIN is not among the names the program knows, so its line stops after the size,
        // which is 1 for the one-byte "x". The header names the digest form.
        writeFile(path("bad.mix"), buildMix({{"UNKNOWN.BIN", bytesOf("x")}}, MixForm::Digest));
        QCOMPARE(runCli({"mix", "list", path("bad.mix").string()}).out,
                 std::string("# extended, SHA-1 digest, 1 entry\n") + "96183135\t0\t1\n");
        // Cutting off the last byte makes the final entry reach past the end of the file, which
        // the listing reports with code 1.
        Bytes damaged = buildMix({{"A", bytesOf("alpha")}});
        damaged.resize(damaged.size() - 1);
        writeFile(path("short.mix"), damaged);
        const CliResult shortOne = runCli({"mix", "list", path("short.mix").string()});
        QCOMPARE(shortOne.code, 1);
        QVERIFY2(shortOne.err.find("reaches past the end of the archive") != std::string::npos, shortOne.err.c_str());
    }
};

QTEST_GUILESS_MAIN(TestCliArt)
#include "test_cli_art.moc"
