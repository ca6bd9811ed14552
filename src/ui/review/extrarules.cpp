/*
 * Moves text between the editor's form (Unicode, LF line ends) and the settings' stored form
 * (code-page bytes), and compares the two to tell whether the window holds edits. reload fills the
 * editor from the document and records the stored text in m_shown. isEdited compares the converted
 * editor text with m_shown, and apply writes through the document and updates m_shown. The
 * document's changed signal reloads only when there are no edits, then refreshes the status line
 * and the target key list. check runs the rules check and an override search and shows both as
 * line messages.
 */
#include "review/extrarules.h"

#include "game/targetkeys.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "rules/compiledriver.h"
#include "rules/extrarules.h"
#include "rules/rulescheck.h"
#include "shell/settingsdocument.h"
#include "text/codepage.h"
#include "utilities/linenumberedit.h"
#include "utilities/rulestextwidget.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qrvn::ui {

namespace {

/// The text as the settings store it: code-page bytes, CR LF line ends; nullopt when a character
/// has no place in the code page.
std::optional<std::string> storedText(const QString& text)
{
    // A character the code page cannot hold makes the conversion fail, and callers treat nullopt
    // as text that cannot be stored.
    auto bytes = core::utf8ToCodePage(text.toStdString());
    if (!bytes)
        return std::nullopt;
    return core::storedExtraRules(*bytes);
}

QString typeText(std::string_view parser)
{
    // Only "bool" and "int" get friendly names; any other parser name is shown as it stands.
    return parser == "bool" ? QStringLiteral("yes/no") : parser == "int" ? QStringLiteral("integer") : qs(parser);
}

QString placeText(core::game::KeyPlace place)
{
    // NotRead gives an empty text, so the tooltips of such a key name no place to read it from.
    switch (place) {
    case core::game::KeyPlace::StartUpRules:
        return QStringLiteral("Read from RULES.INI only, once at start-up");
    case core::game::KeyPlace::AnyRulesFile:
        return QStringLiteral("Read from every rules file: RULES.INI, AFTRMATH.INI, a map, MPLAYER.INI");
    case core::game::KeyPlace::NotRead:
        break;
    }
    return {};
}

// The key name of a "KEY=VALUE" line, or an empty text.
QString lineKey(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq > 0 rejects a line that starts with '='. A line whose trimmed text starts with ';' is a
    // comment and has no key even if it holds '='. For example, "Speed = 5" gives "Speed" and ";
    // Speed=5" gives an empty text.
    return eq > 0 && !line.trimmed().startsWith(QLatin1Char(';')) ? line.left(eq).trimmed() : QString();
}

}  // namespace

// Qt::Window makes this a top-level window even when it has a parent.
TF_ExtraRules::TF_ExtraRules(SettingsDocument& document, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("TF_ExtraRules"));
    setWindowTitle(QStringLiteral("Extra Rules"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Sections and keys that no editor holds, kept with the settings and "
                                            "written into every compile and map attach as they stand. A key the "
                                            "settings also write takes the value given here."),
                             this);
    intro->setObjectName(QStringLiteral("L_Intro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_keysBox = new QGroupBox(this);
    m_keysBox->setObjectName(QStringLiteral("G_TargetKeys"));
    auto* keysColumn = new QVBoxLayout(m_keysBox);
    m_keys = new QTreeWidget(m_keysBox);
    m_keys->setObjectName(QStringLiteral("TV_TargetKeys"));
    m_keys->setRootIsDecorated(false);
    m_keys->setAlternatingRowColors(true);
    m_keys->setHeaderLabels({QStringLiteral("Key"),
                             QStringLiteral("Section"),
                             QStringLiteral("Type"),
                             QStringLiteral("Default"),
                             QStringLiteral("Meaning")});
    m_keys->header()->setStretchLastSection(true);
    // Caps the list at about nine text lines, so the rules text below, added with stretch 1, gets
    // the rest of the height.
    m_keys->setMaximumHeight(m_keys->fontMetrics().height() * 9);
    keysColumn->addWidget(m_keys);
    auto* keysRow = new QHBoxLayout;
    auto* insert = new QPushButton(QStringLiteral("&Insert Key"), m_keysBox);
    insert->setObjectName(QStringLiteral("B_InsertKey"));
    insert->setToolTip(QStringLiteral("Put the chosen key, with its default value, into its section of the text"));
    keysRow->addWidget(insert);
    keysRow->addStretch();
    keysColumn->addLayout(keysRow);
    column->addWidget(m_keysBox);
    // Insert does nothing without a current item; activating a row (double-click or Enter) inserts
    // that row directly.
    connect(insert, &QPushButton::clicked, this, [this] {
        if (m_keys->currentItem())
            insertTargetKey(m_keys->indexOfTopLevelItem(m_keys->currentItem()));
    });
    connect(m_keys, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        insertTargetKey(m_keys->indexOfTopLevelItem(item));
    });
    m_text = new RulesTextWidget(this);
    m_text->setObjectName(QStringLiteral("M_ExtraRules"));
    column->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
    // Buttons go into the row in the order they are made, with the status label between Check and
    // OK taking the spare width.
    const auto button = [this, buttons](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* checkButton = button("B_Check", "&Check", "Check the text as the game reads it");
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("L_Status"));
    buttons->addWidget(m_status, 1);
    QPushButton* ok = button("B_OK", "&OK", "Keep the text with the settings and close");
    m_apply = button("B_Apply", "&Apply", "Keep the text with the settings");
    QPushButton* cancel = button("B_Cancel", "Cancel", "Close without keeping the changes");
    ok->setDefault(true);
    column->addLayout(buttons);
    // The text widget's find, replace and go-to actions are added to the window so their shortcuts
    // work anywhere in it.
    for (QAction* a : {m_text->findAction(),
                       m_text->replaceAction(),
                       m_text->findNextAction(),
                       m_text->findPreviousAction(),
                       m_text->goToLineAction()})
        addAction(a);

    connect(checkButton, &QPushButton::clicked, this, [this] { check(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply())
            close();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { discardAndClose(); });
    // m_loading keeps reload's own setText from calling updateState; reload calls it once at the
    // end.
    connect(m_text->editor(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            updateState();
    });
    // An outside change reloads only when there are no edits, so the user's text is never dropped.
    // The status and key list read the document, so they are refreshed either way.
    connect(&m_document, &SettingsDocument::changed, this, [this] {
        if (!isEdited())
            reload();
        updateState();
        refreshTargetKeys();
    });
    m_keysTarget = core::GameTarget::Remastered;  // anything but the settings' own, so the list is made
    refreshTargetKeys();
    reload();
    resize(640, 480);
}

void TF_ExtraRules::reload()
{
    m_loading = true;
    // m_shown keeps the stored bytes as they are, so isEdited compares them with the editor text
    // converted back the same way.
    m_shown = m_document.block().extraRules();
    QString text = fromCodePage(m_shown);
    // The editor works with LF line ends; storedText puts the stored form back when comparing or
    // applying.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An unchanged text is left alone rather than replacing the editor's contents.
    if (m_text->text() != text)
        m_text->setText(text);
    m_text->clearMessages();
    m_loading = false;
    updateState();
}

bool TF_ExtraRules::isEdited() const
{
    const auto stored = storedText(m_text->text());
    // Text with a character the code page lacks counts as edited, so Apply stays enabled and apply
    // reports the problem.
    return !stored || *stored != m_shown;
}

void TF_ExtraRules::updateState()
{
    m_apply->setEnabled(isEdited());
    // The count reads the document's stored extra rules, not the editor's text, so it changes only
    // after Apply or an outside change. For example, 1 gives "1 extra key kept" and 3 gives "3
    // extra keys kept".
    const std::size_t keys = core::extraKeyCount(core::parseExtraRules(m_document.block().extraRules()));
    m_status->setText(
        keys == 0 ? QStringLiteral("No extra rules kept")
                  : QStringLiteral("%1 extra key%2 kept").arg(keys).arg(keys == 1 ? QString() : QStringLiteral("s")));
}

bool TF_ExtraRules::apply()
{
    const auto stored = storedText(m_text->text());
    if (!stored) {
        m_prompter.error(this,
                         QStringLiteral("The text holds characters that the game's code page (Windows-1252) "
                                        "cannot store; change them before applying."));
        return false;
    }
    // m_shown is set first, so isEdited is false from here on, including in the changed handler
    // that the document's apply may trigger.
    m_shown = *stored;
    // An unchanged text makes no document change, so the settings are not marked modified.
    if (*stored != m_document.block().extraRules())
        m_document.apply(core::ChangeKind::ExtraRulesEdit,
                         QStringLiteral("Extra Rules"),
                         [&stored](core::SettingsBlock& b) { b.setExtraRules(*stored); });
    updateState();
    return true;
}

void TF_ExtraRules::refreshTargetKeys()
{
    const core::GameTarget target = m_document.block().target();
    // The list depends only on the target, so it is rebuilt only when the target differs from the
    // one it was made for.
    if (target == m_keysTarget)
        return;
    m_keysTarget = target;
    m_keys->clear();
    const auto keys = core::game::keysAddedBy(target);
    for (const core::game::TargetKey* k : keys) {
        auto* item = new QTreeWidgetItem(
            m_keys, {qs(k->key), qs(k->kind), typeText(k->parser), qs(k->defaultValue), qs(k->meaning)});
        const QString where = placeText(k->place);
        // Every column's tooltip tells where the game reads the key; the Meaning column (index 4)
        // also repeats the full meaning, which the stretched last column may cut.
        for (int c = 0; c < m_keys->columnCount(); ++c)
            item->setToolTip(c, c == 4 ? qs(k->meaning) + QLatin1Char('\n') + where : where);
    }
    for (int c = 0; c < 4; ++c)
        m_keys->resizeColumnToContents(c);
    m_keysBox->setTitle(QStringLiteral("Keys %1 reads besides the 1998 game's").arg(qs(core::targetName(target))));
    m_keysBox->setVisible(!keys.empty());
}

void TF_ExtraRules::insertTargetKey(int row)
{
    // Rows index the same keysAddedBy list the tree was filled from; a row out of range does
    // nothing.
    const auto keys = core::game::keysAddedBy(m_document.block().target());
    if (row < 0 || std::size_t(row) >= keys.size())
        return;
    const core::game::TargetKey& k = *keys[std::size_t(row)];
    const QString key = qs(k.key);
    const QString header = QLatin1Char('[') + qs(k.kind) + QLatin1Char(']');
    // "a\nb\n" splits into "a", "b" and an empty entry; dropping that entry keeps the final line
    // end from counting as a blank line.
    QStringList lines = m_text->text().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the final line end
    qsizetype at = -1;
    // The first header matching case-insensitively, ignoring surrounding spaces, is used; its
    // section runs to the next line starting with '['.
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
        if (lines[i].trimmed().compare(header, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype end = i + 1;
        for (; end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')); ++end) {
            if (lineKey(lines[end]).compare(key, Qt::CaseInsensitive) == 0) {
                m_text->jumpToLine(int(end) + 1);  // the section has the key: no second line
                return;
            }
        }
        // Steps back over the section's trailing blank lines. For example, in "[X]", "A=1", "",
        // "[Y]" the end stops at 3, backs to 2, and the key goes after "A=1", keeping the blank
        // gap before "[Y]".
        while (end > i + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        at = end;
    }
    // Without the section, a blank separator is added unless the text is empty or already ends
    // blank; then the header is added, and the key goes after it at the end.
    if (at < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << header;
        at = lines.size();
    }
    lines.insert(at, key + QLatin1Char('=') + qs(k.defaultValue));
    // One edit of the text, which the editor's own undo takes back.
    QTextCursor cursor(m_text->editor()->document());
    cursor.select(QTextCursor::Document);
    // Replacing the whole document through one cursor insert makes a single undo step, and the
    // final '\n' restores the line end dropped above.
    cursor.insertText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // at is zero-based while jumpToLine takes line numbers from 1, as at the existing-key jump
    // above.
    m_text->jumpToLine(int(at) + 1);
}

int TF_ExtraRules::check()
{
    QString text = m_text->text();
    // The check reads the text in its stored shape, with CR LF line ends and code-page bytes.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");  // stored with a final line end, so the game reads every line
    core::rules::CheckOptions options;
    // The keys and ranges of the game edition the settings are for.
    options.target = m_document.block().target();
    // Missing sections, missing keys and success lines are not reported, so findings concern only
    // the lines the text holds.
    options.missingSections = false;
    options.missingKeys = false;
    options.successes = false;
    const core::rules::CheckResult result = core::rules::checkRulesText(toCodePage(text), options, nullptr);
    QList<RulesTextWidget::Message> messages;
    int problems = 0;
    for (const core::rules::CheckFinding& f : result.findings) {
        // Severity comes from the finding kind's check row; notes are listed without a prefix and
        // are not counted as problems.
        const core::rules::Severity severity = core::rules::checkRow(f.kind).severity;
        QString prefix;
        if (severity == core::rules::Severity::Error)
            prefix = QStringLiteral("Error: ");
        else if (severity == core::rules::Severity::Warning)
            prefix = QStringLiteral("Warning: ");
        if (severity != core::rules::Severity::Note)
            ++problems;
        // A line number of 0 or less means the finding is not tied to a line.
        messages.append({f.line > 0 ? std::optional<int>(f.line) : std::nullopt, prefix + fromCodePage(f.message)});
    }
    // Keys an editor holds: the line overrides the editor's value, which the user should know.
    if (const auto stored = storedText(m_text->text())) {
        // Overrides are found on a copy of the settings with the editor's text in place, so
        // unapplied edits are checked without touching the document.
        core::SettingsBlock b = m_document.block();
        b.setExtraRules(*stored);
        for (const core::ExtraOverride& o : core::extraOverrides(b)) {
            messages.append({o.line, QStringLiteral("Warning: ") + fromCodePage(o.message())});
            ++problems;
        }
        std::stable_sort(messages.begin(), messages.end(), [](const auto& x, const auto& y) {
            return x.line.value_or(0) < y.line.value_or(0);
        });
    }
    m_text->clearMessages();
    m_text->addMessages(messages);
    m_status->setText(problems == 0 ? QStringLiteral("Check complete: no problems")
                                    : QStringLiteral("Check complete: %1 problem%2")
                                          .arg(problems)
                                          .arg(problems == 1 ? QString() : QStringLiteral("s")));
    // The count covers errors, warnings and override warnings.
    return problems;
}

bool TF_ExtraRules::findSection(const QString& name)
{
    return m_text->findSection(name);
}

void TF_ExtraRules::commitAndClose()
{
    // Closes only when apply succeeds; going through discardAndClose keeps closeEvent from asking
    // again.
    if (apply())
        discardAndClose();
}

void TF_ExtraRules::discardAndClose()
{
    // m_discarding tells closeEvent to accept without asking; it is reset once close returns.
    m_discarding = true;
    close();
    m_discarding = false;
}

void TF_ExtraRules::closeEvent(QCloseEvent* event)
{
    if (m_discarding || !isEdited()) {
        event->accept();
        return;
    }
    // askToSave gets apply as its save step, and its result decides whether the close is accepted.
    Question q;
    q.title = windowTitle();
    q.text = QString::fromLatin1(kExtraRulesApplyQuestion);
    event->setAccepted(askToSave(m_prompter, this, q, [this] { return apply(); }));
}

}  // namespace qrvn::ui
