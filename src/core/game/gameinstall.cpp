/*
 * Works on the game folder: it finds the game's files, builds the texts the locate dialog shows,
 * and renames the rules files. Every lookup goes through findGameFile, so a file that is found
 * keeps the spelling it has on disk, while names created here (.BAK and .TMP) are written in upper
 * case. restoreGameDefaults moves each .INI onto its .BAK name and then deletes any AFTRMATH.INI
 * still found. rollbackRules exchanges each .INI with its .BAK through three renames. Each pair is
 * handled on its own, so a rules pair can change while the Aftermath pair is left alone.
 */
#include "game/gameinstall.h"

#include "platform/oslayer.h"

#include <system_error>

namespace qrvn::core {

namespace fs = std::filesystem;

namespace {

void removeQuietly(const fs::path& p)
{
    std::error_code ec;
    // The error_code overload keeps a missing or locked file from throwing, and the result is
    // dropped.
    fs::remove(p, ec);
}

void renameQuietly(const fs::path& from, const fs::path& to)
{
    os::replaceFile(from, to);
}

void restorePair(const fs::path& folder, std::string_view ini, std::string_view bak)
{
    // Without the .INI there is nothing to restore, and an existing .BAK is left as it is.
    const auto current = findGameFile(folder, ini);
    if (!current)
        return;
    // The old backup is deleted first so the rename has a free target. Afterwards the .INI's
    // contents sit under the .BAK name and no .INI remains.
    if (const auto backup = findGameFile(folder, bak))
        removeQuietly(*backup);
    renameQuietly(*current, folder / std::string(bak));
}

void swapPair(const fs::path& folder, std::string_view ini, std::string_view bak, std::string_view tmp)
{
    const auto current = findGameFile(folder, ini);
    const auto backup = findGameFile(folder, bak);
    // Both files must exist; if either is missing, the pair is not touched.
    if (!current || !backup)
        return;
    const fs::path temp = folder / std::string(tmp);
    // Example: RULES.INI holds A and rules.bak holds B. A moves to RULES.TMP, B takes the path
    // RULES.INI had, and RULES.TMP takes the path rules.bak had, so the .INI now holds B and the
    // .BAK holds A.
    renameQuietly(*current, temp);
    renameQuietly(*backup, *current);
    renameQuietly(temp, *backup);
    // After a full swap the .TMP name no longer exists, and the error_code overload makes that
    // harmless.
    removeQuietly(temp);
}

}  // namespace

std::optional<std::string> addOnFoundMessage(bool counterstrikeFound, bool aftermathFound)
{
    if (!counterstrikeFound && !aftermathFound)
        return std::nullopt;
    // The heading is plural when both packs are found and singular when only one is.
    std::string text = counterstrikeFound && aftermathFound ? "The Following Add-On Packs have been detected:\n\n"
                                                            : "The Following Add-On Pack was been detected:\n\n";
    if (counterstrikeFound)
        text += "Red Alert: Counterstrike \n";
    if (aftermathFound)
        text += "Red Alert: The Aftermath\n";
    text += "\nTo enable advanced features, please look at the file settings tab in the options window. "
            "(Options->Preferences...)";
    return text;
}

std::string_view gameExecutableName(bool windowsEdition)
{
    return windowsEdition ? "RA95.EXE" : "RA.EXE";
}

std::string_view searchStatusText(bool windowsEdition, bool found)
{
    // A folder where nothing was found reports "Not Found" whatever the edition.
    if (!found)
        return "Not Found";
    return windowsEdition ? "Found Windows 95 version" : "Found dos version";
}

bool hasRulesIni(const fs::path& folder)
{
    return findGameFile(folder, "RULES.INI").has_value();
}

bool canRollback(const fs::path& folder)
{
    const auto pair = [&](std::string_view ini, std::string_view bak) {
        return findGameFile(folder, ini).has_value() && findGameFile(folder, bak).has_value();
    };
    // Either complete pair is enough.
    return pair("RULES.INI", "RULES.BAK") || pair("AFTRMATH.INI", "AFTRMATH.BAK");
}

void restoreGameDefaults(const fs::path& folder)
{
    restorePair(folder, "RULES.INI", "RULES.BAK");
    restorePair(folder, "AFTRMATH.INI", "AFTRMATH.BAK");
    // Deletes any AFTRMATH.INI that the move above did not take away.
    if (const auto left = findGameFile(folder, "AFTRMATH.INI"))
        removeQuietly(*left);
}

void rollbackRules(const fs::path& folder)
{
    swapPair(folder, "RULES.INI", "RULES.BAK", "RULES.TMP");
    swapPair(folder, "AFTRMATH.INI", "AFTRMATH.BAK", "AFTRMATH.TMP");
}

}  // namespace qrvn::core
