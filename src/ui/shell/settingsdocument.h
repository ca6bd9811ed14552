#pragma once
// The one live set of settings and what the main window keeps with it (file name, modified
// flag, caption). Windows read the block through it and listen to `changed`; the block changes
// only through edit(), which says what it changed, or through the session's file operations
// followed by notify().

#include "files/session.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace qrvn::ui {

class SettingsDocument final : public QObject
{
    Q_OBJECT

public:
    enum class Change
    {
        Replaced,    ///< the whole block changed (New, load, template, reset)
        Committed,   ///< a window committed its working copy
        Misc,        ///< one of the Miscellaneous switches
        Header,      ///< the file properties
        ExtraRules,  ///< the extra rules text
        FileState,   ///< file name, caption or modified flag only
    };
    Q_ENUM(Change)

    explicit SettingsDocument(QObject* parent = nullptr);

    /// The file operations (load, save, new, template) that replace the block or the file state;
    /// each is followed by notify().
    core::SettingsSession& session() { return m_session; }
    const core::SettingsBlock& block() const { return m_session.block(); }

    /// What a change wrote: its kind, the groups (none named: every group) and the records of an
    /// array group (none named: every record).
    struct Changed
    {
        Change kind;
        std::vector<core::GroupId> groups;
        std::vector<int> records;
        /// Whether the change may have written group `g` (never for the extra rules).
        bool touches(core::GroupId g) const;
    };
    /// The one writer of the block: runs `write` on it, then tells every listener what changed
    /// (and sets the modified flag for commits and the Miscellaneous switches).
    void edit(Changed change, const std::function<void(core::SettingsBlock&)>& write);

    QString currentFile() const;
    bool isUntitled() const { return m_session.isUntitled(); }
    bool isModified() const { return m_session.modified(); }
    void setModified(bool modified);
    /// The main window caption for the current state.
    QString caption() const;

    /// Called after a file operation of the session: sets the modified flag where the change asks
    /// for it and tells every listener.
    void notify(Change change);

signals:
    void changed(const qrvn::ui::SettingsDocument::Changed& change);

private:
    core::SettingsSession m_session;
};

/// The current moment as an OLE date (local time), for DateCreated.
double nowAsOleDate();
/// A path from the core's byte text, and back (UTF-8 on every system).
QString fromStd(const std::string& text);
std::string toStd(const QString& text);

}  // namespace qrvn::ui
