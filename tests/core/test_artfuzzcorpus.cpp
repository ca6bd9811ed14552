// Every input kept for the art fuzz targets (seeds and findings under tests/data/fuzz/mix/,
// tests/data/fuzz/shp/ and tests/data/fuzz/aud/) passes the target's checks in the ordinary test
// run.
#include "artchecks.h"
#include "testpaths.h"

#include <QtTest>

#include <fstream>
#include <iterator>

namespace {

// Adds one row per regular file in the target's corpus folder, named by file name. Sorting gives a
// stable row order. The empty check fails the data function, so a missing or misplaced corpus
// cannot pass with no rows.
void addCorpusRows(const char* target)
{
    QTest::addColumn<QString>("file");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(qrvn::test::testDataDir() / "fuzz" / target))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    QVERIFY2(!files.empty(), target);
    for (const auto& f : files)
        QTest::newRow(f.filename().string().c_str()) << QString::fromStdString(f.string());
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> bytesOf(const QString& file)
{
    std::ifstream in(file.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class TestArtFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void mix_data() { addCorpusRows("mix"); }
    void mix()
    {
        QFETCH(QString, file);
        QVERIFY(qrvn::fuzz::checkMixBytes(bytesOf(file)));
    }
    void shp_data() { addCorpusRows("shp"); }
    void shp()
    {
        QFETCH(QString, file);
        QVERIFY(qrvn::fuzz::checkShapeBytes(bytesOf(file)));
    }
    void aud_data() { addCorpusRows("aud"); }
    void aud()
    {
        QFETCH(QString, file);
        QVERIFY(qrvn::fuzz::checkAudBytes(bytesOf(file)));
    }
};

// Registers the class as test_artfuzzcorpus with the folder's shared test program instead of
// defining main().
QTEST_GUILESS_MAIN(TestArtFuzzCorpus)
#include "test_artfuzzcorpus.moc"
