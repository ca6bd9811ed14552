#pragma once
// After a compile: the values the game cannot hold as set, in a small list the user can dismiss
// or save.

#include "rules/compiledriver.h"

#include <QDialog>

class QListWidget;

namespace qrvn::ui {

class Prompter;
class FilePicker;

class TF_CompileWarnings final : public QDialog
{
    Q_OBJECT

public:
    TF_CompileWarnings(const std::vector<core::CompileWarning>& warnings,
                       Prompter& prompter,
                       FilePicker& picker,
                       QWidget* parent = nullptr,
                       std::vector<std::filesystem::path> inputs = {});

    QStringList items() const;
    /// "Save to File...": the file written, or empty.
    QString save();

private:
    std::vector<std::string> m_lines;
    Prompter& m_prompter;
    FilePicker& m_picker;
    std::vector<std::filesystem::path> m_inputs;  ///< files the list may not be saved over
    QListWidget* m_list = nullptr;
};

}  // namespace qrvn::ui
