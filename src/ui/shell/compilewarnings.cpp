/*
 * Builds a dialog listing compile warnings: each warning's text is kept in m_lines, shown through
 * linesForDisplay split on newlines, and those same kept lines are what Save to File hands to
 * saveLinesAsText together with the input paths the list may not be saved over.
 */
#include "shell/compilewarnings.h"

#include "shell/savetext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrvn::ui {

TF_CompileWarnings::TF_CompileWarnings(const std::vector<core::CompileWarning>& warnings,
                                       Prompter& prompter,
                                       FilePicker& picker,
                                       QWidget* parent,
                                       std::vector<std::filesystem::path> inputs)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_picker(picker)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("TF_CompileWarnings"));
    setWindowTitle(QStringLiteral("Compile Warnings"));
    // The dialog deletes itself on close, so holders must track it with a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& w : warnings)
        m_lines.push_back(w.text());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The settings were compiled, but the game cannot hold these values as they are set:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LB_Warnings"));
    // Rows come from splitting the display text on newlines, so the row count can differ from the
    // number of warnings.
    m_list->addItems(linesForDisplay(m_lines).split(QLatin1Char('\n')));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Save to File..."), this);
    save->setObjectName(QStringLiteral("B_Save"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("B_Close"));
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 260);
}

// Reads back the rows as shown, not the kept lines.
QStringList TF_CompileWarnings::items() const
{
    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts << m_list->item(i)->text();
    return texts;
}

QString TF_CompileWarnings::save()
{
    return saveLinesAsText(this, m_prompter, m_picker, QStringLiteral("Save Compile Warnings"), m_lines, m_inputs);
}

}  // namespace qrvn::ui
