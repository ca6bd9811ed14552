#include "review/reviewwindows.h"

#include "editors/editorform.h"
#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/gamepictures.h"
#include "platform/textconv.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

namespace qrvn::ui {

using core::editors::ControlKind;
using core::editors::EditorForm;

namespace {

struct Target
{
    const EditorForm* form = nullptr;
    std::optional<std::size_t> control;
};

// The editor that edits a field, and the control that shows it (a custom identifier: its box).
Target targetOf(const core::ReportRow& row)
{
    Target best;
    for (const EditorForm& form : core::editors::editorForms()) {
        if (form.controls.empty())
            continue;
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const auto& c = form.controls[i];
            const bool match = row.field
                               && ((c.field && *c.field == *row.field && c.element == row.element)
                                   || (c.kind == ControlKind::CustomId && !c.field && form.customGroup
                                       && *form.customGroup == row.field->group));
            if (!match)
                continue;
            // The editor of the field's own group comes first (the general settings are spread).
            if (!best.form || form.group == row.field->group) {
                best = {&form, i};
                if (form.group == row.field->group)
                    return best;
            }
        }
    }
    return best;
}

const EditorForm* formOfGroup(core::GroupId g)
{
    for (const EditorForm& form : core::editors::editorForms())
        if (form.group == g && !form.controls.empty())
            return &form;
    return nullptr;
}

}  // namespace

ReviewWindows::ReviewWindows(TMain& main, const Services& services, PrintSetup& printSetup, ColourChooser* colours)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_printSetup(printSetup)
    , m_colours(colours)
{
    if (!m_colours) {
        m_systemColours = std::make_unique<DialogColourChooser>();
        m_colours = m_systemColours.get();
    }
    // The browser keeps no working copy, so it stays open while New, Open, Import, a template or
    // the text editor replace the settings, and shows the report of the new ones.
    m_main.setWindowHandler(3, [this](QToolButton*) {
        const bool opening = !m_browser;
        TChangesFrm* b = openBrowser();
        if (!opening)
            b->Compare();
    });
    m_main.setWindowHandler(22, [this](QToolButton*) { toggleQuickIndex(); });
    // The start timer opens the index when the user left it open (ShowQI). Made while the timer
    // runs, after the main window has been painted, the index is only shown when the timer has run.
    connect(&m_main, &TMain::startTimerStarted, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_main.preferences().showQI && !m_quickIndex)
                makeQuickIndex();
        });
    });
    if (QAction* view = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewChangeBrow")))
        connect(view, &QAction::triggered, this, [this] {
            if (m_browser)
                focus(m_browser);
        });
    if (QAction* extra = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuSetExtraRules")))
        connect(extra, &QAction::triggered, this, [this] { openExtraRules(); });
    for (const QString& name : {QStringLiteral("MnuViewHistory"), QStringLiteral("MnuEditHistory")})
        if (QAction* history = m_main.menuBar()->findChild<QAction*>(name))
            connect(history, &QAction::triggered, this, [this] { openHistory(); });
    // Every change of the settings, whatever made it, reaches an open browser.
    const auto refresh = [this] {
        if (m_browser && m_browser->isVisible())
            m_browser->refresh();
    };
    connect(&m_main.document(), &SettingsDocument::changed, this, refresh);
    // A save changes what "since last save" compares with.
    connect(&m_main.document(), &SettingsDocument::fileStateChanged, this, refresh);
}

ReviewWindows::~ReviewWindows() = default;

void ReviewWindows::focus(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

TChangesFrm* ReviewWindows::openBrowser()
{
    if (m_browser) {
        focus(m_browser);
        return m_browser;
    }
    auto* b = new TChangesFrm(m_main.document(),
                              m_services.prompter,
                              m_services.picker,
                              m_services.help,
                              m_services.store,
                              m_printSetup,
                              *m_colours,
                              &m_main);
    b->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* editors = m_main.findChild<EditorWindows*>()) {
        const GamePictures* pictures = editors->pictureSource();
        b->setPictures(pictures);
        m_main.setStatusText(pictures->statusLine());
    }
    m_browser = b;
    QAction* view = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewChangeBrow"));
    connect(b, &TChangesFrm::visibilityChanged, this, [view](bool visible) {
        if (view)
            view->setVisible(visible);
    });
    connect(b, &QObject::destroyed, this, [view] {
        if (view)
            view->setVisible(false);
    });
    connect(b, &TChangesFrm::rowActivated, this, [this](const core::ReportRow& row) { openRow(row); });
    connect(b, &TChangesFrm::extraRulesRequested, this, [this] { openExtraRules(); });
    connect(b, &TChangesFrm::historyRequested, this, [this] { openHistory(); });
    focus(b);
    b->Compare();
    return b;
}

void ReviewWindows::makeQuickIndex()
{
    auto* editors = m_main.findChild<EditorWindows*>();
    m_quickIndexPictures = editors ? editors->pictureSource() : nullptr;
    m_quickIndex =
        new TF_QI(m_quickIndexPictures, m_services.prompter, m_services.store, m_main.installedAddOns(), &m_main);
    m_quickIndexShown = false;
    // ShowQI remembers whether the user left the index open for the next start.
    connect(m_quickIndex, &TF_QI::closed, this, [this] {
        m_main.preferences().showQI = false;
        if (QAction* item = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewQI")))
            item->setChecked(false);
    });
    connect(m_quickIndex, &TF_QI::openObject, this, [this](core::GroupId g, int n) { openObject(g, n); });
}

void ReviewWindows::toggleQuickIndex()
{
    QAction* item = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewQI"));
    if (m_quickIndex && m_quickIndex->isVisible()) {
        m_quickIndex->close();
        return;
    }
    if (!m_quickIndex)
        makeQuickIndex();
    if (!m_quickIndexShown) {
        // What the index's first showing tells and where it goes, whenever it was made.
        m_quickIndexShown = true;
        if (m_quickIndexPictures)
            m_main.setStatusText(m_quickIndexPictures->statusLine());
        m_quickIndex->placeBeside(&m_main);
    }
    m_quickIndex->show();
    m_main.preferences().showQI = true;
    if (item)
        item->setChecked(true);
}

TF_ExtraRules* ReviewWindows::openExtraRules()
{
    // One window, kept while the program runs: closed, it forgets its edits and shows the
    // settings' text when it opens again.
    if (!m_extraRules) {
        m_extraRules = new TF_ExtraRules(m_main.document(), m_services.prompter, &m_main);
        m_main.settingsWindows().add(CloseOrder::ExtraRules, m_extraRules);
    }
    if (!m_extraRules->isVisible())
        m_extraRules->reload();
    focus(m_extraRules);
    return m_extraRules;
}

HistoryWindow* ReviewWindows::openHistory()
{
    // It keeps no edits of its own: one window, made on first use and kept while the program runs.
    if (!m_history)
        m_history = new HistoryWindow(m_main.document(), m_services.prompter, m_services.picker, &m_main);
    focus(m_history);
    return m_history;
}

EditorWindow* ReviewWindows::openObject(core::GroupId group, int record)
{
    auto* editors = m_main.findChild<EditorWindows*>();
    const EditorForm* form = formOfGroup(group);
    if (!editors || !form)
        return nullptr;
    return editors->open(qs(form->className), record);
}

EditorWindow* ReviewWindows::openRow(const core::ReportRow& row)
{
    if (row.group == core::kExtraRulesGroup) {
        // "[Section] Key": the window with the section's header selected.
        const std::string_view label = row.label();
        const std::size_t close = label.find(']');
        TF_ExtraRules* w = openExtraRules();
        if (label.starts_with('[') && close != std::string_view::npos)
            w->findSection(fromCodePage(label.substr(1, close - 1)));
        return nullptr;
    }
    auto* editors = m_main.findChild<EditorWindows*>();
    const Target t = targetOf(row);
    if (!editors || !t.form)
        return nullptr;
    const int record = core::group(t.form->group).isArray() ? std::max(1, row.record) : 0;
    EditorWindow* e = editors->open(qs(t.form->className), record);
    if (!e || !t.control || !e->view())
        return e;
    FormView* view = e->view();
    QWidget* control = view->control(*t.control);
    if (!control || control->isHidden())
        return e;
    for (int page = 0; page < view->count(); ++page)
        if (view->widget(page)->isAncestorOf(control)) {
            view->setCurrentIndex(page);
            break;
        }
    // A control the editor has disabled for this object (a fixed owner) is shown, not focused.
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    return e;
}

}  // namespace qrvn::ui
