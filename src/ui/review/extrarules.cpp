#include "review/extrarules.h"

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
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qrvn::ui {

namespace {

/// The text as the settings store it: code-page bytes, CR LF line ends; nullopt when a character
/// has no place in the code page.
std::optional<std::string> storedText(const QString& text)
{
    auto bytes = core::utf8ToCodePage(text.toStdString());
    if (!bytes)
        return std::nullopt;
    return core::storedExtraRules(*bytes);
}

}  // namespace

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
    m_text = new RulesTextWidget(this);
    m_text->setObjectName(QStringLiteral("M_ExtraRules"));
    column->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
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
    connect(m_text->editor(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            updateState();
    });
    connect(&m_document, &SettingsDocument::changed, this, [this] {
        if (!isEdited())
            reload();
        updateState();
    });
    reload();
    resize(640, 480);
}

void TF_ExtraRules::reload()
{
    m_loading = true;
    m_shown = m_document.block().extraRules();
    QString text = fromCodePage(m_shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_text->text() != text)
        m_text->setText(text);
    m_text->clearMessages();
    m_loading = false;
    updateState();
}

bool TF_ExtraRules::isEdited() const
{
    const auto stored = storedText(m_text->text());
    return !stored || *stored != m_shown;
}

void TF_ExtraRules::updateState()
{
    m_apply->setEnabled(isEdited());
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
    m_shown = *stored;
    if (*stored != m_document.block().extraRules())
        m_document.apply(core::ChangeKind::ExtraRulesEdit,
                         QStringLiteral("Extra Rules"),
                         [&stored](core::SettingsBlock& b) { b.setExtraRules(*stored); });
    updateState();
    return true;
}

int TF_ExtraRules::check()
{
    QString text = m_text->text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");  // stored with a final line end, so the game reads every line
    core::rules::CheckOptions options;
    options.missingSections = false;
    options.missingKeys = false;
    options.successes = false;
    const core::rules::CheckResult result = core::rules::checkRulesText(toCodePage(text), options, nullptr);
    QList<RulesTextWidget::Message> messages;
    int problems = 0;
    for (const core::rules::CheckFinding& f : result.findings) {
        const core::rules::Severity severity = core::rules::checkRow(f.kind).severity;
        QString prefix;
        if (severity == core::rules::Severity::Error)
            prefix = QStringLiteral("Error: ");
        else if (severity == core::rules::Severity::Warning)
            prefix = QStringLiteral("Warning: ");
        if (severity != core::rules::Severity::Note)
            ++problems;
        messages.append({f.line > 0 ? std::optional<int>(f.line) : std::nullopt, prefix + fromCodePage(f.message)});
    }
    // Keys an editor holds: the line overrides the editor's value, which the user should know.
    if (const auto stored = storedText(m_text->text())) {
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
    return problems;
}

bool TF_ExtraRules::findSection(const QString& name)
{
    return m_text->findSection(name);
}

void TF_ExtraRules::commitAndClose()
{
    if (apply())
        discardAndClose();
}

void TF_ExtraRules::discardAndClose()
{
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
    Question q;
    q.title = windowTitle();
    q.text = QString::fromLatin1(kExtraRulesApplyQuestion);
    event->setAccepted(askToSave(m_prompter, this, q, [this] { return apply(); }));
}

}  // namespace qrvn::ui
