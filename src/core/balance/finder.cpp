/*
 * Builds a search over the settings block's records and its editors' keys, and prints what it
 * finds as aligned text or JSON. The Finder constructor collects every vehicle, infantry,
 * structure, weapon, warhead and projectile record with its lowered identifier and display name,
 * and one entry per rules key per editor form. find trims and lowers the query, then gathers
 * ranked hits: a record followed by one of its keys, direct record matches, owner-flag uses and
 * key matches. It stable-sorts the hits by rank, drops results already listed and stops at the
 * limit. findText and findJson render the resulting FindResult list.
 */
#include "balance/finder.h"

#include "balance/whereused.h"
#include "model/catalogue.h"
#include "review/reportformats.h"
#include "text/asciitext.h"
#include "text/codepage.h"

#include <algorithm>
#include <array>

namespace qrvn::core::balance {
namespace {

using editors::EditorForm;
using editors::FormControl;

// The searchable record groups, in catalogue order; the constructor also uses this list to move
// these groups' editor keys ahead of all other keys.
constexpr GroupId kRecordGroups[] = {GroupId::Vehicles,
                                     GroupId::Infantry,
                                     GroupId::Structures,
                                     GroupId::Weapons,
                                     GroupId::Warheads,
                                     GroupId::Projectiles};

// How well a direct match fits; lower ranks list first. What uses an exactly named subject
// follows that subject.
enum Rank : int
{
    // Lower values list first, so a "record key" query such as "2TNK Cost" outranks everything
    // else; owner-flag uses share ExactId.
    RecordAndKey,
    ExactId,
    ExactName,
    ExactKey,
    IdPrefix,
    NamePrefix,
    KeyPrefix,
    Inside,
    KeyInside,
};

// The word used as a result's kind and, joined with the identifier, as the "what" that addUses
// compares with whereUsed's entries; vehicles are split into ship, aircraft or vehicle by kindOf,
// and an unlisted group gives an empty word.
std::string kindWord(GroupId g, int n)
{
    switch (g) {
    case GroupId::Vehicles:
        switch (kindOf(g, n)) {
        case Kind::Ships:
            return "ship";
        case Kind::Aircraft:
            return "aircraft";
        default:
            return "vehicle";
        }
    case GroupId::Infantry:
        return "infantry";
    case GroupId::Structures:
        return "structure";
    case GroupId::Weapons:
        return "weapon";
    case GroupId::Warheads:
        return "warhead";
    case GroupId::Projectiles:
        return "projectile";
    default:
        return "";
    }
}

// The record editor of a group.
const EditorForm* recordForm(GroupId g)
{
    // Returns the first form for the group; nullptr leaves a record without a form, and controlOf
    // then returns -1 for it.
    for (const EditorForm& f : editors::editorForms())
        if (f.group == g)
            return &f;
    return nullptr;
}

// Drops a single '&' that marks an access key but keeps the second of a doubled one: "&Cost"
// becomes "Cost", "A&&B" becomes "A&B", and a trailing '&' is kept.
std::string withoutAccessKey(std::string_view label)
{
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&')
            continue;
        out += label[i];
    }
    return out;
}

std::string_view controlKey(const FormControl& c)
{
    // A control's rulesKey wins over its field's name; a control with neither yields an empty key,
    // which the constructor skips.
    return !c.rulesKey.empty() ? c.rulesKey : c.field ? c.field->name : std::string_view{};
}

// The control of `form` that shows element `element` of `field`; -1 when none does.
int controlOf(const EditorForm* form, const Field& field, int element = 0)
{
    if (!form)
        return -1;
    for (std::size_t i = 0; i < form->controls.size(); ++i) {
        const FormControl& c = form->controls[i];
        // Hidden controls never count, so a field shown only by hidden controls gives -1.
        if (c.field && *c.field == field && c.element == element && !(c.flags & editors::Hidden))
            return int(i);
    }
    return -1;
}

// `text` starts a word of `in`: at its start, or after a blank, a hyphen or a bracket.
bool startsWord(std::string_view in, std::string_view text)
{
    // Every occurrence is tried, not just the first: "pro" in "apro prox" fails at index 1 (after
    // 'a') but succeeds at index 5 (after a blank).
    for (std::size_t at = in.find(text); at != std::string_view::npos; at = in.find(text, at + 1))
        if (at == 0 || in[at - 1] == ' ' || in[at - 1] == '-' || in[at - 1] == '(')
            return true;
    return false;
}

std::string field(const Field& f)
{
    return std::string(f.name);
}

}  // namespace

std::string_view findMatchKey(FindMatch match)
{
    static constexpr std::string_view keys[] = {"identifier", "name", "key", "use"};
    // Indexes by the enumerator's value, so FindMatch's values must run 0 to 3 in this order.
    return keys[std::size_t(match)];
}

Finder::Finder(const SettingsBlock& block)
    : m_block(block)
{
    for (GroupId g : kRecordGroups) {
        const EditorForm* form = recordForm(g);
        const ObjectKind* k = objectKind(g);
        // Record numbers run from 1 to the group's record count.
        const int count = int(group(g).records);
        for (int n = 1; n <= count; ++n) {
            const ListEntry e = recordEntry(g, n);
            Record r{g, n, kindWord(g, n), std::string(e.id), {}, {}, {}, form};
            // The display name comes from the object kind's name field, converted from the code
            // page, when the kind has one; otherwise it is the list entry's name.
            r.name = k && k->name ? codePageToUtf8(block.getString(*k->name, n)) : std::string(e.name);
            r.lowerId = text::lowerAscii(r.id);
            r.lowerName = text::lowerAscii(r.name);
            m_records.push_back(std::move(r));
        }
    }
    for (const EditorForm& form : editors::editorForms()) {
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const FormControl& c = form.controls[i];
            const std::string_view key = controlKey(c);
            if (key.empty() || (c.flags & editors::Hidden))
                continue;
            // One entry per key and editor: the first of its controls (Verses' first armour), named
            // by their group box or by the key when there are several.
            const auto same =
                std::ranges::find_if(m_keys, [&](const Key& k) { return k.form == &form && k.key == key; });
            // A later control with the same key in the same form keeps the first control's index
            // but renames the entry after its group-box heading, or after the key when there is no
            // heading; several Verses controls thus become one entry.
            if (same != m_keys.end()) {
                same->label = c.heading.empty() ? std::string(key) : std::string(c.heading);
                same->lowerLabel = text::lowerAscii(same->label);
                continue;
            }
            Key k{&form, int(i), std::string(key), withoutAccessKey(c.label), {}, {}};
            k.lowerKey = text::lowerAscii(k.key);
            k.lowerLabel = text::lowerAscii(k.label);
            m_keys.push_back(std::move(k));
        }
    }
    // The keys of the records' editors first: "Cost" is an object's before a country's.
    // (std::stable_partition: clang 14's ranges cannot take libstdc++ 12's subrange it returns.)
    std::stable_partition(m_keys.begin(), m_keys.end(), [](const Key& k) {
        return std::ranges::find(kRecordGroups, k.form->group) != std::end(kRecordGroups);
    });
}

FindResult Finder::recordResult(const Record& r, FindMatch match) const
{
    // Only the record's identity is filled; control, key, label and detail stay empty.
    FindResult f;
    f.match = match;
    f.group = r.group;
    f.record = r.record;
    f.kind = r.kind;
    f.id = r.id;
    f.name = r.name;
    f.form = r.form;
    return f;
}

FindResult Finder::keyResult(const Key& k, const Record* record) const
{
    // With a record the result carries that record's identity; without one it names only the
    // form's group and the kind "key".
    FindResult f = record ? recordResult(*record, FindMatch::Key) : FindResult{};
    f.match = FindMatch::Key;
    if (!record) {
        f.group = k.form->group;
        f.kind = "key";
    }
    f.form = k.form;
    f.control = k.control;
    f.key = k.key;
    f.label = k.label;
    // The detail reads "Caption: label", with " [Key]" appended only when label and key differ
    // beyond letter case.
    f.detail = std::string(k.form->caption) + ": " + k.label;
    if (k.lowerLabel != k.lowerKey)
        f.detail += " [" + k.key + "]";
    return f;
}

const Finder::Record* Finder::exactRecord(std::string_view lowered) const
{
    // Every identifier is checked before any name, so an identifier match wins even over an
    // earlier record whose display name is the same text.
    for (const Record& r : m_records)
        if (r.lowerId == lowered)
            return &r;
    for (const Record& r : m_records)
        if (r.lowerName == lowered)
            return &r;
    return nullptr;
}

void Finder::addUses(const Record& subject, std::vector<FindResult>& out) const
{
    // Vehicle and infantry subjects get no uses listed here.
    if (subject.group == GroupId::Vehicles || subject.group == GroupId::Infantry)
        return;
    const std::string what = subject.kind + " " + subject.id;
    for (const WhereUsed& w : whereUsed(m_block, subject.id)) {
        if (w.what != what)
            continue;
        for (const Use& u : w.uses) {
            const Record* user = nullptr;
            // The loop does not break, so the last record matching the use's group and number is
            // taken.
            for (const Record& r : m_records)
                if (r.group == u.group && r.record == u.record)
                    user = &r;
            if (!user)
                continue;
            FindResult f = recordResult(*user, FindMatch::Use);
            const ObjectKind* k = objectKind(u.group);
            const Field* fieldUsed = nullptr;
            if (u.relation == "primary" || u.relation == "secondary") {
                fieldUsed = findField(group(u.group), u.relation == "primary" ? "Primary" : "Secondary");
                f.detail = "carries " + subject.id + " as its " + u.relation + " weapon";
            } else if (u.relation == "warhead" || u.relation == "projectile") {
                fieldUsed = u.relation == "warhead" ? &fields::weapons::Warhead : &fields::weapons::Projectile;
                f.detail = "uses " + what;
            } else if (u.relation == "prerequisite" && k) {
                // The use is credited to the first prerequisite field when that field holds the
                // subject's record number, otherwise to the second.
                const bool first = k->prerequisite1 && m_block.getInt(*k->prerequisite1, u.record) == subject.record;
                fieldUsed = first ? k->prerequisite1 : k->prerequisite2;
                f.detail = "needs " + what;
            }
            // When the field has a visible control, key and label come from that control;
            // otherwise the key is the field's name and the label stays empty.
            if (fieldUsed) {
                f.control = controlOf(f.form, *fieldUsed);
                if (f.control >= 0) {
                    f.key = std::string(controlKey(f.form->controls[std::size_t(f.control)]));
                    f.label = withoutAccessKey(f.form->controls[std::size_t(f.control)].label);
                } else {
                    f.key = field(*fieldUsed);
                }
            }
            out.push_back(std::move(f));
        }
    }
}

void Finder::addOwnerUses(std::string_view lowered, std::vector<FindResult>& out) const
{
    for (std::size_t i = 0; i < kOwnerFlags.size(); ++i) {
        const OwnerFlag& o = kOwnerFlags[i];
        // Only the first owner flag whose identifier, label or game name equals the query is used;
        // the return after its uses ends the search.
        if (text::lowerAscii(o.id) != lowered && text::lowerAscii(o.label) != lowered
            && text::lowerAscii(o.gameName) != lowered)
            continue;
        for (const WhereUsed& w : whereUsed(m_block, o.id)) {
            if (w.what != "owner " + std::string(o.id))
                continue;
            for (const Use& u : w.uses)
                for (const Record& r : m_records) {
                    if (r.group != u.group || r.record != u.record)
                        continue;
                    FindResult f = recordResult(r, FindMatch::Use);
                    // The flag's index in kOwnerFlags picks the element of the owner field, so
                    // each flag leads to its own control.
                    f.control = controlOf(f.form, *objectKind(u.group)->owner, int(i));
                    f.key = "Owner";
                    if (f.control >= 0)
                        f.label = withoutAccessKey(f.form->controls[std::size_t(f.control)].label);
                    f.detail = std::string(o.label) + " can build it";
                    out.push_back(std::move(f));
                }
        }
        return;
    }
}

std::vector<FindResult> Finder::find(std::string_view text, std::size_t limit) const
{
    // Matching ignores surrounding white space and ASCII case; an empty query or a zero limit
    // returns nothing.
    const std::string query = text::lowerAscii(text::trimWhiteSpace(text));
    if (query.empty() || limit == 0)
        return {};

    // Each direct match with its rank, then what uses it; the groups list by rank, in the
    // catalogue's order within one rank.
    struct Hit
    {
        int rank;
        std::vector<FindResult> results;
    };
    std::vector<Hit> hits;

    // "2TNK Cost", "2TNK.Cost", "Medium Tank Cost": a record and one of its editor's keys.
    for (std::size_t at = query.size(); at-- > 1;) {
        if (query[at] != ' ' && query[at] != '.')
            continue;
        const Record* record = exactRecord(text::trimWhiteSpace(std::string_view(query).substr(0, at)));
        const std::string_view rest = text::trimWhiteSpace(std::string_view(query).substr(at + 1));
        if (!record || rest.empty())
            continue;
        const Key* best = nullptr;
        for (const Key& k : m_keys) {
            if (k.form != record->form)
                continue;
            // An exact key match ends the scan; otherwise the first key whose key or label starts
            // with the rest is kept.
            if (k.lowerKey == rest) {
                best = &k;
                break;
            }
            if (!best && (k.lowerKey.starts_with(rest) || k.lowerLabel.starts_with(rest)))
                best = &k;
        }
        if (best) {
            hits.push_back({RecordAndKey, {keyResult(*best, record)}});
            break;
        }
    }

    for (const Record& r : m_records) {
        int rank = -1;
        FindMatch match = FindMatch::Identifier;
        // Each record gets at most one rank, the first of these tests that holds; a name that
        // merely starts a word ranks NamePrefix, any other inner match ranks Inside.
        if (r.lowerId == query)
            rank = ExactId;
        else if (r.lowerName == query)
            rank = ExactName, match = FindMatch::Name;
        else if (r.lowerId.starts_with(query))
            rank = IdPrefix;
        else if (startsWord(r.lowerName, query))
            rank = NamePrefix, match = FindMatch::Name;
        else if (r.lowerId.find(query) != std::string::npos)
            rank = Inside;
        else if (r.lowerName.find(query) != std::string::npos)
            rank = Inside, match = FindMatch::Name;
        if (rank < 0)
            continue;
        Hit hit{rank, {recordResult(r, match)}};
        // Uses go into the same hit as the exact match, so after the stable sort they follow their
        // subject directly.
        if (rank == ExactId || rank == ExactName)
            addUses(r, hit.results);
        hits.push_back(std::move(hit));
    }

    {
        Hit owners{ExactId, {}};
        addOwnerUses(query, owners.results);
        if (!owners.results.empty())
            hits.push_back(std::move(owners));
    }

    for (const Key& k : m_keys) {
        int rank = -1;
        if (k.lowerKey == query || k.lowerLabel == query)
            rank = ExactKey;
        else if (k.lowerKey.starts_with(query) || startsWord(k.lowerLabel, query))
            rank = KeyPrefix;
        else if (query.size() >= 3 && k.lowerKey.find(query) != std::string::npos)
            rank = KeyInside;
        if (rank >= 0)
            hits.push_back({rank, {keyResult(k, nullptr)}});
    }

    // Stable sort keeps catalogue order within one rank and keeps each subject ahead of its uses.
    std::ranges::stable_sort(hits, {}, &Hit::rank);
    std::vector<FindResult> out;
    for (Hit& h : hits)
        for (FindResult& f : h.results) {
            // A record found twice (a use, and its identifier starting with the text) is listed
            // once, where it ranks best.
            const bool seen = std::ranges::any_of(out, [&](const FindResult& o) {
                // Record results count as seen by form and record number alone, so "2TNK Cost"
                // hides the later plain 2TNK identifier hit; key-only results (record 0) must also
                // share the control.
                return o.form == f.form && o.record == f.record && (f.record > 0 || o.control == f.control);
            });
            if (seen)
                continue;
            out.push_back(std::move(f));
            // The limit is checked after each addition, which is why a zero limit was rejected
            // earlier.
            if (out.size() == limit)
                return out;
        }
    return out;
}

std::string findText(const std::vector<FindResult>& found)
{
    std::vector<std::array<std::string, 6>> rows;
    for (const FindResult& f : found)
        rows.push_back({std::string(findMatchKey(f.match)), f.kind, f.id, f.name, f.key, f.detail});
    std::array<std::size_t, 6> width{};
    const auto length = [](const std::string& s) {
        // Columns line up by characters, not bytes.
        return std::size_t(
            std::ranges::count_if(s, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i)
            width[i] = std::max(width[i], length(r[i]));
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t i = 0; i < r.size(); ++i) {
            // A column that is empty in every row is left out entirely, padding included.
            if (width[i] == 0)
                continue;
            line += r[i];
            if (i + 1 < r.size())
                line += std::string(width[i] - length(r[i]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

std::string findJson(const std::vector<FindResult>& found)
{
    std::string out = "[";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FindResult& f = found[i];
        // Each object sits on its own line indented by two spaces; an empty list prints "[]".
        out += i ? ",\n  " : "\n  ";
        out += "{\"match\": " + jsonString(findMatchKey(f.match)) + ", \"kind\": " + jsonString(f.kind)
               + ", \"group\": " + jsonString(group(f.group).key) + ", \"record\": " + std::to_string(f.record)
               + ", \"id\": " + jsonString(f.id) + ", \"name\": " + jsonString(f.name)
               + ", \"editor\": " + jsonString(f.form ? f.form->className : std::string_view{}) + ", \"control\": "
               + jsonString(f.form && f.control >= 0 ? f.form->controls[std::size_t(f.control)].objectName
                                                     : std::string_view{})
               + ", \"key\": " + jsonString(f.key) + ", \"label\": " + jsonString(f.label)
               + ", \"detail\": " + jsonString(f.detail) + "}";
    }
    out += found.empty() ? "]\n" : "\n]\n";
    return out;
}

}  // namespace qrvn::core::balance
