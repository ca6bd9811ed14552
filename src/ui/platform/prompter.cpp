/*
 * Builds Question values from core messages and offers shorthands that fill in a Question and pass
 * it to the virtual ask, so every box goes through the one implementation a Prompter provides.
 * askToSave turns a Yes/No/Cancel answer into whether the caller should go on. The filter helpers
 * parse the program's "Caption|pattern" pipe filters: qtNameFilters rewrites them for Qt dialogs,
 * filterSuffix picks the extension of one pair, and withFilterSuffix appends that extension to a
 * name that lacks one.
 */
#include "platform/prompter.h"

#include "text/codepage.h"

#include <QFileInfo>
#include <QStringList>

namespace qrvn::ui {

namespace {

// The Help variants collapse to their plain button set, because the Help button is carried
// separately through the help context (see hasHelp); Ok and OkHelp fall through to Ok.
Buttons toButtons(core::Message::Buttons b)
{
    switch (b) {
    case core::Message::Buttons::YesNo:
    case core::Message::Buttons::YesNoHelp:
        return Buttons::YesNo;
    case core::Message::Buttons::YesNoCancel:
    case core::Message::Buttons::YesNoCancelHelp:
        return Buttons::YesNoCancel;
    case core::Message::Buttons::Ok:
    case core::Message::Buttons::OkHelp:
        break;
    }
    return Buttons::Ok;
}

bool hasHelp(core::Message::Buttons b)
{
    return b == core::Message::Buttons::OkHelp || b == core::Message::Buttons::YesNoHelp
           || b == core::Message::Buttons::YesNoCancelHelp;
}

}  // namespace

Question toQuestion(const core::Message& message, const QString& title)
{
    Question q;
    // The cast keeps the numeric value, so the two kind enums must list their kinds in the same
    // order.
    q.kind = static_cast<Question::Kind>(message.kind);
    q.title = title;
    q.text = QString::fromStdString(core::codePageToUtf8(message.text));
    q.buttons = toButtons(message.buttons);
    // Boxes that ask a question default to Yes, and Ok-only boxes default to Ok.
    q.defaultAnswer = q.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    // A help context on a message without a Help button is dropped, so no Help button is shown for
    // it.
    q.helpContext = hasHelp(message.buttons) ? message.helpContext : 0;
    return q;
}

void Prompter::tell(QWidget* parent, const QString& text)
{
    // Uses a default Question: plain kind, Ok only, program title, no help.
    Question q;
    q.text = text;
    ask(parent, q);
}

void Prompter::inform(QWidget* parent, const QString& text, int helpContext)
{
    Question q;
    q.kind = Question::Kind::Information;
    q.text = text;
    q.helpContext = helpContext;
    ask(parent, q);
}

void Prompter::error(QWidget* parent, const QString& text, int helpContext)
{
    Question q;
    q.kind = Question::Kind::Error;
    q.text = text;
    q.helpContext = helpContext;
    ask(parent, q);
}

bool askToSave(Prompter& prompter, QWidget* window, Question question, const std::function<bool()>& save)
{
    question.kind = Question::Kind::Confirmation;
    question.buttons = Buttons::YesNoCancel;
    question.defaultAnswer = Answer::Yes;
    // Yes returns save()'s result, so a failed save also stops; Cancel or any other answer stops.
    switch (prompter.ask(window, question)) {
    case Answer::Yes:
        return save();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

QString qtNameFilters(const QString& pipeFilter)
{
    // Qt matches the patterns in parentheses, case-sensitively on some systems, so each pattern
    // is offered as written, in lower case and in upper case.
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs, and a trailing caption without a pattern is ignored. Example: "A
    // (*.a)|*.a;*.B" gives "A (*.a *.A *.B *.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& caption = parts[i];
        const qsizetype paren = caption.indexOf(QLatin1Char('('));
        // The caption's own parenthesised pattern text is dropped, and the list is rebuilt from
        // the pattern half of the pair.
        const QString name = (paren < 0 ? caption : caption.left(paren)).trimmed();
        QStringList patterns;
        for (const QString& p : QString(parts[i + 1]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString& variant : {p, p.toLower(), p.toUpper()}) {
                if (!patterns.contains(variant))
                    patterns << variant;
            }
        }
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString filterSuffix(const QString& pipeFilter, int index)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    // A pair index selects its pattern part: index 1 reads part 3.
    const qsizetype at = 2 * qsizetype(index) + 1;
    if (index < 0 || at >= parts.size())
        return {};
    const QString pattern = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
    // Only the first ';' pattern counts, and it must be a single "*.ext"; "*.*", "*" or a bare
    // name gives empty. Example: "*.TXT;*.doc" gives ".txt".
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.size() < 3 || pattern.mid(2).contains(QLatin1Char('*')))
        return {};
    return pattern.mid(1).toLower();
}

QString withFilterSuffix(const QString& name, const QString& pipeFilter, int index)
{
    const QString fileName = QFileInfo(name).fileName();
    // A name that already has an extension, or has no file name because it ends in a separator, is
    // returned unchanged.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return name;
    const QString suffix = filterSuffix(pipeFilter, index);
    if (suffix.isEmpty())
        return name;
    // "tour1." already ends in the dot.
    return name.endsWith(QLatin1Char('.')) ? name + suffix.mid(1) : name + suffix;
}

}  // namespace qrvn::ui
