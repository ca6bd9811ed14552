#include "shell/settingsdocument.h"

#include "shell/appinfo.h"
#include "text/oledate.h"

#include <algorithm>
#include <ctime>

namespace qrvn::ui {

double nowAsOleDate()
{
    return core::oleDateFromTime(std::time(nullptr));
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

SettingsDocument::SettingsDocument(QObject* parent)
    : QObject(parent)
    , m_session(nowAsOleDate())
{}

QString SettingsDocument::currentFile() const
{
    return fromStd(m_session.currentFile());
}

void SettingsDocument::setModified(bool modified)
{
    if (m_session.modified() == modified)
        return;
    m_session.setModified(modified);
    emit changed({Change::FileState, {}, {}});
}

QString SettingsDocument::caption() const
{
    return fromStd(m_session.caption(core::kApplicationTitle));
}

bool SettingsDocument::Changed::touches(core::GroupId g) const
{
    // The extra rules are beside the groups, not in one.
    if (kind == Change::ExtraRules)
        return false;
    return groups.empty() || std::find(groups.begin(), groups.end(), g) != groups.end();
}

void SettingsDocument::notify(Change change)
{
    edit({change, {}, {}}, [](core::SettingsBlock&) {});
}

void SettingsDocument::edit(Changed change, const std::function<void(core::SettingsBlock&)>& write)
{
    write(m_session.block());
    if (change.kind == Change::Committed || change.kind == Change::Misc || change.kind == Change::ExtraRules)
        m_session.setModified(true);
    emit changed(change);
}

}  // namespace qrvn::ui
