#pragma once
// The rules writer: turns a settings block into the lines of the game's rules file(s). Each step
// appends to a line list the caller owns; no step touches a file. The compile driver runs the
// steps in a fixed order and saves the result.
//
// The game is the reader. Every line is written so that the game, reading it with its own rules
// (case-sensitive keys, booleans by their first letter, whole numbers through atoi, decimals as
// 8.8 fixed point without exponent), ends up with the value the settings hold.

#include "game/gamefolder.h"
#include "model/settingsblock.h"
#include "rules/progress.h"
#include "shell/appinfo.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace qrvn::core {

using Lines = std::vector<std::string>;

/// Everything outside the settings block that changes the output.
struct CompileOptions
{
    bool smartCompile = true;   ///< leave out lines whose value the game holds anyway
    bool useCSEnhance = false;  ///< Counterstrike enhancements wanted
    bool amEnhanced = false;    ///< Aftermath enhancements wanted (and Aftrmath text written)
    InstalledPacks installed;

    bool enhancementsActive() const
    {
        return (installed.counterstrike && useCSEnhance) || (installed.aftermath && amEnhanced);
    }
    bool nameLines() const { return useCSEnhance || amEnhanced; }
};

/// The texts of the header comments, all made by the caller (dates in the user's formats).
struct HeaderTexts
{
    std::string appTitle = std::string(kApplicationTitle);
    std::string version = "0.1.0";
    std::string webSite = "the address in the program's Help, About window";
    std::string oldWebSite = "the address in the program's Help, About window";
    std::string ownership = " is (C) Pellmoor Software. All rights reserved.";
    std::string createdDate;
    std::string compileDate;
    std::string compileTime;
};

/// The objects a step writes: everything of the base game and Counterstrike, or only the
/// Aftermath objects (vehicles 30 to 36, infantry 25 and 26, weapons 37 to 43, warhead 9).
enum class Pass
{
    Main,
    Aftermath
};

/// A stored number outside the list it selects from: the compile stops before anything is
/// written. `what()` names the section, key, record and value.
class RangeError : public std::runtime_error
{
public:
    RangeError(std::string section, std::string key, int record, std::int64_t value);
    std::string section;
    std::string key;
    int record;
    std::int64_t value;
};

// The steps, in the order the driver runs them.
void writeGeneralSection(Lines& out, const SettingsBlock& b, const CompileOptions& o, const HeaderTexts& h);
void writeThemeSection(Lines& out);
/// SmartCompile (`smart`) leaves out the keys the game never reads (AIPlayers, Saboteur).
void writeMultiplayerSection(Lines& out, const SettingsBlock& b, bool smart = false);
void writeRechargeSection(Lines& out, const SettingsBlock& b, bool smart = false);
void writeMaximumsSection(Lines& out);
void writeAISection(Lines& out, const SettingsBlock& b);
void writeIQSection(Lines& out, const SettingsBlock& b);
void writeCountrySections(Lines& out, const SettingsBlock& b);
void writeDifficultySections(Lines& out, const SettingsBlock& b);
/// The per-object steps ask `progress` after every object and return false at once when it
/// answers that the user cancelled (the partial list is then worthless).
bool writeObjectSections(Lines& out, const SettingsBlock& b, Pass pass, const CompileOptions& o, Progress& progress);
bool writeWeaponSections(Lines& out, const SettingsBlock& b, Pass pass, const CompileOptions& o, Progress& progress);
bool writeProjectileSections(Lines& out, const SettingsBlock& b, const CompileOptions& o, Progress& progress);
bool writeWarheadSections(Lines& out, const SettingsBlock& b, Pass pass, Progress& progress);
void writeLandSections(Lines& out, const SettingsBlock& b);
void writePowerupSection(Lines& out, const SettingsBlock& b);
void writeMissionSections(Lines& out);
void writeAftermathSection(Lines& out, const SettingsBlock& b, const HeaderTexts& h, bool withHeader);

/// The owner list of an Owner line: the game's names of the set flags in the rules order
/// (allies,soviet,England,...), joined by ","; empty when no flag is set.
std::string ownerList(const SettingsBlock& b, GroupId g, int record);

/// The power-ups whose data the game reads as a multiplier or a duration in 8.8 fixed point
/// (Armor, Firepower, Speed, Invulnerability); the others read a whole number. `n` is 1..17.
bool powerupDataIsFixed(int n);
/// The data text of power-up `n` as the game must read it: fixed-point kinds always carry a
/// decimal point ("2.0"), whole-number kinds never do (a fraction is dropped: "2000").
std::string powerupDataText(int n, double data, GameTarget target = GameTarget::Ra1998);

/// The text of a value the game reads as 8.8 fixed point (decimals and distances in cells):
/// `written` (the usual form, e.g. 3 significant digits) when the game reads it as the 8.8 value
/// `value` stands for, else the shortest decimal text that it reads as that value ("11.34" for
/// 11.336, which "11.3" would lose). The value stands for its shortest decimal form ("11.336")
/// cut to 1/256, as the game cuts what it reads. Values the game cannot hold (negative, 256 and
/// more, not a number) keep `written`.
std::string fixedPointText(float value, std::string written);
/// The same for the Remastered Collection's 16.16 fixed point: the value rounded to four decimals
/// without trailing zeros ("1234.5", "0.0001"), which its reader takes to the nearest 1/65536 below;
/// values it cannot hold (negative, 65536 and more, not a number) keep `written`.
std::string fixedPoint16Text(float value, std::string written);

}  // namespace qrvn::core
