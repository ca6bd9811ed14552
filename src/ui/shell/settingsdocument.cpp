/*
 * Implements the settings document and its undo step. Every edit is made on the session first,
 * through apply or setTarget. The resulting Change is wrapped in a ChangeCommand and pushed on the
 * QUndoStack. Undo and redo call back into stepped(), which replays the change on the session and
 * emits changed. push counts the steps the stack dropped, trimHistory refills the stack when the
 * kept changes exceed the byte bound, and m_rebuilding mutes the commands' callbacks while the
 * stack is cleared or refilled.
 */
#include "shell/settingsdocument.h"

#include "shell/appinfo.h"
#include "text/oledate.h"

#include <QDateTime>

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

QString SettingsDocument::Changed::description() const
{
    const QString label = fromStd(change->label);
    switch (step) {
    case Step::Undone:
        return QStringLiteral("Undo ") + label;
    case Step::Redone:
        return QStringLiteral("Redo ") + label;
    case Step::Done:
        break;
    }
    return label;
}

// ---- the steps ----

ChangeCommand::ChangeCommand(SettingsDocument& document, std::shared_ptr<const core::Change> change)
    : QUndoCommand(fromStd(change->label))
    , m_document(document)
    , m_change(std::move(change))
{}

void ChangeCommand::undo()
{
    m_document.stepped(m_change, SettingsDocument::Changed::Step::Undone);
}

void ChangeCommand::redo()
{
    // QUndoStack::push calls redo at once, but the session has already applied the change, so that
    // first call only clears m_applied. Every later redo replays the change.
    if (m_applied) {
        m_applied = false;
        return;
    }
    m_document.stepped(m_change, SettingsDocument::Changed::Step::Redone);
}

int ChangeCommand::id() const
{
    // Only changes with a merge key merge, and only with each other.
    return m_change->mergeKey.empty() ? -1 : 1;
}

bool ChangeCommand::mergeWith(const QUndoCommand* other)
{
    const auto* later = static_cast<const ChangeCommand*>(other);
    // While the stack is being refilled, steps never merge, so the kept steps stay as they were.
    if (m_document.m_rebuilding || !core::canMerge(*m_change, *later->m_change))
        return false;
    m_change = std::make_shared<const core::Change>(core::mergeChanges(*m_change, *later->m_change));
    setText(fromStd(m_change->label));
    // Typed back to where it began: the step goes.
    setObsolete(m_change->empty());
    // Tells push that the stack came out shorter because of this merge, not because the undo limit
    // dropped steps.
    m_document.m_merged = true;
    return true;
}

// ---- the document ----

SettingsDocument::SettingsDocument(QObject* parent)
    : QObject(parent)
    , m_session(nowAsOleDate())
{
    m_stack.setUndoLimit(kHistorySteps);
    // The stack's clean state drives the session's modified flag. During rebuilds the signal is
    // ignored, and the caller sets the flag afterwards.
    connect(&m_stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (m_rebuilding)
            return;
        m_session.setModified(!clean);
        emit fileStateChanged();
    });
}

SettingsDocument::~SettingsDocument()
{
    // The commands call back into the document: they go first.
    m_rebuilding = true;
    m_stack.clear();
}

QString SettingsDocument::currentFile() const
{
    return fromStd(m_session.currentFile());
}

void SettingsDocument::setModified(bool modified)
{
    if (isModified() == modified)
        return;
    // resetClean leaves no index clean, so the document stays modified until the next save;
    // setClean marks the current index as saved.
    if (modified)
        m_stack.resetClean();
    else
        m_stack.setClean();
}

QString SettingsDocument::caption() const
{
    return fromStd(m_session.caption(core::kApplicationTitle));
}

std::shared_ptr<const core::Change> SettingsDocument::changeAt(int index) const
{
    const auto* command = static_cast<const ChangeCommand*>(m_stack.command(index));
    return command ? command->change() : nullptr;
}

std::size_t SettingsDocument::historyBytes() const
{
    std::size_t total = 0;
    for (int i = 0; i < m_stack.count(); ++i)
        total += changeAt(i)->bytes();
    return total;
}

bool SettingsDocument::apply(core::ChangeKind kind,
                             const QString& label,
                             const std::function<void(core::SettingsBlock&)>& write,
                             const QString& mergeKey)
{
    core::Change change = m_session.apply(kind, toStd(label), write);
    if (change.empty())
        return false;
    change.mergeKey = toStd(mergeKey);
    change.time = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    push(std::move(change));
    return true;
}

bool SettingsDocument::setTarget(core::GameTarget target)
{
    core::Change change = m_session.setTarget(target);
    if (change.empty())
        return false;
    change.time = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    push(std::move(change));
    return true;
}

void SettingsDocument::push(core::Change change)
{
    auto shared = std::make_shared<const core::Change>(std::move(change));
    // A push drops the undone steps, adds one, and beyond the undo limit drops the oldest.
    const int expected = m_stack.index() + 1;
    m_merged = false;
    m_stack.push(new ChangeCommand(*this, shared));
    if (!m_merged && m_stack.count() < expected) {
        m_letGo += expected - m_stack.count();
        emit historyReset();
    }
    trimHistory();
    // Listeners hear of the change only after any trimming, so the history they read already has
    // its final shape.
    announce(std::move(shared), Changed::Step::Done);
}

void SettingsDocument::stepped(const std::shared_ptr<const core::Change>& change, Changed::Step step)
{
    // setIndex undoes and redoes commands while the stack is refilled; ignoring those calls leaves
    // the session's settings as they are.
    if (m_rebuilding)
        return;
    if (step == Changed::Step::Undone)
        m_session.undo(*change);
    else
        m_session.redo(*change);
    announce(change, step);
}

const std::vector<core::ExtraOverride>& SettingsDocument::extraOverrides() const
{
    // Comparing the settings with the ones the list was made for costs far less than parsing the
    // extra rules again, and no way of changing the settings can be missed.
    if (!m_overridesOf || !(*m_overridesOf == block())) {
        m_overrides = core::extraOverrides(block());
        m_overridesOf = block();
    }
    return m_overrides;
}

void SettingsDocument::announce(std::shared_ptr<const core::Change> change, Changed::Step step)
{
    emit changed({std::move(change), step});
}

void SettingsDocument::trimHistory()
{
    // The undo limit bounds the steps; the memory bound lets the oldest steps below the current
    // one go until the rest fit, keeping the newest step whatever its size.
    std::size_t total = 0;
    // Walking from the newest step back, keepFrom ends at the oldest step whose running total
    // stays within kHistoryBytes, and the newest step is always kept. With sizes of 10, 30 and 40
    // MB (oldest first), 40 fits, then 70 exceeds 64 at i = 1, so keepFrom is 2.
    int keepFrom = m_stack.count();
    for (int i = m_stack.count() - 1; i >= 0; --i) {
        total += changeAt(i)->bytes();
        if (total > kHistoryBytes && i < m_stack.count() - 1)
            break;
        keepFrom = i;
    }
    // Capping keepFrom at the current index means only done steps are dropped, and redoable steps
    // survive even beyond the bound. A keepFrom of 0 leaves nothing to drop.
    keepFrom = std::min(keepFrom, m_stack.index());
    if (keepFrom <= 0)
        return;
    // QUndoStack cannot drop its oldest steps on demand: it is filled again with the rest.
    std::vector<std::shared_ptr<const core::Change>> kept;
    for (int i = keepFrom; i < m_stack.count(); ++i)
        kept.push_back(changeAt(i));
    // Both positions shift down by keepFrom. A clean index that lay in the dropped part, or was
    // -1, becomes negative, and then no kept state is clean.
    const int index = m_stack.index() - keepFrom;
    const int clean = m_stack.cleanIndex() - keepFrom;
    m_rebuilding = true;
    m_stack.clear();
    // Each push triggers the command's first redo, which writes nothing because m_applied is set;
    // the stack therefore ends at its top without touching the session.
    for (auto& change : kept)
        m_stack.push(new ChangeCommand(*this, change));
    // The stack visits the clean position only to mark it, then moves to the real index; stepped()
    // ignores the undo and redo this causes.
    if (clean >= 0) {
        m_stack.setIndex(clean);
        m_stack.setClean();
        m_stack.setIndex(index);
    } else {
        m_stack.setIndex(index);
        m_stack.resetClean();
    }
    m_rebuilding = false;
    // cleanChanged was muted during the refill, so the session's flag is brought back in line
    // here.
    m_session.setModified(isModified());
    m_letGo += keepFrom;
    emit historyReset();
}

void SettingsDocument::startHistory(const core::Change& change)
{
    // Clearing the stack while rebuilding keeps the commands from calling back into a document
    // whose session has already been replaced.
    m_rebuilding = true;
    m_stack.clear();
    m_rebuilding = false;
    // A template whose prerequisites were corrected holds a change that no file has.
    if (m_session.modified())
        m_stack.resetClean();
    m_historyStart = fromStd(change.label);
    m_letGo = 0;
    emit historyReset();
    emit fileStateChanged();
    announce(std::make_shared<const core::Change>(change), Changed::Step::Done);
}

void SettingsDocument::applyLoadChanges(std::vector<core::Change>& changes)
{
    for (core::Change& change : changes) {
        // A change that begins a new history replaces the whole stack; the changes after it are
        // pushed as ordinary undoable steps.
        if (core::startsNewHistory(change.kind)) {
            startHistory(change);
        } else {
            change.time = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
            push(std::move(change));
        }
    }
}

core::LoadReport SettingsDocument::load(const QString& fileName, bool remember)
{
    core::LoadReport report = m_session.load(toStd(fileName), remember, nowAsOleDate());
    applyLoadChanges(report.changes);
    emit fileStateChanged();
    return report;
}

core::SaveReport SettingsDocument::save(const QString& fileName, bool remember, bool replaceReadOnly)
{
    const core::SaveReport report = m_session.save(toStd(fileName), remember, replaceReadOnly);
    // Only a save that succeeded marks the current step clean; a refused or failed save leaves the
    // modified mark as it was.
    if (report.status == core::SaveReport::Status::Saved)
        m_stack.setClean();
    emit fileStateChanged();
    return report;
}

void SettingsDocument::newSettings()
{
    startHistory(m_session.newSettings(nowAsOleDate()));
}

core::LoadReport SettingsDocument::useTemplate(const QString& fileName, std::string_view userName)
{
    core::LoadReport report = m_session.useTemplate(toStd(fileName), userName, nowAsOleDate());
    applyLoadChanges(report.changes);
    emit fileStateChanged();
    return report;
}

}  // namespace qrvn::ui
