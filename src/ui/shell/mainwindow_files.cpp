// The file commands of the main window: New, Open, Save, Save As, Reopen, templates, the
// recent files list and auto-save. The rules live in core::SettingsSession; this file shows its
// messages and asks its questions.

#include "io/safewrite.h"
#include "model/defaults.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/appinfo.h"
#include "shell/filepropertieswindow.h"
#include "shell/mainwindow.h"
#include "shell/targetchoice.h"
#include "shell/templatemanager.h"
#include "text/codepage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTime>

namespace qrvn::ui {

namespace {

FileRequest request(std::string_view caption, std::string_view filter, const QString& folder = {})
{
    return FileRequest{qs(caption), qs(filter), folder, {}};
}

}  // namespace

void TMain::connectFileMenu()
{
    connect(action("MnuFileNewTemplate"), &QAction::triggered, this, &TMain::newBasedOnTemplate);
    connect(action("MnuFileSaveAs"), &QAction::triggered, this, &TMain::saveAsCommand);
    connect(action("MnuFileProperties"), &QAction::triggered, this, [this] {
        core::CompileOptions options;  // as a compile would run now
        options.smartCompile = m_prefs.smartCompile;
        options.useCSEnhance = m_prefs.useCSEnhance;
        options.amEnhanced = m_prefs.amEnhanced;
        options.installed = installedAddOns();
        TProperties_Frm properties(m_document, this, options);
        properties.exec();
    });
    connect(action("MnuFileImport"), &QAction::triggered, this, [this] {
        const auto name = m_services.picker.openFile(
            this, request("Import", "Rules INI Files (*.ini)|*.ini|Red Alchemist Files (*.rap)|*.RAP|All Files|*.*"));
        if (name && m_import && closeSettingsWindows())
            m_import(*name);
    });
    connect(action("MnuFileCompileRun"), &QAction::triggered, this, [this] {
        HandleSetsWindRequest(buttonFor(5), 5);
        if (!m_document.compiledWithKnownFolder())
            return;
        if (m_prefs.saveB4Run)
            saveCommand();
        RunRedAlert();
    });
    connect(action("MnuFileExit"), &QAction::triggered, this, &TMain::close);
    for (int i = 0; i < 4; ++i)
        connect(m_menus.reopenEntries[i], &QAction::triggered, this, [this, i] { reopenCommand(i); });
    connect(action("MnuUtilTemplates"), &QAction::triggered, this, [this] {
        TF_TempMan manager(templateFolder(), shippedTemplateFolder(), m_services.prompter, m_services.help, this);
        manager.exec();
        applyTemplateChoice(static_cast<int>(manager.result()), manager.chosenFile());
    });
}

void TMain::SetMainCaption()
{
    // "[*]" marks where the window shows that the settings differ from the file; a caption that
    // holds those three characters itself keeps them.
    QString caption = m_document.caption();
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Settings for another edition than the 1998 game say so, in the caption and the status line.
    const QString target = targetMark(m_document.block().target());
    setWindowTitle(caption + QStringLiteral("[*]") + (target.isEmpty() ? QString() : QStringLiteral(" - ") + target));
    setWindowModified(m_document.isModified());
    m_targetMark->setText(target);
    m_targetMark->setVisible(!target.isEmpty());
}

void TMain::showMessages(const std::vector<core::Message>& messages)
{
    for (const auto& m : messages)
        m_services.prompter.show(this, m);
}

bool TMain::LoadFile(const QString& fileName, bool remember)
{
    const core::LoadReport report = m_document.load(fileName, remember);
    switch (report.status) {
    case core::LoadReport::Status::NotFound:
        showMessages(report.messages);
        return false;
    case core::LoadReport::Status::Import:
        if (m_import)
            m_import(fileName);
        return false;
    case core::LoadReport::Status::Failed:
        showMessages(report.messages);
        return false;
    case core::LoadReport::Status::Loaded:
        break;
    }
    showMessages(report.messages);
    if (report.runAddOnCheck)
        runAddOnCheck();
    if (report.addToRecent)
        addToRecent(report.fileName);
    return true;
}

bool TMain::SaveFile(const QString& fileName, bool remember)
{
    // A file marked read-only is replaced only when the user says so.
    bool replaceReadOnly = false;
    if (!core::isCompileTargetName(toStd(fileName)) && core::checkOutput(toStd(fileName)).readOnly) {
        if (m_services.prompter.show(this, core::readOnlyQuestion(toStd(fileName))) != Answer::Yes)
            return false;
        replaceReadOnly = true;
    }
    const core::SaveReport report = m_document.save(fileName, remember, replaceReadOnly);
    switch (report.status) {
    case core::SaveReport::Status::Failed:
        if (report.error)
            m_services.prompter.show(this, *report.error);
        return false;
    case core::SaveReport::Status::CompileRequested:
        if (!m_compile || !m_compile(fileName, CompileUse::Compile, nullptr))
            return false;
        break;
    case core::SaveReport::Status::Saved:
        break;
    }
    if (report.addToRecent)
        addToRecent(report.fileName);
    return report.status == core::SaveReport::Status::Saved;
}

bool TMain::askToSave(core::FileCommand command)
{
    if (!m_document.isModified())
        return true;
    switch (m_services.prompter.show(this, core::saveQuestion(command))) {
    case Answer::Yes:
        // Going on after a cancelled or failed save would lose the changes the user meant to keep.
        return saveCommand();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool TMain::closeSettingsWindows()
{
    // An open editor's working copy would be committed over settings loaded after it.
    return m_settingsWindows.run(m_services.prompter, this);
}

void TMain::newCommand()
{
    if (!closeSettingsWindows() || !askToSave(core::FileCommand::New))
        return;
    m_document.newSettings();
}

void TMain::openCommand()
{
    if (!askToSave(core::FileCommand::Open))
        return;
    if (const auto name = m_services.picker.openFile(this, request(core::kOpenTitle, core::kOpenFilter)))
        LoadFile(*name, true);
}

std::optional<QString> TMain::askSaveName(std::string_view caption)
{
    const FileRequest r = request(caption, core::kSaveFilter);
    const auto chosen = m_services.picker.saveFile(this, r);
    if (!chosen)
        return std::nullopt;
    // A name typed without an extension gets the one of the chosen file type; the dialog asked
    // about the name it returned, so replacing the other one is asked here.
    const QString name = withFilterSuffix(*chosen, r.filter, m_services.picker.selectedFilter());
    if (name != *chosen && QFileInfo::exists(name)
        && !confirm(QDir::toNativeSeparators(name) + QStringLiteral(" already exists.\nDo you want to replace it?")))
        return std::nullopt;
    return name;
}

bool TMain::saveCommand()
{
    if (!m_document.isUntitled())
        return SaveFile(m_document.currentFile(), false);
    const auto name = askSaveName(core::kSaveTitle);
    return name && SaveFile(*name, true);
}

void TMain::saveAsCommand()
{
    if (const auto name = askSaveName(core::kSaveAsTitle))
        SaveFile(*name, true);
}

void TMain::reopenCommand(int index)
{
    if (index < 0 || index >= int(core::kRecentCount) || m_recent[std::size_t(index)] == core::kNullEntry)
        return;
    if (!closeSettingsWindows() || !askToSave(core::FileCommand::Reopen))
        return;
    LoadFile(fromStd(m_recent[std::size_t(index)]), true);
}

QString TMain::templateFolder() const
{
    // The program's folder is not the user's to write to once the program is installed.
    const QString userData = m_services.userDataFolder.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 : m_services.userDataFolder;
    return QDir(userData).filePath(QStringLiteral("Template"));
}

QString TMain::shippedTemplateFolder() const
{
    const QString program =
        m_services.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_services.programFolder;
    return QDir(program).filePath(QStringLiteral("Template"));
}

QString TMain::userName() const
{
    if (!m_services.userName.isEmpty())
        return m_services.userName;
    const QString name = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return name.isEmpty() ? qs(core::kDefaultAuthor) : name;
}

void TMain::newBasedOnTemplate()
{
    const auto name = m_services.picker.openFile(
        this, request(core::kTemplateOpenTitle, core::kTemplateOpenFilter, templateFolder()));
    if (name)
        UseTemplate(*name);
}

void TMain::UseTemplate(const QString& fileName)
{
    // A template replaces every value, so unsaved changes are offered for saving as by New.
    if (!closeSettingsWindows() || !askToSave(core::FileCommand::New))
        return;
    const auto author = core::utf8ToCodePage(toStd(userName())).value_or(std::string(core::kDefaultAuthor));
    const core::LoadReport report = m_document.useTemplate(fileName, author);
    if (report.status == core::LoadReport::Status::Import) {
        if (m_import)
            m_import(fileName);
        return;
    }
    showMessages(report.messages);
}

void TMain::applyTemplateChoice(int result, const QString& fileName)
{
    switch (static_cast<TF_TempMan::Result>(result)) {
    case TF_TempMan::Result::Create:
        newCommand();
        break;
    case TF_TempMan::Result::CreateBasedOn:
        UseTemplate(fileName);
        break;
    case TF_TempMan::Result::Nothing:
        break;
    }
}

void TMain::addToRecent(const std::string& fileName)
{
    m_recent = core::addRecentFile(m_recent, fileName);
    core::saveRecentFiles(m_recent, m_services.store);
    refreshReopenMenu();
}

void TMain::refreshReopenMenu()
{
    bool any = false;
    for (std::size_t i = 0; i < core::kRecentCount; ++i) {
        const auto caption = core::recentCaption(m_recent, i);
        m_menus.reopenEntries[i]->setVisible(caption.has_value());
        m_menus.reopenEntries[i]->setText(caption ? fromStd(*caption) : QString());
        any = any || caption.has_value();
    }
    // A submenu without a visible entry opens as nothing and then stays shut for the session:
    // while the list is empty, the item is shown disabled instead.
    m_menus.reopen->menuAction()->setEnabled(any);
}

bool TMain::confirm(const QString& text, int helpContext)
{
    // Yes here throws something away, so Enter alone must not.
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = text;
    q.buttons = Buttons::YesNo;
    q.defaultAnswer = Answer::No;
    q.helpContext = helpContext;
    return m_services.prompter.ask(this, q) == Answer::Yes;
}

void TMain::clearRecentFiles()
{
    if (!confirm(QStringLiteral("Are you sure?")))
        return;
    m_recent = core::clearedRecentFiles();
    core::saveRecentFiles(m_recent, m_services.store);
    refreshReopenMenu();
}

void TMain::runAddOnCheck()
{
    const auto flags = static_cast<std::uint8_t>(m_document.block().getInt(core::fields::header::AddOnFlags));
    const auto prompt = core::addOnRequirementCheck(
        flags, m_installed.counterstrike, m_installed.aftermath, m_prefs.useCSEnhance, m_prefs.amEnhanced);
    if (!prompt)
        return;
    const Answer a = m_services.prompter.show(this, prompt->message);
    if (prompt->message.kind != core::Message::Kind::Confirmation || a != Answer::Yes)
        return;
    if (prompt->switchOnCounterstrike)
        m_prefs.useCSEnhance = true;
    if (prompt->switchOnAftermath)
        m_prefs.amEnhanced = true;
}

void TMain::resetSettingsCommand()
{
    if (!confirm(QStringLiteral("This will erase all settings in memory, are you sure?"), 5))
        return;
    m_document.apply(core::ChangeKind::Reset, QStringLiteral("Reset Settings"), [](core::SettingsBlock& b) {
        core::resetAll(b, nowAsOleDate());
    });
    m_services.prompter.tell(this, QStringLiteral("Settings have been reset."));
}

void TMain::autoSaveTick()
{
    if (m_document.isUntitled())
        return;
    // Only a save that happened is reported; a failure has shown its own message.
    if (saveCommand())
        m_status->setText(QStringLiteral("File (") + m_document.currentFile() + QStringLiteral(") saved at ")
                          + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("."));
}

}  // namespace qrvn::ui
