/*
 * A top-level editor window for one group's fields: a FormView shows record 1 of a working copy
 * built from the document's settings, and buttons, menus and signals move values between view,
 * copy and document. display() loads the copy into the view, and each edit re-runs refresh() to
 * recompute compile warnings and the modified mark. commit() stores the view into the copy and
 * applies the result to the document as one change, and settingsChanged() brings changes made
 * elsewhere back in field by field. m_displaying is raised around every load done by code so the
 * IQ handlers leave those values alone.
 */
#include "editors/groupeditor.h"

#include "editors/formview.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "shell/appearance.h"
#include "shell/settingsdocument.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace qrvn::ui {

using namespace core::editors;

namespace {}  // namespace

GroupEditor::GroupEditor(const EditorForm& form,
                         SettingsDocument& document,
                         Prompter& prompter,
                         HelpProvider& help,
                         const core::Preferences& prefs,
                         QWidget* parent)
    : EditorWindow(parent, Qt::Window)
    , m_document(document)
    , m_prompter(prompter)
    , m_help(help)
    , m_prefs(prefs)
    , m_copy(form, document.block())
{
    setObjectName(qs(form.className));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    m_view = new FormView(form, this);
    // The decimal boxes start with the ranges of the settings' current target.
    m_view->setTarget(m_document.block().target());
    if (form.group == core::GroupId::AI) {
        // The banner names the tab shown.
        auto* banner = new Banner(this);
        banner->setText(QStringLiteral("Artifical Intelligence"));
        connect(m_view, &QTabWidget::currentChanged, banner, [banner](int tab) {
            banner->setText(tab == 0 ? QStringLiteral("Artifical Intelligence")
                                     : QStringLiteral("Base Composition Editor"));
        });
        column->addWidget(banner);
    }
    column->addWidget(m_view, 1);
    // Every edit, including those setValues makes, recomputes the warnings and the modified mark.
    connect(m_view, &FormView::edited, this, &GroupEditor::refresh);
    connect(m_view, &FormView::moveOverrideRequested, this, &GroupEditor::moveOverride);

    auto* buttons = new QHBoxLayout;
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    const bool named = !form.texts.resetAll.empty();
    auto* reset = new QPushButton(named ? qs(form.texts.resetAll) : QStringLiteral("&Reset "), this);
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setToolTip(qs(form.texts.resetAllHint.empty()
                             ? std::string_view("Reset all settings to default (recoverable)")
                             : form.texts.resetAllHint));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // The buttons at the bottom are flat or raised as the preferences say.
    for (QPushButton* b : {helpButton, reset, m_ok, cancel}) {
        markSpeedButton(b);
        buttons->addWidget(b);
    }
    // The status line goes between Reset and OK and takes the spare width.
    buttons->insertWidget(2, makeStatusLine(), 1);
    column->addLayout(buttons);

    m_saveMenu = new QMenu(this);
    m_saveMenu->setObjectName(QStringLiteral("PmnuSaves"));
    QAction* saveContinue = m_saveMenu->addAction(QStringLiteral("&Save and Continue"), this, [this] { commit(); });
    saveContinue->setObjectName(QStringLiteral("PmnuSavesSaveNCont"));
    m_saveMenu->setDefaultAction(saveContinue);
    QAction* saveClose = m_saveMenu->addAction(QStringLiteral("Save and &Close"), this, [this] { commitAndClose(); });
    saveClose->setObjectName(QStringLiteral("PmnuSavesSaveNClose"));
    // With automatic saving, OK commits and closes at once; otherwise it opens the save menu at
    // the button's lower right corner.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_prefs.autoSaveChanges)
            commitAndClose();
        else
            m_saveMenu->popup(m_ok->mapToGlobal(QPoint(m_ok->width(), m_ok->height())));
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(reset, &QPushButton::clicked, this, &GroupEditor::reset);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(this->form().helpContext); });

    addStandardKeys(m_help);

    // The IQ and AI wiring comes before display(), so the first load already runs with
    // m_displaying guarding the IQ handlers.
    if (form.group == core::GroupId::IQ)
        wireIQ();
    if (form.group == core::GroupId::AI)
        wireAIResets(reset);
    display();
    // Changes made, undone or redone elsewhere reach the working copy field by field.
    connect(&m_document, &SettingsDocument::changed, this, &GroupEditor::settingsChanged);
}

void GroupEditor::settingsChanged(const SettingsDocument::Changed& change)
{
    // A target change reaches the decimal ranges even when none of this window's fields changed.
    if (change.change->targetChanged)
        m_view->setTarget(m_document.block().target());
    const std::vector<core::FieldPath> fields = heldFields(change);
    if (fields.empty())
        return;
    // The view is read before the copy takes the document's fields over, and those shown values
    // are passed to merged() together with the changed fields.
    const RecordValues shown = m_view->values();
    m_copy.takeOver(m_document.block(), fields);
    // m_displaying keeps the IQ clamps from reacting to values the document supplied.
    m_displaying = true;
    m_view->setValues(m_copy.merged(1, shown, fields));
    m_displaying = false;
    refresh();
    sayTakenOver(change, fields.size());
}

// No IQ value may exceed the number of IQ levels, and the number cannot fall below a value in use.
void GroupEditor::wireIQ()
{
    // SE_MaxIQ holds the number of levels, and every other spin box on the form is treated as an
    // IQ value that number bounds.
    auto* maxIQ = static_cast<QSpinBox*>(m_view->controlNamed(QStringLiteral("SE_MaxIQ")));
    std::vector<QSpinBox*> values;
    for (std::size_t i = 0; i < form().controls.size(); ++i)
        if (auto* s = qobject_cast<QSpinBox*>(m_view->control(i)); s && s != maxIQ)
            values.push_back(s);
    for (QSpinBox* s : values)
        connect(s, &QSpinBox::valueChanged, this, [this, maxIQ, s](int v) {
            // A value raised above the level count is pulled back to it; for example, 6 with a
            // count of 4 becomes 4.
            if (!m_displaying && v > maxIQ->value())
                s->setValue(maxIQ->value());
        });
    connect(maxIQ, &QSpinBox::valueChanged, this, [this, maxIQ, values](int v) {
        if (m_displaying)
            return;
        int highest = 0;
        for (QSpinBox* s : values)
            highest = std::max(highest, s->value());
        // Lowering the count to 4 while a value sits at 5 shows the error and puts the count back
        // to 5. That setValue comes back here with 5 >= 5 and returns.
        if (v >= highest)
            return;
        Question q;
        q.kind = Question::Kind::Error;
        q.text = QStringLiteral("Cannot set the new value, a setting is currently at a higher IQ Setting.");
        m_prompter.ask(this, q);
        maxIQ->setValue(highest);
    });
}

// The computer players' Reset button also offers partial resets: the standard values, the base
// composition, or one structure kind's ratio and limit.
void GroupEditor::wireAIResets(QPushButton* button)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PMnuReset"));
    const auto partial = [this](const QString& question, std::vector<const core::Field*> fields) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = question;
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        if (m_prompter.ask(this, q) != Answer::Yes)
            return;
        // Pending view edits are stored first so the partial reset keeps them; if the store fails,
        // nothing is reset.
        if (DataHasChanged() && !m_copy.store(1, m_view->values()))
            return;
        m_copy.resetFields(1, fields);
        display();
    };
    // Collects the fields of every control on tab page p: 0 for the standard settings and 1 for
    // the advanced ones.
    const auto page = [this](std::uint8_t p) {
        std::vector<const core::Field*> fields;
        for (const FormControl& c : form().controls)
            if (c.page == p)
                fields.push_back(c.field);
        return fields;
    };
    QAction* all = menu->addAction(qs(form().texts.resetAll), this, &GroupEditor::reset);
    all->setObjectName(QStringLiteral("MnuResetAll"));
    menu->setDefaultAction(all);
    menu->addAction(QStringLiteral("Reset &Standard Settings Only"),
                    this,
                    [partial, page] {
                        partial(QStringLiteral(
                                    "This Will Reset All Standard AI settings In Memory, Are You Sure? (recoverable)"),
                                page(0));
                    })
        ->setObjectName(QStringLiteral("MnuResetStandard"));
    QMenu* advanced = menu->addMenu(QStringLiteral("Advanced Settings"));
    advanced
        ->addAction(QStringLiteral("Reset &All Advanced"),
                    this,
                    [partial, page] {
                        partial(QStringLiteral(
                                    "This Will Reset All Advanced AI settings In Memory, Are You Sure? (recoverable)"),
                                page(1));
                    })
        ->setObjectName(QStringLiteral("MnuResetAdvanced"));
    // Each slider is followed by its structure kind's limit.
    const auto& controls = form().controls;
    // i + 1 stays in bounds because each slider's reset also takes the control after it, its
    // limit.
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::Slider)
            continue;
        QString label = qs(controls[i].label);
        if (label == QStringLiteral("Anti Aircraft Batteries"))
            label = QStringLiteral("AA Batteries");
        QAction* a = advanced->addAction(QStringLiteral("Reset Only &") + label, this, [partial, i, &controls] {
            partial(QStringLiteral("Are You Sure?"), {controls[i].field, controls[i + 1].field});
        });
        a->setObjectName(QStringLiteral("MnuResetOnly_") + qs(controls[i].objectName));
    }
    // Once the menu is attached, a click opens it, so the direct Reset connection made in the
    // constructor is removed.
    disconnect(button, &QPushButton::clicked, this, &GroupEditor::reset);
    button->setMenu(menu);
}

QString GroupEditor::closeAllName() const
{
    return qs(form().closeAllName);
}

void GroupEditor::display()
{
    m_displaying = true;
    m_view->setValues(m_copy.show(1));
    m_displaying = false;
    refresh();
}

void GroupEditor::moveOverride(std::size_t index)
{
    // The extra rules line's value goes into the field (the settings and this window), and the
    // line leaves the extra rules when the field can hold the value; other edits stay.
    const core::editors::FormControl& c = form().controls[index];
    if (!c.field)
        return;
    // The rules key is used instead of the field name when the form gives one.
    const std::string key(!c.rulesKey.empty() ? c.rulesKey : c.field->name);
    // Only the first override with that key in this window's group is moved.
    for (const core::ExtraOverride& o : m_document.extraOverrides()) {
        if (o.key != key || o.field->group != form().group)
            continue;
        // The settings change as one step; this window takes the moved field over as it follows
        // the settings, and keeps its other edits.
        // A copy: the document's list is made again once the settings change.
        const core::ExtraOverride line = o;
        m_document.apply(core::ChangeKind::ExtraRulesEdit, moveLabel(line), [&line](core::SettingsBlock& b) {
            core::moveExtraLineIntoField(b, line.section, line.key, line.line);
        });
        return;
    }
}

void GroupEditor::refresh()
{
    // The compile's own checks on the values as the controls describe them, beside the controls.
    const core::Group& g = core::group(form().group);
    // The compile's section name: four groups have fixed names, and every other group uses its own
    // key.
    const std::string section = g.id == core::GroupId::General       ? std::string("General")
                                : g.id == core::GroupId::Recharge    ? std::string("Recharge")
                                : g.id == core::GroupId::AI          ? std::string("AI")
                                : g.id == core::GroupId::Multiplayer ? std::string("MultiplayerDefaults")
                                                                     : std::string(g.key);
    std::map<std::string, std::string> byKey;
    // m_checked is rebuilt from record 1 with the view's values, and the same object is reused
    // between calls.
    m_copy.buildChecked(1, m_view->values(), m_checked);
    // emplace keeps the first reason for each key, so a compile warning wins over an override note
    // for the same key.
    for (const core::CompileWarning& w : core::compileWarnings(m_checked, core::CompileOptions{}, {section}))
        byKey.emplace(w.key, w.reason);
    // The checked copy holds no extra rules: the lines that override this editor's fields come
    // from the settings.
    if (!m_document.block().extraRules().empty())
        for (const core::ExtraOverride& o : m_document.extraOverrides())
            if (o.section == section && o.field && o.field->group == form().group)
                byKey.emplace(o.key, core::overriddenText(o));
    m_view->setWarnings(std::move(byKey));
    setWindowTitle(qs(form().caption) + QStringLiteral("[*]"));
    // The [*] in the title shows the modified mark only while hasUncommitted() is true.
    setWindowModified(hasUncommitted());
}

bool GroupEditor::DataHasChanged() const
{
    // Compares the view's current values with record 1 of the working copy.
    return m_copy.differs(1, m_view->values());
}

bool GroupEditor::commit()
{
    // If the store fails, the document is left untouched and false is returned; one case is an
    // empty crate-data box, which reads back as NaN.
    if (DataHasChanged() && !m_copy.store(1, m_view->values()))
        return false;
    // The commit is made on a copy of the whole block and then swapped in by a single apply, so
    // the document sees one change named after the form's caption.
    core::SettingsBlock committed = m_document.block();
    m_copy.commitTo(committed);
    // m_committing marks the span in which the document changes because of this window's own
    // commit.
    m_committing = true;
    m_document.apply(
        core::ChangeKind::EditorCommit, qs(form().caption), [&committed](core::SettingsBlock& b) { b = committed; });
    m_committing = false;
    // Reloads the view so it shows what the copy holds after the commit.
    display();
    return true;
}

void GroupEditor::reset()
{
    // The question is asked only when the form supplies its text; otherwise Reset acts at once.
    if (!form().texts.resetAllQuestion.empty()) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = qs(form().texts.resetAllQuestion);
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        if (m_prompter.ask(this, q) != Answer::Yes)
            return;
    }
    m_copy.resetAll();
    display();
}

}  // namespace qrvn::ui
