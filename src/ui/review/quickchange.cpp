/*
 * Runs the Quick Change window, which writes chosen property values to many records of a group at
 * once. It holds one QuickChangeTab per group, indexed by the group's value, and refills their
 * lists when a settings change touches that group or the structures. Apply walks the groups in
 * order. For each, the ticked values become a QuickChange and the core plans it; problems are
 * shown and stop that group. Next the group's open editor is asked to commit its unsaved edits,
 * the plan is made again from the resulting settings, and it is applied to the document as one
 * labelled change. Closing with ticks still set asks whether to apply first, unless the close-all
 * sequence discards.
 */
#include "review/quickchange.h"

#include "editors/editorwindows.h"
#include "editors/recordeditor.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "review/quickchangetab.h"
#include "shell/appearance.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qrvn::ui {

using core::QuickGroup;

namespace {

// The names passed to EditorWindows::recordEditor to find each group's editor; an unknown group
// gives an empty name.
QString editorOf(QuickGroup g)
{
    switch (g) {
    case QuickGroup::Structures:
        return QStringLiteral("TStructureSettings");
    case QuickGroup::Vehicles:
        return QStringLiteral("Tvehiclesettings");
    case QuickGroup::Infantry:
        return QStringLiteral("Tinfantryform");
    }
    return {};
}

QString saveQuestion(QuickGroup g)
{
    switch (g) {
    case QuickGroup::Structures:
        return QStringLiteral(
            "Do you want to save the changes made to the structure settings in the structure window?");
    case QuickGroup::Vehicles:
        return QStringLiteral("Do you want to save the changes made to the vehicle settings in the vehicles window?");
    case QuickGroup::Infantry:
        return QStringLiteral("Do you want to save the changes made to the infantry settings in the infantry window?");
    }
    return {};
}

// Builds a button for the bottom row; a null hint leaves the tooltip unset.
QPushButton* button(QWidget* parent, const char* caption, const char* name, const char* hint)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    markSpeedButton(b);
    return b;
}

}  // namespace

TF_QuickChange::TF_QuickChange(
    SettingsDocument& document, EditorWindows& editors, Prompter& prompter, HelpProvider& help, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_editors(editors)
    , m_prompter(prompter)
    , m_help(help)
{
    setObjectName(QStringLiteral("TF_QuickChange"));
    setWindowTitle(QStringLiteral("Quick Change Options"));
    // The window is deleted when closed, so each opening builds fresh tabs with no ticks.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    m_autoShow = new QCheckBox(QStringLiteral("Auto Show Object Properties"), this);
    m_autoShow->setObjectName(QStringLiteral("KB_AutoShow"));
    m_autoShow->setChecked(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // Captions are indexed by the group's value, and tabs are added in kQuickGroups order.
    // selectAllClick relies on the tab position matching the group value as well.
    const char* captions[] = {"&Structures", "&Vehicles", "&Infantry"};
    for (QuickGroup g : core::kQuickGroups) {
        auto* page = new QuickChangeTab(g, *m_autoShow, m_pages);
        m_tabs[std::size_t(g)] = page;
        m_pages->addTab(page, QString::fromLatin1(captions[std::size_t(g)]));
        // Each tab starts with its names loaded and row 0 selected; when Auto Show is ticked, the
        // values of that first record are shown.
        page->fillLists(m_document.block());
        page->list()->setCurrentRow(0);
        page->selectionStep(m_document.block());
        // Only user selections reach here, because the tab emits listClicked only for selection
        // changes it did not make itself.
        connect(page, &QuickChangeTab::listClicked, this, [this, page] { page->selectionStep(m_document.block()); });
        // The weapon number is the drop-down position, passed on as the record to open in the
        // weapon editor.
        connect(page, &QuickChangeTab::weaponProperties, this, [this](int weapon) {
            m_editors.open(QStringLiteral("TWeapStatsFrm"), weapon);
        });
    }
    column->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_autoShow);
    bottom->addStretch(1);
    auto* helpButton = button(this, "&Help", "HelpBtn", nullptr);
    auto* selectAll = button(this, "Select &All", "SelectAllBtn", "Selects all objects on the current tab");
    auto* apply = button(this, "&Apply", "ApplyBtn", "Apply changes and continue");
    auto* ok = button(this, "&OK", "OKBtn", "Accept changes");
    auto* cancel = button(this, "&Cancel", "CancelBtn", "Reject changes");
    for (QPushButton* b : {helpButton, selectAll, apply, ok, cancel})
        bottom->addWidget(b);
    column->addLayout(bottom);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(43); });
    connect(selectAll, &QPushButton::clicked, this, &TF_QuickChange::selectAllClick);
    connect(apply, &QPushButton::clicked, this, &TF_QuickChange::ApplyButtonClick);
    connect(ok, &QPushButton::clicked, this, &TF_QuickChange::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // Names change with New, Import, a template, a reset or a rename in an editor.
    connect(&m_document, &SettingsDocument::changed, this, &TF_QuickChange::settingsChanged);
}

// Every tab reloads when its own group changes. A structures change reloads all tabs, because each
// tab's prerequisite lists hold the structure names.
void TF_QuickChange::settingsChanged(const SettingsDocument::Changed& change)
{
    for (QuickChangeTab* t : m_tabs)
        if (change.touches(core::groupOf(t->group())) || change.touches(core::GroupId::Structures))
            t->fillLists(m_document.block());
}

bool TF_QuickChange::ChangesPending() const
{
    for (const QuickChangeTab* t : m_tabs)
        if (t->pending())
            return true;
    return false;
}

void TF_QuickChange::selectAllClick()
{
    // The current tab position is used as the group value.
    m_tabs[std::size_t(m_pages->currentIndex())]->selectAll(m_document.block());
}

void TF_QuickChange::ApplyButtonClick()
{
    // The count is reset here and raised by each SaveSettings, so the status covers this Apply
    // only. Every group is tried even if an earlier one was stopped: 1 changed object gives "Quick
    // Change: 1 object changed", and 0 gives "0 objects changed".
    m_changedObjects = 0;
    for (QuickGroup g : core::kQuickGroups)
        SaveSettings(g);
    emit applied(m_changedObjects == 1 ? QStringLiteral("Quick Change: 1 object changed")
                                       : QStringLiteral("Quick Change: %1 objects changed").arg(m_changedObjects));
}

void TF_QuickChange::OKButtonClick()
{
    // close() still runs closeEvent. If a group was stopped its ticks remain, so the user is asked
    // again before the window goes.
    ApplyButtonClick();
    close();
}

bool TF_QuickChange::settleEditor(QuickGroup g)
{
    // With no editor, a closed one, or one without unsaved edits, nothing is asked and the group
    // goes ahead. Otherwise askToSave decides, with a save committing the editor, and its result
    // is returned.
    RecordEditor* editor = m_editors.recordEditor(editorOf(g));
    if (!editor || !editor->isOpen() || !editor->hasUncommitted())
        return true;
    Question q;
    q.text = saveQuestion(g);
    q.helpContext = 44;
    return askToSave(m_prompter, this, q, [editor] { return editor->commit(); });
}

void TF_QuickChange::refuse(const core::QuickPlan& plan)
{
    QString text;
    for (const core::QuickProblem& p : plan.problems) {
        // The warning header is added only when the first problem listed is an own-prerequisite
        // one, since the text is no longer empty after any message. Messages are converted from
        // the code page, and the final newline is trimmed.
        if (p.kind == core::QuickProblem::Kind::OwnPrerequisite && text.isEmpty())
            text = QStringLiteral("Warning !!!\n------------------\n");
        text += fromCodePage(p.message) + QLatin1Char('\n');
    }
    m_prompter.error(this, text.trimmed());
}

bool TF_QuickChange::SaveSettings(QuickGroup g)
{
    QuickChangeTab& tab = *m_tabs[std::size_t(g)];
    const core::QuickChange change = tab.change();
    core::QuickPlan plan = core::planQuickChange(m_document.block(), change);
    // A refused plan leaves the group's ticks in place, so the user can correct the values and
    // apply again.
    if (!plan.ok()) {
        refuse(plan);
        return false;
    }
    // A plan with nothing to write just clears the ticks, without asking the editor anything.
    if (plan.writes.empty()) {
        tab.clearTicks();
        return true;
    }
    if (!settleEditor(g))
        return false;
    // A commit of the editor may have changed the values the plan starts from.
    plan = core::planQuickChange(m_document.block(), change);
    // All changed records of the group are added to this Apply's count.
    m_changedObjects += int(plan.changedRecords().size());
    // An open editor of the group takes the written fields over as it follows the settings.
    if (plan.changesSomething()) {
        const std::size_t objects = plan.changedRecords().size();
        // The whole group goes in as one document change, so one undo takes it back; 3 objects
        // give the label "Quick Change: 3 objects".
        m_document.apply(core::ChangeKind::QuickChange,
                         QStringLiteral("Quick Change: %1 object%2")
                             .arg(objects)
                             .arg(objects == 1 ? QString() : QStringLiteral("s")),
                         [&plan](core::SettingsBlock& b) { core::applyQuickPlan(b, plan); });
    }
    // Ticks are cleared only after a group succeeds, which keeps ChangesPending true for any group
    // that was stopped.
    tab.clearTicks();
    return true;
}

void TF_QuickChange::discardAndClose()
{
    // The flag makes closeEvent accept at once, dropping the ticks without a question.
    m_noPrompt = true;
    close();
}

void TF_QuickChange::closeEvent(QCloseEvent* event)
{
    // A window with no ticked box closes without asking.
    if (m_noPrompt || !ChangesPending()) {
        event->accept();
        return;
    }
    Question q;
    q.text = QStringLiteral("Quick Changes have been made but not saved, do you wish to save them ?");
    q.helpContext = 3;
    // The save action applies all groups and always reports success, so the window closes even if
    // a group was stopped during that Apply. The other answers come from askToSave.
    event->setAccepted(askToSave(m_prompter, this, q, [this] {
        ApplyButtonClick();
        return true;
    }));
}

void TF_QuickChange::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // shown tells listeners, such as the router's View menu item, whether the window is on screen.
    emit shown(true);
}

void TF_QuickChange::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shown(false);
}

}  // namespace qrvn::ui
