// Quick change over a patterned block: the ticked properties of the selected records are set,
// owner boxes act in three states, nothing else moves, and refused changes write nothing. Also the
// selection step and an open editor's takeover of the quick-changed fields.
#include "editors/editorform.h"
#include "editors/workingcopy.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/quickchangeplan.h"

#include <QTest>

#include <set>
#include <string>

using namespace qrvn::core;

// Tests the quick change: a QuickChange names a group, the selected records, the ticked properties
// with their values, and thirteen owner boxes. planQuickChange checks it against a SettingsBlock
// and returns a QuickPlan of writes and problems; applyQuickChange also performs the writes, and
// the tests show it writes nothing when any problem exists. Every test starts from patternedBlock,
// so a stray write to any byte makes the whole-block comparison fail. quickSelectionStep gives the
// values the dialog shows for a selection, and plan.fields() is what an open WorkingCopy takes
// over through takeOver and merged.
Q_DECLARE_METATYPE(qrvn::core::QuickChange)
Q_DECLARE_METATYPE(qrvn::core::QuickProblem::Kind)

namespace {

using P = QuickProperty;
using Kind = QuickProblem::Kind;

// Every byte differs from its neighbours, so a write to a wrong field or record shows.
SettingsBlock patternedBlock()
{
    SettingsBlock b;
    for (std::size_t i = 0; i < b.mainBytes().size(); ++i)
        b.mainBytes()[i] = std::uint8_t((i * 7 + 3) & 0xff);
    for (std::size_t i = 0; i < b.customBytes().size(); ++i)
        b.customBytes()[i] = std::uint8_t((i * 13 + 5) & 0xff);
    // Older files said "no secondary weapon" with -1.
    b.setInt(fields::vehicles::Secondary, -1, 3);
    // Structure 5 gets a readable name so that the own-prerequisite message can be checked for it.
    b.setString(fields::structures::Name, "Power Plant", 5);
    return b;
}

// Each pair ticks property p with value v through QuickChange's operator[]. The records are kept
// exactly as given, including duplicates and numbers out of range, so that the planner is the one
// that has to deal with them.
QuickChange change(QuickGroup g, std::vector<int> records, std::vector<std::pair<P, std::int64_t>> values = {})
{
    QuickChange c;
    c.group = g;
    c.records = std::move(records);
    for (const auto& [p, v] : values)
        c[p] = v;
    return c;
}

// "-" grey, "1" checked, "0" unchecked, in storage order.
OwnerBoxes owners(std::string_view boxes)
{
    // Reads one character per box for all out.size() boxes, so the string must be at least that
    // long; every caller passes thirteen characters. Any character other than '1' or '0' gives
    // Grey.
    OwnerBoxes out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = boxes[i] == '1' ? OwnerBox::Checked : boxes[i] == '0' ? OwnerBox::Unchecked : OwnerBox::Grey;
    return out;
}

QuickChange withOwners(QuickChange c, std::string_view boxes)
{
    c.owners = owners(boxes);
    return c;
}

}  // namespace

class TestQuickChangePlan : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a change and the fields it must write, as "Field=value" or "Owner.flag=value",
    // for every selected record; every other byte of the block must stay as it was.
    void setsTickedPropertiesOnly_data()
    {
        // Each row is a change plus the list of fields it must write, applied to every selected
        // record.
        QTest::addColumn<QuickChange>("change");
        QTest::addColumn<QStringList>("expected");
        const auto S = QuickGroup::Structures;
        const auto V = QuickGroup::Vehicles;
        const auto I = QuickGroup::Infantry;
        // clang-format off
        QTest::newRow("structures cost, strength, armour")
            << change(S, {1, 5, 50}, {{P::Cost, 500}, {P::Strength, 9999}, {P::Armor, 4}})
            << QStringList{"Cost=500", "Strength=9999", "Armor=4"};
        // Tech level 0 is accepted as a level and not taken as "unset"; the refusal rows put the
        // accepted range between -1 and 15.
        QTest::newRow("tech level 0 is a level")
            << change(S, {2}, {{P::TechLevel, 0}, {P::Bib, 1}}) << QStringList{"TechLevel=0", "Bib=1"};
        QTest::newRow("tech level -1")
            << change(I, {1, 26}, {{P::TechLevel, -1}}) << QStringList{"TechLevel=-1"};
        // Vehicle 3 holds -1 for Secondary from patternedBlock, yet the write still stores 0.
        QTest::newRow("vehicle secondary none is 0, also over a stored -1")
            << change(V, {2, 3}, {{P::Secondary, 0}, {P::Primary, 0}}) << QStringList{"Secondary=0", "Primary=0"};
        QTest::newRow("structure secondary none is 0")
            << change(S, {7}, {{P::Secondary, 0}}) << QStringList{"Secondary=0"};
        QTest::newRow("another structure as prerequisite")
            << change(S, {4, 6}, {{P::Prerequisite1, 5}, {P::Prerequisite2, 0}})
            << QStringList{"Prerequisite1=5", "Prerequisite2=0"};
        QTest::newRow("vehicle prerequisites, speed")
            << change(V, {36}, {{P::Prerequisite1, 50}, {P::Prerequisite2, 1}, {P::Speed, 100}})
            << QStringList{"Prerequisite1=50", "Prerequisite2=1", "Speed=100"};
        QTest::newRow("infantry speed 0, crushable, prerequisite")
            << change(I, {3, 4}, {{P::Speed, 0}, {P::Crushable, 0}, {P::Prerequisite1, 0}})
            << QStringList{"Speed=0", "Crushable=0", "Prerequisite1=0"};
        // Grey boxes leave their owner bits untouched, so only elements 8 and 9 are written.
        QTest::newRow("owner boxes out of grey only: France on, England off")
            << withOwners(change(V, {1, 2, 3}), "--------10---") << QStringList{"Owner.8=1", "Owner.9=0"};
        QTest::newRow("owner boxes all set, neutral included")
            << withOwners(change(I, {26}), "1111111111111")
            << QStringList{"Owner.0=1", "Owner.1=1", "Owner.2=1", "Owner.3=1", "Owner.4=1", "Owner.5=1", "Owner.6=1",
                           "Owner.7=1", "Owner.8=1", "Owner.9=1", "Owner.10=1", "Owner.11=1", "Owner.12=1"};
        // Ticking ownership with every box grey writes nothing.
        QTest::newRow("ownership ticked, every box grey") << withOwners(change(S, {1, 2}), "-------------") << QStringList{};
        QTest::newRow("nothing ticked") << change(S, {1, 2, 3}) << QStringList{};
        QTest::newRow("nothing selected") << change(V, {}, {{P::Cost, 10}}) << QStringList{};
        // A record selected twice is written once, which is why the write count below uses the
        // number of distinct records.
        QTest::newRow("a record selected twice") << change(V, {4, 4}, {{P::Cost, 10}}) << QStringList{"Cost=10"};
        // clang-format on
    }
    void setsTickedPropertiesOnly()
    {
        QFETCH(QuickChange, change);
        QFETCH(QStringList, expected);
        const SettingsBlock before = patternedBlock();
        SettingsBlock expect = before;
        const Group& g = group(groupOf(change.group));
        // The expected block is built with plain setInt writes, one per expected field per
        // selected record. "Owner.n" supplies element n, and a name without a dot uses element 0.
        // A duplicated record sets the same value twice, which changes nothing.
        for (int r : change.records)
            for (const QString& e : expected) {
                const QStringList nameValue = e.split(QLatin1Char('='));
                const QStringList nameIndex = nameValue[0].split(QLatin1Char('.'));
                const Field* f = findField(g, nameIndex[0].toStdString());
                QVERIFY2(f, qPrintable(e));
                expect.setInt(*f, nameValue[1].toLongLong(), r, nameIndex.size() > 1 ? nameIndex[1].toInt() : 0);
            }

        SettingsBlock block = before;
        const QuickPlan plan = applyQuickChange(block, change);
        QVERIFY(plan.ok());
        // Comparing whole blocks catches a write to any field or record the row did not list.
        QVERIFY(block == expect);
        QCOMPARE(plan.changesSomething(), !(before == expect));
        // For example, three fields over records {1, 5, 50} make nine writes, and {4, 4} with one
        // field makes one.
        QCOMPARE(int(plan.writes.size()),
                 int(expected.size()) * int(std::set<int>(change.records.begin(), change.records.end()).size()));
    }

    // A refused change writes nothing at all, not even its valid parts.
    void refusedChangesWriteNothing_data()
    {
        // The record column is the record the problem names, or 0 when the problem is about a
        // value rather than a record.
        QTest::addColumn<QuickChange>("change");
        QTest::addColumn<QuickProblem::Kind>("kind");
        QTest::addColumn<int>("record");
        const auto S = QuickGroup::Structures;
        const auto V = QuickGroup::Vehicles;
        const auto I = QuickGroup::Infantry;
        // clang-format off
        QTest::newRow("structure as its own first prerequisite")
            << change(S, {4, 5}, {{P::Cost, 10}, {P::Prerequisite1, 5}}) << Kind::OwnPrerequisite << 5;
        QTest::newRow("structure as its own second prerequisite")
            << change(S, {5}, {{P::Prerequisite2, 5}}) << Kind::OwnPrerequisite << 5;
        QTest::newRow("tech level 16") << change(S, {1}, {{P::TechLevel, 16}}) << Kind::OutOfRange << 0;
        QTest::newRow("tech level -2") << change(V, {1}, {{P::TechLevel, -2}}) << Kind::OutOfRange << 0;
        // A vehicle speed of 0 is refused, while the infantry row above accepts speed 0.
        QTest::newRow("vehicle speed 0") << change(V, {1}, {{P::Speed, 0}}) << Kind::OutOfRange << 0;
        QTest::newRow("secondary -1") << change(V, {1}, {{P::Secondary, -1}}) << Kind::OutOfRange << 0;
        QTest::newRow("weapon 44") << change(I, {1}, {{P::Primary, 44}}) << Kind::OutOfRange << 0;
        QTest::newRow("cost 0") << change(I, {1}, {{P::Cost, 0}}) << Kind::OutOfRange << 0;
        QTest::newRow("vehicles have no bib") << change(V, {1}, {{P::Bib, 1}}) << Kind::NotOffered << 0;
        QTest::newRow("structures have no speed") << change(S, {1}, {{P::Speed, 5}}) << Kind::NotOffered << 0;
        QTest::newRow("infantry have one prerequisite")
            << change(I, {1}, {{P::Prerequisite2, 3}}) << Kind::NotOffered << 0;
        // The ranges shown here are 1 to 50 for structures and 1 to 36 for vehicles, and record 0
        // is never a record. Record 1 is valid, but the change is refused all the same.
        QTest::newRow("structure 51") << change(S, {1, 51}, {{P::Cost, 10}}) << Kind::NoSuchRecord << 51;
        QTest::newRow("vehicle 37") << change(V, {37}, {{P::Cost, 10}}) << Kind::NoSuchRecord << 37;
        QTest::newRow("record 0") << change(I, {0}, {{P::Cost, 10}}) << Kind::NoSuchRecord << 0;
        // clang-format on
    }
    void refusedChangesWriteNothing()
    {
        QFETCH(QuickChange, change);
        QFETCH(QuickProblem::Kind, kind);
        QFETCH(int, record);
        SettingsBlock block = patternedBlock();
        const QuickPlan plan = applyQuickChange(block, change);
        // Exactly one problem per row, each with a non-empty message. After that, no write may be
        // planned and the block must match a fresh pattern.
        QCOMPARE(plan.problems.size(), std::size_t(1));
        QCOMPARE(plan.problems.front().kind, kind);
        QCOMPARE(plan.problems.front().record, record);
        QVERIFY(!plan.problems.front().message.empty());
        QVERIFY(plan.writes.empty());
        QVERIFY(block == patternedBlock());
    }

    void ownPrerequisiteNamesTheStructure()
    {
        const QuickPlan plan =
            planQuickChange(patternedBlock(), change(QuickGroup::Structures, {5}, {{P::Prerequisite1, 5}}));
        QVERIFY(!plan.ok());
        // The message uses the name stored in the record's Name field, set to "Power Plant" in
        // patternedBlock.
        QVERIFY(plan.problems.front().message.find("Power Plant") != std::string::npos);
    }

    // Apply announces only records whose values change; an open editor takes over every field set.
    void planReportsWhatChanges()
    {
        SettingsBlock block = patternedBlock();
        // Vehicle 2 already costs 700 before planning, so the plan's write changes nothing for it.
        block.setInt(fields::vehicles::Cost, 700, 2);
        const QuickPlan plan = planQuickChange(block, change(QuickGroup::Vehicles, {1, 2, 3}, {{P::Cost, 700}}));
        // changedRecords leaves out record 2, but fields() still lists all three records in
        // selection order, so fields()[1] is record 2. An editor therefore takes over every field
        // the change set.
        QCOMPARE(plan.changedRecords(), (std::vector<int>{1, 3}));
        QCOMPARE(plan.fields().size(), std::size_t(3));
        QCOMPARE(plan.fields()[1].record, 2);
        QVERIFY(*plan.fields()[1].field == fields::vehicles::Cost);

        block.setInt(fields::vehicles::Cost, 700, 1);
        block.setInt(fields::vehicles::Cost, 700, 3);
        // With all three records already at 700, the plan changes nothing.
        const QuickPlan same = planQuickChange(block, change(QuickGroup::Vehicles, {1, 2, 3}, {{P::Cost, 700}}));
        QVERIFY(!same.changesSomething());
        QVERIFY(same.changedRecords().empty());
    }

    void selectionStep()
    {
        SettingsBlock block = patternedBlock();
        using namespace fields::vehicles;
        block.setInt(Cost, 1234, 3);
        // Armour 9 has no entry in the list, so it shows as empty.
        block.setInt(Armor, 9, 3);  // no such armour: no entry
        block.setInt(TechLevel, 0, 3);
        // Owner element i gets i % 2, so box 0 reads unchecked and box 1 checked.
        for (int i = 0; i < 13; ++i)
            block.setInt(Owner, i % 2, 3, i);

        const int one[] = {3};
        // A single selected record shows its own stored values. A property the group lacks, such
        // as Bib for vehicles, shows empty.
        const QuickShown shown = quickSelectionStep(block, QuickGroup::Vehicles, one);
        QCOMPARE(shown[P::Cost], std::optional<std::int64_t>(1234));
        QCOMPARE(shown[P::Armor], std::optional<std::int64_t>());
        QCOMPARE(shown[P::TechLevel], std::optional<std::int64_t>(0));
        QCOMPARE(shown[P::Secondary], std::optional<std::int64_t>(0));  // a stored -1 reads as none
        QCOMPARE(shown[P::Bib], std::optional<std::int64_t>());
        QCOMPARE(shown.owners[0], OwnerBox::Unchecked);
        QCOMPARE(shown.owners[1], OwnerBox::Checked);

        const int several[] = {1, 2, 3};
        // With more than one record selected, every group shows the same reset: grey boxes, cost
        // 1, tech level 0, and no armour or primary weapon. The stored values are ignored.
        for (QuickGroup g : kQuickGroups) {
            const QuickShown reset = quickSelectionStep(block, g, several);
            QCOMPARE(reset.owners, owners("-------------"));
            QCOMPARE(reset[P::Cost], std::optional<std::int64_t>(1));
            QCOMPARE(reset[P::TechLevel], std::optional<std::int64_t>(0));
            QCOMPARE(reset[P::Armor], std::optional<std::int64_t>());
            QCOMPARE(reset[P::Primary], std::optional<std::int64_t>());
        }
        // An empty selection gives fixed starting values that differ by group: infantry speed 0
        // but vehicle speed 1, matching the refusal of a vehicle speed of 0.
        QCOMPARE(quickSelectionStep(block, QuickGroup::Infantry, {})[P::Crushable], std::optional<std::int64_t>(1));
        QCOMPARE(quickSelectionStep(block, QuickGroup::Infantry, {})[P::Speed], std::optional<std::int64_t>(0));
        QCOMPARE(quickSelectionStep(block, QuickGroup::Vehicles, {})[P::Speed], std::optional<std::int64_t>(1));
    }

    // An editor open on the vehicles takes over the quick-changed fields and keeps its other
    // working values: a temporary save in one record and an unsaved edit in its controls.
    void editorTakesOverOnlyTheQuickChangedFields()
    {
        using namespace fields::vehicles;
        // The form is dereferenced directly, so the test relies on the vehicle settings form being
        // found.
        const editors::EditorForm& form = *editors::findForm("Tvehiclesettings");
        SettingsBlock settings = defaultBlock();  // names a store accepts
        editors::WorkingCopy copy(form, settings);
        // Finds the control bound to element 0 of the named field, so an array field such as Owner
        // maps to its first box. An unknown name returns controls.size().
        const auto indexOf = [&](std::string_view name) {
            for (std::size_t i = 0; i < form.controls.size(); ++i)
                if (form.controls[i].field && form.controls[i].field->name == name && form.controls[i].element == 0)
                    return i;
            return form.controls.size();
        };
        // A temporary save of record 2 (Sight), and record 1's controls with an unsaved Speed.
        editors::RecordValues record2 = copy.show(2);
        record2.values[indexOf("Sight")] = std::int64_t{77};
        // A stored but unsaved record 2 is a pending store; it must survive takeOver, which is why
        // storesPending is still true afterwards.
        QVERIFY(copy.store(2, record2));
        editors::RecordValues controls = copy.show(1);
        controls.values[indexOf("Speed")] = std::int64_t{42};

        const QuickPlan plan = applyQuickChange(
            settings, withOwners(change(QuickGroup::Vehicles, {1, 2}, {{P::Cost, 900}}), "1------------"));
        QVERIFY(plan.ok());
        // takeOver copies only the plan's fields from settings into the copy's block, so record 2
        // gets cost 900 and owner 0 set while keeping its temporary Sight of 77.
        copy.takeOver(settings, plan.fields());
        QCOMPARE(copy.block().getInt(Cost, 1), std::int64_t{900});
        QCOMPARE(copy.block().getInt(Cost, 2), std::int64_t{900});
        QCOMPARE(copy.block().getInt(Owner, 2, 0), std::int64_t{1});
        QCOMPARE(copy.block().getInt(Sight, 2), std::int64_t{77});
        QVERIFY(copy.storesPending());

        // merged lays the plan's fields over record 1's current controls, so cost and owner come
        // from the quick change and the unsaved Speed of 42 stays.
        const editors::RecordValues merged = copy.merged(1, controls, plan.fields());
        QCOMPARE(std::get<std::int64_t>(merged.values[indexOf("Cost")]), std::int64_t{900});
        QCOMPARE(std::get<std::int64_t>(merged.values[indexOf("Speed")]), std::int64_t{42});
        QCOMPARE(std::get<std::int64_t>(merged.values[indexOf("Owner")]), std::int64_t{1});
        // Nothing but the unsaved Speed separates the merged controls from the working record.
        editors::RecordValues withoutSpeed = merged;
        withoutSpeed.values[indexOf("Speed")] = copy.show(1).values[indexOf("Speed")];
        QVERIFY(!copy.differs(1, withoutSpeed));
        // With Speed restored from the working record, the merged values equal that record, so
        // differs reports a difference only because of the unsaved edit.
        QVERIFY(copy.differs(1, merged));
    }
};

QTEST_GUILESS_MAIN(TestQuickChangePlan)
#include "test_quickchangeplan.moc"
