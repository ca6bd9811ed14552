// The file commands' rules: loads, saves, New, templates, the add-on check and file properties.
#include "files/session.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fstream>

using namespace qrvn::core;
using namespace qrvn::core::fields;

namespace {

// Title handed to caption(); every expected caption starts with it, and an untitled session's
// caption is exactly this text.
constexpr std::string_view kTitle = "Quorvane 98";
// Timestamp passed to sessions and loads; a load that falls back and New are expected to give
// defaultBlock of this value, and useTemplate stamps DateCreated with it.
constexpr double kNow = 46000.25;

// Writes raw bytes with no checks, so a test can plant a truncated or altered image that
// writeSettingsFile would never produce.
void writeBytes(const std::string& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void loadSetsNameCaptionAndFlag();
    void loadNotFoundChangesNothing();
    void rulesAndMapFilesOpenImport_data();
    void rulesAndMapFilesOpenImport();
    void truncatedLoadFallsBackToDefaults();
    void wrongVersionKeepsSettings();
    void prerequisiteMessageOnce();
    void saveTargets_data();
    void saveTargets();
    void failedSaveKeepsState();
    void saveOntoFolderRefused();
    void newSettings();
    void useTemplate();
    void addOnCheck_data();
    void addOnCheck();
    void fileProperties();

private:
    // Builds a full path inside the temporary folder; because that folder lives as long as the
    // test object, files from earlier test functions may still be there.
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QTemporaryDir m_dir;
};

void TestSession::loadSetsNameCaptionAndFlag()
{
    SettingsBlock saved = defaultBlock();
    saved.setInt(vehicles::Cost, 1234, 5);
    QVERIFY(!writeSettingsFile(path("mine.qvs"), saved));

    SettingsSession session(kNow);
    // Marking the session modified first proves that a successful load clears the flag.
    session.setModified(true);
    const LoadReport report = session.load(path("mine.qvs"), true, kNow);
    QCOMPARE(int(report.status), int(LoadReport::Status::Loaded));
    QVERIFY(report.messages.empty());
    QVERIFY(report.addToRecent && report.runAddOnCheck);
    QVERIFY(!session.modified());
    QCOMPARE(session.currentFile(), path("mine.qvs"));
    // The caption shows the loaded file's name upper-cased and without its extension: mine.qvs
    // gives "[MINE]".
    QCOMPARE(session.caption(kTitle), std::string("Quorvane 98 - [MINE]"));
    QCOMPARE(session.block().getInt(vehicles::Cost, 5), 1234);

    // A load without remembering (a template, a -COMPILE) leaves caption and recent files alone.
    SettingsSession quiet(kNow);
    const LoadReport q = quiet.load(path("mine.qvs"), false, kNow);
    QVERIFY(!q.addToRecent && !q.runAddOnCheck);
    QCOMPARE(quiet.caption(kTitle), std::string(kTitle));
}

void TestSession::loadNotFoundChangesNothing()
{
    SettingsSession session(kNow);
    // Commits a change so the block differs from the defaults; otherwise the later equality check
    // could not tell "unchanged" from "reset".
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(vehicles::Cost, 5, 1); });
    const SettingsBlock before = session.block();
    const LoadReport report = session.load(path("nothere.qvs"), true, kNow);
    QCOMPARE(int(report.status), int(LoadReport::Status::NotFound));
    QCOMPARE(report.messages.size(), std::size_t(1));
    // The not-found message quotes the path exactly as given, with no change of case.
    QCOMPARE(report.messages[0].text, "The file \"" + path("nothere.qvs") + "\" was not found.");
    QVERIFY(session.block() == before);
    QVERIFY(session.isUntitled());
}

void TestSession::rulesAndMapFilesOpenImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("import");
    // Import is chosen by extension regardless of case, so .ini, .Ini, .MPR and .rap all import,
    // while a template extension opens as a normal load.
    QTest::newRow("x.ini") << "x.ini" << true;
    QTest::newRow("x.Ini") << "x.Ini" << true;
    QTest::newRow("X.MPR") << "X.MPR" << true;
    QTest::newRow("x.rap") << "x.rap" << true;
    QTest::newRow("x.qvt") << "x.qvt" << false;
}

void TestSession::rulesAndMapFilesOpenImport()
{
    QFETCH(QString, name);
    QFETCH(bool, import);
    const std::string file = path(name.toLatin1().constData());
    QVERIFY(!writeSettingsFile(file, defaultBlock()));
    SettingsSession session(kNow);
    const LoadReport report = session.load(file, true, kNow);
    // An import leaves the session untitled, so a later Save must ask for a name rather than write
    // over the rules or map file.
    QCOMPARE(report.status == LoadReport::Status::Import, import);
    if (import)
        QVERIFY(session.isUntitled());
}

void TestSession::truncatedLoadFallsBackToDefaults()
{
    auto image = settingsImage(defaultBlock());
    // Cutting the image to 16000 of its 16006 bytes leaves the main block whole, so the failure is
    // reported for the custom names part.
    image.resize(16000);  // bit 2 set, custom names cut short
    writeBytes(path("cut.qvs"), image);

    SettingsSession session(kNow);
    // Saving first gives the session a file name, so the checks below prove that a failed load
    // drops it again.
    QVERIFY(session.save(path("first.qvs"), true).status == SaveReport::Status::Saved);
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(vehicles::Cost, 1, 1); });
    session.setModified(true);
    const LoadReport report = session.load(path("cut.qvs"), true, kNow);
    QCOMPARE(int(report.status), int(LoadReport::Status::Failed));
    QCOMPARE(report.messages.size(), std::size_t(1));
    const Message& m = report.messages[0];
    QCOMPARE(int(m.kind), int(Message::Kind::Information));
    QCOMPARE(int(m.buttons), int(Message::Buttons::OkHelp));
    QCOMPARE(m.helpContext, 7);
    // Unlike the not-found message, this one upper-cases the path.
    QCOMPARE(m.text, "An error occured when loading a file.\n" + upperCaseName(path("cut.qvs")));
    // A failed load does not keep the earlier edits; it resets to defaults dated with the load's
    // time and leaves the session untitled and unmodified.
    QVERIFY(session.block() == defaultBlock(kNow));
    QVERIFY(session.isUntitled());
    QVERIFY(!session.modified());
    QCOMPARE(session.caption(kTitle), std::string(kTitle));
}

void TestSession::wrongVersionKeepsSettings()
{
    SettingsBlock v5 = defaultBlock();
    // Only the version field is changed, so the refusal comes from the version check alone and not
    // from the file's size.
    v5.setInt(header::FileVersion, 5);
    writeBytes(path("v5.qvs"), settingsImage(v5));
    SettingsSession session(kNow);
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(vehicles::Cost, 7, 1); });
    const SettingsBlock before = session.block();
    const LoadReport report = session.load(path("v5.qvs"), true, kNow);
    QCOMPARE(report.messages.at(0).text,
             std::string("Sorry, you cannot import old files into Quorvane.\nYou should save your old files as "
                         "rules.ini files then import them into the new version."));
    // A wrong version is refused before anything is copied, so the edited block survives, unlike
    // the truncated case above.
    QVERIFY(session.block() == before);
}

void TestSession::prerequisiteMessageOnce()
{
    SettingsBlock b = defaultBlock();
    // Two invalid prerequisites in different groups still give a single message, and the load
    // marks the session modified so the corrected values get saved.
    b.setInt(vehicles::Prerequisite2, -1, 1);
    b.setInt(infantry::Prerequisite1, -1, 4);
    QVERIFY(!writeSettingsFile(path("pre.qvs"), b));
    SettingsSession session(kNow);
    const LoadReport report = session.load(path("pre.qvs"), true, kNow);
    QCOMPARE(report.messages.size(), std::size_t(1));
    QCOMPARE(report.messages[0].text,
             std::string("Some of the Prerequisite settings in this file were invalid, they have been corrected. You "
                         "should save the file."));
    QVERIFY(session.modified());
    // The invalid -1 is corrected to 0.
    QCOMPARE(session.block().getInt(vehicles::Prerequisite2, 1), 0);
}

void TestSession::saveTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compile");
    // Compiling is chosen only for a lower-case .ini or .rap name; upper- or mixed-case names are
    // saved as settings files, unlike loads, where the extension's case does not matter.
    QTest::newRow("lower-case ini compiles") << "rules.ini" << true;
    QTest::newRow("lower-case rap compiles") << "mod.rap" << true;
    QTest::newRow("upper-case INI is a settings file") << "RULES.INI" << false;
    QTest::newRow("mixed case is a settings file") << "rules.Ini" << false;
    QTest::newRow("qvs") << "mine.qvs" << false;
}

void TestSession::saveTargets()
{
    QFETCH(QString, name);
    QFETCH(bool, compile);
    const std::string file = path(name.toLatin1().constData());
    SettingsSession session(kNow);
    session.setModified(true);
    const SaveReport report = session.save(file, true);
    QVERIFY(report.addToRecent);
    if (compile) {
        QCOMPARE(int(report.status), int(SaveReport::Status::CompileRequested));
        // A compile request writes nothing and keeps the session modified and untitled; the actual
        // compile is left to the caller.
        QVERIFY(!std::filesystem::exists(file));
        QVERIFY(session.modified());
        QVERIFY(session.isUntitled());
        QCOMPARE(session.caption(kTitle), std::string(kTitle));
    } else {
        QCOMPARE(int(report.status), int(SaveReport::Status::Saved));
        // A plain save writes the full 16006-byte image with the main and custom names blocks.
        QCOMPARE(std::filesystem::file_size(file), std::uintmax_t(16006));
        QVERIFY(!session.modified());
        QCOMPARE(session.currentFile(), file);
        QVERIFY(!session.saveNeedsFileName());
    }
}

// A write that fails whoever runs it (even root): the folder named is a regular file.
void TestSession::failedSaveKeepsState()
{
    // Creates a regular file so the save path below runs through it as if it were a folder, which
    // gives ENOTDIR.
    std::ofstream(path("plain.txt")) << "not a folder";
    SettingsSession session(kNow);
    session.setModified(true);
    const std::string file = path("plain.txt") + "/x.qvs";
    const SaveReport report = session.save(file, true);
    QCOMPARE(int(report.status), int(SaveReport::Status::Failed));
    QVERIFY(report.error);
    QCOMPARE(int(report.error->kind), int(Message::Kind::Information));
    QCOMPARE(report.error->helpContext, 7);
    QCOMPARE(report.error->text,
             "An error occured when saving a file.\n" + file + "\nError was \"" + std::strerror(ENOTDIR) + "\"");
    QVERIFY(session.modified());
    QVERIFY(session.isUntitled());
    // A failed save keeps the modified flag and does not offer the name for the recent-files list.
    QVERIFY(!report.addToRecent);
}

// Save As onto a folder is refused before anything is written, and names the folder.
void TestSession::saveOntoFolderRefused()
{
    std::filesystem::create_directory(path("dir.qvs"));
    // A file inside the folder lets the test check below that the refusal deleted nothing.
    std::ofstream(path("dir.qvs/inside.txt")) << "kept";
    SettingsSession session(kNow);
    session.setModified(true);
    const SaveReport report = session.save(path("dir.qvs"), true);
    QCOMPARE(int(report.status), int(SaveReport::Status::Failed));
    QVERIFY(report.error);
    QCOMPARE(int(report.error->kind), int(Message::Kind::Error));
    QCOMPARE(report.error->text, "\"" + path("dir.qvs") + "\" is a folder, not a file; nothing was written.");
    QVERIFY(std::filesystem::is_directory(path("dir.qvs")));
    // The folder still holds just its one entry after the refused save.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(path("dir.qvs")), {}), 1);
    QVERIFY(session.modified() && session.isUntitled());
}

void TestSession::newSettings()
{
    SettingsSession session(kNow);
    // A new session has no file name, so Save needs to ask for one.
    QVERIFY(session.saveNeedsFileName());
    QVERIFY(session.save(path("n.qvs"), true).status == SaveReport::Status::Saved);
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(vehicles::Cost, 1, 1); });
    session.setModified(true);
    // New must also clear this flag; it is set here so the check below can see it reset.
    session.setCompiledWithKnownFolder(true);
    session.newSettings(kNow + 1);
    QVERIFY(session.block() == defaultBlock(kNow + 1));
    QVERIFY(session.isUntitled() && !session.modified() && !session.compiledWithKnownFolder());
    QCOMPARE(session.caption(kTitle), std::string(kTitle));
    // saveQuestion is a free function keyed only by the command, so it can be checked without a
    // session.
    QCOMPARE(saveQuestion(FileCommand::New).text,
             std::string("Changes have been made, do you want to save changes to a file"));
    QCOMPARE(int(saveQuestion(FileCommand::Reopen).buttons), int(Message::Buttons::YesNoCancel));
    // A recent-files menu entry such as "&2, /home/a/b.qvs" has its accelerator prefix and ", "
    // removed to give the path.
    QCOMPARE(reopenFileName("&2, /home/a/b.qvs"), std::string("/home/a/b.qvs"));
}

void TestSession::useTemplate()
{
    // The template is built with its own date, description, author and last-compile date so that
    // each can be seen to be replaced or cleared.
    SettingsBlock t = defaultBlock(100);
    t.setString(header::Description, "Big tanks");
    t.setString(header::Author, "Ann");
    t.setDate(header::DateLastCompiled, 200);
    t.setInt(vehicles::Strength, 900, 5);
    QVERIFY(!writeSettingsFile(path("Tanks.qvt"), t));

    SettingsSession session(kNow);
    const LoadReport report = session.useTemplate(path("Tanks.qvt"), "Bob", kNow);
    // Only the last message is checked, since a template load may also pass on the load's own
    // messages first.
    QCOMPARE(report.messages.back().text, std::string("Template was loaded OK."));
    const SettingsBlock& b = session.block();
    // The template name is the file's name upper-cased with its extension kept: Tanks.qvt gives
    // "TANKS.QVT".
    QCOMPARE(b.getString(templ::TemplateName), std::string("TANKS.QVT"));
    QCOMPARE(b.getString(header::Description), std::string());
    QCOMPARE(b.getString(header::Author), std::string("Bob"));
    QCOMPARE(b.getDate(header::DateCreated), kNow);
    QCOMPARE(b.getDate(header::DateLastCompiled), 0.0);
    // Ordinary settings come across from the template unchanged.
    QCOMPARE(b.getInt(vehicles::Strength, 5), 900);
    QVERIFY(session.isUntitled() && !session.modified());
    QCOMPARE(session.caption(kTitle), std::string(kTitle));

    // A failed load says only what the load says.
    const LoadReport missing = session.useTemplate(path("none.qvt"), "Bob", kNow);
    QCOMPARE(missing.messages.size(), std::size_t(1));
}

void TestSession::addOnCheck_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("csInstalled");
    QTest::addColumn<bool>("amInstalled");
    QTest::addColumn<bool>("csEnabled");
    QTest::addColumn<bool>("amEnabled");
    // Each row gives the five inputs to addOnRequirementCheck, then the expected prompt: its kind,
    // which packs it offers to switch on and the end of its text.
    QTest::addColumn<int>("kind");  // -1 = nothing shown
    QTest::addColumn<bool>("switchCs");
    QTest::addColumn<bool>("switchAm");
    QTest::addColumn<QString>("tail");
    const int question = int(Message::Kind::Confirmation);
    const int info = int(Message::Kind::Information);
    // clang-format off
    QTest::newRow("nothing required")      << 4 << false << false << false << false << -1 << false << false << "";
    QTest::newRow("all present")           << 7 << true << true << true << true << -1 << false << false << "";
    QTest::newRow("cs found, not enabled") << 5 << true << false << false << false << question << true << false
        << "  Red Alert: Counterstrike\nThe Counterstrike pack was found, but not enabled in Quorvane. Do you want it switched on in Quorvane (you need this for it to work correctly)?";
    QTest::newRow("both missing")          << 7 << false << false << false << false << info << false << false
        << "  Red Alert: The Aftermath\n\nThe Counterstrike and Aftermath packs were not found. They may be required to get the most of out the settings. ";
    // Flags 3 require both packs; both are installed but disabled, so one question offers to
    // switch on both.
    QTest::newRow("both off")              << 3 << true << true << false << false << question << true << true
        << "Both addon packs were found, but not enabled in Quorvane. Do you want them switched on in Quorvane? (You need this for it to work correctly)";
    // Aftermath is required but missing while Counterstrike is installed and off: the text names
    // the missing pack first, and only Counterstrike is offered.
    QTest::newRow("am missing, cs off")    << 3 << true << false << false << true << question << true << false
        << "The Aftermath pack was not found. It may be required to get the most of out the settings. The Counterstrike pack was found, but not enabled in Quorvane. Do you want it switched on in Quorvane (you need this for it to work correctly)?";
    // clang-format on
}

void TestSession::addOnCheck()
{
    QFETCH(int, flags);
    QFETCH(bool, csInstalled);
    QFETCH(bool, amInstalled);
    QFETCH(bool, csEnabled);
    QFETCH(bool, amEnabled);
    QFETCH(int, kind);
    QFETCH(bool, switchCs);
    QFETCH(bool, switchAm);
    QFETCH(QString, tail);
    const auto prompt = addOnRequirementCheck(std::uint8_t(flags), csInstalled, amInstalled, csEnabled, amEnabled);
    // No prompt is expected exactly when the row's kind is -1.
    QCOMPARE(prompt.has_value(), kind >= 0);
    if (!prompt)
        return;
    QCOMPARE(int(prompt->message.kind), kind);
    // Every prompt, question or information, uses help context 62.
    QCOMPARE(prompt->message.helpContext, 62);
    QCOMPARE(prompt->switchOnCounterstrike, switchCs);
    QCOMPARE(prompt->switchOnAftermath, switchAm);
    const QString text = QString::fromStdString(prompt->message.text);
    QVERIFY(text.startsWith(QStringLiteral(
        "The author of these settings has indicated that they require the following add-on packs...\n")));
    QVERIFY2(text.endsWith(tail), qPrintable(text));
}

void TestSession::fileProperties()
{
    SettingsBlock b = defaultBlock();
    // 300 characters exceed both text fields; the last two arguments choose which pack is
    // required.
    applyFileProperties(b, std::string(300, 'd'), std::string(300, 'a'), false, true);
    QCOMPARE(b.getInt(header::AddOnFlags), 2 | 4);  // requires Aftermath, custom names block present
    QCOMPARE(b.getString(header::Description).size(), std::size_t(255));
    // Description keeps 255 characters but Author only 254, so the two fields have different
    // limits.
    QCOMPARE(b.getString(header::Author).size(), std::size_t(254));
    applyFileProperties(b, "x", "y", true, false);
    // Each call sets the pack bits afresh, dropping the earlier Aftermath bit, while bit 4 for the
    // custom names block stays set.
    QCOMPARE(b.getInt(header::AddOnFlags), 1 | 4);  // requires Counterstrike, custom names block present
    // The untitled placeholder name is shown as "Unnamed.Qvs".
    QCOMPARE(propertiesFileName("Untitled.qvs"), std::string("Unnamed.Qvs"));
    QCOMPARE(propertiesPathText("Untitled.qvs"), std::string("File Not Saved"));
    // The path text is the folder part of the file's path, trailing slash kept.
    QCOMPARE(propertiesPathText("/games/ra/MINE.QVS"), std::string("/games/ra/"));
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
