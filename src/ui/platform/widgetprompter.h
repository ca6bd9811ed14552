#pragma once
// The real message boxes and file dialogs, built by main.cpp.

#include "platform/prompter.h"

#include <memory>

class QMessageBox;

namespace qrvn::ui {

class HelpProvider;

class WidgetPrompter final : public Prompter
{
public:
    explicit WidgetPrompter(HelpProvider* help = nullptr)
        : m_help(help)
    {}
    Answer ask(QWidget* parent, const Question& question) override;

private:
    HelpProvider* m_help;
};

/// The message box of a question, ready to run: icon, buttons, default and Escape buttons, wide
/// enough to show the whole title, and a Help button (when the question has a help context and
/// `help` is given) that shows the page and leaves the question open.
std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const Question& question, HelpProvider* help = nullptr);

class DialogFilePicker final : public FilePicker
{
public:
    std::optional<QString> openFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> openFolder(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileRequest& request) override;
    int selectedFilter() const override { return m_selectedFilter; }

private:
    int m_selectedFilter = 0;
};

}  // namespace qrvn::ui
