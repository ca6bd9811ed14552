#pragma once
// The real message boxes and file dialogs, built by main.cpp.

#include "platform/prompter.h"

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

class DialogFilePicker final : public FilePicker
{
public:
    std::optional<QString> openFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileRequest& request) override;
};

}  // namespace qrvn::ui
