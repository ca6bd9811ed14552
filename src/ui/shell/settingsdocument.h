#pragma once
// The one live set of settings and what the main window keeps with it (file name, modified
// flag, caption). Windows read the block through it and listen to `changed`.

#include "files/session.h"

#include <QObject>
#include <QString>

namespace qrvn::ui {

class SettingsDocument final : public QObject
{
    Q_OBJECT

public:
    enum class Change
    {
        Replaced,   ///< the whole block changed (New, load, template, reset)
        Committed,  ///< a window committed its working copy
        Misc,       ///< one of the Miscellaneous switches
        Header,     ///< the file properties
        FileState,  ///< file name, caption or modified flag only
    };
    Q_ENUM(Change)

    explicit SettingsDocument(QObject* parent = nullptr);

    core::SettingsSession& session() { return m_session; }
    core::SettingsBlock& block() { return m_session.block(); }
    const core::SettingsBlock& block() const { return m_session.block(); }

    QString currentFile() const;
    bool isUntitled() const { return m_session.isUntitled(); }
    bool isModified() const { return m_session.modified(); }
    void setModified(bool modified);
    /// The main window caption for the current state.
    QString caption() const;

    /// Called after a change to the block: sets the modified flag where the change asks for it
    /// and tells every listener.
    void notify(Change change);

signals:
    void changed(qrvn::ui::SettingsDocument::Change change);

private:
    core::SettingsSession m_session;
};

/// The current moment as an OLE date (local time), for DateCreated.
double nowAsOleDate();
/// A path from the core's byte text, and back (UTF-8 on every system).
QString fromStd(const std::string& text);
std::string toStd(const QString& text);

}  // namespace qrvn::ui
