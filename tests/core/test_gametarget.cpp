// The game edition the settings are compiled for: stored in the settings file, chosen through the
// session, and followed by the compile (checked through the model of each edition's reader), the
// Remastered mod folder, the online-play files and the lint.
#include "files/session.h"
#include "files/settingsfile.h"
#include "game/gamekeys.h"
#include "game/targetkeys.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"
#include "rules/fingerprint.h"
#include "rules/gamereader.h"
#include "rules/importrun.h"
#include "rules/rulescheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace qrvn::core;
using namespace qrvn::core::fields;
namespace gm = qrvn::core::game;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under `folder`, as paths relative to it with "/" between the parts, sorted.
QStringList filesUnder(const fs::path& folder)
{
    // Paths are made relative and generic so the expected lists can name files as "My
    // Mod/Data/RULES.INI" on every platform.
    QStringList out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out << QString::fromStdString(fs::relative(e.path(), folder).generic_string());
    // Directory iteration order is unspecified, so sorting makes the comparison with the expected
    // lists independent of the file system.
    out.sort();
    return out;
}

// A block with every byte patterned, as an older release or another program may have left it.
SettingsBlock patternedBlock()
{
    SettingsBlock b;
    // The product wraps to a byte, so neighbouring bytes differ and a misplaced byte shows up. For
    // example, i = 40 gives 283, which is stored as 27.
    for (std::size_t i = 0; i < kMainBlockSize; ++i)
        b.mainBytes()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < kCustomBlockSize; ++i)
        b.customBytes()[i] = static_cast<std::uint8_t>(i * 13 + 1);
    // These two header fields are set after the patterning, so they hold the chosen values rather
    // than pattern bytes.
    b.setInt(header::FileVersion, 9);
    b.setInt(header::AddOnFlags, 0x07);
    return b;
}

// One compile's result: the text written, every warning for the settings and the target, and the
// models of the RULES.INI and AFTRMATH.INI texts.
struct Compiled
{
    CompiledText text;
    std::vector<CompileWarning> warnings;
    gm::RulesDatabase rules;
    gm::RulesDatabase aftermath;
};

// Builds the rules text with both main and Aftermath texts enabled (CSEnhance, Aftermath enhanced,
// both parts installed), then gathers the warnings the settings raise and those the text raises
// for the target. It loads each text into a RulesDatabase so tests can query what the edition's
// reader would hold. A failed compile, or one with no Aftermath text, ends the whole test run
// through qFatal. Every test here depends on the Aftermath text existing.
Compiled compile(const SettingsBlock& b)
{
    CompileOptions o;
    o.useCSEnhance = true;
    o.amEnhanced = true;
    o.installed = {true, true};
    NoProgress progress;
    auto text = buildRulesText(b, o, HeaderTexts{}, true, progress);
    if (!text || !text->aftermath)
        qFatal("the compile failed");
    // Setting warnings come first and text warnings follow, so a test sees all of them in one
    // list.
    std::vector<CompileWarning> warnings = compileWarnings(b, o);
    for (CompileWarning& w : targetTextWarnings(b, *text))
        warnings.push_back(std::move(w));
    Compiled c{*text,
               std::move(warnings),
               gm::RulesDatabase::load(joinLines(text->main)),
               gm::RulesDatabase::load(joinLines(*text->aftermath))};
    return c;
}

// Flattens the warnings to their text so tests can use QStringList contains and filter.
QStringList warningTexts(const std::vector<CompileWarning>& warnings)
{
    QStringList out;
    for (const CompileWarning& w : warnings)
        out << QString::fromStdString(w.text());
    return out;
}

}  // namespace

// Each slot checks one place the target reaches. These are the settings file chunk, the session's
// undo, the compile as each edition reads it, the Remastered mod folder, the online-play files,
// the lint, the fingerprint and the import.
class TestGameTarget : public QObject
{
    Q_OBJECT

private slots:
    void namesAndSpellings();
    void settingsFileKeepsTheTargetInItsOwnChunk_data();
    void settingsFileKeepsTheTargetInItsOwnChunk();
    void olderFilesReadAsThe1998GameAndStayByteIdentical();
    void damagedTargetChunkIsRefusedWithANotice();
    void choosingATargetIsOneUndoableChange();
    void eachEditionReadsTheSettingsFromOurOutput_data();
    void eachEditionReadsTheSettingsFromOurOutput();
    void remasteredReadsFixedPointValuesAsSet();
    void compileWarningsFollowTheTarget();
    void remasteredModFolder_data();
    void remasteredModFolder();
    void modFolderRefusesWhatTheLauncherRefuses();
    void onlinePlayFilesReplaceOnlyWithBackups();
    void lintKnowsEachEditionsKeys_data();
    void lintKnowsEachEditionsKeys();
    void fingerprintFollowsTheTarget();
    void importKeepsTheTargetAndNamesWhoReadsAKey();
};

void TestGameTarget::namesAndSpellings()
{
    // Each target has a display name and a short spelling, and both must round-trip through
    // targetFromText.
    const std::vector<std::tuple<GameTarget, std::string, std::string>> rows{
        {GameTarget::Ra1998, "Red Alert 1998", "1998"},
        {GameTarget::CnCNet, "Red Alert 1998 + CnCNet", "cncnet"},
        {GameTarget::Remastered, "Remastered Collection", "remastered"}};
    for (const auto& [target, name, spelling] : rows) {
        QCOMPARE(std::string(targetName(target)), name);
        QCOMPARE(std::string(targetSpelling(target)), spelling);
        QCOMPARE(targetFromText(spelling), std::optional(target));
        QCOMPARE(targetFromText(name), std::optional(target));
    }
    // Reading is case-insensitive. An unknown word or empty text gives no target instead of
    // falling back to a default.
    QCOMPARE(targetFromText("REMASTERED"), std::optional(GameTarget::Remastered));
    QCOMPARE(targetFromText("2020"), std::nullopt);
    QCOMPARE(targetFromText(""), std::nullopt);
    // CnCNet's sixteen keys, none of them a copy of a 1998 key.
    const auto added = gm::keysAddedBy(GameTarget::CnCNet);
    // CnCNet adds exactly sixteen keys. None may share a kind and name with a 1998 key, or the
    // lint and fingerprint could not tell which edition reads it.
    QCOMPARE(added.size(), std::size_t(16));
    for (const gm::TargetKey* k : added)
        QVERIFY2(!gm::findGameKey(k->kind, k->key), std::string(k->key).c_str());
    // Neither of the other editions adds keys of its own.
    QVERIFY(gm::keysAddedBy(GameTarget::Remastered).empty());
    QVERIFY(gm::keysAddedBy(GameTarget::Ra1998).empty());
}

void TestGameTarget::settingsFileKeepsTheTargetInItsOwnChunk_data()
{
    QTest::addColumn<GameTarget>("target");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("size");
    // A chunk costs 14 bytes beyond its text. The same 14 shows in the target rows: "cncnet" (6
    // bytes) gives 20, and "remastered" (10 bytes) gives 24.
    const QString extra = "[XTNK]\r\nStrength=900\r\n";  // 22 bytes: a chunk of 36
    // The 1998 target writes no chunk at all, so a file with no extras stays at the 16006 bytes of
    // the blocks alone.
    QTest::newRow("1998") << GameTarget::Ra1998 << QString() << 16006;
    QTest::newRow("1998, extra rules") << GameTarget::Ra1998 << extra << 16006 + 36;
    QTest::newRow("cncnet") << GameTarget::CnCNet << QString() << 16006 + 20;
    // Both chunks are written: 36 for the extra rules plus 24 for the target.
    QTest::newRow("remastered, extra rules") << GameTarget::Remastered << extra << 16006 + 36 + 24;
}

void TestGameTarget::settingsFileKeepsTheTargetInItsOwnChunk()
{
    QFETCH(GameTarget, target);
    QFETCH(QString, extra);
    QFETCH(int, size);
    // The patterned block makes sure the target chunk does not disturb any byte of either block.
    SettingsBlock b = patternedBlock();
    b.setExtraRules(extra.toStdString());
    b.setTarget(target);
    const std::vector<std::uint8_t> image = settingsImage(b);
    QCOMPARE(int(image.size()), size);
    // The blocks are where they always were, byte for byte.
    QVERIFY(std::equal(b.mainBytes().begin(), b.mainBytes().end(), image.begin()));
    SettingsBlock back;
    std::string notice;
    // A false return means the read succeeded. An empty notice means nothing was refused or
    // repaired.
    QVERIFY(!readSettingsImage(image, back, {}, &notice));
    QCOMPARE(notice, std::string());
    QCOMPARE(back.target(), target);
    QCOMPARE(back.extraRules(), extra.toStdString());
    QVERIFY(back == b);
}

// Guards the file format for older files. A file with no target chunk must read as the 1998 game,
// and writing it again must give the same bytes.
void TestGameTarget::olderFilesReadAsThe1998GameAndStayByteIdentical()
{
    // Files written before targets existed: no chunk, or only the extra rules chunk.
    for (const std::string extra : {"", "[AI]\r\nFixAIParanoid=yes\r\n"}) {
        SettingsBlock old = defaultBlock(0);
        old.setExtraRules(extra);
        const std::vector<std::uint8_t> image = settingsImage(old);
        SettingsBlock read;
        // A non-default target is set first, so the test proves the read sets the target instead
        // of leaving what the block already held.
        read.setTarget(GameTarget::Remastered);  // whatever the block held before
        QVERIFY(!readSettingsImage(image, read));
        QCOMPARE(read.target(), GameTarget::Ra1998);
        // Because the 1998 target writes no chunk, rewriting the file reproduces the old image
        // exactly.
        QVERIFY(settingsImage(read) == image);
        // Chosen and put back, the target leaves the file and the compile as they were.
        SettingsSession session(read, "old.qvs");
        session.setTarget(GameTarget::Remastered);
        // Going back to 1998 is still a real change with its own undo. Even so, the image and the
        // compiled main text must match the untouched file.
        const Change back = session.setTarget(GameTarget::Ra1998);
        QVERIFY(!back.empty());
        QVERIFY(settingsImage(session.block()) == image);
        QCOMPARE(compile(session.block()).text.main, compile(old).text.main);
    }
}

// Each kind of damage to the target chunk must fail the read with a notice naming the cause. The
// target drops to 1998, and the main block is still read intact.
void TestGameTarget::damagedTargetChunkIsRefusedWithANotice()
{
    SettingsBlock b = defaultBlock(0);
    // CnCNet is chosen so the good image has a target chunk, starting right where the 16006 bytes
    // of the blocks end.
    b.setTarget(GameTarget::CnCNet);
    const std::vector<std::uint8_t> good = settingsImage(b);
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    };
    // Flipping the low bit of the last byte breaks the check sum stored at the end of the chunk.
    const std::vector<Case> cases{
        {"wrong check sum", [](auto& i) { i.back() ^= 1; }, "check sum"},
        {"unknown version", [](auto& i) { i[16006 + 4] = 2; }, "format version 2"},
        {"cut short", [](auto& i) { i.resize(i.size() - 2); }, "runs past the end"},
        {"unknown target",
         [](auto& i) {
             // A target of a later version, with its own check sum.
             SettingsBlock c = defaultBlock(0);
             // A Remastered image is used because "remastereX" has the same ten letters as
             // "remastered", so the chunk length and every offset stay valid.
             c.setTarget(GameTarget::Remastered);
             i = settingsImage(c);
             const std::string later = "remastereX";
             // The target text starts 10 bytes into the chunk. Overwriting it in place keeps the
             // chunk size as it was.
             std::copy(later.begin(), later.end(), i.begin() + 16006 + 10);
             // Recomputes a bitwise CRC-32 (reflected polynomial 0xEDB88320, initial and final
             // inversion) over the new text alone. The read then passes the sum check and must
             // refuse on the unknown name.
             std::uint32_t crc = 0xFFFFFFFFu;
             for (char ch : later) {
                 crc ^= std::uint8_t(ch);
                 for (int bit = 0; bit < 8; ++bit)
                     crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
             }
             crc = ~crc;
             // The sum goes right after the text, low byte first.
             for (int n = 0; n < 4; ++n)
                 i[16006 + 10 + later.size() + std::size_t(n)] = std::uint8_t(crc >> (8 * n));
         },
         "\"remastereX\" is unknown"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so one case's damage cannot leak into the next.
        std::vector<std::uint8_t> image = good;
        c.damage(image);
        SettingsBlock read;
        std::string notice;
        QVERIFY2(!readSettingsImage(image, read, {}, &notice), c.name);
        QCOMPARE(read.target(), GameTarget::Ra1998);
        QVERIFY2(notice.find(c.reason) != std::string::npos, (std::string(c.name) + ": " + notice).c_str());
        // The refusal is confined to the chunk, so the settings blocks read exactly as written.
        QVERIFY(read.mainBytes() == b.mainBytes());
        // The notice is also wrapped into the message shown to the user, which names the file and
        // opens the parenthesis for the cause.
        QVERIFY(
            damagedExtraRulesMessage("S.QVS", notice).starts_with("The target stored in \"S.QVS\" cannot be read ("));
    }
}

void TestGameTarget::choosingATargetIsOneUndoableChange()
{
    // Choosing a target goes through the session, so it gets an undoable Change like any byte
    // edit.
    SettingsSession session(defaultBlock(0), "s.qvs");
    const Change change = session.setTarget(GameTarget::Remastered);
    QCOMPARE(change.kind, ChangeKind::TargetChoice);
    QCOMPARE(change.label, std::string("Target: Remastered Collection"));
    // The target lives outside the block bytes. The change reports only targetChanged, yet it
    // still marks the session modified.
    QVERIFY(change.targetChanged && !change.bytesChanged && !change.empty());
    QVERIFY(session.modified());
    QCOMPARE(session.block().target(), GameTarget::Remastered);
    session.undo(change);
    QCOMPARE(session.block().target(), GameTarget::Ra1998);
    session.redo(change);
    QCOMPARE(session.block().target(), GameTarget::Remastered);
    // Choosing the target already set yields an empty change, so the undo history gets no no-op
    // entry.
    QVERIFY(session.setTarget(GameTarget::Remastered).empty());
}

// What each edition reads from our output, through the model of its reader, for settings that
// touch every difference between the editions.
void TestGameTarget::eachEditionReadsTheSettingsFromOurOutput_data()
{
    QTest::addColumn<GameTarget>("target");
    QTest::newRow("1998") << GameTarget::Ra1998;
    QTest::newRow("cncnet") << GameTarget::CnCNet;
    QTest::newRow("remastered") << GameTarget::Remastered;
}

// The settings are picked to hit each difference between the editions. They cover fixed-point
// values, a difficulty section, EnemyHealth, AI keys only CnCNet adds, and a start-up key placed
// in [Aftermath].
void TestGameTarget::eachEditionReadsTheSettingsFromOurOutput()
{
    QFETCH(GameTarget, target);
    SettingsBlock b = defaultBlock(0);
    b.setTarget(target);
    b.setFloat(general::TurboBoost, 2.5f);
    // The trailing 1 picks the first difficulty record, which the rows below read as [Easy].
    b.setFloat(difficulty::Armor, 1.3f, 1);  // [Easy]
    b.setInt(general::EnemyHealth, 0);
    b.setFloat(general::BuildSpeed, 0.5f);
    // The extra rules hold keys only CnCNet's edition reads, so the two other editions must read
    // none of them.
    b.setExtraRules("[AI]\r\nFixAIParanoid=yes\r\nEasyAIGoldValue=30\r\n\r\n"
                    "[Aftermath]\r\nAftermathFastBuildSpeed=yes\r\n");
    const Compiled c = compile(b);
    const bool remastered = target == GameTarget::Remastered;
    const bool cncnet = target == GameTarget::CnCNet;
    using Want = std::optional<std::string>;
    struct Row
    {
        const char* section;
        const char* key;
        Want want;  ///< the value text the edition holds; nullopt: it reads none of ours
    };
    const std::vector<Row> rows{
        {"General", "TurboBoost", "2.5"},
        {"General", "BuildSpeed", "0.5"},
        {"Easy", "Armor", remastered ? Want() : Want("1.3")},
        {"General", "EnemyHealth", remastered ? Want() : Want("no")},
        {"AI", "FixAIParanoid", cncnet ? Want("yes") : Want()},
        {"AI", "EasyAIGoldValue", cncnet ? Want("30") : Want()},
        // A start-up key the extra rules hold in [Aftermath], a section the compile otherwise
        // writes into AFTRMATH.INI: CnCNet's edition reads it from RULES.INI only.
        {"Aftermath", "AftermathFastBuildSpeed", cncnet ? Want("yes") : Want()},
    };
    for (const Row& r : rows) {
        // A key is found either among the shared game keys or among those a target adds. Its
        // parser decides how its value text is compared.
        const gm::GameKey* k = gm::findGameKey(gm::sectionKind(r.section), r.key);
        const gm::TargetKey* added = gm::findAddedKey(gm::sectionKind(r.section), r.key);
        QVERIFY(k || added);
        const std::string_view parser = k ? k->parser : added->parser;
        // editionValue consults both the RULES.INI and the AFTRMATH.INI models the way the chosen
        // edition would.
        const auto got = gm::editionValue(target, {&c.rules, &c.aftermath}, r.section, r.key);
        // Both sides are brought to the edition's canonical form, so "2.5" and "2.50", or "no" and
        // "No", compare equal. An absent value stays absent.
        const auto canonical = [&](const Want& w) {
            return w ? std::optional(gm::canonicalValue(parser, *w, target)) : std::nullopt;
        };
        QVERIFY2(canonical(got) == canonical(r.want),
                 (std::string(r.section) + "." + r.key + ": " + got.value_or("<none>")).c_str());
    }
    // The Remastered Collection's compile leaves out what it does not read.
    QCOMPARE(c.rules.hasSection("Easy"), !remastered);
    QCOMPARE(c.rules.value("General", "EnemyHealth").has_value(), !remastered);
}

void TestGameTarget::remasteredReadsFixedPointValuesAsSet()
{
    // Values the 1998 game cannot hold (above 255.996, finer than 1/256) reach the Remastered
    // Collection as set: its 16.16 reading of our text is the stored value to the fourth decimal.
    const std::vector<const Field*> keys{&general::TurboBoost, &general::ChronoDuration, &general::GapRegenInterval};
    // These values test the fixed-point extremes. 300.25 and 65535.5 exceed the 1998 limit, and
    // 1.0001, 0.0002 and 12.3456 need finer than 1/256. 255.999 sits just above 255.996, and 0.1
    // is not exact in binary.
    for (const float v : {300.25f, 1.0001f, 65535.5f, 0.0002f, 12.3456f, 255.999f, 0.1f}) {
        SettingsBlock b = defaultBlock(0);
        b.setTarget(GameTarget::Remastered);
        for (const Field* f : keys)
            b.setFloat(*f, v);
        const Compiled c = compile(b);
        for (const Field* f : keys) {
            const auto text = gm::editionValue(GameTarget::Remastered, {&c.rules, &c.aftermath}, "General", f->name);
            QVERIFY(text);
            // The value text is read as 16.16 fixed point, as Remastered reads it, then scaled
            // back to a real number.
            const double read = gm::parseFixed16(*text) / 65536.0;
            // The allowance is half a unit of the fourth decimal plus one 16.16 step. For example,
            // 0.0002 × 65536 is about 13.1, and 13 / 65536 ≈ 0.000198 is within it.
            QVERIFY2(std::abs(read - double(v)) <= 0.00005 + 1.0 / 65536,
                     (std::string(f->name) + "=" + *text + " for " + std::to_string(v)).c_str());
        }
        // Only the 1998 targets warn about such values.
        for (const QString& w : warningTexts(c.warnings))
            QVERIFY2(!w.contains("255.996") && !w.contains("1/256"), qPrintable(w));
    }
    // The default target is 1998, so the same out-of-range value now does raise the range warning,
    // naming the 255.996 limit.
    SettingsBlock old = defaultBlock(0);
    old.setFloat(general::TurboBoost, 300.25f);
    QVERIFY(warningTexts(compile(old).warnings)
                .join('\n')
                .contains("[General] TurboBoost=300.25: the game holds "
                          "decimals from 0 to 255.996 only"));
}

void TestGameTarget::compileWarningsFollowTheTarget()
{
    // Expected texts are matched whole, so any rewording of these warnings must change the test
    // too.
    const QString difficulty = "[Easy, Normal, Difficult]: not written: the Remastered Collection reads no difficulty "
                               "sections (its launcher supplies the difficulty values)";
    const QString enemyHealth = "[General] EnemyHealth=Yes: not written: the Remastered Collection does not read "
                                "EnemyHealth";
    // The limit minus 24 is what a player can build: 100 − 24 = 76.
    const QString aircraft = "[Maximums] Aircraft=100: CnCNet's edition refuses to build once a count plus 24 "
                             "reaches this value: a player can build 76";
    const QString england = "[England] Armor=1.2: forced to 0.9 in multiplayer by the Remastered Collection";
    const QString mcv = "[General] MCVUndeploy=Yes: taken from the lobby in multiplayer by the Remastered Collection";
    for (const GameTarget target : kGameTargets) {
        SettingsBlock b = defaultBlock(0);
        b.setTarget(target);
        // England's armour is set to a non-default value, so Remastered's multiplayer override has
        // something to warn about.
        b.setFloat(countries::Armor, 1.2f, int(*findNumber(countryList(), "England")));
        // MCVUndeploy is flipped from its default, whatever that is, so the lobby override warning
        // is raised.
        b.setInt(general::MCVUndeploy, !defaultBlock(0).getInt(general::MCVUndeploy));
        const QStringList warnings = warningTexts(compile(b).warnings);
        const bool remastered = target == GameTarget::Remastered;
        QCOMPARE(warnings.contains(difficulty), remastered);
        QCOMPARE(warnings.contains(enemyHealth), remastered);
        QCOMPARE(warnings.contains(england), remastered);
        QCOMPARE(warnings.contains(mcv), remastered);
        // Remastered gives one warning naming MPLAYER.INI, and the other editions give none.
        QCOMPARE(warnings.filter("MPLAYER.INI").size(), remastered ? 1 : 0);
        QCOMPARE(warnings.contains(aircraft), target == GameTarget::CnCNet);
        // The count of five comes from the default [Maximums] values with CnCNet's offset of 24,
        // not only from the Aircraft value set here.
        QCOMPARE(warnings.filter("[Maximums]").size(), target == GameTarget::CnCNet ? 5 : 0);
    }
}

void TestGameTarget::remasteredModFolder_data()
{
    QTest::addColumn<bool>("workshop");
    QTest::addColumn<bool>("aftermath");
    QTest::addColumn<QStringList>("files");
    // The rules text goes both in the mod folder and in its Data folder, next to the ccmod.json
    // manifest.
    const QStringList mod{"My Mod/Data/RULES.INI", "My Mod/RULES.INI", "My Mod/ccmod.json"};
    QTest::newRow("local, no Aftermath text") << false << false << mod;
    QTest::newRow("local") << false << true
                           << QStringList{"My Mod/AFTRMATH.INI",
                                          "My Mod/Data/AFTRMATH.INI",
                                          "My Mod/Data/RULES.INI",
                                          "My Mod/RULES.INI",
                                          "My Mod/ccmod.json"};
    // A workshop mod differs only in its folder name, which gains "_Workshop".
    QStringList workshop;
    for (const QString& f : mod)
        workshop << "My Mod_Workshop/" + f;
    QTest::newRow("workshop") << true << false << workshop;
}

void TestGameTarget::remasteredModFolder()
{
    QFETCH(bool, workshop);
    QFETCH(bool, aftermath);
    QFETCH(QStringList, files);
    // The mod folder is created inside a temporary directory, so nothing persists between rows.
    QTemporaryDir dir;
    SettingsBlock b = defaultBlock(0);
    b.setTarget(GameTarget::Remastered);
    CompileRequest request;
    request.options.installed = {true, true};
    request.options.useCSEnhance = true;
    request.options.amEnhanced = aftermath;
    ModFolderRequest mod;
    mod.folder = dir.path().toStdString();
    mod.manifest.name = "My Mod";
    // The author and description carry a quote and a newline, which the manifest must escape as
    // JSON and read back unchanged.
    mod.manifest.author = "A \"quoted\" author";
    mod.manifest.description = "line one\nline two";
    mod.manifest.versionHigh = 2;
    mod.manifest.versionLow = 13;
    mod.workshop = workshop;
    request.mod = mod;
    NoProgress progress;
    const CompileResult result = compileSettings(b, request, progress, {});
    QCOMPARE(result.status, CompileStatus::Success);
    QCOMPARE(result.message, std::string(kCompiledSuccessfully));
    // The files written must be exactly these, with no extra or missing file under the chosen
    // folder.
    QCOMPARE(filesUnder(mod.folder), files);
    const fs::path own = mod.modFolder();
    QCOMPARE(readText(own / "RULES.INI"), readText(own / "Data" / "RULES.INI"));
    if (aftermath)
        QCOMPARE(readText(own / "AFTRMATH.INI"), readText(own / "Data" / "AFTRMATH.INI"));
    // The Remastered compile leaves out difficulty sections here as well.
    QVERIFY(readText(own / "RULES.INI").find("[Easy]") == std::string::npos);

    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(readText(own / "ccmod.json")));
    QVERIFY(json.isObject());
    const QJsonObject m = json.object();
    // The manifest holds exactly seven keys. Versions and load order must be JSON numbers, not
    // strings.
    QCOMPARE(m.keys().size(), 7);
    QCOMPARE(m["name"].toString(), QString("My Mod"));
    QCOMPARE(m["author"].toString(), QString("A \"quoted\" author"));
    QCOMPARE(m["description"].toString(), QString("line one\nline two"));
    QCOMPARE(m["game_type"].toString(), QString("RA"));
    QVERIFY(m["version_high"].isDouble() && m["version_low"].isDouble() && m["load_order"].isDouble());
    QCOMPARE(m["version_high"].toInt(), 2);
    QCOMPARE(m["version_low"].toInt(), 13);

    // A second compile keeps the first one's files as backups and drops an Aftermath text the
    // settings no longer write.
    request.options.amEnhanced = false;
    QCOMPARE(compileSettings(b, request, progress, {}).status, CompileStatus::Success);
    // Each RULES.INI is kept as RULES.BAK next to the one replaced.
    QVERIFY(fs::exists(own / "RULES.BAK") && fs::exists(own / "Data" / "RULES.BAK"));
    QVERIFY(!fs::exists(own / "AFTRMATH.INI") && !fs::exists(own / "Data" / "AFTRMATH.INI"));
}

void TestGameTarget::modFolderRefusesWhatTheLauncherRefuses()
{
    // A version is a major number with an optional minor after one dot. Leading zeros are dropped,
    // so "12.07" gives 7.
    QCOMPARE(parseModVersion("1.0"), std::optional(std::pair(1, 0)));
    QCOMPARE(parseModVersion("3"), std::optional(std::pair(3, 0)));
    QCOMPARE(parseModVersion("12.07"), std::optional(std::pair(12, 7)));
    // Refused versions include a major of 0, empty text, a dangling dot, a sign, three parts,
    // letters, and a number too large to hold.
    for (const char* bad : {"0.9", "", "1.", "-1.0", "1.2.3", "x", "1.-2", "99999999999.0"})
        QVERIFY2(!parseModVersion(bad), bad);
    // Spaces at both ends and the trailing dot are dropped, and each of < > : ? becomes "_".
    // "A<b>:c?." thus becomes "A_b__c_".
    QCOMPARE(modFolderName("  A<b>:c?. "), std::string("A_b__c_"));
    ModFolderRequest r;
    r.folder = "/somewhere";
    // A name of only spaces and dots leaves no usable folder name, so the request is refused.
    r.manifest.name = " ..";
    QVERIFY(modFolderProblem(r));
    r.manifest.name = "Fine";
    QVERIFY(!modFolderProblem(r));
    // A major version of 0 is refused here too, as parseModVersion refuses "0.9".
    r.manifest.versionHigh = 0;
    QVERIFY(modFolderProblem(r));
}

void TestGameTarget::onlinePlayFilesReplaceOnlyWithBackups()
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // These files stand in the folder before the compile, to see which ones it replaces and which
    // it leaves alone.
    std::ofstream(folder / "spawn.xdp", std::ios::binary) << "old spawn\r\n";
    std::ofstream(folder / "RULES.INI", std::ios::binary) << "the game's own\r\n";
    SettingsBlock b = defaultBlock(0);
    b.setTarget(GameTarget::CnCNet);
    CompileRequest request;
    request.options.installed = {true, true};
    request.options.useCSEnhance = true;
    request.options.amEnhanced = true;
    request.spawnFolder = folder;
    NoProgress progress;
    const CompileResult result = compileSettings(b, request, progress, {});
    QCOMPARE(result.status, CompileStatus::Success);
    // The spawn file is replaced only after a spawn.BAK copy is made. SPAWNAM.XDP is added, and
    // the game's own RULES.INI is left untouched.
    QCOMPARE(filesUnder(folder), (QStringList{"RULES.INI", "SPAWNAM.XDP", "spawn.BAK", "spawn.xdp"}));
    QCOMPARE(readText(folder / "spawn.BAK"), std::string("old spawn\r\n"));
    QCOMPARE(readText(folder / "RULES.INI"), std::string("the game's own\r\n"));
    // The compiled settings go into spawn.xdp, not into RULES.INI.
    QVERIFY(readText(folder / "spawn.xdp").find("[General]") != std::string::npos);
}

void TestGameTarget::lintKnowsEachEditionsKeys_data()
{
    QTest::addColumn<GameTarget>("target");
    // The checked text goes to RULES.INI, to AFTRMATH.INI, or to a map, which makes start-up keys
    // behave differently for CnCNet.
    QTest::addColumn<int>("where");  // 0 RULES.INI, 1 AFTRMATH.INI, 2 a map
    QTest::addColumn<QStringList>("findings");
    // Each expected finding is a check id, a key, and a phrase that the message must contain. The
    // findings are listed in the order the lint reports them.
    QTest::newRow("1998") << GameTarget::Ra1998 << 0
                          << QStringList{"not-read-by-target ParabombsInMultiplayer ignored by the 1998 game",
                                         "fixed-range TurboBoost",
                                         "not-read-by-target EasyAIGoldValue ignored by the 1998 game"};
    // In CnCNet's RULES.INI every key is read where it stands. Only the 16.16 range of
    // TurboBoost=300.5 is flagged.
    QTest::newRow("cncnet, RULES.INI") << GameTarget::CnCNet << 0 << QStringList{"fixed-range TurboBoost"};
    QTest::newRow("cncnet, AFTRMATH.INI")
        << GameTarget::CnCNet << 1
        << QStringList{"start-up-only-key ParabombsInMultiplayer AFTRMATH.INI", "fixed-range TurboBoost"};
    QTest::newRow("cncnet, map") << GameTarget::CnCNet << 2
                                 << QStringList{"start-up-only-key ParabombsInMultiplayer a map",
                                                "fixed-range TurboBoost"};
    QTest::newRow("remastered") << GameTarget::Remastered << 0
                                << QStringList{
                                       "not-read-by-target ParabombsInMultiplayer ignored by the Remastered Collection",
                                       "not-read-by-target EnemyHealth does not read",
                                       "target-override MCVUndeploy lobby",
                                       "not-read-by-target EasyAIGoldValue ignored by the Remastered Collection",
                                       "target-override Armor 0.9",
                                       "not-read-by-target Armor does not read"};
}

void TestGameTarget::lintKnowsEachEditionsKeys()
{
    QFETCH(GameTarget, target);
    QFETCH(int, where);
    QFETCH(QStringList, findings);
    // The text covers one key for each kind of difference: a CnCNet-only start-up key,
    // EnemyHealth, an out-of-range TurboBoost, a Remastered lobby override, a CnCNet AI key, a
    // country Armor and a difficulty Armor.
    std::string text = "[General]\r\nParabombsInMultiplayer=yes\r\nEnemyHealth=no\r\nTurboBoost=300.5\r\n"
                       "MCVUndeploy=yes\r\n\r\n"
                       "[AI]\r\nEasyAIGoldValue=30\r\n\r\n"
                       "[England]\r\nArmor=1.2\r\n\r\n"
                       "[Easy]\r\nArmor=1.2\r\n";
    // A [Basic] section is put in front so the text reads as a map.
    if (where == 2)
        text = "[Basic]\r\nName=Test\r\n\r\n" + text;
    rules::CheckOptions options;
    options.target = target;
    options.aftermathFile = where == 1;
    options.fileKind = where == 2 ? rules::FileKind::Map : rules::FileKind::Rules;
    // Missing-section and success findings are turned off, so only target-related findings remain
    // to count.
    options.missingSections = false;
    options.successes = false;
    const rules::CheckResult result = rules::checkRulesText(text, options);
    QStringList got;
    for (const rules::CheckFinding& f : result.findings)
        got << QString::fromStdString(std::string(rules::checkRow(f.kind).id) + " " + f.key + ": " + f.message);
    QCOMPARE(got.size(), findings.size());
    for (int i = 0; i < findings.size(); ++i) {
        const QStringList words = findings[i].split(' ');
        // The first word is the check id, the second the key, and the rest the phrase looked for
        // anywhere in the message.
        const QString id = words[0], key = words[1], phrase = words.mid(2).join(' ');
        QVERIFY2(got[i].startsWith(id + " " + key + ":") && got[i].contains(phrase),
                 qPrintable(got[i] + " | expected " + findings[i]));
    }
}

void TestGameTarget::fingerprintFollowsTheTarget()
{
    // Text b differs from a in EnemyHealth and FixAIParanoid. Text c differs only in TurboBoost,
    // and 300.5 − 256 = 44.5.
    const std::string a = "[General]\r\nTurboBoost=300.5\r\nEnemyHealth=no\r\n\r\n[AI]\r\nFixAIParanoid=yes\r\n";
    const std::string b = "[General]\r\nTurboBoost=300.5\r\nEnemyHealth=yes\r\n\r\n[AI]\r\nFixAIParanoid=no\r\n";
    const std::string c = "[General]\r\nTurboBoost=44.5\r\nEnemyHealth=no\r\n\r\n[AI]\r\nFixAIParanoid=yes\r\n";
    // Each text is fingerprinted alone as one rules file.
    const auto print = [](const std::string& text, GameTarget t) {
        const std::vector<gm::RulesFile> files{{text, false}};
        return gm::rulesFingerprint(files, t);
    };
    // The 1998 game reads neither FixAIParanoid nor more than 8.8 bits: 300.5 and 44.5 agree.
    QCOMPARE(print(a, GameTarget::Ra1998) == print(c, GameTarget::Ra1998), true);
    // EnemyHealth is read by the 1998 game, so a and b must differ for it.
    QVERIFY(print(a, GameTarget::Ra1998) != print(b, GameTarget::Ra1998));  // EnemyHealth
    // CnCNet's edition reads FixAIParanoid too.
    QVERIFY(print(a, GameTarget::CnCNet) != print(b, GameTarget::CnCNet));
    // The Remastered Collection reads neither EnemyHealth nor FixAIParanoid, but all of 300.5.
    QCOMPARE(print(a, GameTarget::Remastered), print(b, GameTarget::Remastered));
    // Remastered reads the full 300.5, so a and c differ for it.
    QVERIFY(print(a, GameTarget::Remastered) != print(c, GameTarget::Remastered));
    // The same text fingerprints differently under two targets, so a fingerprint belongs to one
    // edition.
    QVERIFY(print(a, GameTarget::Ra1998) != print(a, GameTarget::CnCNet));
}

void TestGameTarget::importKeepsTheTargetAndNamesWhoReadsAKey()
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "RULES.INI";
    // The file holds one key only CnCNet reads and one shared key. It is imported once for each
    // target.
    std::ofstream(file, std::ios::binary) << "[AI]\r\nFixAIParanoid=yes\r\n\r\n[General]\r\nTurboBoost=2\r\n";
    for (const GameTarget target : kGameTargets) {
        SettingsBlock b = defaultBlock(0);
        b.setTarget(target);
        ImportRequest request;
        request.file = file;
        // The clock is fixed at 0.0, so the run does not depend on real time.
        request.clock = [] { return 0.0; };
        const ImportResult result = importRulesFile(request, b);
        QCOMPARE(result.status, ImportStatus::Converted);
        QCOMPARE(b.target(), target);  // the edition is the user's choice, not the file's
        // A key the editions do not all read is kept as extra rules, whatever the target.
        QCOMPARE(b.extraRules(), std::string("[AI]\r\nFixAIParanoid=yes\r\n"));
        const std::string note =
            "FixAIParanoid key in [AI]: kept as extra rules; only Red Alert 1998 + CnCNet reads it.";
        const bool named =
            std::ranges::any_of(result.log, [&](const std::string& l) { return l.find(note) != std::string::npos; });
        // The log names who reads the key only when the chosen target does not read it.
        QCOMPARE(named, target != GameTarget::CnCNet);
    }
}

QTEST_GUILESS_MAIN(TestGameTarget)
#include "test_gametarget.moc"
