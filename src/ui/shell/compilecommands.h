#pragma once
// The compile commands of the main window: Compile (window number 5, the toolbar, -COMPILE and
// Compile and Run), compiling into one named file (Save As a lower-case .ini or .rap name, Edit As
// Text) and attaching the settings to a map file. Each runs under the progress window with every
// other window disabled, asks Abort/Retry after a failed write, reports the outcome, and lists
// the values the game cannot hold.

#include "rules/compiledriver.h"
#include "shell/compilewarnings.h"
#include "shell/services.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qrvn::ui {

class RemasteredModDialog;
class TMain;
class TStatusForm;

class CompileCommands final : public QObject
{
    Q_OBJECT

public:
    CompileCommands(TMain& main, const Services& services);

    /// The Compile command: the game folder is located first when unknown; sets the
    /// compiled-with-known-folder flag that Compile and Run reads. True when written.
    bool compileCommand();
    /// Compiles into `file` alone, without a success message; `stamp` false (Edit As Text) leaves
    /// the settings without the compile date. True when written. With `warnings`, the warnings are
    /// handed back there instead of shown in their window.
    bool compileToFile(const QString& file, bool stamp = true, std::vector<core::CompileWarning>* warnings = nullptr);
    /// Attach Settings for a chosen map file.
    void attachToMap(const QString& mapFile);
    /// Attach Settings to Copies: the maps of `mapsFolder` copied into `outFolder` with the
    /// settings attached; the summary lists each map.
    void attachToCopies(const QString& mapsFolder, const QString& outFolder);

    /// "Compile as Remastered Mod...": the settings' target is made the Remastered Collection
    /// (asked first, an undoable change), the mod dialog asks where and how, and the compile writes
    /// the mod folder. `documents` is the user's documents folder. True when written.
    bool compileRemasteredMod(const QString& documents);
    /// "Compile for online play...": SPAWN.XDP (and SPAWNAM.XDP) into a chosen folder for CnCNet's
    /// edition, asked to become the target first; existing files go to their backups. True when
    /// written.
    bool compileOnlinePlay();
    /// How the mod dialog is shown; true when accepted. Tests fill it in instead of a modal loop.
    using ModDialogPresenter = std::function<bool(RemasteredModDialog&)>;
    void setModDialogPresenter(ModDialogPresenter presenter) { m_presentModDialog = std::move(presenter); }

    /// The request every compile starts from: preferences, installed packs, texts, the clock.
    core::CompileRequest baseRequest() const;
    /// The list of the last compile's warnings while it is open.
    TF_CompileWarnings* warningsWindow() const { return m_warnings; }

signals:
    /// A progress window was made and is about to be shown (tests press its Cancel from here).
    void statusFormCreated(qrvn::ui::TStatusForm* form);

private:
    using Operation = std::function<void(core::Progress&, const core::RetryPrompt&)>;
    /// Runs `operation` under a progress window and the window lock; both are gone on return.
    void underProgress(const Operation& operation);
    /// The compile under the progress window; with `stamp`, a success stamps the settings.
    core::CompileResult compileDocument(const core::CompileRequest& request, bool stamp);
    void applyStamp(const core::CompileStamp& stamp);
    bool askRetry(const std::string& message);
    void report(const core::CompileResult& result, std::vector<core::CompileWarning>* warnings = nullptr);
    void showWarnings(const std::vector<core::CompileWarning>& warnings);
    /// Asks to make `target` the settings' target when it is not; false when the user says no.
    bool ensureTarget(core::GameTarget target, const QString& command);
    /// The success message naming the files of `files` that now exist, relative to `folder`.
    void reportWritten(const core::CompileResult& result,
                       const std::filesystem::path& folder,
                       const std::vector<std::filesystem::path>& files);

    TMain& m_main;
    Services m_services;
    QPointer<TF_CompileWarnings> m_warnings;
    ModDialogPresenter m_presentModDialog;
};

/// Asked before a command for another edition: %1 the command, %2 the settings' target, %3 the
/// command's.
inline constexpr char kTargetQuestion[] =
    "%1 compiles for %3, but these settings are for %2.\n\nMake %3 their target? (Edit > Undo takes it back.)";

}  // namespace qrvn::ui
