/*
 * Closes every registered settings window in ascending CloseOrder, which std::map iteration gives:
 * windows without uncommitted edits, and the ChangesBrowser entry, close without a question, while
 * the rest get a Yes/No/Cancel question where Yes commits, No discards and Cancel leaves the
 * window open. run returns true only if none remain open.
 */
#include "shell/closeall.h"

#include "platform/prompter.h"

#include <QCoreApplication>

namespace qrvn::ui {

QString closeAllQuestion(const QString& name)
{
    return QStringLiteral("Changes to the ") + name
           + QStringLiteral(" settings have been made, do you wish to save them?");
}

bool CloseAllSequence::run(Prompter& prompter, QWidget* parent)
{
    // Questions let events run; a second sequence must not start meanwhile.
    if (m_running)
        return !anyOpen();
    m_running = true;
    for (auto& [order, window] : m_windows) {
        if (!window->isOpen())
            continue;
        if (order == CloseOrder::ChangesBrowser || !window->hasUncommitted()) {
            window->discardAndClose();
        } else {
            Question q;
            q.kind = Question::Kind::Confirmation;
            q.text = closeAllQuestion(window->closeAllName());
            q.buttons = Buttons::YesNoCancel;
            q.defaultAnswer = Answer::Yes;
            q.helpContext = 3;
            const Answer a = prompter.ask(parent, q);
            if (a == Answer::Yes)
                window->commitAndClose();
            else if (a == Answer::No)
                window->discardAndClose();
        }
        // Queued events run after each window, which is why the m_running guard above is needed.
        QCoreApplication::processEvents();
    }
    m_running = false;
    return !anyOpen();
}

bool CloseAllSequence::anyOpen() const
{
    for (const auto& [order, window] : m_windows) {
        if (window->isOpen())
            return true;
    }
    return false;
}

}  // namespace qrvn::ui
