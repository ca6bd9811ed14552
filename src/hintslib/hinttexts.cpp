// The hint texts and tips. Each hint text starts with its window's title and a line of dashes;
// the texts one above a base (1002, 3401) add a paragraph to the text before them.

#include "hinttexts.h"

#include <iterator>

namespace hints {

// texts() copies each entry into a map keyed by its number and turns every '\n' into CR LF, so the
// texts here are written with bare '\n'. Lookup goes through the map, so entries may appear in any
// order. Each number must be unique, because a repeat is silently dropped. The numbers match the
// bases in kTopics, except 1002 and 3401, which no topic returns and which are reached only
// through GetText. Adjacent literals join into one string, and "\n\n" separates paragraphs. Every
// character shown is ASCII; a character outside ASCII would have to be written as its Windows-1252
// byte.
const NumberedText kHintTexts[] = {
    {1000,
     "Quorvane 98 Main Window\n"
     "-----------------------\n"
     "The main window holds the settings you are working on. Open a settings file, or start from the Red Alert "
     "defaults with File, New. Starting from a rules file of your own (RULES.INI, AFTRMATH.INI) or a Red Alchemist "
     "file? Bring it in with File, Import: its values fill the settings windows.\n"
     "\n"
     "Each button of the toolbar opens one settings window; the Settings menu lists them all. Changes made in a window "
     "reach the settings when you press its OK button.\n"
     "\n"
     "When you are happy with your settings, Compile writes them into the game's rules files. The game's own files are "
     "kept as backups (.BAK), and Rollback brings them back."},
    {1001,
     "Quick Index Window\n"
     "------------------\n"
     "The quick index shows the game's objects as picture buttons, one tab for each kind of object.\n"
     "\n"
     "Click a picture to open the matching settings window on that object. The window's own Back and Next buttons then "
     "step through the others."},
    {1002,
     "Pictures that are missing show a plain button with the object's name: the picture file is not in the program's "
     "folder. Everything else works as usual."},
    {1100,
     "Projectile Statistics\n"
     "---------------------\n"
     "A projectile is what a weapon fires: a bullet, a shell, a missile. Its settings decide how it flies and what it "
     "looks like.\n"
     "\n"
     "Homing projectiles turn towards their target; the rate of turn decides how quickly. A slow rate of turn makes a "
     "missile easy to dodge."},
    {1200,
     "Aftermath Settings\n"
     "------------------\n"
     "These settings come with the Aftermath expansion. They are written to the rules files only while the Aftermath "
     "enhancements are turned on in the preferences."},
    {1300,
     "Artifical Intelligence Window\n"
     "-----------------------------\n"
     "These values steer the computer player: how much it builds, when it attacks and how it spends its money.\n"
     "\n"
     "The sliders of the base composition share 100 percent between the kinds of building."},
    {1400,
     "Audio Visual Settings\n"
     "---------------------\n"
     "Sounds, animations and the look of the battlefield: how long effects last and how often they play."},
    {1500,
     "Chronoshift Side Effects Window\n"
     "-------------------------------\n"
     "What can go wrong when the Chronosphere moves a unit: the chances of a vortex, its damage and how long it "
     "stays."},
    {1600,
     "Combat And Damage Window\n"
     "------------------------\n"
     "Settings for every fight: the damage of the atom bomb, whether units crush infantry on their own, and how fire "
     "spreads and is put out.\n"
     "\n"
     "Fire Supress decides whether units stop firing at a target that is already burning."},
    {1700,
     "Computer Movement Control Window\n"
     "--------------------------------\n"
     "How the computer's units move: how close they keep together, how far they look for targets and when they run "
     "away."},
    {1800,
     "Country Settings\n"
     "----------------\n"
     "Each country can make its side stronger or weaker: the cost, speed, firepower and armour of its units are scaled "
     "by these factors.\n"
     "\n"
     "A factor of 1.0 leaves a value as it is; 1.1 makes it ten percent larger."},
    {1900,
     "Crate Settings Window\n"
     "---------------------\n"
     "Crates appear on the map during a game. These settings decide how many there are at least, how many at most, and "
     "what they hold."},
    {2000,
     "Difficulty Settings Window\n"
     "--------------------------\n"
     "The three difficulty levels scale the strength, firepower, speed and cost of the computer's side. Back and Next "
     "step between the levels."},
    {2100,
     "Income And Production Window\n"
     "----------------------------\n"
     "How money is made: the value of ore and gems, how much a harvester carries (its bail count) and how quickly the "
     "refinery pays out."},
    {2200,
     "Infantry Settings Window\n"
     "------------------------\n"
     "Every foot soldier of the game, one at a time. Use Back and Next, or the Select menu, to move between them.\n"
     "\n"
     "Self healing soldiers recover up to half their strength on their own."},
    {2300,
     "IQ Settings Window\n"
     "------------------\n"
     "The computer's intelligence levels: what it is allowed to do at each level, such as repairing its buildings or "
     "crushing infantry."},
    {2400,
     "Land Characteristics Window\n"
     "---------------------------\n"
     "Each kind of ground slows units down by a factor for each kind of movement. A factor of 0 makes the ground "
     "impassable for that kind."},
    {2500,
     "Multiplayer Settings Window\n"
     "---------------------------\n"
     "The defaults of a multiplayer game: money at the start, the number of units, crates, and whether bases are "
     "built."},
    {2600,
     "Recharge Times Window\n"
     "---------------------\n"
     "How many minutes each special weapon takes to charge again after use, from the GPS satellite to the Iron "
     "Curtain."},
    {2700,
     "Repair and Refit Window\n"
     "-----------------------\n"
     "How quickly and how cheaply buildings and units are repaired: the repair rate is the number of minutes between "
     "two repair steps."},
    {2800,
     "Special Weapon Powerups\n"
     "-----------------------\n"
     "The special weapons a side gets and the values of each: how long they last and how much damage they do."},
    {2900,
     "Structure Setttings\n"
     "-------------------\n"
     "Every building of the game, one at a time. The pages hold its strength and armour, its construction rules and "
     "its extended properties.\n"
     "\n"
     "The tech level decides from which mission on the building can be built; -1 means it can never be built."},
    {3000,
     "Vehicle Settings\n"
     "----------------\n"
     "Every vehicle of the game, one at a time: strength, speed, weapons, cost and who may build it.\n"
     "\n"
     "Use the Select button to jump straight to a vehicle by its name."},
    {3100,
     "Weapon Statistics\n"
     "-----------------\n"
     "A weapon combines a projectile and a warhead. Its rate of fire is the pause between two shots: a smaller number "
     "fires faster.\n"
     "\n"
     "The property buttons beside the projectile and warhead lists open those settings on the chosen one."},
    {3200,
     "Warhead Characteristics\n"
     "-----------------------\n"
     "A warhead decides what a hit does: how far the damage spreads and how well it works against each kind of "
     "armour."},
    {3300,
     "Import Window\n"
     "-------------\n"
     "Import reads a rules file into the settings. Merge keeps what the file does not mention; otherwise everything "
     "not in the file goes back to its default.\n"
     "\n"
     "Tick sections on the left to import only part of the file. The log afterwards lists what was read and what was "
     "not understood."},
    {3400,
     "Current Selection Window\n"
     "------------------------\n"
     "The picture of the object shown in the infantry, vehicle or structure window."},
    {3401,
     "When no picture appears, the picture file is not in the program's folder; the settings windows work without it."},
};
// texts() loops up to this count. std::size takes it from the initialiser, so it follows added or
// removed entries. Its initialiser is a constant expression, so it is set before any dynamic
// initialisation that might call into texts().
const std::size_t kHintTextCount = std::size(kHintTexts);

// Unlike the hint texts, the tips are numbered by position: strings() gives the tip at index i
// string number i + 2. Inserting, removing or reordering a tip therefore renumbers every tip after
// it. Each tip is a single paragraph without '\n'. The views refer to string literals of static
// storage, so they stay valid for the whole run, and strings() copies them when it converts line
// ends.
const std::string_view kTips[] = {
    "Homing projectiles turn towards their target. Their rate of turn decides how sharply they can follow a moving "
    "unit: try raising it for missiles that rarely miss.",
    "You can make a side stronger without touching a single unit: the country settings scale the firepower, armour, "
    "speed and cost of everything that country builds.",
    "Units and structures can heal themselves. Tick Self Healing and they recover up to half their strength without a "
    "repair bay.",
    "The bail count is how many loads of ore a harvester carries before it goes back to the refinery. More bails mean "
    "fewer trips.",
    "Ore and gems are worth different amounts: the Gold Value and Gem Value settings decide how many credits each bail "
    "brings in.",
    "The rate of fire of a weapon is the pause between two shots. Lower it and the weapon fires faster.",
    "The damage of the atom bomb can be set in the combat and damage settings: make it gentle, or make it flatten a "
    "whole base.",
    "Should your tanks run over enemy infantry on their own? Auto crush decides whether player controlled units try it "
    "without being told.",
    "Fire suppression stops units from wasting shots on targets that are already burning.",
    "There is always a minimum number of crates on the map: raise it in the crate settings for games full of "
    "surprises.",
    "The repair rate decides how often a building under repair gains strength: a smaller number repairs faster.",
    "The GPS satellite needs time to charge; shorten its recharge time to reveal the map sooner.",
    "Want a unit in the first missions? Give it tech level 1 and it can be built from the start.",
    "The giant ants can be built too: give them an owner and a tech level in the vehicle settings.",
    "Custom graphics: a unit can borrow the picture of another by its image identifier. See the help for how to use "
    "your own graphics.",
};
// This count is both the loop bound in strings() and the number published as string 1, so the two
// always agree.
const std::size_t kTipCount = std::size(kTips);

}  // namespace hints
