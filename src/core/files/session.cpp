/*
 * Implements the settings session's file-command rules (load, save, new and template sets), each
 * returning a Change and the Messages the windows show. Every edit copies the live block, changes
 * the copy and passes it to replaceWith, which keeps m_block and m_snapshot equal and sets the
 * modified flag; undo and redo go through become. load reads into a copy, so a failed read leaves
 * the settings alone, and useTemplate builds on load and then folds its changes into one. The free
 * helpers sort names by extension, build captions and word the add-on and properties texts.
 */
#include "files/session.h"

#include "io/safewrite.h"
#include "model/defaults.h"
#include "platform/pathtext.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace qrvn::core {
namespace {

using namespace fields;

// Takes the extension, with its dot, from the last dot of the last path component only, so a dot
// in a folder name is ignored: "a.d/readme" gives "" and "maps/war.MPR" gives ".MPR".
std::string extensionOf(std::string_view name)
{
    const std::string_view file = fileNameOnly(name);
    const auto dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(file.substr(dot));
}

// An information box with Ok and Help, whose Help opens `helpContext`; plain below has Ok alone
// and no help context.
Message information(std::string text, int helpContext)
{
    return {Message::Kind::Information, Message::Buttons::OkHelp, std::move(text), helpContext};
}

Message plain(std::string text)
{
    return {Message::Kind::Plain, Message::Buttons::Ok, std::move(text), 0};
}

constexpr int kFileErrorHelp = 7;

// The first two bytes of a file as a settings file version; -1 when they cannot be read.
int fileVersionOf(const std::string& fileName)
{
    std::ifstream in(pathFromUtf8(fileName), std::ios::binary);
    unsigned char bytes[2] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), 2))
        return -1;
    // Read as a little-endian 16-bit number: bytes 07 00 give 7. A file shorter than two bytes
    // gives -1, which wrongVersionMessage treats as not a settings file.
    return bytes[0] | (bytes[1] << 8);
}

// Versions 5 to 8 are the program's earlier formats; anything else is not a settings file at all
// (a rules text saved as .qvs, say), and saying "old file" would send the user the wrong way.
Message wrongVersionMessage(const std::string& fileName)
{
    // The version is read again here so that one WrongVersion error can become two different
    // messages; the old-format note has no help context.
    const int version = fileVersionOf(fileName);
    if (version >= 5 && version < kFileVersion)
        return information(std::string(kOldVersionMessage), 0);
    Message m;
    m.kind = Message::Kind::Error;
    m.text = "The file \"" + fileName
             + "\" is not a Quorvane 98 settings file: it does not start with a settings "
               "file version.\nIf it is a rules text file, read it with File, Import....";
    return m;
}
constexpr int kSaveSettingsHelp = 4;
constexpr int kAddOnHelp = 62;

}  // namespace

// Only a to z are mapped, by arithmetic, so the result does not depend on the C locale and the
// bytes of UTF-8 names pass through unchanged.
std::string upperCaseName(std::string_view name)
{
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper;
}

std::string_view fileNameOnly(std::string_view path)
{
    // Both separators count, so Windows-style names split the same way on every platform; a name
    // without one comes back whole, and a trailing separator gives an empty view.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isImportName(std::string_view name)
{
    // Upper-casing first makes the test blind to case: "rules.ini", "Rules.Ini" and "RULES.INI"
    // all open the import window.
    const std::string ext = upperCaseName(extensionOf(name));
    return ext == ".INI" || ext == ".RAP" || ext == ".MPR";
}

bool isCompileTargetName(std::string_view name)
{
    // Compared as it stands, so only lower-case ".ini" and ".rap" count: "RULES.INI" is not a
    // compile target, and save writes a settings file under that name.
    const std::string ext = extensionOf(name);
    return ext == ".ini" || ext == ".rap";
}

std::string captionFor(std::string_view title, std::string_view fileName)
{
    if (fileName.empty())
        return std::string(title);
    std::string_view shown = fileNameOnly(fileName);
    // The extension and its dot go; a name without one is shown whole.
    if (const auto dot = shown.rfind('.'); dot != std::string_view::npos && dot > 0)
        shown = shown.substr(0, dot);
    // Example: title "Q" with "C:\maps\war.qvs" gives "Q - [war]", and ".qvs" alone stays ".qvs"
    // because of the dot > 0 test.
    return std::string(title) + " - [" + std::string(shown) + "]";
}

std::string reopenFileName(std::string_view entryCaption)
{
    // Example: "&1, C:\maps\war.qvs" gives "C:\maps\war.qvs"; a caption of four characters or
    // fewer gives an empty name instead of an out-of-range substr.
    return entryCaption.size() > 4 ? std::string(entryCaption.substr(4)) : std::string();
}

Message saveQuestion(FileCommand command)
{
    // Every question starts as Yes/No/Cancel with Help at the save-settings help context; only
    // Reopen drops the Help button.
    Message m{Message::Kind::Confirmation, Message::Buttons::YesNoCancelHelp, {}, kSaveSettingsHelp};
    switch (command) {
    case FileCommand::New:
        m.text = "Changes have been made, do you want to save changes to a file";
        break;
    case FileCommand::Open:
        m.text = "Do you wish to save the changes made since last save?";
        break;
    case FileCommand::Reopen:
        m.text = "Changes to current settings have been made, do you want to save them?";
        m.buttons = Message::Buttons::YesNoCancel;
        break;
    }
    return m;
}

// m_snapshot is built as a copy of m_block, which works because m_block is declared first and so
// is initialised first.
SettingsSession::SettingsSession(double now)
    : m_block(defaultBlock(now))
    , m_snapshot(std::make_shared<const SettingsBlock>(m_block))
{}

SettingsSession::SettingsSession(SettingsBlock settings, std::string fileName)
    : m_block(std::move(settings))
    , m_snapshot(std::make_shared<const SettingsBlock>(m_block))
    , m_currentFile(std::move(fileName))
{}

void SettingsSession::become(const Snapshot& settings)
{
    // The snapshot is stored before the block is overwritten from it, so the two stay equal.
    // m_block stays the same object, so references taken from block() remain valid.
    m_snapshot = settings;
    m_block = *settings;
}

Change SettingsSession::apply(ChangeKind kind, std::string label, const std::function<void(SettingsBlock&)>& write)
{
    // Working on a copy leaves the live settings untouched if `write` throws, and lets replaceWith
    // compare before and after byte for byte.
    auto next = std::make_shared<SettingsBlock>(m_block);
    write(*next);
    return replaceWith(kind, std::move(label), std::move(next));
}

Change SettingsSession::setTarget(GameTarget target)
{
    return apply(
        ChangeKind::TargetChoice, targetChangeLabel(target), [target](SettingsBlock& b) { b.setTarget(target); });
}

std::string targetChangeLabel(GameTarget target)
{
    return "Target: " + std::string(targetName(target));
}

Change SettingsSession::replaceWith(ChangeKind kind, std::string label, Snapshot next)
{
    // makeChange pairs the current snapshot with `next`; an empty change means no byte differs,
    // and the settings are left as they are.
    Change change = makeChange(kind, std::move(label), m_snapshot, std::move(next));
    if (!change.empty())
        become(change.after);
    // New, a load and a template leave the settings as their file has them; everything else is
    // a change the file lacks.
    if (startsNewHistory(kind))
        m_modified = false;
    else if (!change.empty())
        m_modified = true;
    return change;
}

LoadReport SettingsSession::load(const std::string& fileName, bool remember, double now)
{
    LoadReport report;
    report.fileName = fileName;
    report.upperName = upperCaseName(fileName);
    // File systems that tell case apart need the name as given; the program shows it upper-cased.
    std::error_code ec;
    // The existence check comes before the import test, so a missing .mpr reports NotFound instead
    // of opening the import window.
    if (!std::filesystem::exists(pathFromUtf8(fileName), ec)) {
        report.status = LoadReport::Status::NotFound;
        report.messages.push_back(plain(notFoundMessage(fileName)));
        return report;
    }
    // An import name returns before anything is read, so the settings, current file and caption
    // stay as they were.
    if (isImportName(report.upperName)) {
        report.status = LoadReport::Status::Import;
        return report;
    }
    std::string damaged;
    // The file is read into a copy of the live settings, so a failed read leaves them as they
    // were.
    auto read = std::make_shared<SettingsBlock>(m_block);
    if (const ReadOutcome error = readSettingsFile(pathFromUtf8(fileName), *read, &damaged)) {
        report.status = LoadReport::Status::Failed;
        // Only a truncated file changes the settings: newSettings also makes the session untitled,
        // and its change is reported. The other failures change nothing.
        if (error->kind == FileError::Kind::Truncated) {
            // Whatever was read is discarded: the live settings fall back to the defaults.
            report.messages.push_back(information(loadErrorMessage(report.upperName), kFileErrorHelp));
            report.changes.push_back(newSettings(now));
        } else if (error->kind == FileError::Kind::WrongVersion) {
            report.messages.push_back(wrongVersionMessage(fileName));
        } else {
            report.messages.push_back(plain(readErrorMessage(*error, fileName)));
        }
        return report;
    }
    report.status = LoadReport::Status::Loaded;
    // The change is labelled with the upper-case name, so "maps/war.qvs" gives "Open WAR.QVS".
    report.changes.push_back(
        replaceWith(ChangeKind::Load, "Open " + std::string(fileNameOnly(report.upperName)), std::move(read)));
    // Damaged extra rules do not fail the load; the message names the file as it was given, not
    // upper-cased.
    if (!damaged.empty())
        report.messages.push_back(plain(damagedExtraRulesMessage(fileNameOnly(fileName), damaged)));
    // The prerequisite correction is applied after the load as a change of its own. When nothing
    // needs correcting the change is empty, and neither a message nor a change is added.
    Change corrected = apply(
        ChangeKind::LoadCorrection, "Correct invalid prerequisites", [](SettingsBlock& b) { correctPrerequisites(b); });
    if (!corrected.empty()) {
        report.messages.push_back(plain(std::string(kPrerequisiteMessage)));
        report.changes.push_back(std::move(corrected));
    }
    // Only a remembered load sets the caption and asks for the recent list and the add-on check;
    // m_currentFile is set either way, and useTemplate later overwrites it.
    if (remember) {
        report.runAddOnCheck = true;
        report.addToRecent = true;
        m_captionName = report.upperName;
    }
    m_currentFile = fileName;
    return report;
}

SaveReport SettingsSession::save(const std::string& fileName, bool remember, bool replaceReadOnly)
{
    SaveReport report;
    report.fileName = fileName;
    // A compile target returns before any check or write, leaving the current file, caption and
    // modified flag as they were; the caller runs the compile.
    if (isCompileTargetName(fileName)) {
        report.status = SaveReport::Status::CompileRequested;
        report.addToRecent = remember;
        return report;
    }
    // The output check runs before any write, and its refusal text is shown as an error box with
    // Ok alone.
    if (const OutputCheck check = checkOutput(pathFromUtf8(fileName)); check.refused()) {
        report.status = SaveReport::Status::Failed;
        report.error = Message{Message::Kind::Error, Message::Buttons::Ok, check.message, 0};
        return report;
    }
    if (const auto error = writeSettingsFile(pathFromUtf8(fileName), m_block, replaceReadOnly)) {
        report.status = SaveReport::Status::Failed;
        report.error = information(saveErrorMessage(fileName, error->systemText), kFileErrorHelp);
        return report;
    }
    report.status = SaveReport::Status::Saved;
    report.addToRecent = remember;
    // The caption keeps the name exactly as given, whereas a load shows the upper-case name.
    m_captionName = fileName;
    m_modified = false;
    m_currentFile = fileName;
    return report;
}

Change SettingsSession::newSettings(double now)
{
    // Reserved bytes keep what they held, as after any reset.
    Change change = apply(ChangeKind::NewSettings, "New", [now](SettingsBlock& b) { resetAll(b, now); });
    // These are cleared after the reset, so even an empty change leaves the session untitled and
    // the caption showing the title alone.
    m_captionName.clear();
    m_currentFile = std::string(kUntitledFileName);
    m_compiledWithKnownFolder = false;
    return change;
}

LoadReport SettingsSession::useTemplate(const std::string& fileName, std::string_view userName, double now)
{
    // Kept so the template can be reported as one change, from the settings before the load to
    // those after the new header.
    const Snapshot before = m_snapshot;
    // `remember` is false, so the template file is not added to the recent list and is not shown
    // in the caption.
    LoadReport report = load(fileName, false, now);
    // On failure the report is returned as it is, including the reset change of a truncated file.
    if (report.status != LoadReport::Status::Loaded)
        return report;
    // A corrected prerequisite stays a change the new settings have and no file holds.
    const bool corrected = m_modified;
    report.messages.push_back(plain(std::string(kTemplateLoadedMessage)));
    // The change this apply returns is dropped, and the modified flag it sets is overwritten
    // below; only the combined change is reported.
    apply(ChangeKind::Template, {}, [&](SettingsBlock& b) {
        b.setString(header::Description, "");
        b.setString(header::Author, userName);
        b.setDate(header::DateCreated, now);
        b.setDate(header::DateLastCompiled, 0);
        b.setString(templ::TemplateName, fileNameOnly(report.upperName));
    });
    // The load, its correction and the new header are one step: the template.
    report.changes.clear();
    report.changes.push_back(makeChange(
        ChangeKind::Template, "Template " + std::string(fileNameOnly(report.upperName)), before, m_snapshot));
    // A template therefore counts as modified only when its load corrected prerequisites; the new
    // header alone does not set the flag.
    m_modified = corrected;
    m_currentFile = std::string(kUntitledFileName);
    m_captionName.clear();
    return report;
}

std::optional<AddOnPrompt> addOnRequirementCheck(std::uint8_t addOnFlags,
                                                 bool counterstrikeInstalled,
                                                 bool aftermathInstalled,
                                                 bool counterstrikeEnabled,
                                                 bool aftermathEnabled)
{
    // Only the two requirement bits matter here; any other bits in the flags are ignored.
    const bool needCs = (addOnFlags & kRequiresCounterstrike) != 0;
    const bool needAm = (addOnFlags & kRequiresAftermath) != 0;
    if (!needCs && !needAm)
        return std::nullopt;

    std::string text = "The author of these settings has indicated that they require the following add-on packs...\n";
    if (needCs)
        text += "  Red Alert: Counterstrike\n";
    if (needAm)
        text += "  Red Alert: The Aftermath\n";

    // Example: both packs required, Counterstrike installed but not enabled, Aftermath not
    // installed. The text lists both packs and adds the Aftermath-missing sentence and the
    // Counterstrike switch-on question, and a Yes/No/Help confirmation comes back with
    // switchOnCounterstrike set.
    const bool csMissing = needCs && !counterstrikeInstalled;
    const bool amMissing = needAm && !aftermathInstalled;
    bool missingSentence = false;
    // When both required packs are missing, one combined sentence replaces the two separate ones.
    if (needCs && needAm && csMissing && amMissing) {
        text += "\nThe Counterstrike and Aftermath packs were not found. They may be required to get the most of out "
                "the settings. ";
        missingSentence = true;
    } else {
        if (amMissing) {
            text += "The Aftermath pack was not found. It may be required to get the most of out the settings. ";
            missingSentence = true;
        }
        if (csMissing) {
            text += "The Counterstrike pack was not found. It may be required to get the most of out the settings. ";
            missingSentence = true;
        }
    }

    AddOnPrompt prompt;
    // A pack is offered for switching on only when it is required, installed and not yet enabled.
    prompt.switchOnCounterstrike = needCs && counterstrikeInstalled && !counterstrikeEnabled;
    prompt.switchOnAftermath = needAm && aftermathInstalled && !aftermathEnabled;
    if (prompt.switchOnCounterstrike && prompt.switchOnAftermath) {
        text += "Both addon packs were found, but not enabled in Quorvane. Do you want them switched on in Quorvane? "
                "(You need this for it to work correctly)";
    } else if (prompt.switchOnCounterstrike) {
        text += "The Counterstrike pack was found, but not enabled in Quorvane. Do you want it switched on in "
                "Quorvane (you need this for it to work correctly)?";
    } else if (prompt.switchOnAftermath) {
        text += "The Aftermath pack was found, but not enabled in Quorvane. Do you want it switched on in Quorvane "
                "(you need this for it to work correctly)?";
    }

    // A switch-on offer makes the box a question, and missing packs alone give an information box.
    // When every required pack is installed and enabled, nothing is returned.
    if (prompt.switchOnCounterstrike || prompt.switchOnAftermath) {
        prompt.message = {Message::Kind::Confirmation, Message::Buttons::YesNoHelp, std::move(text), kAddOnHelp};
        return prompt;
    }
    if (missingSentence) {
        prompt.message = information(std::move(text), kAddOnHelp);
        return prompt;
    }
    return std::nullopt;
}

void applyFileProperties(SettingsBlock& block,
                         std::string_view description,
                         std::string_view author,
                         bool requiresCounterstrike,
                         bool requiresAftermath)
{
    block.setString(header::Description, description);
    block.setString(header::Author, author);
    auto flags = static_cast<std::uint8_t>(block.getInt(header::AddOnFlags));
    // Both requirement bits are cleared before being set from the ticks, so unticking removes a
    // requirement while every other bit keeps its value.
    flags = static_cast<std::uint8_t>(flags & ~(kRequiresCounterstrike | kRequiresAftermath));
    if (requiresCounterstrike)
        flags |= kRequiresCounterstrike;
    if (requiresAftermath)
        flags |= kRequiresAftermath;
    block.setInt(header::AddOnFlags, flags);
}

std::string propertiesFileName(std::string_view currentFile)
{
    // Only the exact untitled name shows "Unnamed.Qvs"; any other name shows its last path
    // component.
    return currentFile == kUntitledFileName ? std::string("Unnamed.Qvs") : std::string(fileNameOnly(currentFile));
}

std::string propertiesPathText(std::string_view currentFile)
{
    if (currentFile == kUntitledFileName)
        return "File Not Saved";
    const std::string_view name = fileNameOnly(currentFile);
    // The folder keeps its trailing separator: "C:\maps\war.qvs" gives "C:\maps\", and a bare name
    // gives an empty string.
    return std::string(currentFile.substr(0, currentFile.size() - name.size()));
}

}  // namespace qrvn::core
