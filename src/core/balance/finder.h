#pragma once
// Find anything: objects, weapons, warheads and projectiles by rules identifier or display name,
// the keys every editor writes, and what uses a weapon, warhead, projectile, structure or owner.
// Each result names the editor that shows it, the record and the control to focus, so the window
// and qrvn-cli give the same answers.

#include "balance/balancetable.h"
#include "editors/editorform.h"
#include "model/settingsblock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::balance {

/// What made a result.
enum class FindMatch : std::uint8_t
{
    Identifier,  ///< the record's rules identifier
    Name,        ///< its display name
    Key,         ///< a key its editor writes
    Use,         ///< it uses what the text names
};
std::string_view findMatchKey(FindMatch match);  ///< "identifier", "name", "key", "use"

struct FindResult
{
    FindMatch match = FindMatch::Identifier;
    GroupId group = GroupId::Vehicles;          ///< the record's group, or the editor's for a key alone
    int record = 0;                             ///< 1-based; 0 for a key alone (the editor's shown record)
    std::string kind;                           ///< "vehicle", "ship", ..., "weapon", "warhead", "projectile"; "key"
    std::string id;                             ///< the rules identifier; empty for a key alone
    std::string name;                           ///< the display name, UTF-8 (a key alone: the editor's caption)
    const editors::EditorForm* form = nullptr;  ///< the editor that shows it
    int control = -1;                           ///< the control of `form` to focus; -1 for none
    std::string key;                            ///< the rules key that control writes; empty for none
    std::string label;                          ///< that control's label, without its access key
    std::string detail;                         ///< why it is listed: "uses warhead AP", ...
};

/// No limit on the results.
inline constexpr std::size_t kFindAll = std::size_t(-1);

/// The names and keys to find, read once from a settings block (display names change with it).
/// The block must outlive the finder: where-used answers read it at each search.
class Finder
{
public:
    explicit Finder(const SettingsBlock& block);

    /// The results for `text`, best first, at most `limit`. Letter case is ignored; a text of the
    /// form "RECORD KEY" or "RECORD.KEY" ("2TNK Cost") finds that record's field. Direct matches
    /// rank by how they match (identifier, name, key exactly, then by prefix, then anywhere);
    /// what uses an exactly named weapon, warhead, projectile, structure or owner follows it.
    std::vector<FindResult> find(std::string_view text, std::size_t limit = 50) const;

private:
    struct Record
    {
        GroupId group;
        int record;
        std::string kind;
        std::string id;
        std::string name;  ///< UTF-8
        std::string lowerId;
        std::string lowerName;
        const editors::EditorForm* form;
    };
    struct Key
    {
        const editors::EditorForm* form;
        int control;
        std::string key;
        std::string label;
        std::string lowerKey;
        std::string lowerLabel;
    };
    FindResult recordResult(const Record& r, FindMatch match) const;
    FindResult keyResult(const Key& k, const Record* record) const;
    void addUses(const Record& subject, std::vector<FindResult>& out) const;
    void addOwnerUses(std::string_view lowered, std::vector<FindResult>& out) const;
    const Record* exactRecord(std::string_view lowered) const;

    const SettingsBlock& m_block;
    std::vector<Record> m_records;
    std::vector<Key> m_keys;
};

/// The results as lines of aligned columns (match, kind, identifier, name, key, why), UTF-8.
std::string findText(const std::vector<FindResult>& found);
/// The results as a JSON array of objects.
std::string findJson(const std::vector<FindResult>& found);

}  // namespace qrvn::core::balance
