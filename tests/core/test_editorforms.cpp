// The editor forms as data, and the working copy every editor keeps.
#include "editors/editorform.h"
#include "editors/workingcopy.h"
#include "model/catalogue.h"
#include "model/defaults.h"

#include <QTest>

#include <limits>
#include <set>
#include <string>
#include <tuple>

using namespace qrvn::core;
using namespace qrvn::core::editors;

namespace {

// Fills every main and custom byte with a pattern, main byte i = (i*7 + seed) mod 256 and custom
// byte i = (i*13 + seed) mod 256. For seed 3, main bytes 0, 1 and 37 hold 3, 10 and 6. This gives
// booleans other than 0 and 1, negative numbers and broken string lengths, and different seeds
// give different blocks.
SettingsBlock patternedBlock(unsigned seed)
{
    SettingsBlock b;
    for (std::size_t i = 0; i < b.mainBytes().size(); ++i)
        b.mainBytes()[i] = std::uint8_t((i * 7 + seed) & 0xff);
    for (std::size_t i = 0; i < b.customBytes().size(); ++i)
        b.customBytes()[i] = std::uint8_t((i * 13 + seed) & 0xff);
    return b;
}

// Returns the index of the control with this object name and element, or form.controls.size() when
// there is none; the same object name can appear once per element, so both must match.
std::size_t indexOf(const EditorForm& form, std::string_view objectName, std::uint8_t element = 0)
{
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        if (form.controls[i].objectName == objectName && form.controls[i].element == element)
            return i;
    return form.controls.size();
}

// True when offset falls in the group's records in that block part, from base up to but not
// including base + recordSize*records; e.g. base 100, recordSize 20 and 3 records cover 100 to
// 159. recordSize is widened before the multiply.
bool inGroup(const Group& g, std::size_t offset, BlockPart part)
{
    return g.part == part && offset >= g.base && offset < g.base + std::size_t(g.recordSize) * g.records;
}

// Compares fields by value, so a Field equal to an edited one counts even if it is a different
// object.
bool edits(const EditorForm& form, const Field& f)
{
    for (const Field* e : editedFields(form))
        if (*e == f)
            return true;
    return false;
}

// Whether main-block byte `offset` belongs to a field the editor edits.
bool inEditedField(const EditorForm& form, std::size_t offset)
{
    // Checks each main-part edited field in each record, numbered from 1; a field covers
    // width*count bytes from offsetOf(field, n).
    for (const Field* f : editedFields(form)) {
        const Group& g = group(f->group);
        // Custom-part fields are skipped because the offset checked is an offset in the main
        // block.
        if (g.part != BlockPart::Main)
            continue;
        for (int n = 1; n <= g.records; ++n) {
            const std::size_t at = g.offsetOf(*f, n);
            if (offset >= at && offset < at + f->width() * f->count)
                return true;
        }
    }
    return false;
}

}  // namespace

// Checks the editor forms against the field registry and catalogue lists, then drives WorkingCopy
// through show, store and commitTo to check what each editor may read and write.
class TestEditorForms : public QObject
{
    Q_OBJECT

private slots:
    // Each form needs a unique class name, a unique window number if it has one, and a save number
    // from 1 to 22; with the final count of 22 forms, every save number is used exactly once.
    void formsAgreeWithTheFieldRegistry()
    {
        std::set<int> windows, saves;
        std::set<std::string_view> classes;
        for (const EditorForm& form : editorForms()) {
            QVERIFY2(classes.insert(form.className).second, form.className.data());
            if (form.windowNumber)
                QVERIFY2(windows.insert(*form.windowNumber).second, form.className.data());
            QVERIFY2(saves.insert(form.saveNumber).second, form.className.data());
            QVERIFY(form.saveNumber >= 1 && form.saveNumber <= 22);
            // A form without controls has no control checks.
            if (form.controls.empty())
                continue;

            // names keys on object name and element together, since one control name may cover
            // several elements of a field.
            std::set<std::pair<std::string_view, int>> names;
            // shown records each displayed field element by group, offset and element, so the
            // coverage check below does not depend on which Field object a control points to.
            std::set<std::tuple<GroupId, std::uint16_t, int>> shown;
            for (const FormControl& c : form.controls) {
                const std::string where = std::string(form.className) + "." + std::string(c.objectName);
                QVERIFY2(names.insert({c.objectName, c.element}).second, where.c_str());
                QVERIFY2(c.page < form.pages.size(), where.c_str());
                // A custom-ID control has no field of its own; it needs the form to name a custom
                // group to write to.
                if (c.kind == ControlKind::CustomId) {
                    QVERIFY2(form.customGroup.has_value(), where.c_str());
                    continue;
                }
                QVERIFY2(c.field != nullptr, where.c_str());
                QVERIFY2(edits(form, *c.field), where.c_str());
                QVERIFY2(c.element < c.field->count, where.c_str());
                shown.insert({c.field->group, c.field->offset, c.element});
                // Spin and decimal bounds must fit the field's stored type, so any value the
                // control allows can be written.
                if (c.kind == ControlKind::Spin || c.kind == ControlKind::Decimal) {
                    QVERIFY2(c.minimum <= c.maximum, where.c_str());
                    QVERIFY2(c.minimum >= typeMinimum(*c.field) && c.maximum <= typeMaximum(*c.field), where.c_str());
                    // Fixed-point and cell distances hold at most 255.996 in the game.
                    if (c.kind == ControlKind::Decimal)
                        QVERIFY2(c.minimum >= 0 && c.maximum <= 255.996, where.c_str());
                }
                if (c.kind == ControlKind::List) {
                    QVERIFY2(c.list != Ref::None, where.c_str());
                    // One vocabulary: a list offers the catalogue list its field refers to.
                    QVERIFY2(c.field->ref == Ref::None || c.list == c.field->ref, where.c_str());
                    // An empty catalogue list would leave the control nothing to offer.
                    QVERIFY2(!listItems(c.list).empty(), where.c_str());
                }
            }
            // Every element of every field the editor edits is either shown or listed as kept.
            for (const Field* f : editedFields(form)) {
                bool kept = false;
                for (const Field* k : form.kept)
                    kept = kept || *k == *f;
                for (int e = 0; e < f->count; ++e)
                    QVERIFY2(kept || shown.count({f->group, f->offset, e}),
                             (std::string(form.className) + " misses " + std::string(f->name)).c_str());
            }
        }
        QCOMPARE(int(editorForms().size()), 22);
    }

    // The one table of object kinds the writer, reader, report and editors share.
    void objectKindsAgreeWithTheRegistry()
    {
        // Each object kind's custom group lies in the custom block part with the same record count
        // as its main group, so record n of one matches record n of the other. Its first field's
        // name matches the kind's customized flag. Any of the five field pointers may be null, but
        // a non-null one belongs to the kind's group.
        for (const ObjectKind& k : objectKinds()) {
            const Group& custom = group(k.custom);
            QCOMPARE(custom.part, BlockPart::Custom);
            QCOMPARE(custom.records, group(k.group).records);
            QCOMPARE(custom.fields.front().name, k.customized->name);
            for (const Field* f : {k.customized, k.name, k.owner, k.prerequisite1, k.prerequisite2})
                QVERIFY(!f || f->group == k.group);
            // Looking the kind up by either group must return this same table entry, compared by
            // address.
            QCOMPARE(objectKind(k.group), &k);
            QCOMPARE(objectKind(k.custom), &k);
        }
        // The general settings are no object kind, so the lookup gives null.
        QVERIFY(!objectKind(GroupId::General));
        // A form with a custom group must edit an object kind whose custom group is that one.
        for (const EditorForm& form : editorForms())
            if (form.customGroup)
                QCOMPARE(objectKind(form.group)->custom, *form.customGroup);
    }

    void gameRangesWin_data()
    {
        // Each case names a form class, a control object name and the exact minimum and maximum
        // that control must carry.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        // The game's sight table has 11 entries; strength 0 divides by zero at the first repair;
        // a projectile's rate of turn is one byte in the game.
        QTest::newRow("vehicle sight") << "Tvehiclesettings"
                                       << "SE_Sight" << 0.0 << 10.0;
        QTest::newRow("infantry sight") << "Tinfantryform"
                                        << "SE_sight" << 0.0 << 10.0;
        QTest::newRow("structure sight") << "TStructureSettings"
                                         << "Sightt" << 0.0 << 10.0;
        QTest::newRow("vehicle strength") << "Tvehiclesettings"
                                          << "SE_Strength" << 1.0 << 32767.0;
        QTest::newRow("structure strength") << "TStructureSettings"
                                            << "SE_Strength" << 1.0 << 32767.0;
        QTest::newRow("vehicle cost") << "Tvehiclesettings"
                                      << "SE_Price" << 0.0 << 32767.0;
        QTest::newRow("structure cost") << "TStructureSettings"
                                        << "SE_price" << 0.0 << 32767.0;
        QTest::newRow("projectile ROT") << "TProjStatsForm"
                                        << "SE_ROT" << 0.0 << 255.0;
    }
    void gameRangesWin()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        // findForm gives null for an unknown class name; QVERIFY ends the test before the pointer
        // is used.
        const EditorForm* f = findForm(form.toStdString());
        QVERIFY(f);
        const std::size_t i = indexOf(*f, control.toStdString());
        QVERIFY(i < f->controls.size());
        QCOMPARE(f->controls[i].minimum, minimum);
        QCOMPARE(f->controls[i].maximum, maximum);
    }

    void listsOfferWhatTheGameHas()
    {
        // The structure list has 51 entries, starting with "None" as number 0, so a prerequisite
        // can be empty.
        const auto prereq = listItems(Ref::Structure);
        QCOMPARE(int(prereq.size()), 51);
        QCOMPARE(prereq.front().text, std::string("None"));
        QCOMPARE(prereq.front().number, 0);
        const auto images = listItems(Ref::InfantryImage);
        QCOMPARE(int(images.size()), 18);
        // Infantry image numbers do not run without gaps: 25 is in the list and 17 is not; a
        // projectile list has no entry 0.
        QVERIFY(listHas(Ref::InfantryImage, 25));
        QVERIFY(!listHas(Ref::InfantryImage, 17));
        QVERIFY(!listHas(Ref::StructureImage, 43));
        QVERIFY(listHas(Ref::StructureImage, 48));
        QVERIFY(!listHas(Ref::Projectile, 0));
        QCOMPARE(listItems(Ref::Sound).size(), soundList().size());
        const auto weapons = listItems(Ref::Weapon);
        QCOMPARE(int(weapons.size()), 44);
        // The weapon list is ordered by its text, not by weapon number.
        QVERIFY(std::is_sorted(
            weapons.begin(), weapons.end(), [](const ListItem& a, const ListItem& b) { return a.text < b.text; }));
    }

    void toolTipNamesTheKeyAndTheReading()
    {
        const EditorForm& v = *findForm("Tvehiclesettings");
        const FormControl& reload = v.controls[indexOf(v, "FSE_Reload")];
        // A tool tip has three lines: the description, "Range min to max" from the control's
        // bounds, and the key written plus how the game reads it, with any note on its effect.
        QCOMPARE(toolTip(reload),
                 std::string("Time delay between reloading ammo rounds\nRange 0 to 100\nWrites Reload; the game "
                             "reads a fixed-point number, 0 to 255.996 (no effect in the game)"));
        QCOMPARE(toolTip(v.controls[indexOf(v, "SE_Sight")]),
                 std::string("Sight range, in cells\nRange 0 to 10\nWrites Sight; the game reads a whole number"));
        const FormControl& preA = v.controls[indexOf(v, "CB_PreA")];
        // For a list control only the written key is checked, by substring.
        QVERIFY(toolTip(preA).find("Writes Prerequisite;") != std::string::npos);
    }

    // An editor opened and committed without an edit leaves every byte as it was, whatever the
    // bytes: odd booleans, -1 for none, damaged string lengths and all.
    void untouchedCommitChangesNothing()
    {
        for (const EditorForm& form : editorForms()) {
            if (form.controls.empty())
                continue;
            // Seed 3 fills the block with values no editor would write, so a byte lost or
            // rewritten on the way through shows up.
            const SettingsBlock original = patternedBlock(3);
            WorkingCopy copy(form, original);
            for (int n = 1; n <= copy.records(); ++n) {
                const RecordValues shown = copy.show(n);
                // What show gives must compare equal to what the record holds, or an untouched
                // record would count as edited.
                QVERIFY2(!copy.differs(n, shown),
                         (std::string(form.className) + " record " + std::to_string(n)).c_str());
                // A record whose custom ID is blank or whitespace is not stored.
                if (shown.customId && shown.customId->find_first_not_of(" \t") == std::string::npos)
                    continue;
                if (!copy.store(n, shown))
                    continue;  // a name the user would be asked to correct
            }
            SettingsBlock target = original;
            copy.commitTo(target);
            // commitTo must leave the target exactly equal to the original, byte for byte.
            QVERIFY2(target == original, form.className.data());
        }
    }

    void commitWritesOnlyTheEditorsGroups()
    {
        for (const EditorForm& form : editorForms()) {
            if (form.controls.empty())
                continue;
            // The copy reads one pattern and is reset; it is committed into a block with another
            // pattern, so any byte it writes is likely to differ.
            WorkingCopy copy(form, patternedBlock(5));
            copy.resetAll();
            SettingsBlock target = patternedBlock(9);
            const SettingsBlock before = target;
            copy.commitTo(target);
            bool changedInside = false;
            for (std::size_t i = 0; i < before.mainBytes().size(); ++i) {
                if (before.mainBytes()[i] == target.mainBytes()[i])
                    continue;
                // An editor of a part of the general settings writes its fields' bytes only.
                const bool allowed =
                    form.generalPart.empty() ? inGroup(group(form.group), i, BlockPart::Main) : inEditedField(form, i);
                QVERIFY2(allowed, (std::string(form.className) + " " + std::to_string(i)).c_str());
                changedInside = true;
            }
            // Custom-block changes are allowed only inside the form's own custom group.
            for (std::size_t i = 0; i < before.customBytes().size(); ++i)
                if (before.customBytes()[i] != target.customBytes()[i])
                    QVERIFY2(form.customGroup && inGroup(group(*form.customGroup), i, BlockPart::Custom),
                             form.className.data());
            // At least one main byte must change, so an editor that writes nothing cannot pass.
            QVERIFY2(changedInside, form.className.data());
        }
    }

    void storeRules()
    {
        const SettingsBlock defaults = defaultBlock();
        // Owner flags of single countries cannot be edited and are kept as the record holds them.
        {
            const EditorForm& form = *findForm("Tvehiclesettings");
            SettingsBlock b = defaults;
            b.setInt(fields::vehicles::Owner, 1, 4, 9);  // England may build record 4
            WorkingCopy copy(form, b);
            RecordValues v = copy.show(4);
            // England's control, element 9, is cleared and Allies, element 0, is ticked; after the
            // store element 9 still holds 1 and element 0 holds 1.
            v.values[indexOf(form, "KB_England", 9)] = std::int64_t{0};
            v.values[indexOf(form, "KB_Allies", 0)] = std::int64_t{1};
            QVERIFY(copy.store(4, v));
            QCOMPARE(copy.block().getInt(fields::vehicles::Owner, 4, 9), 1);
            QCOMPARE(copy.block().getInt(fields::vehicles::Owner, 4, 0), 1);
            // The store is pending in the working copy until it is committed.
            QVERIFY(copy.storesPending());
        }
        // A vehicle's Secondary "none" is 0 in the settings; a stored -1 stays -1 while untouched.
        {
            const EditorForm& form = *findForm("Tvehiclesettings");
            SettingsBlock b = defaults;
            b.setInt(fields::vehicles::Secondary, -1, 2);
            WorkingCopy copy(form, b);
            RecordValues v = copy.show(2);
            const std::size_t sec = indexOf(form, "CB_Sec");
            // The stored -1 shows as 0 in the control.
            QCOMPARE(std::get<std::int64_t>(v.values[sec]), 0);
            QVERIFY(copy.store(2, v));
            // Storing the record unchanged keeps -1; only after the value is changed to 3 and back
            // does 0 get written.
            QCOMPARE(copy.block().getInt(fields::vehicles::Secondary, 2), -1);
            v.values[sec] = std::int64_t{3};
            QVERIFY(copy.store(2, v));
            v.values[sec] = std::int64_t{0};
            QVERIFY(copy.store(2, v));
            QCOMPARE(copy.block().getInt(fields::vehicles::Secondary, 2), 0);
        }
        // Ticking BaseNormal stores adjacency 1; an already ticked one keeps its distance.
        {
            const EditorForm& form = *findForm("TStructureSettings");
            SettingsBlock b = defaults;
            b.setInt(fields::structures::BaseNormal, 0, 7);
            b.setInt(fields::structures::Adjacent, 4, 7);
            b.setInt(fields::structures::BaseNormal, 1, 8);
            b.setInt(fields::structures::Adjacent, 3, 8);
            WorkingCopy copy(form, b);
            RecordValues v = copy.show(7);
            // Record 7 is unticked with adjacency 4; ticking it stores 1. Record 8 is already
            // ticked with 3, and storing it unchanged keeps 3.
            v.values[indexOf(form, "CB_BaseNorm")] = std::int64_t{1};
            QVERIFY(copy.store(7, v));
            QCOMPARE(copy.block().getInt(fields::structures::Adjacent, 7), 1);
            QVERIFY(copy.store(8, copy.show(8)));
            QCOMPARE(copy.block().getInt(fields::structures::Adjacent, 8), 3);
        }
        // Infantry guard range is what its control shows, and Invisible (no control) is kept.
        {
            const EditorForm& form = *findForm("Tinfantryform");
            WorkingCopy copy(form, defaults);
            RecordValues v = copy.show(3);
            v.values[indexOf(form, "SE_guard")] = std::int64_t{5};
            QVERIFY(copy.store(3, v));
            QCOMPARE(copy.block().getInt(fields::infantry::GuardRange, 3), 5);
        }
        {
            const EditorForm& form = *findForm("TStructureSettings");
            SettingsBlock b = defaults;
            b.setInt(fields::structures::Invisible, 1, 12);
            WorkingCopy copy(form, b);
            RecordValues v = copy.show(12);
            v.values[indexOf(form, "SE_price")] = std::int64_t{1234};
            QVERIFY(copy.store(12, v));
            // Invisible has no control, so storing a new Cost leaves its 1 in place.
            QCOMPARE(copy.block().getInt(fields::structures::Invisible, 12), 1);
            QCOMPARE(copy.block().getInt(fields::structures::Cost, 12), 1234);
        }
    }

    void crateDataKinds_data()
    {
        // dataLabel decides the data box: "Null" hides it, a "!" prefix takes whole numbers, a "#"
        // prefix takes decimals, and the rest of the label is the caption shown.
        QTest::addColumn<QString>("dataLabel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("null hides") << "Null"
                                    << "" << false << "" << true;
        QTest::newRow("whole number") << "!Amount"
                                      << "2000" << true << "Amount" << true;
        QTest::newRow("whole refuses a point") << "!Amount"
                                               << "2.5" << true << "Amount" << false;
        QTest::newRow("decimal takes one point") << "#Multiplier"
                                                 << "2.5" << true << "Multiplier" << true;
        QTest::newRow("decimal refuses a second") << "#Multiplier"
                                                  << "2.5." << true << "Multiplier" << false;
        // Six digits are refused; the limit is the length of the text, not its value.
        QTest::newRow("five characters at most") << "!Amount"
                                                 << "123456" << true << "Amount" << false;
        QTest::newRow("no letters") << "#Multiplier"
                                    << "1e3" << true << "Multiplier" << false;
    }
    void crateDataKinds()
    {
        QFETCH(QString, dataLabel);
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        QFETCH(QString, label);
        QFETCH(bool, accepted);
        const CrateDataKind kind = crateDataKind(dataLabel.toStdString());
        QCOMPARE(kind.shown, shown);
        QCOMPARE(QString::fromStdString(kind.label), label);
        QCOMPARE(crateDataAccepts(kind, typed.toStdString()), accepted);
    }

    // A data box that holds no number stops the store; nothing is written.
    void crateDataWithoutANumberIsRefused()
    {
        const EditorForm& form = *findForm("TCrateSettings");
        const SettingsBlock original = defaultBlock();
        WorkingCopy copy(form, original);
        RecordValues v = copy.show(8);
        // A NaN stands for a data box whose text holds no number; differs sees it as an edit, but
        // store refuses it with BadNumber.
        v.values[indexOf(form, "Txt_Data")] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(copy.differs(8, v));
        const StoreResult r = copy.store(8, v);
        QCOMPARE(r.error, StoreError::BadNumber);
        // A refused store writes nothing, so the block still equals the original.
        QVERIFY(copy.block() == original);
        v.values[indexOf(form, "Txt_Data")] = 500.0;
        QVERIFY(copy.store(8, v));
        // Record 8's Data is written as a float once a real number is given.
        QCOMPARE(copy.block().getFloat(fields::powerups::Data, 8), 500.0f);
    }

    void storeRefusals_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        // customId "-" means the row leaves the custom ID as show gave it; "" and "  " are set as
        // blank IDs.
        QTest::addColumn<QString>("customId");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank image id") << "Tvehiclesettings"
                                        << "Jeep"
                                        << "  "
                                        << "You have selected Custom Image, but you have not entered an ID.";
        // This form may have no E_Name control; the test sets the name only when indexOf finds
        // one.
        QTest::newRow("blank sound id") << "TWeapStatsFrm"
                                        << ""
                                        << ""
                                        << "You have selected Custom Sound, but you have not entered an ID.";
        QTest::newRow("semicolon in name") << "Tinfantryform"
                                           << "Rifle;Man"
                                           << "-"
                                           << "Name: \";\" cannot be used: the game cuts the value there";
        QTest::newRow("line break in name") << "TStructureSettings"
                                            << "A\n[General]"
                                            << "-"
                                            << "Name: control characters cannot be used";
        QTest::newRow("semicolon in id") << "TProjStatsForm"
                                         << ""
                                         << "AB;C"
                                         << "&Custom Image ID: \";\" cannot be used: the game cuts the value there";
    }
    void storeRefusals()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, customId);
        QFETCH(QString, message);
        const EditorForm& f = *findForm(form.toStdString());
        const SettingsBlock original = defaultBlock();
        WorkingCopy copy(f, original);
        RecordValues v = copy.show(1);
        const std::size_t nameIndex = indexOf(f, "E_Name");
        if (nameIndex < f.controls.size())
            v.values[nameIndex] = name.toStdString();
        if (customId != "-")
            v.customId = customId.toStdString();
        // Each refusal returns a false result carrying the message, writes nothing to the block
        // and leaves no store pending.
        const StoreResult r = copy.store(1, v);
        QVERIFY(!r);
        QCOMPARE(QString::fromStdString(r.message), message);
        QVERIFY(copy.block() == original);
        QVERIFY(!copy.storesPending());
    }
};

// Runs the slots without a GUI application; the .moc include is needed because this Q_OBJECT class
// is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestEditorForms)
#include "test_editorforms.moc"
