#pragma once
// Prompter and FilePicker for tests: they answer from a queue and record what was asked.
// A question or dialog nobody expected is answered Cancel and reported as a warning, which the
// tests turn into a failure (QTest::failOnWarning).

#include "platform/prompter.h"

#include <QDebug>
#include <QList>

#include <deque>

namespace qrvn::ui {

class ScriptedPrompter final : public Prompter
{
public:
    void expect(Answer answer) { m_answers.push_back(answer); }
    Answer ask(QWidget*, const Question& question) override
    {
        m_asked.append(question);
        if (m_answers.empty()) {
            qWarning().noquote() << "unexpected question:" << question.text;
            return Answer::Cancel;
        }
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    const QList<Question>& asked() const { return m_asked; }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& q : m_asked)
            t << q.text;
        return t;
    }
    bool allAnswered() const { return m_answers.empty(); }
    void clear()
    {
        m_asked.clear();
        m_answers.clear();
    }

private:
    std::deque<Answer> m_answers;
    QList<Question> m_asked;
};

class ScriptedFilePicker final : public FilePicker
{
public:
    /// The next dialog returns `name` with filter `filter` chosen; nullopt = the user cancelled.
    void expect(std::optional<QString> name, int filter = 0)
    {
        m_names.push_back(std::move(name));
        m_filters.push_back(filter);
    }
    std::optional<QString> openFile(QWidget*, const FileRequest& request) override { return next(request); }
    std::optional<QString> saveFile(QWidget*, const FileRequest& request) override { return next(request); }
    std::optional<QString> openFolder(QWidget*, const FileRequest& request) override { return next(request); }
    int selectedFilter() const override { return m_filter; }
    const QList<FileRequest>& requests() const { return m_requests; }
    bool allAnswered() const { return m_names.empty(); }

private:
    std::optional<QString> next(const FileRequest& request)
    {
        m_requests.append(request);
        if (m_names.empty()) {
            qWarning().noquote() << "unexpected file dialog:" << request.caption;
            return std::nullopt;
        }
        auto name = m_names.front();
        m_names.pop_front();
        m_filter = m_filters.front();
        m_filters.pop_front();
        return name;
    }
    std::deque<std::optional<QString>> m_names;
    std::deque<int> m_filters;
    int m_filter = 0;
    QList<FileRequest> m_requests;
};

}  // namespace qrvn::ui
