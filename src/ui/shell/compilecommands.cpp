/*
 * Runs the main window's compile, attach-to-map, mod and online-play commands over the open
 * settings document. Each command starts from baseRequest, adds its own destination (game folder,
 * one file, mod folder, spawn folder or maps), and runs the core call inside underProgress, which
 * owns the progress window and window lock for that call. A successful compile then stamps the
 * document through applyStamp, and report or reportWritten picks the message box by outcome before
 * showWarnings replaces any earlier warnings list. Commands for another edition first pass
 * ensureTarget, which can change the document's target.
 */
#include "shell/compilecommands.h"

#include "files/mapsettings.h"
#include "platform/pathtext.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/appinfo.h"
#include "shell/compilewarnings.h"
#include "shell/mainwindow.h"
#include "shell/remasteredmoddialog.h"
#include "shell/statusform.h"
#include "text/codepage.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qrvn::ui {

namespace {

// Turns an OLE automation date (days since 1899-12-30, fraction as time of day, rounded to whole
// milliseconds) into a QDateTime; for example 1.5 gives day 1 plus 43200000 ms, that is 1899-12-31
// 12:00.
QDateTime fromOleDate(double date)
{
    const double days = std::floor(date);
    const auto ms = static_cast<qint64>(std::llround((date - days) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(ms);
}

// The user's short date and long time, as the header comments of a compiled file show them.
core::DateFormats userDateFormats()
{
    // Each formatter builds a default QLocale when it is called, so the locale in force at compile
    // time decides the text.
    return {[](double d) { return QLocale().toString(fromOleDate(d).date(), QLocale::ShortFormat).toStdString(); },
            [](double d) { return QLocale().toString(fromOleDate(d).time(), QLocale::LongFormat).toStdString(); }};
}

}  // namespace

// Parented to the main window, so Qt deletes it along with it; by default the mod dialog runs
// modally and counts as accepted only on QDialog::Accepted.
CompileCommands::CompileCommands(TMain& main, const Services& services)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_presentModDialog([](RemasteredModDialog& dialog) { return dialog.exec() == QDialog::Accepted; })
{}

core::CompileRequest CompileCommands::baseRequest() const
{
    const core::Preferences& prefs = m_main.preferences();
    core::CompileRequest request;
    request.options.smartCompile = prefs.smartCompile;
    request.options.useCSEnhance = prefs.useCSEnhance;
    request.options.amEnhanced = prefs.amEnhanced;
    request.options.installed = m_main.installedAddOns();
    request.texts.appTitle = std::string(core::kApplicationTitle);
    request.texts.version = toStd(m_main.versionText());
    request.formats = userDateFormats();
    request.now = nowAsOleDate();
    // No target may be the settings file the block came from.
    if (!m_main.document().isUntitled())
        request.inputs = {toStd(m_main.document().currentFile())};
    // A target marked read-only is replaced only when the user says so.
    request.replaceReadOnly = [this](const std::filesystem::path& file) {
        // The callback captures this, so the request must not be used once this object is gone;
        // any answer but Yes leaves the read-only file in place.
        return m_services.prompter.show(&m_main, core::readOnlyQuestion(file.string())) == Answer::Yes;
    };
    return request;
}

// The compile only reads the settings; what it stamps into them (the compile date) is a change of
// its own, made once the settings have reached their target.
void CompileCommands::applyStamp(const core::CompileStamp& stamp)
{
    // The stamp goes through document.apply as ChangeKind::CompileStamp, the same change path as
    // edits, rather than altering the block directly.
    m_main.document().apply(core::ChangeKind::CompileStamp,
                            qs(core::kCompileStampLabel),
                            [&stamp](core::SettingsBlock& b) { core::applyCompileStamp(b, stamp); });
}

core::CompileResult CompileCommands::compileDocument(const core::CompileRequest& request, bool stamp)
{
    core::CompileResult result;
    underProgress([&](core::Progress& progress, const core::RetryPrompt& retry) {
        result = core::compileSettings(m_main.document().block(), request, progress, retry);
    });
    // Cancelled, aborted or failed compiles never stamp, and callers passing stamp false skip it
    // even on success.
    if (stamp && result.status == core::CompileStatus::Success)
        applyStamp(result.stamp);
    return result;
}

bool CompileCommands::compileCommand()
{
    SettingsDocument& document = m_main.document();
    // Cleared first so every early return below leaves the flag false; it becomes true once a game
    // folder is known, whether or not the compile then succeeds.
    document.setCompiledWithKnownFolder(false);
    if (!m_main.preferences().gameFolderKnown()) {
        // The finder runs once; found, the command runs again with the folder it set.
        if (!m_main.locateGame() || !m_main.preferences().gameFolderKnown())
            return false;
    }
    document.setCompiledWithKnownFolder(true);
    core::CompileRequest request = baseRequest();
    request.gameFolder = m_main.preferences().gameFolder;
    const core::CompileResult result = compileDocument(request, true);
    report(result);
    return result.status == core::CompileStatus::Success;
}

bool CompileCommands::compileToFile(const QString& file, bool stamp, std::vector<core::CompileWarning>* warnings)
{
    core::CompileRequest request = baseRequest();
    request.targetFile = toStd(file);
    const core::CompileResult result = compileDocument(request, stamp);
    report(result, warnings);
    return result.status == core::CompileStatus::Success;
}

bool CompileCommands::ensureTarget(core::GameTarget target, const QString& command)
{
    SettingsDocument& document = m_main.document();
    if (document.block().target() == target)
        return true;
    Question q;
    q.kind = Question::Kind::Confirmation;
    // %1 receives the command text, %2 the current target's name and %3 the wanted target's name.
    q.text = QString::fromLatin1(kTargetQuestion)
                 .arg(command, qs(core::targetName(document.block().target())), qs(core::targetName(target)));
    q.buttons = Buttons::YesNo;
    q.defaultAnswer = Answer::Yes;
    if (m_services.prompter.ask(&m_main, q) != Answer::Yes)
        return false;
    // Only a Yes reaches here; the target changes before any compile, so the change stays even if
    // the caller later stops at a cancelled dialog or folder pick.
    document.setTarget(target);
    return true;
}

bool CompileCommands::compileRemasteredMod(const QString& documents)
{
    if (!ensureTarget(core::GameTarget::Remastered, QStringLiteral("Compile as Remastered Mod")))
        return false;
    const core::SettingsBlock& b = m_main.document().block();
    RemasteredModDialog dialog(m_services.prompter,
                               m_services.picker,
                               documents,
                               fromCodePage(b.getString(core::fields::header::Author)),
                               fromCodePage(b.getString(core::fields::header::Description)),
                               &m_main);
    // Rejecting the dialog returns before any compile, leaving only the target change.
    if (!m_presentModDialog(dialog))
        return false;
    core::CompileRequest request = baseRequest();
    request.mod = dialog.request();
    // The Remastered Collection holds both add-on packs: their enhancements are written.
    request.options.installed = core::InstalledPacks{true, true};
    request.options.useCSEnhance = true;
    request.options.amEnhanced = true;
    const core::CompileResult result = compileDocument(request, true);
    if (result.status != core::CompileStatus::Success) {
        report(result);
        return false;
    }
    reportWritten(result, request.mod->modFolder(), request.mod->files(true));
    return true;
}

bool CompileCommands::compileOnlinePlay()
{
    if (!ensureTarget(core::GameTarget::CnCNet, QStringLiteral("Compile for online play")))
        return false;
    const core::Preferences& prefs = m_main.preferences();
    // The picker starts in the game folder when it is known and with no start folder otherwise; a
    // cancelled pick gives an empty optional and nothing is compiled.
    const auto folder = m_services.picker.openFolder(&m_main,
                                                     {QStringLiteral("Select The Folder For SPAWN.XDP And SPAWNAM.XDP"),
                                                      QString(),
                                                      prefs.gameFolderKnown() ? fromStd(prefs.gameFolder) : QString(),
                                                      {}});
    if (!folder)
        return false;
    core::CompileRequest request = baseRequest();
    request.spawnFolder = core::pathFromUtf8(toStd(*folder));
    const core::CompileResult result = compileDocument(request, true);
    if (result.status != core::CompileStatus::Success) {
        report(result);
        return false;
    }
    // Both spawn file names are passed, but reportWritten lists only those that exist afterwards.
    reportWritten(result,
                  request.spawnFolder,
                  {request.spawnFolder / core::pathFromUtf8(core::kSpawnRulesName),
                   request.spawnFolder / core::pathFromUtf8(core::kSpawnAftermathName)});
    return true;
}

void CompileCommands::reportWritten(const core::CompileResult& result,
                                    const std::filesystem::path& folder,
                                    const std::vector<std::filesystem::path>& files)
{
    m_main.setStatusText(QStringLiteral("Settings compiled; rules fingerprint ") + qs(result.fingerprint));
    QStringList written;
    for (const std::filesystem::path& file : files) {
        std::error_code ec;
        // The error_code overload makes a file that cannot be examined count as not written
        // instead of throwing; folder /mods/x and file /mods/x/data/rules.ini list as four spaces
        // then data/rules.ini with native separators.
        if (std::filesystem::is_regular_file(file, ec))
            written << QStringLiteral("    ")
                           + QDir::toNativeSeparators(fromStd(core::utf8Text(file.lexically_relative(folder))));
    }
    QString text = qs(result.message) + QStringLiteral("\n\nWritten in ")
                   + QDir::toNativeSeparators(fromStd(core::utf8Text(folder))) + QStringLiteral(":\n")
                   + written.join(QLatin1Char('\n'));
    // One warning reads "1 warning: see the list.", three read "3 warnings: see the list.".
    if (!result.warnings.empty())
        text += QStringLiteral("\n\n%1 warning%2: see the list.")
                    .arg(result.warnings.size())
                    .arg(result.warnings.size() == 1 ? QString() : QStringLiteral("s"));
    m_services.prompter.inform(&m_main, text);
    showWarnings(result.warnings);
}

void CompileCommands::attachToMap(const QString& mapFile)
{
    core::MapCommandResult result;
    underProgress([&](core::Progress& progress, const core::RetryPrompt&) {
        result = core::attachSettingsToMap(m_main.document().block(), toStd(mapFile), baseRequest(), progress);
    });
    if (result.ok)
        applyStamp(result.stamp);
    // The box follows the outcome: success and the unsuccessful-compile message inform, a
    // cancellation only tells, anything else is an error.
    if (result.ok)
        m_services.prompter.inform(&m_main, qs(result.message));
    else if (result.message == core::kCompilationCancelled)
        m_services.prompter.tell(&m_main, qs(result.message));
    else if (result.message == core::kCompiledUnsuccessfully)
        m_services.prompter.inform(&m_main, qs(result.message));
    else
        m_services.prompter.error(&m_main, qs(result.message));
    showWarnings(result.warnings);
}

void CompileCommands::attachToCopies(const QString& mapsFolder, const QString& outFolder)
{
    std::vector<std::filesystem::path> missing;
    const std::vector<std::filesystem::path> maps = core::mapsNamedBy({toStd(mapsFolder)}, missing);
    // With no maps found, nothing runs under the progress window and no stamp is applied.
    if (maps.empty()) {
        m_services.prompter.error(&m_main, QStringLiteral("No map files were found in \"%1\".").arg(mapsFolder));
        return;
    }
    core::BatchAttachResult result;
    underProgress([&](core::Progress& progress, const core::RetryPrompt&) {
        result = core::attachSettingsToMaps(m_main.document().block(), maps, toStd(outFolder), baseRequest(), progress);
    });
    if (result.compiled)
        applyStamp(result.stamp);
    if (!result.compiled) {
        if (result.message == core::kCompilationCancelled)
            m_services.prompter.tell(&m_main, qs(result.message));
        else
            m_services.prompter.error(&m_main, qs(result.message));
    } else if (std::ranges::all_of(result.maps, &core::BatchMapOutcome::ok)) {
        m_services.prompter.inform(&m_main, qs(core::batchSummary(result)));
    } else {
        m_services.prompter.error(&m_main, qs(core::batchSummary(result)));
    }
    showWarnings(result.warnings);
}

void CompileCommands::underProgress(const Operation& operation)
{
    // Form and lock live on this frame and are destroyed in reverse order of declaration, so the
    // lock is released before the form goes when operation returns.
    TStatusForm form;
    // Emitted before ShowProgress and before the operation, so a connected slot can reach the form
    // while it is being set up.
    emit statusFormCreated(&form);
    WindowLock lock(&form);
    form.ShowProgress(QStringLiteral("Compiling Settings"), QStringLiteral("General Settings"), 1, 17, true);
    CompileProgress progress(form);
    // The text is complete once a write can fail: the progress window goes, and the question
    // about the failed write is asked with the other windows usable again.
    const core::RetryPrompt retry = [&](const std::string& message) {
        form.hide();
        // Once released the lock stays released, so later retries within the same operation also
        // ask with other windows usable.
        lock.release();
        return askRetry(message);
    };
    operation(progress, retry);
}

bool CompileCommands::askRetry(const std::string& message)
{
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = qs(message);
    q.buttons = Buttons::AbortRetry;
    q.defaultAnswer = Answer::Retry;
    q.helpContext = 7;
    for (;;) {
        switch (m_services.prompter.ask(&m_main, q)) {
        case Answer::Retry:
            return true;
        case Answer::Abort:
        case Answer::Cancel:  // the box closed without a choice: never write unasked
            return false;
        default:
            break;  // any other answer asks again
        }
    }
}

// Cancellation uses tell, an abort inform, and range or write failures error; a success with an
// empty message shows no box but still updates the status line.
void CompileCommands::report(const core::CompileResult& result, std::vector<core::CompileWarning>* warnings)
{
    const QString text = qs(result.message);
    switch (result.status) {
    case core::CompileStatus::Success:
        // Players compare it before a match: the status line keeps it in view after the message.
        m_main.setStatusText(QStringLiteral("Settings compiled; rules fingerprint ") + qs(result.fingerprint));
        if (!text.isEmpty())
            m_services.prompter.inform(&m_main, text);
        break;
    case core::CompileStatus::Cancelled:
        m_services.prompter.tell(&m_main, text);
        break;
    case core::CompileStatus::Aborted:
        m_services.prompter.inform(&m_main, text);
        break;
    case core::CompileStatus::RangeError:
    case core::CompileStatus::WriteFailed:
        m_services.prompter.error(&m_main, text);
        break;
    }
    // With a caller-supplied vector the warnings are copied out and any open list is closed, but
    // no new list window is made.
    if (warnings) {
        *warnings = result.warnings;
        if (m_warnings)
            m_warnings->close();  // a list of an earlier compile no longer holds
    } else {
        showWarnings(result.warnings);
    }
}

void CompileCommands::showWarnings(const std::vector<core::CompileWarning>& warnings)
{
    // m_warnings is a QPointer and the list deletes itself on close, so one the user already
    // closed reads as null here.
    if (m_warnings)
        m_warnings->close();
    if (warnings.empty())
        return;
    // The settings file is passed as a path the saved list may not overwrite; an untitled document
    // gives none.
    std::vector<std::filesystem::path> inputs;
    if (!m_main.document().isUntitled())
        inputs.emplace_back(toStd(m_main.document().currentFile()));
    // Parented to the main window and shown with show(), so it does not block and the user can
    // keep working while it is open.
    m_warnings = new TF_CompileWarnings(warnings, m_services.prompter, m_services.picker, &m_main, inputs);
    m_warnings->show();
}

}  // namespace qrvn::ui
