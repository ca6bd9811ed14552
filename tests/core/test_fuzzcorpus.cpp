// Every input kept for the fuzz targets (seeds and findings under tests/data/fuzz/<target>/)
// passes the target's checks in the ordinary test run.
#include "fuzzchecks.h"
#include "testpaths.h"

#include <QtTest>

#include <fstream>
#include <iterator>

namespace {

// Only regular files are taken, sorted so rows come in the same order on every run; a missing
// folder makes directory_iterator throw.
std::vector<std::filesystem::path> corpus(const char* target)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(qrvn::test::testDataDir() / "fuzz" / target))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each row is named by the file's name; an empty folder fails with the target's name as the
// message.
void addCorpusRows(const char* target)
{
    QTest::addColumn<QString>("file");
    const auto files = corpus(target);
    QVERIFY2(!files.empty(), target);
    for (const auto& f : files)
        QTest::newRow(f.filename().string().c_str()) << QString::fromStdString(f.string());
}

}  // namespace

class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void map_data() { addCorpusRows("map"); }
    void map()
    {
        QFETCH(QString, file);
        // The whole file is passed as bytes, with no line-end conversion.
        QVERIFY(qrvn::fuzz::checkMapText(bytesOf(file.toStdString())));
    }
    void import_data() { addCorpusRows("import"); }
    void import()
    {
        QFETCH(QString, file);
        QVERIFY(qrvn::fuzz::checkImportText(bytesOf(file.toStdString())));
    }
    void settings_data() { addCorpusRows("settings"); }
    void settings()
    {
        QFETCH(QString, file);
        const std::string bytes = bytesOf(file.toStdString());
        // The same bytes are viewed as unsigned for the settings check.
        QVERIFY(qrvn::fuzz::checkSettingsBytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzzcorpus.moc"
