// qrvn-cli import, through run() with string streams.

#include "cli/cli.h"
#include "files/settingsfile.h"
#include "io/inputread.h"
#include "model/catalogue.h"
#include "testpaths.h"

#include <QTest>

#include <fstream>
#include <sstream>
#include <streambuf>

using namespace qrvn;

// Qt Test fixture for the import command; each slot calls cli::run with string streams and checks
// the exit code, the text on both streams and the files left in a temporary folder.
class TestCliImport : public QObject
{
    Q_OBJECT

private slots:
    void importsWithLog();
    void usageErrors_data();
    void usageErrors();
    void summaryAndStrict_data();
    void summaryAndStrict();
    void refusesWhatIsNoRulesText();
    void refusesInputsOverTheLimit();
};

namespace {

// Standard input that never ends before `size` bytes: a rules text, then empty lines.
class EndlessRules : public std::streambuf
{
public:
    // m_left counts the bytes still to hand out, so the stream yields exactly `size` bytes and
    // then ends.
    explicit EndlessRules(std::size_t size)
        : m_left(size)
    {}

protected:
    // Called each time the reader has used up the get area: the first call serves the rules header
    // and later calls serve 64 KiB blocks of newlines. Each block is cut to what is left, so an
    // input of kInputLimit + 1 bytes ends exactly one byte past the limit.
    int_type underflow() override
    {
        // Every byte has been handed out, so the stream reports its end from here on.
        if (m_left == 0)
            return traits_type::eof();
        if (!m_started) {
            m_started = true;
            m_buffer.assign("[General]\r\nCrateMinimum=4\r\n");
        } else {
            m_buffer.assign(64 * 1024, '\n');
        }
        // Trims the last block, for example a `size` of 10 leaves only the first 10 bytes of the
        // header.
        if (m_buffer.size() > m_left)
            m_buffer.resize(m_left);
        m_left -= m_buffer.size();
        // The get area spans the whole buffer; m_buffer is reassigned only on the next underflow,
        // which runs only once this area has been read to its end.
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + m_buffer.size());
        // Returns the first byte without consuming it, which is what underflow must do; gptr still
        // points at it.
        return traits_type::to_int_type(m_buffer.front());
    }

private:
    // Bytes not yet handed to the reader.
    std::size_t m_left;
    // Whether the header has been served; after that only newline blocks follow.
    bool m_started = false;
    std::string m_buffer;
};

}  // namespace

// Two imports of one RULES.INI. The first sends the log to stdout and leaves the neighbouring
// Aftrmath.ini unread. The second names that file with --aftermath and writes the log to a file,
// so stdout stays empty.
void TestCliImport::importsWithLog()
{
    // The process id in the folder name keeps concurrent test runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path()
                     / ("qrvn_cliimport_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    // Cost=abc is not an integer, which produces the invalid-value log line checked below.
    std::ofstream(dir / "RULES.INI") << "[General]\r\nCrateMinimum=4\r\n[V2RL]\r\nCost=abc\r\n";
    std::ofstream(dir / "Aftrmath.ini") << "[Aftermath]\r\nQuakeDelay=77\r\n";
    std::ostringstream out, err;
    const auto rules = (dir / "RULES.INI").string(), qvs = (dir / "out.qvs").string();
    QCOMPARE(cli::run({"import", rules, "-o", qvs, "--only", "general,vehicles"}, out, err), cli::kExitOk);
    QVERIFY(err.str().find("Aftrmath.ini stands beside the file and is not read") != std::string::npos);
    QVERIFY(out.str().starts_with("Conversion log for :RULES.INI.\n"));
    QVERIFY(out.str().find("    *   Cost key in [V2RL] was not a valid integer value. (abc).") != std::string::npos);
    // --only general,vehicles leaves the multiplayer section out of the log.
    QVERIFY(out.str().find("Multiplayer Section.") == std::string::npos);  // left out by --only
    core::SettingsBlock block;
    // The written settings must read back; the test expects readSettingsFile to return a false
    // value when it succeeds.
    QVERIFY(!core::readSettingsFile(qvs, block));
    QCOMPARE(block.getInt(core::fields::general::CrateMinimum), 4);

    std::ostringstream out2, err2;
    const auto log = (dir / "log.txt").string();
    // Same input again, now with the aftermath file named explicitly and the log redirected to a
    // file.
    QCOMPARE(cli::run({"import", rules, "-o", qvs, "--aftermath", (dir / "Aftrmath.ini").string(), "--log", log},
                      out2,
                      err2),
             cli::kExitOk);
    QVERIFY(out2.str().empty());
    QVERIFY(!core::readSettingsFile(qvs, block));
    // QuakeDelay comes only from the aftermath file, so this proves --aftermath was read.
    QCOMPARE(block.getInt(core::fields::aftermath::QuakeDelay), 77);
    // Binary mode keeps the trailing \r that getline leaves, which shows the log file has CRLF
    // line ends.
    std::ifstream logFile(log, std::ios::binary);
    std::string first;
    std::getline(logFile, first);
    QCOMPARE(first, "Conversion log for :RULES.INI.\r");
    std::filesystem::remove_all(dir);
}

// Each row gives arguments and the exit code expected. Argument mistakes give kExitUsage; an input
// that cannot be opened gives kExitError.
void TestCliImport::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no output") << QStringList{"import", "RULES.INI"} << cli::kExitUsage;
    QTest::newRow("unknown group") << QStringList{"import", "R.INI", "-o", "x.qvs", "--only", "tanks"}
                                   << cli::kExitUsage;
    QTest::newRow("both aftermath")
        << QStringList{"import", "R.INI", "-o", "x.qvs", "--aftermath", "A", "--no-aftermath"} << cli::kExitUsage;
    QTest::newRow("missing file") << QStringList{"import", "/nonexistent/R.INI", "-o", "/nonexistent/x.qvs"}
                                  << cli::kExitError;
}

// cli::run takes std::string arguments, so the row's QStringList is converted first.
void TestCliImport::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    std::vector<std::string> a;
    for (const QString& s : args)
        a.push_back(s.toStdString());
    std::ostringstream out, err;
    QCOMPARE(cli::run(a, out, err), exitCode);
    // Every failure, whether a usage error or a missing file, must explain itself on stderr.
    QVERIFY(!err.str().empty());
}

void TestCliImport::summaryAndStrict_data()
{
    // Each row holds a rules text and the exact summary line the import prints for it.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("summary");
    // clang-format off
    QTest::newRow("clean")     << "[General]\r\nCrateMinimum=4\r\n"
                               << "0 invalid values, 0 sections not found, 0 values not held, 0 lines ignored by the game, 0 kept as extra rules";
    QTest::newRow("invalid")   << "[General]\r\nCrateMinimum=abc\r\nFirepower=2\r\n"
                               << "1 invalid values, 0 sections not found, 0 values not held, 1 lines ignored by the game, 1 kept as extra rules";
    QTest::newRow("not held")  << "[General]\r\nGrowthRate=1.2\r\n[Maximums]\r\nAnim=200\r\n"
                               << "0 invalid values, 0 sections not found, 1 values not held, 0 lines ignored by the game, 2 kept as extra rules";
    QTest::newRow("ignored")   << "[General]\r\nOreExplosive=yes\r\n"
                               << "0 invalid values, 0 sections not found, 0 values not held, 1 lines ignored by the game, 0 kept as extra rules";
    QTest::newRow("no [IQ]")   << "[General]\r\nCrateMinimum=4\r\n"
                               << "0 invalid values, 1 sections not found, 0 values not held, 0 lines ignored by the game, 0 kept as extra rules";
    // clang-format on
}

// Each rules text is imported twice, without and with --strict. The summary must match both times,
// and only the exit code may differ.
void TestCliImport::summaryAndStrict()
{
    // One summary line on stderr; --strict exits 4 when values are invalid, sections missing or
    // values not held (lines the game ignores and what no setting carries do not count).
    QFETCH(QString, rules);
    QFETCH(QString, summary);
    const auto dir = std::filesystem::temp_directory_path()
                     / ("qrvn_clistrict_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "r.ini") << rules.toStdString();
    // Only the "no [IQ]" row asks for the iq group, so the missing [IQ] section is counted as not
    // found; the other rows import general alone.
    const std::string only = QTest::currentDataTag() == QByteArray("no [IQ]") ? "general,iq" : "general";
    const auto in = (dir / "r.ini").string(), qvs = (dir / "out.qvs").string();
    // Only the first three counts make --strict fail. For example the "ignored" row starts with
    // three zeros, so it exits with kExitOk even under --strict.
    const bool problems = !summary.startsWith("0 invalid values, 0 sections not found, 0 values not held");
    for (const bool strict : {false, true}) {
        std::vector<std::string> args{"import", in, "-o", qvs, "--only", only, "--no-aftermath"};
        if (strict)
            args.emplace_back("--strict");
        std::ostringstream out, err;
        // 4 is the strict exit code for a text that has problems.
        QCOMPARE(cli::run(args, out, err), strict && problems ? 4 : cli::kExitOk);
        QCOMPARE(QString::fromStdString(err.str()), "qrvn-cli import: " + summary + "\n");
        // The settings file is written even when --strict fails.
        QVERIFY(std::filesystem::exists(qvs));
        // Removing it makes the next pass prove that it wrote the file again.
        std::filesystem::remove(qvs);
    }
    std::filesystem::remove_all(dir);
}

void TestCliImport::refusesWhatIsNoRulesText()
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("qrvn_clitext_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    // A UTF-16 little-endian text: the FF FE byte order mark, then each ASCII character followed
    // by a zero byte.
    std::string utf16 = "\xff\xfe";
    for (char c : std::string("[General]\r\nCrateMinimum=4\r\n"))
        utf16 += std::string(1, c) + '\0';
    std::ofstream(dir / "r.ini", std::ios::binary) << utf16;
    const auto in = (dir / "r.ini").string(), qvs = (dir / "out.qvs").string(), log = (dir / "log.txt").string();
    std::ostringstream out, err;
    QCOMPARE(cli::run({"import", in, "-o", qvs, "--log", log}, out, err), cli::kExitError);
    QCOMPARE(err.str(),
             "qrvn-cli import: " + in + ": not a rules text file (UTF-16 text or binary data); nothing imported\n");
    QVERIFY(out.str().empty());
    // A refused input leaves neither a settings file nor a log behind.
    QVERIFY(!std::filesystem::exists(qvs));
    QVERIFY(!std::filesystem::exists(log));
    std::filesystem::remove_all(dir);
}

void TestCliImport::refusesInputsOverTheLimit()
{
    const auto dir = std::filesystem::temp_directory_path()
                     / ("qrvn_clilimit_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    const auto qvs = (dir / "out.qvs").string();
    const std::string limit = "larger than 128 MiB, the most an input may hold; nothing was read.";
    // Standard input stops being read at the limit.
    EndlessRules endless(core::kInputLimit + 1);
    std::istream in(&endless);
    std::ostringstream out, err;
    // "-" names standard input, which this overload of run reads from `in`.
    QCOMPARE(cli::run({"import", "-", "-o", qvs}, in, out, err), cli::kExitError);
    QCOMPARE(err.str(), "qrvn-cli import: standard input is " + limit + "\n");
    QVERIFY(!std::filesystem::exists(qvs));
    // A file over the limit is refused by every command before it is read (a sparse file).
    const auto big = (dir / "big.ini").string();
    std::ofstream(big, std::ios::binary) << "[General]\r\nCrateMinimum=4\r\n";
    // resize_file grows the file to one byte past the limit without writing the bytes. The
    // commands must therefore refuse it by its size alone.
    std::filesystem::resize_file(big, core::kInputLimit + 1);
    const auto bigSettings = (dir / "big.qvs").string();
    // The same oversized file, under a settings-file name, serves as the input for diff.
    std::filesystem::copy_file(big, bigSettings);
    // Each entry lists a command, its expected exit code and the file its error must name. Import
    // exits with kExitError while lint, fingerprint and diff exit with 2.
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
        std::string file;
    } commands[] = {{{"import", big, "-o", qvs}, cli::kExitError, big},
                    {{"lint", big}, 2, big},
                    {{"fingerprint", big}, 2, big},
                    {{"diff", bigSettings}, 2, bigSettings}};
    for (const auto& c : commands) {
        std::ostringstream o, e;
        QCOMPARE(cli::run(c.args, o, e), c.exitCode);
        QVERIFY2(e.str().find(c.file + " is " + limit) != std::string::npos, e.str().c_str());
        // The help of each says so.
        std::ostringstream help, none;
        // Any stderr output from --help goes to `none` and is not checked.
        QCOMPARE(cli::run({c.args.front(), "--help"}, help, none), cli::kExitOk);
        QVERIFY2(help.str().find("larger than 128 MiB") != std::string::npos, c.args.front().c_str());
    }
    // The import of the oversized file must not have created the output either.
    QVERIFY(!std::filesystem::exists(qvs));
    std::filesystem::remove_all(dir);
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "test_cliimport.moc"
