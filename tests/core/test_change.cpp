// Changes as data: which fields a change wrote, the session as the one writer (apply, undo and
// redo byte for byte), the merge of repeated edits, and the history as Markdown notes.
#include "files/change.h"
#include "files/session.h"
#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/historyreport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qrvn::core;
using namespace qrvn::core::fields;

namespace {

// A fixed clock value passed to defaultBlock and to every session, so blocks built separately in
// one test can compare equal.
constexpr double kNow = 46000.25;

// Writes each path as group key, record, field name and, when the index is not negative, the index
// in brackets, each followed by a space. For example, Verses index 2 of warheads record 3 becomes
// "warheads.3.Verses[2] ".
std::string paths(const std::vector<FieldPath>& fields)
{
    std::string out;
    for (const FieldPath& p : fields)
        out += std::string(group(p.field->group).key) + "." + std::to_string(p.record) + "."
               + std::string(p.field->name) + (p.index >= 0 ? "[" + std::to_string(p.index) + "]" : "") + " ";
    return out;
}

}  // namespace

// Each slot works on real blocks and sessions. The load and template tests go through settings
// files written to a QTemporaryDir.
class TestChange : public QObject
{
    Q_OBJECT

private slots:
    void changedFieldsNameEveryWrittenField();
    void reservedBytesAreAChangeWithoutFields();
    void sessionAppliesUndoesAndRedoesByteForByte();
    void aChangeThatWritesNothingIsEmpty();
    void loadIsOneChangeAndItsCorrectionAnother();
    void templateIsOneChange();
    void mergeOnlyRepeatedEditsOfOneControl_data();
    void mergeOnlyRepeatedEditsOfOneControl();
    void recordsLabel();
    void markdownNotesOneSectionPerChange();
};

// The expected order is not the order of the writes, so changedFields reports fields in an order
// of its own. The header author is reported as record 1 even though no record was passed.
void TestChange::changedFieldsNameEveryWrittenField()
{
    const SettingsBlock a = defaultBlock(kNow);
    SettingsBlock b = a;
    b.setInt(vehicles::Cost, 801, 5);
    b.setInt(warheads::Verses, 7, 3, 2);
    b.setString(header::Author, "Nadia");
    b.setString(customVehicles::Image, "LIVE", 2);
    QCOMPARE(
        QString::fromStdString(paths(changedFields(a, b))),
        QString::fromStdString(std::string("header.1.Author warheads.3.Verses[2] vehicles.5.Cost vehicles.2.Image ")));
    // Identical blocks must give no paths at all.
    QVERIFY(changedFields(a, a).empty());
}

void TestChange::reservedBytesAreAChangeWithoutFields()
{
    // A byte of the main block that belongs to no field, yet undo must put it back.
    std::vector<bool> covered(kMainBlockSize);
    for (const Group& g : groups())
        if (g.part == BlockPart::Main)
            for (int n = 1; n <= g.records; ++n)
                for (const Field& f : g.fields)
                    for (std::size_t i = 0; i < f.width() * f.count; ++i)
                        covered[g.offsetOf(f, n) + i] = true;
    // This is the first byte no field covers, and the test requires that one exists.
    const auto reserved = std::size_t(std::find(covered.begin(), covered.end(), false) - covered.begin());
    QVERIFY(reserved < kMainBlockSize);
    auto before = std::make_shared<const SettingsBlock>(defaultBlock(kNow));
    auto after = std::make_shared<SettingsBlock>(*before);
    // Flipping every bit makes sure the byte differs whatever the default held.
    after->mainBytes()[reserved] ^= 0xFF;
    const Change c = makeChange(ChangeKind::Import, "Import", before, after);
    // No field names the byte, yet the change is not empty. So empty() must look at the bytes, not
    // only at the field list.
    QCOMPARE(QString::fromStdString(paths(c.fields)), QString());
    QVERIFY(!c.empty());
}

void TestChange::sessionAppliesUndoesAndRedoesByteForByte()
{
    SettingsSession session(kNow);
    const SettingsBlock start = session.block();
    const Change c = session.apply(ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [](SettingsBlock& b) {
        b.setInt(vehicles::Cost, 900, 1);
        b.setExtraRules("[Foo]\r\nBar=1\r\n");
    });
    QVERIFY(session.modified());
    // Extra rules are reported by this flag and not as a field path, which is why only the cost
    // shows in the paths.
    QVERIFY(c.extraRulesChanged);
    QCOMPARE(paths(c.fields), std::string("vehicles.1.Cost "));
    const SettingsBlock done = session.block();
    session.undo(c);
    // Undo restores the starting block exactly, including the empty extra rules, and redo brings
    // back the edited block.
    QVERIFY(session.block() == start);
    QCOMPARE(session.block().extraRules(), std::string());
    session.redo(c);
    QVERIFY(session.block() == done);
    // The snapshot of the change is shared, not written: a later change leaves it as it was.
    session.apply(
        ChangeKind::QuickChange, "Quick Change: 1 object", [](SettingsBlock& b) { b.setInt(vehicles::Cost, 5, 1); });
    // The later quick change writes 5 to the same field, yet the first change's snapshots still
    // read 900 and the starting cost.
    QCOMPARE(c.after->getInt(vehicles::Cost, 1), 900);
    QCOMPARE(c.before->getInt(vehicles::Cost, 1), start.getInt(vehicles::Cost, 1));
}

void TestChange::aChangeThatWritesNothingIsEmpty()
{
    SettingsSession session(kNow);
    const SettingsBlock* live = &session.block();
    // Resetting miscellaneous settings on a block that already holds the defaults writes no byte.
    const Change c = session.apply(
        ChangeKind::Miscellaneous, "Reset Misc. Settings", [](SettingsBlock& b) { defaults::resetMiscellaneous(b); });
    QVERIFY(c.empty());
    QVERIFY(!session.modified());
    // An empty change leaves the session's block object in place instead of swapping in a copy.
    QCOMPARE(&session.block(), live);  // the settings were not even replaced
}

// A file with Prerequisite2 at -1 loads as two changes: the load itself, then a correction. Only
// the prerequisite is corrected, so the cost of 1234 does not appear in the correction.
void TestChange::loadIsOneChangeAndItsCorrectionAnother()
{
    QTemporaryDir dir;
    SettingsBlock file = defaultBlock(kNow);
    file.setInt(vehicles::Prerequisite2, -1, 3);
    file.setInt(vehicles::Cost, 1234, 3);
    const std::string name = dir.filePath(QStringLiteral("pre.qvs")).toStdString();
    // writeSettingsFile returns something false on success, hence the negation.
    QVERIFY(!writeSettingsFile(name, file));
    SettingsSession session(kNow);
    const LoadReport report = session.load(name, true, kNow);
    QCOMPARE(report.changes.size(), std::size_t(2));
    QCOMPARE(int(report.changes[0].kind), int(ChangeKind::Load));
    // The label upper-cases the file name: pre.qvs becomes "Open PRE.QVS".
    QCOMPARE(report.changes[0].label, std::string("Open PRE.QVS"));
    QVERIFY(*report.changes[0].after == file);
    QCOMPARE(int(report.changes[1].kind), int(ChangeKind::LoadCorrection));
    QCOMPARE(paths(report.changes[1].fields), std::string("vehicles.3.Prerequisite2 "));
    QVERIFY(session.modified());  // the correction is a change the file lacks
    // Undoing only the correction gives back the block exactly as the file held it.
    session.undo(report.changes[1]);
    QVERIFY(session.block() == file);
}

void TestChange::templateIsOneChange()
{
    QTemporaryDir dir;
    SettingsBlock file = defaultBlock(kNow);
    file.setInt(vehicles::Cost, 1234, 3);
    const std::string name = dir.filePath(QStringLiteral("base.qvt")).toStdString();
    QVERIFY(!writeSettingsFile(name, file));
    SettingsSession session(kNow);
    const SettingsBlock start = session.block();
    // The template's content, plus the author given here, becomes a single change from the
    // starting block to the new one.
    const LoadReport report = session.useTemplate(name, "Nadia", kNow + 1);
    QCOMPARE(report.changes.size(), std::size_t(1));
    const Change& c = report.changes[0];
    QCOMPARE(int(c.kind), int(ChangeKind::Template));
    QCOMPARE(c.label, std::string("Template BASE.QVT"));
    QVERIFY(*c.before == start);
    QVERIFY(*c.after == session.block());
    QCOMPARE(session.block().getString(header::Author), std::string("Nadia"));
    // Applying a template leaves the session unmodified, unlike a load that needed a correction.
    QVERIFY(!session.modified());
}

// Merging needs the same non-empty key and a gap of a second or less: 0.4 s merges, 1.5 s does
// not, another key does not, and an empty key never does.
void TestChange::mergeOnlyRepeatedEditsOfOneControl_data()
{
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<double>("secondsApart");
    QTest::addColumn<bool>("merges");
    QTest::newRow("digits typed into one box") << "SE_VCost"
                                               << "SE_VCost" << 0.4 << true;
    QTest::newRow("a pause of more than a second") << "SE_VCost"
                                                   << "SE_VCost" << 1.5 << false;
    QTest::newRow("another box") << "SE_VCost"
                                 << "SE_VSpeed" << 0.2 << false;
    QTest::newRow("button presses carry no key") << ""
                                                 << "" << 0.1 << false;
}

void TestChange::mergeOnlyRepeatedEditsOfOneControl()
{
    QFETCH(QString, firstKey);
    QFETCH(QString, secondKey);
    QFETCH(double, secondsApart);
    QFETCH(bool, merges);
    SettingsSession session(kNow);
    const SettingsBlock start = session.block();
    Change first =
        session.apply(ChangeKind::EditorCommit, "Cost", [](SettingsBlock& b) { b.setInt(vehicles::Cost, 8, 1); });
    // Key and time are set on the returned copies after apply, so only canMerge and mergeChanges
    // see them.
    first.mergeKey = firstKey.toStdString();
    first.time = 100;
    Change second =
        session.apply(ChangeKind::EditorCommit, "Cost", [](SettingsBlock& b) { b.setInt(vehicles::Cost, 85, 1); });
    second.mergeKey = secondKey.toStdString();
    second.time = 100 + secondsApart;
    QCOMPARE(canMerge(first, second), merges);
    if (!merges)
        return;
    // The merged change runs from the first change's before, the start, to the second's after, a
    // cost of 85, and names the cost field once.
    const Change both = mergeChanges(first, second);
    QVERIFY(*both.before == start);
    QVERIFY(*both.after == session.block());
    QCOMPARE(paths(both.fields), std::string("vehicles.1.Cost "));
}

void TestChange::recordsLabel()
{
    const SettingsBlock a = defaultBlock(kNow);
    SettingsBlock b = a;
    // With no changed field the label is the bare title, with one record it adds that record's
    // identifier, and with more records it gives a count.
    QCOMPARE(qrvn::core::recordsLabel("Vehicle Settings", GroupId::Vehicles, changedFields(a, b)),
             std::string("Vehicle Settings"));
    b.setString(customVehicles::Image, "LIVE", 2);
    QCOMPARE(qrvn::core::recordsLabel("Vehicle Settings", GroupId::Vehicles, changedFields(a, b)),
             std::string("Vehicle Settings: ") + std::string(recordEntry(GroupId::Vehicles, 2).id));
    b.setInt(vehicles::Cost, 1, 3);
    b.setInt(vehicles::Cost, 1, 4);
    // Records 2, 3 and 4 changed, so the label counts 3 objects.
    QCOMPARE(qrvn::core::recordsLabel("Vehicle Settings", GroupId::Vehicles, changedFields(a, b)),
             std::string("Vehicle Settings: 3 objects"));
}

void TestChange::markdownNotesOneSectionPerChange()
{
    SettingsSession session(kNow);
    const int cost = int(session.block().getInt(vehicles::Cost, 1));
    const Change c = session.apply(
        ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [](SettingsBlock& b) { b.setInt(vehicles::Cost, 801, 1); });
    const Change e = session.apply(
        ChangeKind::ExtraRulesEdit, "Extra Rules", [](SettingsBlock& b) { b.setExtraRules("[Foo]\r\nBar=1\r\n"); });
    // Each change is paired with its time text, and the call also takes the label the history
    // begins at and how many older changes were dropped, here 3.
    const std::string md = historyMarkdown({{&c, "23:41:05"}, {&e, "23:42:00"}}, "Open MINE.QVS", 3);
    QVERIFY2(md.starts_with("# Settings history\n\nBegins at: Open MINE.QVS\n\n3 older changes were let go"),
             md.c_str());
    QVERIFY2(md.find("## 1. Vehicle Settings: 1TNK\n\n*23:41:05*\n\n- ") != std::string::npos, md.c_str());
    // The cost line shows the session's default cost for record 1 as the old value and 801 as the
    // new one.
    QVERIFY2(md.find("/ Cost: " + std::to_string(cost) + " \xE2\x86\x92 801\n") != std::string::npos, md.c_str());
    QVERIFY2(md.find("## 2. Extra Rules\n") != std::string::npos, md.c_str());
    // The extra rules text appears with its brackets escaped for Markdown and with the line break
    // shown as a space before Bar.
    QVERIFY2(md.find("\\[Foo\\] Bar") != std::string::npos, md.c_str());
}

QTEST_GUILESS_MAIN(TestChange)
#include "test_change.moc"
