// The game's shapes and palettes: LCW and XOR-delta unpacking with every command, shapes with each
// frame format (with and without a palette of their own), and damaged data refused with a message.
#include "art/palette.h"
#include "art/shape.h"
#include "artfixtures.h"

#include <QtTest>

using namespace qrvn::core::art;
using namespace qrvn::test::art;

namespace {

// Appends a copy of p[from, to) to p.
void repeat(Bytes& p, std::size_t from, std::size_t to)
{
    // The slice is copied out first, because inserting a range of p into p itself can reallocate p
    // and leave the source iterators dangling.
    const Bytes part(p.begin() + std::ptrdiff_t(from), p.begin() + std::ptrdiff_t(to));
    p.insert(p.end(), part.begin(), part.end());
}

// Indices with long runs, short repeats near and far, and a long repeated stretch.
Bytes mixedPicture()
{
    Bytes p;
    // Forty different values, with no run and no repeat for the encoder to build on.
    for (int i = 0; i < 40; ++i)
        p.push_back(std::uint8_t(i * 7 + 1));
    p.insert(p.end(), 30, 9);       // fill
    repeat(p, 3, 8);                // near copy
    // Copies bytes 0 to 49, which covers the forty values and the first ten 9s.
    repeat(p, 0, 50);               // a copy longer than a near one
    // The 4200 bytes after the copies put the two copies below more than 4200 bytes away from
    // their sources.
    for (int i = 0; i < 4200; ++i)  // pushes later copies out of a near copy's reach
        p.push_back(std::uint8_t((i * 13) % 251 + 1));
    repeat(p, 10, 30);    // far copy (short absolute)
    repeat(p, 100, 190);  // far long copy
    return p;
}

// The set of LCW command kinds in a packed stream.
QSet<QString> lcwCommands(const Bytes& packed)
{
    // Steps through the stream using each command's length, read from its first byte. A stream cut
    // inside a command simply ends the loop, and nothing after the 0x80 end code is read.
    QSet<QString> kinds;
    std::size_t at = 0;
    while (at < packed.size()) {
        const std::uint8_t b = packed[at];
        // Below 0x80 is a relative copy, two bytes in all.
        if (b < 0x80) {
            kinds << "relative";
            at += 2;
        } else if (b == 0x80) {
            kinds << "end";
            break;
        } else if (b < 0xC0) {
            kinds << "literal";
            at += 1 + (b & 0x3F);
        } else if (b < 0xFE) {
            kinds << "short absolute";
            at += 3;
        } else if (b == 0xFE) {
            kinds << "fill";
            at += 4;
        } else {
            // 0xFF takes the code, a two-byte count and a two-byte position: five bytes.
            kinds << "long absolute";
            at += 5;
        }
    }
    return kinds;
}

// Decodes into a buffer of the expected size, then trims it to the byte count lcwDecode reports.
// The error text is copied out whether or not decoding worked. A failure returns an empty result,
// which the table rows read as an error.
Bytes lcw(const Bytes& packed, std::size_t size, std::string* error = nullptr)
{
    // The 0xEE fill marks bytes the decoder never writes, so they cannot pass for zeros.
    Bytes out(size, 0xEE);
    const auto n = lcwDecode(packed, out);
    if (error)
        *error = n.error;
    if (!n)
        return {};
    out.resize(*n);
    return out;
}

}  // namespace

// Each private slot is a Qt Test case. Qt Test runs a slot named X once for each row that X_data
// adds.
class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void lcwRoundTripUsesEveryCommand();
    void lcwHandMadeStreams_data();
    void lcwHandMadeStreams();
    void xorDeltaRoundTripUsesEveryOperation();
    void xorDeltaErrors_data();
    void xorDeltaErrors();
    void shapeWithEachFrameFormat_data();
    void shapeWithEachFrameFormat();
    void shapeFirstFrameOnly();
    void damagedShapesFailWithMessage_data();
    void damagedShapesFailWithMessage();
    void everyTruncationIsRefused();
    void paletteLevelsAndTransparency();
};

void TestShape::lcwRoundTripUsesEveryCommand()
{
    const Bytes picture = mixedPicture();
    const Bytes packed = lcwEncode(picture);
    // All six command kinds must show up in the packed picture, so the round trip below goes
    // through each kind.
    QCOMPARE(lcwCommands(packed),
             QSet<QString>({"relative", "end", "literal", "short absolute", "fill", "long absolute"}));
    QCOMPARE(lcw(packed, picture.size()), picture);
}

void TestShape::lcwHandMadeStreams_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");  // empty: an error
    QTest::addColumn<QString>("error");
    // Builds a QByteArray from ints so that bytes such as 0x82 can be written as numbers; char(x)
    // keeps the low eight bits.
    const auto b = [](std::initializer_list<int> v) {
        QByteArray a;
        for (int x : v)
            a.append(char(x));
        return a;
    };
    // clang-format off
    QTest::newRow("overlapping near copy") << b({0x82, 'a', 'b', 0x30, 0x02, 0x80}) << 8 << QByteArray("abababab") << "";
    // 0x83 sends xyz. 0xFF with count 5 and position 1 copies from 'y' onward while writing, so
    // yzyzy follows xyz.
    QTest::newRow("long absolute copy")    << b({0x83, 'x', 'y', 'z', 0xFF, 0x05, 0x00, 0x01, 0x00, 0x80}) << 8
                                           << QByteArray("xyzyzyzy") << "";
    // The fill asks for 0x10 = 16 bytes of 'q', but the output holds only 4. Decoding stops once
    // the output is full, with no error and no end code.
    QTest::newRow("fills the output, no end code") << b({0xFE, 0x10, 0x00, 'q'}) << 4 << QByteArray("qqqq") << "";
    // The second literal has room only for 'd' of 'de' before the 4 bytes are full, and this too
    // is accepted.
    QTest::newRow("command cut at the end") << b({0x83, 'a', 'b', 'c', 0x82, 'd', 'e'}) << 4 << QByteArray("abcd") << "";
    QTest::newRow("ends early")            << b({0x81, 'a'}) << 4 << QByteArray()
                                           << "the packed data ends after 1 of 4 bytes";
    // 0xFE needs four bytes and only two are left.
    QTest::newRow("ends inside a command") << b({0x81, 'a', 0xFE, 0x02}) << 4 << QByteArray()
                                           << "the packed data ends inside a command";
    // 0x85 promises five literal bytes, but only one follows.
    QTest::newRow("literal cut short")     << b({0x85, 'a'}) << 8 << QByteArray()
                                           << "the packed data ends inside literal bytes";
    // With one byte written, a copy from 2 back would start before the output.
    QTest::newRow("copy before the start") << b({0x81, 'a', 0x00, 0x02, 0x80}) << 8 << QByteArray()
                                           << "a copy reaches back 2 bytes from position 1";
    QTest::newRow("copy distance zero")    << b({0x81, 'a', 0x00, 0x00, 0x80}) << 8 << QByteArray()
                                           << "a copy reaches back 0 bytes from position 1";
    // 0xC0 is a short absolute copy from position 5, beyond the one byte written so far.
    QTest::newRow("absolute copy ahead")   << b({0x81, 'a', 0xC0, 0x05, 0x00, 0x80}) << 8 << QByteArray()
                                           << "a copy from position 5 reads unwritten bytes";
    // The long copy counts 3 bytes from position 1, which is still unwritten after one byte.
    QTest::newRow("long copy ahead")       << b({0x81, 'a', 0xFF, 0x03, 0x00, 0x01, 0x00, 0x80}) << 8 << QByteArray()
                                           << "a copy from position 1 reads unwritten bytes";
    QTest::newRow("empty")                 << QByteArray() << 1 << QByteArray() << "the packed data ends after 0 of 1 bytes";
    // clang-format on
}

void TestShape::lcwHandMadeStreams()
{
    QFETCH(QByteArray, packed);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);
    std::string message;
    const Bytes out = lcw(Bytes(packed.begin(), packed.end()), std::size_t(size), &message);
    // The result is turned into a QByteArray to match the column; a failure is empty.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size())), expected);
    // An empty message means success; otherwise the row's error column holds the exact text.
    QCOMPARE(QString::fromStdString(message), error);
}

void TestShape::xorDeltaRoundTripUsesEveryOperation()
{
    // From one picture to another: short and long equal stretches, short and long runs of one
    // changed value, short and long stretches of changed values.
    Bytes from(1200, 5), to(1200, 5);
    std::fill(to.begin() + 10, to.begin() + 14, 6);   // short run
    std::fill(to.begin() + 20, to.begin() + 320, 7);  // long run (> 255)
    for (int i = 0; i < 5; ++i)                       // short stretch
        to[std::size_t(330 + i)] = std::uint8_t(40 + i);
    // Even positions get 1 and odd ones 100 plus a value below 50, so neighbours always differ and
    // the 200 bytes hold no run.
    for (int i = 0; i < 200; ++i)  // long stretch (> 127)
        to[std::size_t(400 + i)] = std::uint8_t(i % 2 ? 100 + i % 50 : 1);
    // Bytes 600 to 1099 stay equal, 500 bytes, which is more than a one-byte skip's 7-bit count
    // holds.
    to[1100] = 9;  // after a long equal stretch
    const Bytes delta = xorDelta(from, to);
    QSet<QString> kinds;
    // Each operation's first byte gives its length: 0 starts a three-byte run (count, value), 0x01
    // to 0x7F a stretch of that many bytes, 0x81 to 0xFF a one-byte skip, and 0x80 is followed by
    // a word.
    for (std::size_t at = 0; at < delta.size();) {
        const std::uint8_t b = delta[at];
        if (b == 0) {
            kinds << "short run";
            at += 3;
        } else if (b < 0x80) {
            kinds << "short stretch";
            at += 1 + b;
        } else if (b > 0x80) {
            kinds << "short skip";
            at += 1;
        } else {
            // The shift binds tighter than the OR, so this reads a little-endian word: the low
            // byte plus 256 times the high byte.
            const unsigned w = unsigned(delta[at + 1] | delta[at + 2] << 8);
            // Word 0 ends the delta. Below 0x8000 the word is a skip, from 0x8000 to 0xBFFF a
            // stretch of w - 0x8000 bytes, and from 0xC000 a run with one value byte.
            kinds << (w == 0 ? "end" : w < 0x8000 ? "long skip" : w < 0xC000 ? "long stretch" : "long run");
            // For the 200-byte long stretch the word is 0x80C8, so 3 + 200 bytes are stepped over.
            at += 3 + (w >= 0xC000 ? 1 : w >= 0x8000 ? w - 0x8000 : 0);
        }
    }
    QCOMPARE(
        kinds,
        QSet<QString>({"short run", "short stretch", "short skip", "end", "long skip", "long stretch", "long run"}));
    Bytes frame = from;
    // applyXorDelta returns no value on success and a message on failure.
    QCOMPARE(applyXorDelta(delta, frame), std::optional<std::string>());
    QCOMPARE(frame, to);
}

void TestShape::xorDeltaErrors_data()
{
    QTest::addColumn<QByteArray>("delta");
    QTest::addColumn<QString>("error");
    const auto b = [](std::initializer_list<int> v) {
        QByteArray a;
        for (int x : v)
            a.append(char(x));
        return a;
    };
    // clang-format off
    QTest::newRow("zero counts do nothing") << b({0x00, 0x00, 0x11, 0x80, 0x00, 0x80, 0x80, 0x00, 0xC0, 0x22, 0x80, 0x00, 0x00}) << "";
    // 0x82 skips 2 bytes, and then the data stops.
    QTest::newRow("no end code")           << b({0x82}) << "the delta data ends without its end code";
    // A long skip of 9 bytes in an 8-byte frame.
    QTest::newRow("skip past the end")     << b({0x80, 0x09, 0x00, 0x80, 0x00, 0x00}) << "a delta passes the end of the frame";
    QTest::newRow("run past the end")      << b({0x00, 0x09, 0x01, 0x80, 0x00, 0x00}) << "a delta passes the end of the frame";
    // A short skip of 6 and a stretch of 3 reach the ninth byte.
    QTest::newRow("stretch past the end")  << b({0x86, 0x03, 1, 2, 3, 0x80, 0x00, 0x00}) << "a delta passes the end of the frame";
    // After a skip of 9, word 0xC009 is a run of 9 with value 0x01.
    QTest::newRow("long run past the end") << b({0x80, 0x09, 0xC0, 0x01, 0x80, 0x00, 0x00}) << "a delta passes the end of the frame";
    // A stretch of 5 with only 2 bytes behind it gets the same message as a missing end code.
    QTest::newRow("stretch cut short")     << b({0x05, 1, 2}) << "the delta data ends without its end code";
    // Word 0x8005 is a stretch of 5 with only one byte present.
    QTest::newRow("long stretch cut short")<< b({0x80, 0x05, 0x80, 1}) << "the delta data ends without its end code";
    // clang-format on
}

void TestShape::xorDeltaErrors()
{
    QFETCH(QByteArray, delta);
    QFETCH(QString, error);
    // Every row works on an 8-byte frame of zeros, and the past-the-end rows count against that
    // size.
    Bytes frame(8, 0);
    const auto result = applyXorDelta(Bytes(delta.begin(), delta.end()), frame);
    // value_or("") turns success into an empty string so that it compares with the row's column.
    QCOMPARE(QString::fromStdString(result.value_or("")), error);
}

void TestShape::shapeWithEachFrameFormat_data()
{
    QTest::addColumn<bool>("withPalette");
    QTest::newRow("no palette") << false;
    QTest::newRow("palette in the file") << true;
}

void TestShape::shapeWithEachFrameFormat()
{
    QFETCH(bool, withPalette);
    const int w = 12, h = 9;
    // f1, f2 and f3 each change the frame before them: 20 bytes, then one byte, then 30 bytes, all
    // inside the 12 x 9 = 108 pixels.
    const Bytes f0 = iconPixels(w, h, 3, 4);
    Bytes f1 = f0, f2, f3;
    std::fill(f1.begin() + 20, f1.begin() + 40, 7);
    f2 = f1;
    f2[50] = 8;
    f3 = f2;
    std::fill(f3.begin() + 60, f3.begin() + 90, 2);
    const Bytes palette = testPalette();
    // Key frame, key-delta on it, then two deltas chained from the key-delta frame.
    const Bytes file =
        buildShp(w, h, {{0x80, f0}, {0x40, f1}, {0x20, f2}, {0x20, f3}}, withPalette ? &palette : nullptr);
    const auto shape = decodeShape(file);
    QVERIFY2(shape, shape.error.c_str());
    QCOMPARE(shape->width, w);
    QCOMPARE(shape->height, h);
    // Every frame must come out whole, with its deltas applied, equal to the picture it was built
    // from.
    QCOMPARE(shape->frames, std::vector<Bytes>({f0, f1, f2, f3}));
    // The shape has a palette only when the file carries one.
    QCOMPARE(shape->palette.has_value(), withPalette);
    if (withPalette)
        QCOMPARE(Bytes(shape->palette->begin(), shape->palette->end()), palette);
}

void TestShape::shapeFirstFrameOnly()
{
    const Bytes f0 = iconPixels(8, 6, 1, 2);
    // 48 bytes: the whole 8 x 6 frame set to 3.
    const Bytes f1(48, 3);
    // The second frame's delta is damaged: decoding the first frame alone does not read it.
    Bytes file = buildShp(8, 6, {{0x80, f0}, {0x40, f1}});
    file.back() = 0x7E;  // the end code's last byte
    // Decoding all frames reaches the damaged end code and fails.
    QVERIFY(!decodeShape(file));
    // A count of 1 limits decoding to the first frame, so the same file decodes.
    const auto first = decodeShape(file, 1);
    QVERIFY2(first, first.error.c_str());
    QCOMPARE(first->frames, std::vector<Bytes>({f0}));
}

void TestShape::damagedShapesFailWithMessage_data()
{
    QTest::addColumn<QList<int>>("patch");  // byte, value, ... to change in a good 3-frame file
    QTest::addColumn<QString>("error");
    // Offset table: 14 + 8 * frame; dword A then dword B.
    // clang-format off
    QTest::newRow("no frames")          << QList<int>{0, 0} << "the shape has no frames";
    // Byte 6 is the width's low byte; the height stays 5.
    QTest::newRow("zero width")         << QList<int>{6, 0} << "the shape is 0 x 5";
    // High bytes of 0xFF over width 6 and height 5 give 0xFF06 = 65286 by 0xFF05 = 65285.
    QTest::newRow("huge frame")         << QList<int>{7, 0xFF, 9, 0xFF} << "a frame of 65286 x 65285 is larger than a shape can be";
    // 0x0C50 = 3152 frames of 0x0800 = 2048 by 0x0200 = 512 pixels. The message is about the
    // frames together, not about one frame.
    QTest::newRow("too many frames")    << QList<int>{0, 0x50, 1, 0x0C, 6, 0x00, 7, 0x08, 8, 0x00, 9, 0x02}
                                        << "the shape's 3152 frames are larger than a shape can be";
    // Byte 1 set to 0x40 gives 0x4003 = 16387 frames, whose 8-byte table entries reach far past
    // this small file.
    QTest::newRow("frame count too big")<< QList<int>{1, 0x40} << "the offset table of 16387 frames passes the end of the file";
    // Byte 17 is the top byte of frame 0's dword A, which holds the format; 0x10 is not one of
    // 0x80, 0x40 or 0x20.
    QTest::newRow("unknown format")     << QList<int>{17, 0x10} << "frame 0 has the unknown format 0x10";
    // Byte 16 is the third byte of frame 0's dword A, which moves its data offset far past the
    // file.
    QTest::newRow("data past the end")  << QList<int>{16, 0x70} << "frame 0's data lies past the end of the file";
    // Byte 28 is the third byte of frame 1's dword B, where the key-delta keeps its key frame's
    // offset.
    QTest::newRow("key past the end")   << QList<int>{28, 0x70} << "frame 1's key frame lies past the end of the file";
    // Byte 34 is the low byte of frame 2's dword B, which names the frame its delta builds on; set
    // to 2, it names frame 2 itself.
    QTest::newRow("delta on itself")    << QList<int>{34, 2} << "frame 2 is a delta on frame 2, which does not come before it";
    // Byte 12 set to 1 makes the file claim a palette it does not have.
    QTest::newRow("palette flag, no palette") << QList<int>{12, 1} << "the palette passes the end of the file";
    // clang-format on
}

void TestShape::damagedShapesFailWithMessage()
{
    QFETCH(QList<int>, patch);
    QFETCH(QString, error);
    const Bytes f0 = iconPixels(6, 5, 1, 2);
    Bytes f1 = f0;
    f1[7] = 9;
    Bytes file = buildShp(6, 5, {{0x80, f0}, {0x40, f1}, {0x20, f1}});
    // The untouched file must decode, so that each failure comes from the patch alone.
    QVERIFY(decodeShape(file));
    // The patch list is read as pairs of offset and value; a trailing odd entry is ignored.
    for (qsizetype i = 0; i + 1 < patch.size(); i += 2)
        file[std::size_t(patch[i])] = std::uint8_t(patch[i + 1]);
    const auto shape = decodeShape(file);
    QVERIFY(!shape);
    QCOMPARE(QString::fromStdString(shape.error), error);
}

void TestShape::everyTruncationIsRefused()
{
    const Bytes f0 = iconPixels(10, 7, 1, 2);
    Bytes f1 = f0;
    std::fill(f1.begin() + 11, f1.begin() + 30, 5);
    const Bytes file = buildShp(10, 7, {{0x80, f0}, {0x40, f1}, {0x20, f0}});
    // Every proper prefix, from 0 bytes up to one byte short of the file, must fail with a
    // message.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const auto shape = decodeShape(std::span(file).first(n));
        QVERIFY2(!shape, qPrintable(QStringLiteral("decoded at %1 bytes").arg(n)));
        QVERIFY(!shape.error.empty());
    }
}

void TestShape::paletteLevelsAndTransparency()
{
    Bytes bytes = testPalette();
    // Byte 15 is the red of entry 5, since each entry has three bytes; 63 is the highest six-bit
    // level.
    bytes[3 * 5] = 63;
    const auto palette = readPalette(bytes);
    QVERIFY(palette);
    QCOMPARE((*palette)[5].r, std::uint8_t(252));  // the game's v << 2
    // The test palette's green of 15 for entry 5 is read as 15 * 4 = 60.
    QCOMPARE((*palette)[5].g, std::uint8_t(15 * 4));
    // Index 0 is transparent, and the other entries are opaque.
    QCOMPARE((*palette)[0].a, std::uint8_t(0));
    QCOMPARE((*palette)[1].a, std::uint8_t(255));
    // 767 bytes, one short of 256 entries of 3 bytes, is refused with a message.
    QCOMPARE(readPalette(std::span(bytes).first(767)).error,
             std::string("a palette needs 768 bytes, this one has 767"));

    Shape shape;
    shape.width = 2;
    shape.height = 1;
    shape.frames = {{0, 5}};
    const RgbaImage image = renderFrame(shape, 0, *palette);
    // Each pixel becomes four bytes r, g, b, a: index 0 has alpha 0, and index 5 gives 252, 60,
    // 232 and 255.
    QCOMPARE(image.rgba, Bytes({0, 0, 252, 0, 252, 60, 232, 255}));
    // The shape has no frame 1, so the image is null.
    QVERIFY(renderFrame(shape, 1, *palette).isNull());
}

// Runs without a GUI application, since no widget is needed.
QTEST_GUILESS_MAIN(TestShape)
#include "test_shape.moc"
