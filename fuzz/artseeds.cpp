// Writes the seeds of the art fuzz targets (tests/data/fuzz/mix/, tests/data/fuzz/shp/ and
// tests/data/fuzz/aud/) from the tests' invented archives, shapes and sounds.
// Run: build/fuzz/fuzz/artseeds tests/data/fuzz
#include "artfixtures.h"
using namespace qrvn::test::art;
// Writes one seed file per case into the mix, shp and aud folders under the root given as the
// first argument, building each from the test fixtures' archive, shape and sound builders.
// Archives cover the plain, extended, digest, encrypted and encrypted-with-digest forms and one
// archive holding another; shapes cover several frame formats, an embedded palette and mixed pixel
// runs; sounds cover different headers and chunk layouts.
int main(int, char** argv)
{
    const std::filesystem::path root = argv[1];
    const auto mix = root / "mix";
    const auto shp = root / "shp";
    const auto aud = root / "aud";
    writeFile(mix / "plain.mix", buildMix({{"RULES.INI", bytesOf("TEST")}, {"E1ICON.SHP", bytesOf("icon bytes")}}));
    writeFile(mix / "extended.mix", buildMix({{"A", bytesOf("alpha")}, {"B", bytesOf("beta")}}, MixForm::Extended));
    writeFile(mix / "digest.mix", buildMix({{"A", bytesOf("alpha")}, {"B", bytesOf("beta")}}, MixForm::Digest));
    writeFile(mix / "known-answer.mix", buildMix({{"RULES.INI", bytesOf("TEST")}}, MixForm::Encrypted));
    writeFile(mix / "encrypted-digest.mix",
              buildMix({{"LOCAL.MIX", bytesOf("x")}, {"TEMPERAT.PAL", Bytes(24, 7)}, {"C", {}}},
                       MixForm::EncryptedDigest,
                       keySource(0x41, 0x77)));
    // An encrypted archive stored inside a plain one, so the archive check's one level of
    // recursion has input to open.
    writeFile(mix / "nested.mix",
              buildMix({{"HIRES.MIX", buildMix({{"E1ICON.SHP", bytesOf("inner")}}, MixForm::Encrypted)},
                        {"README", bytesOf("x")}}));
    // f1 is f0 with bytes 20 to 39 set to 7, and f2 is f1 with byte 50 set to 8, so each frame
    // differs from the one before in a few bytes.
    Bytes f0 = iconPixels(12, 9, 3, 4), f1 = f0, f2 = f0;
    std::fill(f1.begin() + 20, f1.begin() + 40, 7);
    f2 = f1;
    f2[50] = 8;
    writeFile(shp / "key-frame.shp", iconShp(5, 9, 16, 12));
    writeFile(shp / "three-formats.shp", buildShp(12, 9, {{0x80, f0}, {0x40, f1}, {0x20, f2}}));
    const Bytes pal = testPalette();
    writeFile(shp / "with-palette.shp", buildShp(12, 9, {{0x80, f0}, {0x40, f1}}, &pal));
    Bytes big(300, 1);
    // Every seventh position holds its own index cut to a byte (position 294 gives 38) and the
    // rest hold 3, mixing repeated and changing bytes in one frame.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t(i % 7 == 0 ? i : 3);
    writeFile(shp / "mixed-commands.shp", buildShp(20, 15, {{0x80, big}, {0x40, Bytes(300, 9)}}));
    std::filesystem::create_directories(aud);
    writeFile(aud / "westwood.aud", westwoodSound());
    writeFile(aud / "ima.aud", imaSound());
    writeFile(aud / "plain-16bit-stereo.aud", buildAud(11025, 3, 0, {}, Bytes{1, 0, 0xff, 0xff, 2, 0x80, 0xfe, 0x7f}));
    writeFile(aud / "ima-raw-chunk.aud",
              buildAud(22000, 2, 99, {{{0x77, 0x77, 0x08}, 12}, {{0x05, 0x00}, 2}, {{0xf8, 0x9a}, 6}}));
    writeFile(
        aud / "westwood-all-commands.aud",
        buildAud(22050, 0, 1, {{{0x80, 0x03, 0x40, 0x00, 0xbf, 0x00, 0xe4, 0xc5}, 14}, {{0x80, 0xfc, 0x40, 0xff}, 3}}));
}
