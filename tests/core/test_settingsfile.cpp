// Settings files: the 16 006-byte image, its readers' checks and the safe save.
#include "files/settingsfile.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace qrvn::core;
using namespace qrvn::core::fields;

namespace {

// Reads a whole file into a byte vector; a missing file yields an empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A block with every byte patterned, as another program or an older release may have left it.
SettingsBlock patternedBlock()
{
    SettingsBlock b;
    for (std::size_t i = 0; i < kMainBlockSize; ++i)
        b.mainBytes()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < kCustomBlockSize; ++i)
        b.customBytes()[i] = static_cast<std::uint8_t>(i * 13 + 1);
    // Version 9 and flags 7 are set after patterning so that the reader accepts the block and
    // reads its custom names part.
    b.setInt(header::FileVersion, 9);
    b.setInt(header::AddOnFlags, 0x07);
    return b;
}

}  // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void roundTripIsByteExact();
    void fileWithoutCustomNames();
    void brokenFiles_data();
    void brokenFiles();
    void failedSaveLeavesNoTrace();
    void extraRulesLimitHoldsOnBothSides();
    void headerReader_data();
    void headerReader();
    void prerequisiteCorrection();

private:
    // Unlike the session test's helper, this returns a filesystem path; path("") is the temporary
    // folder itself.
    std::filesystem::path path(const char* name) const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / name;
    }
    QTemporaryDir m_dir;
};

void TestSettingsFile::roundTripIsByteExact()
{
    const SettingsBlock original = patternedBlock();
    QVERIFY(!writeSettingsFile(path("a.qvs"), original));
    const auto bytes = bytesOf(path("a.qvs"));
    QCOMPARE(bytes.size(), std::size_t(16006));
    // The gap byte in the image is written as zero even though every byte of the block is
    // patterned.
    QCOMPARE(int(bytes[kGapOffset]), 0);
    SettingsBlock loaded;
    QVERIFY(!readSettingsFile(path("a.qvs"), loaded));
    QVERIFY(loaded == original);
    // Saving again over the same file gives the same bytes.
    QVERIFY(!writeSettingsFile(path("a.qvs"), loaded));
    // Writing the loaded block again must give back the same bytes, so nothing is lost or
    // normalised on load.
    QVERIFY(bytesOf(path("a.qvs")) == bytes);
}

void TestSettingsFile::fileWithoutCustomNames()
{
    SettingsBlock old = defaultBlock();
    old.setInt(header::AddOnFlags, kRequiresAftermath);  // bit 2 clear: main block only
    const auto image = settingsImage(old);
    // Only the first kMainBlockSize bytes are written, as a file with bit 2 clear would hold.
    writeBytes(path("old.qvs"), std::vector<std::uint8_t>(image.begin(), image.begin() + kMainBlockSize));

    SettingsBlock loaded = patternedBlock();
    QVERIFY(!readSettingsFile(path("old.qvs"), loaded));
    // The reader adds bit 2 and zeroes the custom names block, overwriting the patterned bytes
    // loaded held before.
    QCOMPARE(loaded.getInt(header::AddOnFlags), kRequiresAftermath | kHasCustomNames);
    for (std::uint8_t byte : loaded.customBytes())
        QCOMPARE(int(byte), 0);
    QVERIFY(!writeSettingsFile(path("old.qvs"), loaded));
    // Saving again always writes the full image, custom block included.
    QCOMPARE(bytesOf(path("old.qvs")).size(), std::size_t(16006));
}

void TestSettingsFile::brokenFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("part");
    using K = FileError::Kind;
    // clang-format off
    QTest::newRow("empty file")             << 0 << 9 << 4 << int(K::Unreadable) << "FileVersion";
    QTest::newRow("one byte")               << 1 << 9 << 4 << int(K::Unreadable) << "FileVersion";
    // Versions 5 and 10 are both refused, so version 9 is the only one read.
    QTest::newRow("version 5")              << 16006 << 5 << 4 << int(K::WrongVersion) << "FileVersion";
    QTest::newRow("version 10")             << 16006 << 10 << 4 << int(K::WrongVersion) << "FileVersion";
    // With flags 0, 14895 bytes is one short of the main block, while 14896 bytes with bit 2 set
    // holds the whole main block but none of the custom part.
    QTest::newRow("short main block")       << 14895 << 9 << 0 << int(K::Truncated) << "main block";
    QTest::newRow("custom names cut short") << 16005 << 9 << 4 << int(K::Truncated) << "custom names block";
    QTest::newRow("bit 2, main block only") << 14896 << 9 << 4 << int(K::Truncated) << "custom names block";
    // clang-format on
}

void TestSettingsFile::brokenFiles()
{
    QFETCH(int, size);
    QFETCH(int, version);
    QFETCH(int, flags);
    QFETCH(int, kind);
    QFETCH(QString, part);
    SettingsBlock source = defaultBlock();
    source.setInt(header::FileVersion, version);
    source.setInt(header::AddOnFlags, flags);
    auto image = settingsImage(source);
    image.resize(std::size_t(size));
    writeBytes(path("broken.qvs"), image);

    SettingsBlock target = patternedBlock();
    const SettingsBlock before = target;
    const ReadOutcome error = readSettingsFile(path("broken.qvs"), target);
    QVERIFY(error.has_value());
    QCOMPARE(int(error->kind), kind);
    QCOMPARE(QString::fromStdString(error->field), part);
    // Any reader error leaves the target block exactly as it was.
    QVERIFY(target == before);
}

// A save that cannot complete leaves whatever stood at the target and no temporary file.
void TestSettingsFile::failedSaveLeavesNoTrace()
{
    // A folder where the file should go makes the final write fail after the temporary file has
    // been written.
    std::filesystem::create_directory(path("taken.qvs"));
    const auto error = writeSettingsFile(path("taken.qvs"), defaultBlock());
    QVERIFY(error.has_value());
    QCOMPARE(int(error->kind), int(FileError::Kind::WriteFailed));
    QVERIFY(!error->systemText.empty());
    QVERIFY(std::filesystem::is_directory(path("taken.qvs")));
    // No file with a .tmp extension may be left in the folder after the failure.
    for (const auto& e : std::filesystem::directory_iterator(path("")))
        QVERIFY2(e.path().extension() != ".tmp", e.path().c_str());
    QCOMPARE(QString::fromStdString(saveErrorMessage("X.QVS", "Is a directory")),
             QStringLiteral("An error occured when saving a file.\nX.QVS\nError was \"Is a directory\""));
}

// What the reader would drop is never written: one limit, named in both messages.
void TestSettingsFile::extraRulesLimitHoldsOnBothSides()
{
    SettingsBlock block = defaultBlock();
    // One byte past kExtraRulesLimit; the message below gives the numbers: 67108865 against at
    // most 67108864 bytes (64 MiB).
    block.setExtraRules(std::string(kExtraRulesLimit + 1, ';'));
    const auto error = writeSettingsFile(path("big.qvs"), block);  // the writer refuses
    QVERIFY(error.has_value());
    QCOMPARE(error->systemText,
             std::string("the extra rules hold 67108865 bytes; a settings file holds at most 67108864 bytes (64 MiB) "
                         "of them"));
    QVERIFY(!std::filesystem::exists(path("big.qvs")));

    // A file holding a longer chunk (written by something else) loads without it, with the same
    // limit named.
    std::vector<std::uint8_t> image = settingsImage(block);
    // settingsImage does not apply the limit, so the image holds the whole chunk: the fixed file,
    // the chunk header, the text and 4 more bytes.
    QCOMPARE(image.size(), kSettingsFileSize + kExtraRulesHeaderSize + kExtraRulesLimit + 1 + 4);
    SettingsBlock loaded;
    std::string notice;
    // The reader still succeeds; it drops the over-long extra rules and explains why through the
    // notice.
    QVERIFY(!readSettingsImage(image, loaded, {}, &notice));
    QCOMPARE(loaded.extraRules(), std::string());
    QVERIFY2(notice.find("at most 67108864 bytes (64 MiB)") != std::string::npos, notice.c_str());
}

void TestSettingsFile::headerReader_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("templateName");
    // clang-format off
    QTest::newRow("version 9")   << 9 << 16006 << true << "Tanks";
    // A version 5 file is reported with a fixed template name instead of the one stored in its
    // bytes.
    QTest::newRow("version 5")   << 5 << 5000 << true << "Default (is a version 5 file)";
    // A version below 5 still has its header read, but is named "INVALID FILE".
    QTest::newRow("version 3")   << 3 << 800 << true << "INVALID FILE";
    // 787 bytes is too short for the header while 800 is enough; a failed read leaves info
    // untouched.
    QTest::newRow("too short")   << 9 << 787 << false << "unchanged";
    // clang-format on
}

void TestSettingsFile::headerReader()
{
    QFETCH(int, version);
    QFETCH(int, size);
    QFETCH(bool, read);
    QFETCH(QString, templateName);
    SettingsBlock b = defaultBlock(40000);
    b.setInt(header::FileVersion, version);
    b.setString(header::Author, "Ann");
    b.setString(templ::TemplateName, "Tanks");
    auto image = settingsImage(b);
    image.resize(std::size_t(size));
    writeBytes(path("h.qvt"), image);
    HeaderInfo info;
    info.templateName = "unchanged";
    QCOMPARE(readHeaderInfo(path("h.qvt"), info), read);
    QCOMPARE(QString::fromStdString(info.templateName), templateName);
    if (read) {
        QCOMPARE(info.fileVersion, version);
        QCOMPARE(info.author, std::string("Ann"));
        QCOMPARE(info.dateCreated, 40000.0);
    }
    QVERIFY(!readHeaderInfo(path("missing.qvt"), info));
}

void TestSettingsFile::prerequisiteCorrection()
{
    SettingsBlock b = defaultBlock();
    b.setInt(vehicles::Prerequisite2, -1, 36);
    b.setInt(structures::Prerequisite1, -1, 2);
    b.setInt(infantry::Prerequisite2, -1, 1);
    // Returns how many prerequisites it set to 0: three invalid values in three groups give 3.
    QCOMPARE(correctPrerequisites(b), 3);
    QCOMPARE(b.getInt(vehicles::Prerequisite2, 36), 0);
    QCOMPARE(b.getInt(structures::Prerequisite1, 2), 0);
    // A second pass finds nothing left to correct.
    QCOMPARE(correctPrerequisites(b), 0);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
