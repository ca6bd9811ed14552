// The checked output path every writer goes through: what may be replaced, links, and failures
// that no permission bit causes (so they fail for root too).
#include "files/settingsfile.h"
#include "io/safewrite.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using namespace qrvn::core;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p)
{
    // If the file cannot be opened, the iterators start at the end and the result is an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next line reads them.
    std::ofstream(p, std::ios::binary) << text;
}

std::set<std::string> names(const fs::path& dir)
{
    // Holds bare file names as a set, so before/after comparisons ignore order and show whether
    // any stray file, such as a temporary, was left.
    std::set<std::string> result;
    for (const auto& e : fs::directory_iterator(dir))
        result.insert(e.path().filename().string());
    return result;
}

// A listening Unix socket at `p`; the descriptor stays open for the test's life.
int makeSocket(const fs::path& p)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed sockaddr_un keeps the last byte zero, so a long path is cut off but still
    // terminated.
    std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
    // Returns -1 when either socket or bind fails. A successful bind creates the socket file at p.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return -1;
    return fd;
}

}  // namespace

class TestSafeWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkOutput_data();
    void checkOutput();
    void writesThroughSymbolicLink();
    void refusedWriteTouchesNothing();
    void failedWritesLeaveTargetAndNoTemporary_data();
    void failedWritesLeaveTargetAndNoTemporary();
    void readOnlyFilesAreReplacedOnlyOnRequest();
    void interruptedWriteRemovesItsTemporary_data();
    void interruptedWriteRemovesItsTemporary();

private:
    // path("") gives the temporary folder itself, which names() lists.
    fs::path path(const char* name) const { return fs::path(m_dir->path().toStdString()) / name; }
    // Held by pointer so init can make a new folder for each row. The old QTemporaryDir is removed
    // when replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    // -1 means no socket is open, which cleanup checks before closing.
    int m_socket = -1;
};

void TestSafeWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();  // a fresh folder for every row
    QVERIFY(m_dir->isValid());
    const fs::path d = m_dir->path().toStdString();
    writeText(d / "file.txt", "old");
    writeText(d / "input.qvs", "settings");
    fs::create_directory(d / "folder");
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo((d / "fifo").c_str(), 0644), 0);
    m_socket = makeSocket(d / "sock");
    QVERIFY(m_socket >= 0);
    // Relative link targets resolve against the link's own folder.
    fs::create_symlink("file.txt", d / "link-to-file");
    fs::create_symlink("folder", d / "link-to-folder");
    // Points at a name that does not exist yet, so writing through it must create not-yet.txt.
    fs::create_symlink("not-yet.txt", d / "dangling");
    // Two links that point at each other, so resolving either never ends.
    fs::create_symlink("loop-b", d / "loop-a");
    fs::create_symlink("loop-a", d / "loop-b");
    // The hard link shares the input's file, and the symlink after it names the input by absolute
    // path. Both must be caught as the input.
    fs::create_hard_link(d / "input.qvs", d / "hard-link.ini");
    fs::create_symlink(d / "input.qvs", d / "link-to-input.ini");
}

void TestSafeWrite::cleanup()
{
    // Closes the listening socket. The socket file goes with the folder.
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

void TestSafeWrite::checkOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("target");  // where the bytes would go
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");  // empty: may be written
    // clang-format off
    QTest::newRow("new name")            << "new.txt"        << "new.txt"      << false << "";
    QTest::newRow("regular file")        << "file.txt"       << "file.txt"     << true  << "";
    QTest::newRow("link to a file")      << "link-to-file"   << "file.txt"     << true  << "";
    QTest::newRow("dangling link")       << "dangling"       << "not-yet.txt"  << false << "";
    QTest::newRow("folder")              << "folder"         << "folder"       << false << "is a folder, not a file";
    QTest::newRow("link to a folder")    << "link-to-folder" << "folder"       << false << "is a folder, not a file";
    QTest::newRow("named pipe")          << "fifo"           << "fifo"         << false << "is a named pipe (FIFO), not a file";
    QTest::newRow("socket")              << "sock"           << "sock"         << false << "is a socket, not a file";
    QTest::newRow("device")              << "/dev/null"      << "/dev/null"    << false << "is a device, not a file";
    // An empty target means the row compares no target.
    QTest::newRow("link loop")           << "loop-a"         << ""             << false << "leads through too many symbolic links";
    // A leading @ stands for the temporary folder. It is expanded in the target by full() and in
    // the reason by the replace below.
    QTest::newRow("the input itself")    << "input.qvs"      << "input.qvs"    << true  << "is the same file as the input \"@input.qvs\"";
    QTest::newRow("hard link of input")  << "hard-link.ini"  << "hard-link.ini"<< true  << "is the same file as the input \"@input.qvs\"";
    QTest::newRow("link to the input")   << "link-to-input.ini" << "@input.qvs" << true << "is the same file as the input \"@input.qvs\"";
    // clang-format on
}

void TestSafeWrite::checkOutput()
{
    QFETCH(QString, output);
    QFETCH(QString, target);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    const QString dir = m_dir->path() + QLatin1Char('/');
    // Empty and absolute names stay as they are. "@name" drops the @ and, like plain names, is
    // joined to the folder.
    const auto full = [&](const QString& name) {
        return name.isEmpty() || name.startsWith(QLatin1Char('/')) ? name
               : name.startsWith(QLatin1Char('@'))                 ? dir + name.mid(1)
                                                                   : dir + name;
    };
    // The folder path ends in a slash, so "@input.qvs" becomes the input's full path.
    reason.replace(QStringLiteral("@"), dir);
    const fs::path out = full(output).toStdString();
    // The inputs are input.qvs and an empty path.
    const OutputCheck check = qrvn::core::checkOutput(out, {path("input.qvs"), fs::path()});
    QCOMPARE(QString::fromStdString(check.reason), reason);
    QCOMPARE(check.exists, exists);
    if (!target.isEmpty())
        QCOMPARE(fs::weakly_canonical(check.target), fs::weakly_canonical(full(target).toStdString()));
    if (check.refused())
        QCOMPARE(check.message, "\"" + out.string() + "\" " + reason.toStdString() + "; nothing was written.");
    else
        QVERIFY(check.message.empty());
}

// The link stays a link; the file it points to gets the bytes.
void TestSafeWrite::writesThroughSymbolicLink()
{
    // An empty result means success, since failures return an error value.
    QVERIFY(!writeFileAtomically(path("link-to-file"), "new"));
    QVERIFY(fs::is_symlink(fs::symlink_status(path("link-to-file"))));
    QCOMPARE(readText(path("file.txt")), std::string("new"));
    // Writing through the dangling link creates the file it names.
    QVERIFY(!writeFileAtomically(path("dangling"), "made"));
    QVERIFY(fs::is_symlink(fs::symlink_status(path("dangling"))));
    QCOMPARE(readText(path("not-yet.txt")), std::string("made"));
}

void TestSafeWrite::refusedWriteTouchesNothing()
{
    // Snapshot of the folder, so the loop can prove no name was added or removed.
    const auto before = names(path(""));
    for (const char* name : {"folder", "link-to-folder", "fifo", "sock"}) {
        const auto error = writeFileAtomically(path(name), "x");
        QVERIFY2(error.has_value(), name);
        // Every refusal reports the WriteFailed kind.
        QCOMPARE(int(error->kind), int(FileError::Kind::WriteFailed));
        QVERIFY2(error->systemText.ends_with(", not a file"), error->systemText.c_str());
    }
    QCOMPARE(names(path("")), before);
    // The refused objects keep their kinds; none was replaced by a regular file.
    QVERIFY(fs::is_directory(path("folder")) && fs::is_fifo(path("fifo")) && fs::is_socket(path("sock")));
}

// Failures root cannot bypass: a full disk (an injected write), a name too long, a parent that
// is a file. The old file stays, and no temporary file is left behind.
void TestSafeWrite::failedWritesLeaveTargetAndNoTemporary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failAfter");  // bytes the injected write takes before ENOSPC; -1: no injection
    QTest::addColumn<int>("error");
    QTest::newRow("disk full at once") << "file.txt" << 0 << ENOSPC;
    QTest::newRow("disk full midway") << "file.txt" << 3 << ENOSPC;
    // NAME_MAX+1 characters, so the name alone is over the limit.
    QTest::newRow("name too long") << QString(NAME_MAX + 1, QLatin1Char('n')) << -1 << ENAMETOOLONG;
    // One component of the path is a regular file, which gives ENOTDIR.
    QTest::newRow("parent is a file") << "file.txt/x.qvs" << -1 << ENOTDIR;
}

void TestSafeWrite::failedWritesLeaveTargetAndNoTemporary()
{
    QFETCH(QString, name);
    QFETCH(int, failAfter);
    QFETCH(int, error);
    // Counts the bytes the injected write has accepted.
    int taken = 0;
    const WriteFunction full = [&](int fd, const char* data, std::size_t size) -> long {
        // Once failAfter bytes are taken, every call fails with ENOSPC. With failAfter 0, the
        // first call fails.
        if (taken >= failAfter) {
            errno = ENOSPC;
            return -1;
        }
        // Each call is capped at the bytes still allowed. With failAfter 3, the first call returns
        // 3, and only a further call can raise ENOSPC.
        const long n = ::write(fd, data, std::min<std::size_t>(size, std::size_t(failAfter - taken)));
        taken += int(n);
        return n;
    };
    const auto before = names(path(""));
    const auto result = writeFileAtomically(
        path(name.toLatin1().constData()), std::string(16006, 'x'), failAfter >= 0 ? full : WriteFunction{});
    QVERIFY(result.has_value());
    // systemText is the operating system's message for the row's errno.
    QCOMPARE(result->systemText, std::system_category().message(error));
    // No temporary file is left, and file.txt keeps its old bytes.
    QCOMPARE(names(path("")), before);
    QCOMPARE(readText(path("file.txt")), std::string("old"));
    if (failAfter > 0)
        QCOMPARE(taken, failAfter);
}

void TestSafeWrite::readOnlyFilesAreReplacedOnlyOnRequest()
{
    writeText(path("ro.txt"), "keep");
    // Only read bits remain, for owner and group.
    fs::permissions(path("ro.txt"), fs::perms::owner_read | fs::perms::group_read);
    QVERIFY(qrvn::core::checkOutput(path("ro.txt")).readOnly);
    QVERIFY(!qrvn::core::checkOutput(path("file.txt")).readOnly);
    const auto refused = writeFileAtomically(path("ro.txt"), "new");
    QVERIFY(refused.has_value());
    // A plain write refuses the read-only file with kReadOnlyReason and leaves "keep" in place.
    QCOMPARE(refused->systemText, std::string(kReadOnlyReason));
    QCOMPARE(readText(path("ro.txt")), std::string("keep"));
    // The fourth argument allows replacing a read-only file. {} keeps the default write function.
    QVERIFY(!writeFileAtomically(path("ro.txt"), "new", {}, true));
    QCOMPARE(readText(path("ro.txt")), std::string("new"));
}

// A signal that ends the process in the middle of a write removes the temporary and still ends
// the process as that signal does. The write runs in a child process that the signal ends.
void TestSafeWrite::interruptedWriteRemovesItsTemporary_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestSafeWrite::interruptedWriteRemovesItsTemporary()
{
    QFETCH(int, signal);
    const auto before = names(path(""));
    // Forks so the signal ends only the child and not the test runner.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Writes at most 1000 bytes and then signals itself, so the signal lands while the 1 MiB
        // temporary is only partly written.
        const WriteFunction interrupted = [signal](int fd, const char* data, std::size_t size) -> long {
            const long n = ::write(fd, data, std::min<std::size_t>(size, 1000));
            ::kill(::getpid(), signal);
            return n;
        };
        writeTemporaryBeside(path("big.ini"), std::string(1 << 20, 'x'), interrupted);
        ::_exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    // Reaps the child and collects how it ended.
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The child must end by that same signal, not by a normal exit.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    // The temporary that writeTemporaryBeside made beside big.ini must be gone.
    QCOMPARE(names(path("")), before);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safewrite.moc"
