/*
 * Keeps one editor form's private copy of a settings block and moves values between it and the
 * form's controls. show turns a record into one value per control, and build or buildChecked turn
 * those values back into bytes through applyControls, which writes only values that differ from
 * the copy, so untouched bytes stay as they were. store checks the values, then replaces the copy;
 * resets edit the copy directly, and both mark stores as pending. commitTo copies the form's part
 * of the copy into real settings and clears that mark, as load also does. The free functions build
 * the choice lists of list controls and check crate data and names.
 */
#include "editors/workingcopy.h"

#include "model/catalogue.h"
#include "model/defaults.h"

#include <algorithm>
#include <cstring>

namespace qrvn::core::editors {
namespace {

// Numbers the entries in order from `firstNumber`: with 1, three entries become 1, 2 and 3.
std::vector<ListItem> fromList(std::span<const ListEntry> entries, int firstNumber)
{
    std::vector<ListItem> items;
    items.reserve(entries.size());
    int n = firstNumber;
    for (const ListEntry& e : entries)
        items.push_back({n++, std::string(e.name)});
    return items;
}

// Object entries are always numbered from 1, so the entry at index k gets number k + 1.
std::vector<ListItem> fromObjects(std::span<const ObjectEntry> entries)
{
    std::vector<ListItem> items;
    int n = 1;
    for (const ObjectEntry& e : entries)
        items.push_back({n++, std::string(e.name)});
    return items;
}

// A stable sort keeps entries with equal text in list order; `from` lets leading items, such as
// "None", stay in front.
void sortByText(std::vector<ListItem>& items, std::size_t from = 0)
{
    std::stable_sort(items.begin() + std::ptrdiff_t(from), items.end(), [](const ListItem& a, const ListItem& b) {
        return a.text < b.text;
    });
}

bool isBlank(std::string_view s)
{
    // An empty string counts as blank, because all_of over no characters is true.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void copyGroup(const Group& g, const SettingsBlock& from, SettingsBlock& to)
{
    // Copies the group's whole record area, recordSize times records bytes from its base, in
    // whichever part of the block the group lives in.
    const std::size_t size = std::size_t(g.recordSize) * g.records;
    if (g.part == BlockPart::Main)
        std::memcpy(to.mainBytes().data() + g.base, from.mainBytes().data() + g.base, size);
    else
        std::memcpy(to.customBytes().data() + g.base, from.customBytes().data() + g.base, size);
}

bool writesSomething(const FormControl& c)
{
    // Controls with no field, and read-only or hidden ones, are never written back.
    return c.field && !(c.flags & (ReadOnly | Hidden));
}

std::int64_t asInt(const FieldValue& v)
{
    // Doubles are cut toward zero; strings and any other alternative read as 0.
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return std::int64_t(*d);
    return 0;
}

}  // namespace

std::vector<ListItem> listItems(Ref source)
{
    std::vector<ListItem> items;
    switch (source) {
    case Ref::None:
    // Both give an empty list.
    case Ref::ZeroOne:  // a yes/no box, not a list
        break;
    case Ref::Armor:
        return fromList(armourList(), 0);
    case Ref::Weapon:
        // "None" is sorted in with the weapons rather than kept first.
        items = fromList(weaponList(), 1);
        items.push_back({0, "None"});
        sortByText(items);
        break;
    case Ref::Structure:
        items.push_back({0, "None"});
        for (ListItem& i : fromObjects(structureList()))
            items.push_back(std::move(i));
        // Sorting from index 1 keeps "None" at the top.
        sortByText(items, 1);
        break;
    case Ref::InfantryImage: {
        const auto all = fromObjects(infantryList());
        // Takes the first 14 objects (numbers 1 to 14), adds three named entries, then the object
        // at index 25, which keeps its own number 26; the infantry list must hold at least 26
        // entries.
        items.assign(all.begin(), all.begin() + 14);
        items.push_back({15, "Civilian Man"});
        items.push_back({16, "Civilian Women"});
        items.push_back({25, "Shock Trooper"});
        items.push_back(all[25]);
        sortByText(items);
        break;
    }
    case Ref::VehicleImage: {
        const auto all = fromObjects(vehicleList());
        items.assign(all.begin(), all.end());
        sortByText(items);
        break;
    }
    case Ref::StructureImage: {
        const auto all = fromObjects(structureList());
        // The first 42 objects keep numbers 1 to 42; three named entries follow before sorting.
        items.assign(all.begin(), all.begin() + 42);
        items.push_back({48, "Queen Ant"});
        items.push_back({49, "Larva"});
        items.push_back({50, "Larvae"});
        sortByText(items);
        break;
    }
    case Ref::Projectile:
        return fromList(projectileList(), 1);
    case Ref::Warhead:
        return fromList(warheadList(), 1);
    case Ref::Sound:
        return fromList(soundList(), 0);
    case Ref::WeaponAnim:
        return fromList(weaponAnimList(), 0);
    case Ref::ProjectileImage:
        return fromList(projectileImageList(), 0);
    case Ref::Explosion:
        return fromList(explosionList(), 0);
    case Ref::InfDeath:
        return fromList(infDeathList(), 0);
    case Ref::CrateAnim:
        return fromList(crateAnimList(), 0);
    case Ref::UnitCrate:
        return fromList(unitCrateList(), 0);
    case Ref::Powerup:
        return fromList(powerupList(), 1);
    }
    return items;
}

bool listHas(Ref source, std::int64_t number)
{
    // Builds the whole list on every call and searches it linearly.
    const auto items = listItems(source);
    return std::any_of(items.begin(), items.end(), [&](const ListItem& i) { return i.number == number; });
}

CrateDataKind crateDataKind(std::string_view dataLabel)
{
    // An empty label or "Null" gives a default kind; otherwise a leading '!' sets `whole` and the
    // rest is the text, so "!Men" yields whole with text "Men".
    if (dataLabel.empty() || dataLabel == "Null")
        return {};
    return {true, dataLabel.front() == '!', std::string(dataLabel.substr(1))};
}

bool crateDataAccepts(const CrateDataKind& kind, std::string_view text)
{
    // Five characters at most. An empty text is accepted.
    if (text.size() > 5)
        return false;
    int points = 0;
    for (char c : text) {
        // One point is allowed when the data is not whole; a second point, or any point in whole
        // data, fails the digit check below, so "12.5" passes and "1.2.3" does not.
        if (c == '.' && !kind.whole && ++points == 1)
            continue;
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string nameProblem(std::string_view fieldLabel, std::string_view text)
{
    // The first bad character decides the message; bytes from 0x80 up pass. An empty result means
    // the text can be stored.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ';')
            return std::string(fieldLabel) + ": \";\" cannot be used: the game cuts the value there";
        if (u < 0x20 || u == 0x7f)
            return std::string(fieldLabel) + ": control characters cannot be used";
    }
    return {};
}

// Only a pointer to the form is kept, so the form must outlive the working copy.
WorkingCopy::WorkingCopy(const EditorForm& form, const SettingsBlock& source)
    : m_form(&form)
    , m_block(source)
{}

int WorkingCopy::records() const
{
    return group(m_form->group).records;
}

void WorkingCopy::load(const SettingsBlock& source)
{
    // Whatever was stored before is dropped with the old copy, so nothing is pending any more.
    m_block = source;
    m_storesPending = false;
}

bool WorkingCopy::sameAsStored(const FormControl& c, const FieldValue& value, int record) const
{
    const Field& f = *c.field;
    const int n = recordOf(f, record);
    switch (c.kind) {
    case ControlKind::Text:
        // A value that is not a string never matches a text field.
        return std::holds_alternative<std::string>(value) && std::get<std::string>(value) == m_block.getString(f, n);
    case ControlKind::Check:
        // Any non-zero byte is ticked; an untouched box keeps the byte it came with.
        return (asInt(value) != 0) == (m_block.getInt(f, n, c.element) != 0);
    case ControlKind::List: {
        // -1 and 0 both mean none to the game: "None" keeps whichever the record holds.
        const std::int64_t stored = m_block.getInt(f, n, c.element);
        const std::int64_t chosen = asInt(value);
        return chosen == stored || (chosen == 0 && stored == -1);
    }
    case ControlKind::Decimal:
    case ControlKind::Spin:
    case ControlKind::Slider:
    case ControlKind::CrateData:
        // Compared after narrowing to float, the way the field is stored; d != d holds only for
        // NaN, so a NaN box matches a stored NaN.
        if (f.type == FieldType::Float32) {
            const double d = std::holds_alternative<double>(value) ? std::get<double>(value) : double(asInt(value));
            const float stored = m_block.getFloat(f, n);
            return float(d) == stored || (d != d && stored != stored);
        }
        return asInt(value) == m_block.getInt(f, n, c.element);
    case ControlKind::CustomId:
        // The identifier is compared and written separately in applyControls.
        return false;
    }
    return false;
}

RecordValues WorkingCopy::show(int n) const
{
    // One value per control in form order, which is the order applyControls, store and merged
    // expect.
    RecordValues v;
    v.values.reserve(m_form->controls.size());
    for (const FormControl& c : m_form->controls) {
        if (c.kind == ControlKind::CustomId) {
            // The identifier is the first field of the custom group; a non-empty one also sets
            // customId, which marks the custom box as ticked.
            const Field& id = group(*m_form->customGroup).fields.front();
            std::string text = m_block.getString(id, n);
            v.values.emplace_back(text);
            if (!text.empty())
                v.customId = std::move(text);
            continue;
        }
        FieldValue value = m_block.get(*c.field, recordOf(*c.field, n), c.element);
        // Shows -1 as 0 so that "None" is chosen; sameAsStored keeps the stored -1 if the user
        // leaves it.
        if (c.kind == ControlKind::List && asInt(value) == -1)
            value = std::int64_t{0};
        if (c.kind == ControlKind::Check)
            value = std::int64_t{asInt(value) != 0 ? 1 : 0};
        v.values.push_back(std::move(value));
    }
    return v;
}

SettingsBlock WorkingCopy::build(int n, const RecordValues& v) const
{
    SettingsBlock out = m_block;
    applyControls(n, v, out);
    return out;
}

void WorkingCopy::buildChecked(int n, const RecordValues& v, SettingsBlock& out) const
{
    // Assigns only the main and custom bytes, so whatever else `out` holds is kept.
    out.mainBytes() = m_block.mainBytes();
    out.customBytes() = m_block.customBytes();
    applyControls(n, v, out);
}

// Writes what the controls hold into `out`, which holds the working record's bytes.
void WorkingCopy::applyControls(int n, const RecordValues& v, SettingsBlock& out) const
{
    const auto& controls = m_form->controls;
    // Stops at the shorter of the two lists, so controls with no value are left as the copy holds
    // them.
    for (std::size_t i = 0; i < controls.size() && i < v.values.size(); ++i) {
        const FormControl& c = controls[i];
        if (c.kind == ControlKind::CustomId) {
            const Field& id = group(*m_form->customGroup).fields.front();
            // A missing identifier is written as an empty string, but only when the copy's
            // identifier differs.
            const std::string text = v.customId.value_or(std::string{});
            if (text != m_block.getString(id, n))
                out.setString(id, text, n);
            continue;
        }
        if (!writesSomething(c) || sameAsStored(c, v.values[i], n))
            continue;
        out.set(*c.field, v.values[i], recordOf(*c.field, n), c.element);
    }
    // Ticking BaseNormal places the structure next to others again: adjacency 1.
    if (m_form->group == GroupId::Structures) {
        using namespace fields::structures;
        // Only a change from unticked in the copy to ticked in `out` sets adjacency; unticking
        // leaves Adjacent alone.
        if (out.getInt(BaseNormal, n) != 0 && m_block.getInt(BaseNormal, n) == 0)
            out.setInt(Adjacent, 1, n);
    }
}

bool WorkingCopy::differs(int n, const RecordValues& v) const
{
    // A ticked box with a blank identifier is an edit the record cannot hold yet.
    if (v.customId && isBlank(*v.customId))
        return true;
    // Builds a full block and compares it with the copy, so values that sameAsStored treats as
    // unchanged count as no difference.
    return !(build(n, v) == m_block);
}

StoreResult WorkingCopy::store(int n, const RecordValues& v)
{
    // Checks run before anything is written: blank identifier, then NaN crate data, then names,
    // control by control; the first problem returns and the copy stays as it was.
    if (v.customId && isBlank(*v.customId))
        return {StoreError::CustomIdMissing, std::string(m_form->texts.customIdMissing)};
    const auto& controls = m_form->controls;
    for (std::size_t i = 0; i < controls.size() && i < v.values.size(); ++i) {
        const FormControl& c = controls[i];
        if (const auto* d = std::get_if<double>(&v.values[i]); c.kind == ControlKind::CrateData && d && *d != *d)
            return {StoreError::BadNumber, "The data is not a valid number"};
        const auto* text = std::get_if<std::string>(&v.values[i]);
        if ((c.kind == ControlKind::Text || c.kind == ControlKind::CustomId) && text) {
            std::string problem =
                nameProblem(c.label, c.kind == ControlKind::CustomId ? v.customId.value_or("") : *text);
            if (!problem.empty())
                return {StoreError::BadName, std::move(problem)};
        }
    }
    m_block = build(n, v);
    m_storesPending = true;
    return {};
}

// A reset is an edit of the working copy the settings do not have yet: closing asks about it.
void WorkingCopy::resetRecord(int n)
{
    // The identifier is cleared as well, so the record no longer counts as custom.
    defaults::resetRecord(m_block, m_form->group, n);
    if (m_form->customGroup)
        m_block.setString(group(*m_form->customGroup).fields.front(), {}, n);
    m_storesPending = true;
}

void WorkingCopy::resetAll()
{
    // Records are numbered from 1 to records() inclusive.
    for (int n = 1; n <= records(); ++n)
        resetRecord(n);
    // The general values an editor of another group shows besides its records (the crate editor).
    if (!m_form->generalPart.empty() && m_form->group != GroupId::General)
        defaults::resetGroup(m_block, GroupId::General);
}

void WorkingCopy::resetFields(int n, std::span<const Field* const> fields)
{
    // Defaults come from a scratch copy reset in full; only the listed fields' elements are copied
    // from it, so the record's other values stay.
    SettingsBlock defaults = m_block;
    defaults::resetRecord(defaults, m_form->group, n);
    for (const Field* f : fields)
        for (int e = 0; e < f->count; ++e)
            m_block.set(*f, defaults.get(*f, recordOf(*f, n), e), recordOf(*f, n), e);
    m_storesPending = true;
}

void WorkingCopy::commitTo(SettingsBlock& target)
{
    // Without a general part the whole group is copied; with one, only the fields the form edits,
    // in every record of each field's group.
    if (m_form->generalPart.empty()) {
        copyGroup(group(m_form->group), m_block, target);
    } else {
        // Only the fields this editor edits: other editors of the general settings edit the rest.
        for (const Field* f : editedFields(*m_form)) {
            const Group& g = group(f->group);
            for (int n = 1; n <= g.records; ++n) {
                const std::size_t at = g.offsetOf(*f, n);
                // A field's bytes are its width times its element count, starting at its offset in
                // record n.
                const std::size_t size = f->width() * f->count;
                if (g.part == BlockPart::Main)
                    std::memcpy(target.mainBytes().data() + at, m_block.mainBytes().data() + at, size);
                else
                    std::memcpy(target.customBytes().data() + at, m_block.customBytes().data() + at, size);
            }
        }
    }
    if (m_form->customGroup)
        copyGroup(group(*m_form->customGroup), m_block, target);
    m_storesPending = false;
}

// Copies the listed values from `source` into the copy; a negative index takes every element of
// the field. It does not mark stores as pending.
void WorkingCopy::takeOver(const SettingsBlock& source, std::span<const FieldPath> fields)
{
    for (const FieldPath& p : fields) {
        const int first = p.index < 0 ? 0 : p.index;
        const int last = p.index < 0 ? p.field->count - 1 : p.index;
        for (int e = first; e <= last; ++e)
            m_block.set(*p.field, source.get(*p.field, p.record, e), p.record, e);
    }
}

RecordValues WorkingCopy::merged(int n, const RecordValues& shown, std::span<const FieldPath> fields) const
{
    // A control is taken when a path names its field and record and either its element or, with a
    // negative index, every element.
    const auto taken = [&](const FormControl& c) {
        return c.field && std::any_of(fields.begin(), fields.end(), [&](const FieldPath& p) {
                   return *p.field == *c.field && p.record == recordOf(*c.field, n)
                          && (p.index < 0 || p.index == c.element);
               });
    };
    RecordValues out = shown;
    const RecordValues working = show(n);
    const auto& controls = m_form->controls;
    // Taken controls show the working copy's value; all others keep what the user sees.
    for (std::size_t i = 0; i < controls.size() && i < out.values.size(); ++i)
        if (taken(controls[i]))
            out.values[i] = working.values[i];
    return out;
}

bool WorkingCopy::outOfRange(const FormControl& c, double value)
{
    // Sliders always run from 0 to 1; spin and decimal boxes use the table's range, and every
    // other kind is never out of range.
    if (c.kind == ControlKind::Slider)
        return value < 0 || value > 1;
    if (c.kind != ControlKind::Spin && c.kind != ControlKind::Decimal)
        return false;
    return value < c.minimum || value > c.maximum;
}

}  // namespace qrvn::core::editors
