/*
 * Holds the fixed tables of the stock game's objects and named values, and maps between record
 * numbers, identifiers and display names. The object tables (structures, vehicles, infantry) are
 * numbered from 1 in table order and carry a tech level, two prerequisite structure numbers and
 * owner bits. The list tables pair an identifier written to the rules file with a description.
 * refRange gives the numbers a reference field accepts, and refEntry turns such a number into its
 * row, counting from 0 or 1 depending on the list; findNumber and findObject go the other way.
 * addOnOf and kObjectKinds add edition marks by number and the fields each object group uses.
 */
#include "model/catalogue.h"

#include <algorithm>
#include <cctype>

namespace qrvn::core {
namespace {

// Owner bits in record order (see kOwnerFlags).
constexpr std::uint16_t Own_allies = 1u << 0;
// Combined with Own_allies, an owners value of 3 means both sides, while 0 means neither.
constexpr std::uint16_t Own_soviet = 1u << 1;

// Identifier, display name, TechLevel, Prerequisite1, Prerequisite2 (structure numbers), owners.
// Owners 0: nobody owns it, as in the stock game (hospital, lab, fences, barrels, mines, larvae, ants).
constexpr ObjectEntry kStructures[] = {
    {"IRON", "Iron Curtain", 12, 25, 0, Own_soviet},
    {"FCOM", "Forward Comm Centre", -1, 0, 0, Own_soviet},
    {"ATEK", "Allied Technology Centre", 10, 5, 18, Own_allies},
    {"PDOX", "ChronoSphere", 12, 3, 0, Own_allies},
    {"WEAP", "Weapons factory", 3, 15, 0, Own_allies | Own_soviet},
    {"SYRD", "Ship Yard", 3, 23, 0, Own_allies},
    {"SPEN", "Sub Pen", 3, 23, 0, Own_soviet},
    {"PBOX", "Pill Box", 2, 29, 0, Own_allies},
    {"HBOX", "Camouflaged Pill Box", 3, 29, 0, Own_allies},
    {"TSLA", "Tesla Coil", 7, 5, 0, Own_soviet},
    {"GUN", "Turret", 4, 29, 0, Own_allies},
    {"AGUN", "AA Gun", 5, 18, 0, Own_allies},
    {"FTUR", "Flame Turret", 2, 26, 0, Own_soviet},
    {"FACT", "Construction Yard", -1, 0, 0, Own_allies | Own_soviet},
    {"PROC", "Refinery", 1, 23, 0, Own_allies | Own_soviet},
    {"SILO", "Silo", 1, 15, 0, Own_allies | Own_soviet},
    {"HPAD", "Helipad", 9, 18, 0, Own_allies | Own_soviet},
    {"DOME", "Radar Dome", 3, 15, 0, Own_allies | Own_soviet},
    {"GAP", "Gap Generator", 10, 3, 0, Own_allies},
    {"SAM", "SAM Launcher", 9, 18, 0, Own_soviet},
    {"MSLO", "Missle Silo", 13, 25, 0, Own_allies | Own_soviet},
    {"AFLD", "Airstrip", 5, 18, 0, Own_soviet},
    {"POWR", "Power Plant", 1, 14, 0, Own_allies | Own_soviet},
    {"APWR", "Advanced Power Plant", 8, 23, 0, Own_allies | Own_soviet},
    {"STEK", "Soviet Technology Centre", 6, 5, 18, Own_soviet},
    {"BARR", "Soviet Barracks", 1, 23, 0, Own_soviet},
    {"HOSP", "Hospital", -1, 0, 0, 0},
    {"BIO", "Bio-research Lab", -1, 0, 0, 0},
    {"TENT", "Allied Barracks", 1, 23, 0, Own_allies},
    {"KENN", "Kennel", 3, 26, 0, Own_soviet},
    {"FIX", "Repair Depot", 3, 5, 0, Own_allies | Own_soviet},
    {"SBAG", "Sandbag", 2, 0, 0, Own_allies},
    {"BRIK", "Concrete Wall", 8, 0, 0, Own_allies | Own_soviet},
    {"FENC", "Wire Fence", 2, 0, 0, Own_soviet},
    {"MISS", "Auxilliary Decorative Building", -1, 0, 0, Own_allies | Own_soviet},
    {"CYCL", "Chain Link Fence", -1, 0, 0, 0},
    {"BARB", "BarbWire Fence", -1, 0, 0, 0},
    {"WOOD", "Wood Fence", -1, 0, 0, 0},
    {"BARL", "Barrel 1", -1, 0, 0, 0},
    {"BRL3", "Barrel 2 (Group)", -1, 0, 0, 0},
    {"MINV", "Anti-vehicle Mine", -1, 0, 0, 0},
    {"MINP", "Anti-personnel Mine", -1, 0, 0, 0},
    {"FACF", "Fake Construction Site", 1, 0, 0, Own_allies},
    {"WEAF", "Fake Weapons Factory", 3, 15, 0, Own_allies},
    {"SYRF", "Fake Ship Yard", 3, 23, 0, Own_allies},
    {"SPEF", "Fake Sub Pen", -1, 0, 0, Own_soviet},
    {"DOMF", "Fake Radar Dome", 3, 15, 0, Own_allies},
    {"QUEE", "Queen Ant", -1, 23, 0, Own_allies | Own_soviet},
    {"LAR1", "Larva", -1, 0, 0, 0},
    {"LAR2", "Larvae", -1, 0, 0, 0},
};

// Vehicle numbers are positions from 1: V2RL is 1 and MSUB is 36. addOnOf's ranges and the first
// 36 rows of kVehicleImages rely on this order, so a row cannot be inserted or moved without
// changing them. Prerequisites are structure numbers, so V2RL's 5 and 18 are WEAP and DOME.
constexpr ObjectEntry kVehicles[] = {
    {"V2RL", "V2 Rocket Launcher", 4, 5, 18, Own_soviet},
    {"1TNK", "Light Tank", 4, 5, 0, Own_allies},
    {"3TNK", "Heavy Tank", 4, 5, 0, Own_soviet},
    {"2TNK", "Medium Tank", 6, 5, 0, Own_allies},
    {"4TNK", "Mammoth Tank", 10, 5, 25, Own_soviet},
    {"MRJ", "Mobile Radar Jammer", 12, 5, 18, Own_allies},
    {"MGG", "Mobile Gap Generator", 11, 5, 3, Own_allies},
    {"ARTY", "Mobile Artillery", 8, 5, 0, Own_allies},
    {"HARV", "Harvester", 1, 5, 15, Own_allies | Own_soviet},
    {"MCV", "Mobile Construction Vehicle", 11, 5, 31, Own_allies | Own_soviet},
    {"JEEP", "Ranger", 3, 5, 0, Own_allies},
    {"APC", "Armoured Personnel Carrier", 5, 5, 29, Own_allies},
    {"MNLY", "Mine Layer", 3, 5, 31, Own_allies | Own_soviet},
    {"TRUK", "Convoy Truck", -1, 0, 0, Own_allies | Own_soviet},
    {"SS", "Submarine", 5, 7, 0, Own_soviet},
    {"DD", "Destroyer", 7, 6, 0, Own_allies},
    {"CA", "Cruiser", 10, 6, 3, Own_allies},
    {"LST", "Water Transport", 3, 0, 0, Own_allies | Own_soviet},
    {"PT", "Gun Boat", 5, 6, 0, Own_allies},
    {"BADR", "Badger Bomber", -1, 22, 0, Own_soviet},
    {"U2", "Spy Plane", -1, 22, 0, Own_soviet},
    {"MIG", "Mig Jet Fighter", 10, 22, 0, Own_soviet},
    {"YAK", "Yak Prop Fighter", 5, 22, 0, Own_soviet},
    {"TRAN", "Chinook Transport Helicopter", 11, 17, 0, Own_soviet},
    {"HELI", "Longbow Helicopter", 9, 17, 0, Own_allies},
    {"HIND", "Hind Helicopter", 9, 17, 0, Own_soviet},
    {"ANT1", "Warrior Ant", -1, 0, 0, 0},
    {"ANT2", "Fire Ant", -1, 0, 0, 0},
    {"ANT3", "Scout Ant", 1, 0, 0, 0},
    {"STNK", "Phase Transporter", -1, 5, 3, Own_allies | Own_soviet},
    {"CARR", "Helicopter Carrier", -1, 17, 3, Own_allies | Own_soviet},
    {"CTNK", "Chrono Tank", 12, 3, 0, Own_allies},
    {"TTNK", "Tesla Tank", 8, 10, 0, Own_soviet},
    {"DTRK", "Demolition Truck", 13, 21, 0, Own_allies | Own_soviet},
    {"QTNK", "M.A.D Tank", 10, 25, 0, Own_soviet},
    {"MSUB", "Missle Sub", 9, 25, 0, Own_soviet},
};

// The civilians C1 to C9 carry first names of our choosing.
constexpr ObjectEntry kInfantry[] = {
    {"DOG", "Attack Dog", 3, 30, 0, Own_soviet},
    {"E1", "Rifle Soldier", 1, 0, 0, Own_allies | Own_soviet},
    {"E2", "Grenadier", 1, 0, 0, Own_soviet},
    {"E3", "Rocket Soldier", 2, 0, 0, Own_allies},
    {"E4", "FlameThrower", 6, 25, 0, Own_soviet},
    {"E6", "Engineer", 5, 0, 0, Own_allies | Own_soviet},
    {"SPY", "Spy", 6, 18, 0, Own_allies},
    {"THF", "Thief", 11, 3, 0, Own_allies},
    {"E7", "Tanya", 11, 3, 0, Own_allies | Own_soviet},
    {"MEDI", "Field Medic", 2, 0, 0, Own_allies},
    {"DELPHI", "Delphi", -1, 0, 0, Own_allies | Own_soviet},
    {"CHAN", "Chan", -1, 0, 0, Own_allies | Own_soviet},
    {"EINSTEIN", "Einstein", -1, 0, 0, Own_allies},
    {"GNRL", "Field General", -1, 0, 0, Own_allies | Own_soviet},
    {"C1", "Civilian - Anna", -1, 0, 0, Own_allies | Own_soviet},
    {"C2", "Civilian - Boris", -1, 0, 0, Own_allies | Own_soviet},
    {"C3", "Civilian - Clara", -1, 0, 0, Own_allies | Own_soviet},
    {"C4", "Civilian - Dmitri", -1, 0, 0, Own_allies | Own_soviet},
    {"C5", "Civilian - Elsa", -1, 0, 0, Own_allies | Own_soviet},
    {"C6", "Civilian - Felix", -1, 0, 0, Own_allies | Own_soviet},
    {"C7", "Civilian - Greta", -1, 0, 0, Own_allies | Own_soviet},
    {"C8", "Civilian - Hugo", -1, 0, 0, Own_allies | Own_soviet},
    {"C9", "Civilian - Irina", -1, 0, 0, Own_allies | Own_soviet},
    {"C10", "Civilian - Scientist", -1, 0, 0, Own_allies | Own_soviet},
    {"SHOK", "Shock Trooper", 7, 10, 0, Own_soviet},
    {"MECH", "Field Mechanic", 7, 31, 0, Own_allies},
};

// Weapon numbers run from 1 (Colt45) to 43 (Democharge). refRange also admits 0 for a weapon
// reference, and refEntry answers that 0 with no row. Rows 37 to 43 are the ones addOnOf marks as
// Aftermath.
constexpr ListEntry kWeapons[] = {
    {"Colt45", "Tanya's Pistol"},
    {"ZSU-23", "Anti-Aircraft Gun"},
    {"Vulcan", "Pillbox Gun"},
    {"Maverick", "Air to Surface Missile (Jet)"},
    {"Camera", "Camera"},
    {"FireballLauncher", "Flame Turret Fireball"},
    {"Flamer", "Flamethrower Fireball"},
    {"Sniper", "Sniper (like C&C)"},
    {"ChainGun", "ChainGun (Hind)"},
    {"Pistol", "Civilian Pistol"},
    {"M1Carbine", "Rifle Bullet"},
    {"Dragon", "Bazooka Missle (Anti-Tank)"},
    {"Hellfire", "Air to Surface Missile (Helo)"},
    {"Grenade", "Hand Grenade"},
    {"75mm", "Small Anti-Armour Cannon"},
    {"90mm", "Light Anti-Armour Cannon"},
    {"105mm", "Medium Anti-Armour Cannon"},
    {"120mm", "Large Anti-Armour Cannon"},
    {"TurretGun", "Turret Cannon"},
    {"MammothTusk", "Anti-Tank Missile (Mammoth)"},
    {"155mm", "Artillery Cannon"},
    {"M60mg", "Vehicle Mounted Gun"},
    {"Napalm", "Napalm"},
    {"TeslaZap", "Tesla Coil \"Zap\""},
    {"Nike", "Anti Aircraft Missile (Sam Site)"},
    {"RedEye", "Bazooka Missle (Anti-Air)"},
    {"8Inch", "8 Inch Crusier Cannon"},
    {"Stinger", "Anti-Aircraft Missile (Boat Based)"},
    {"TorpTube", "Torpedo"},
    {"2Inch", "2 Inch cannon"},
    {"DepthCharge", "Depth Charge"},
    {"ParaBomb", "Parachute Bomb"},
    {"DogJaw", "Dog Bite"},
    {"Heal", "Medic Healing"},
    {"SCUD", "Scud Laucher"},
    {"Mandible", "Mandible"},
    {"AirAssault", "Air Assault"},
    {"PortaTesla", "Portable Tesla"},
    {"TTankZap", "Tesla Tank \"Zap\""},
    {"GoodWrench", "Mechanical Repair"},
    {"SubSCUD", "Submarine SCUD"},
    {"APTusk", "AP Tusk (Chrono's Missle)"},
    {"Democharge", "Demolition Truck Bomb"},
};

// Projectile numbers start at 1, and unlike weapons, refRange admits no 0 for them.
constexpr ListEntry kProjectiles[] = {
    {"Invisible", "Invisible Flight to target"},
    {"LeapDog", "Special attack for Dog"},
    {"Cannon", "Straight high speed ballistic shot"},
    {"Ack", "Anti aircraft artillery"},
    {"Torpedo", "Torpedo"},
    {"FROG", "Rocket over ground (Frog)"},
    {"HeatSeeker", "Small Homing Missle (HeatSeeker)"},
    {"LaserGuided", "Small Missle (Laser guided)"},
    {"AAMissile", "Anti aircraft missile"},
    {"Lobbed", "Lobbed, tumbling grenade"},
    {"Catapult", "Depth charge"},
    {"Bomblet", "Bomblet (dropped by plane)"},
    {"Ballistic", "Arcing, ballistic projectile"},
    {"Parachute", "Parachute Bomb"},
    {"GPSSatellite", "GPS Satellite"},
    {"NukeUp", "Nuke flying up"},
    {"NukeDown", "Nuke flying down"},
    {"Fireball", "Fireball"},
};

// Warhead 9, Mechanical, is the one addOnOf marks as Aftermath; warhead references start at 1.
constexpr ListEntry kWarheads[] = {
    {"SA", "General multiple arms small fire"},
    {"HE", "High explosive"},
    {"AP", "Armor piercing"},
    {"Fire", "Napalm / fire in general"},
    {"HollowPoint", "Anti-infantry rifle bullet"},
    {"Super", "Special case damage effect"},
    {"Organic", "Special case damage effect - infantry only"},
    {"Nuke", "Nuclear Warhead"},
    {"Mechanical", "Mechanical (Field Mechanic)"},
};

// Numbered 1 to 17 in this order, matching refRange's Powerup range.
constexpr ListEntry kPowerups[] = {
    {"Armor", "Armour"},
    {"Cloak", "Cloak (Stealth)"},
    {"Darkness", "Darkness"},
    {"Explosion", "Explosion"},
    {"Firepower", "Firepower"},
    {"HealBase", "HealBase"},
    {"ICBM", "ICBM (Nuke)"},
    {"Money", "Money"},
    {"Napalm", "Napalm"},
    {"ParaBomb", "Parabomb"},
    {"Reveal", "Reveal"},
    {"Sonar", "Sonar"},
    {"Speed", "Speed"},
    {"Squad", "Squad"},
    {"Unit", "Unit"},
    {"Invulnerability", "Invulnerability"},
    {"TimeQuake", "Time Quake"},
};

// Sound identifiers are written to the rules file; descriptions are what the user sees.
constexpr ListEntry kSounds[] = {
    {"NONE", "None"},
    {"AACANON3", "Anti Air Craft Cannon Firing"},
    {"BEEPSLCT", "Beep #1 (Selecting Something)"},
    {"BLEEP11", "Bleep #11"},
    {"BLEEP12", "Bleep #12"},
    {"BLEEP13", "Bleep #13"},
    {"BLEEP17", "Bleep #17"},
    {"BLEEP5", "Bleep #5"},
    {"BLEEP6", "Bleep #6"},
    {"BLEEP9", "Bleep #9"},
    {"BOMBIT1", "Bomb Dropping"},
    {"BUILD5", "Building Placed"},
    {"BUZZY1", "Buzzer"},
    {"CANNON1", "Cannon #1 (Med Tank)"},
    {"CANNON2", "Cannon #2"},
    {"CASHDN1", "Money Going Down"},
    {"CASHTURN", "Money Counter Turning"},
    {"CASHUP1", "Money Going Up"},
    {"CHRONO2", "Chronosphere Shift"},
    {"CHROTNK1", "Chrono Tank Shift"},
    {"CHUTE1", "Parachute Opening"},
    {"CMON1", "Soldier - Come On"},
    {"CRMBLE2", "Building Crumbling"},
    {"DEDMAN1", "Soldier Dying #1"},
    {"DEDMAN10", "Soldier Dying #10"},
    {"DEDMAN2", "Soldier Dying #2"},
    {"DEDMAN3", "Soldier Dying #3"},
    {"DEDMAN4", "Soldier Dying #4"},
    {"DEDMAN5", "Soldier Dying #5"},
    {"DEDMAN6", "Soldier Dying #6"},
    {"DEDMAN7", "Soldier Dying #7"},
    {"DEDMAN8", "Soldier Dying #8"},
    {"DOGDIE", "Dog Dying"},
    {"DOGG5P", "Dog Growling"},
    {"DOGW3PX", "Dog Whining"},
    {"DOGW5", "Dog Whimper #5"},
    {"DOGW7", "Dog Whimper #7"},
    {"DOGY1", "Dog Yelping"},
    {"EAFFIRM1", "Engineer - Affirmative"},
    {"EENGIN1", "Engineer - Engineering"},
    {"EINAH1", "Einstein - Ah"},
    {"EINOK1", "Einstein - OK"},
    {"EINYES1", "Einstein - Yes"},
    {"EMOVOUT1", "Engineer - Moving Out"},
    {"EYESSIR1", "Engineer - Yes Sir"},
    {"FIREBL3", "Fireball Launch"},
    {"FIRETRT1", "Flame Turret Firing"},
    {"GIRLOKAY", "Civilian Woman - Okay"},
    {"GIRLYEAH", "Civilian Woman - Yeah"},
    {"GOTIT1", "Soldier - Got It"},
    {"GRENADE1", "Grenade Throw"},
    {"GUN11", "Gun Firing #11"},
    {"GUN13", "Gun Firing #13"},
    {"GUN27", "Gun Firing #27"},
    {"GUN5", "Gun Firing #5"},
    {"GUYOKAY1", "Civilian Man - Okay"},
    {"GUYYEAH1", "Civilian Man - Yeah"},
    {"H2OBOMB2", "Depth Charge Splash"},
    {"HEAL2", "Medic Healing"},
    {"HYDROD1", "Hydraulic Door"},
    {"INVUL2", "Invulnerability"},
    {"IRONCUR9", "Iron Curtain"},
    {"KABOOM1", "Explosion #1"},
    {"KABOOM12", "Explosion #12"},
    {"KABOOM15", "Explosion #15"},
    {"KABOOM22", "Explosion #22"},
    {"KABOOM25", "Explosion #25"},
    {"KABOOM30", "Explosion #30"},
    {"KEEPEM1", "Soldier - Keep Em Coming"},
    {"LAUGH1", "Laugh"},
    {"LEFTY1", "Soldier - Lefty"},
    {"MADCHRG2", "M.A.D. Tank Charging"},
    {"MADEXPLO", "M.A.D. Tank Explosion"},
    {"MAFFIRM1", "Medic - Affirmative"},
    {"MBOSS1", "Medic - Boss"},
    {"MGUNINF", "Machine Gun (Infantry)"},
    {"MINE1", "Mine"},
    {"MINEBLO1", "Mine Blowing Up"},
    {"MINELAY1", "Mine Being Laid"},
    {"MISSILE1", "Missile Launch #1"},
    {"MISSILE6", "Missile Launch #6"},
    {"MISSILE7", "Missile Launch #7"},
    {"MLAFF1", "Medic - Laugh"},
    {"MMOVOUT1", "Medic - Moving Out"},
    {"MRESPON1", "Medic - Responding"},
    {"MRISE1", "Missile Rising"},
    {"MWRENCH1", "Mechanic - Wrench"},
    {"MYEEHAW1", "Mechanic - Yee Haw"},
    {"MYES1", "Medic - Yes"},
    {"MYESSIR1", "Medic - Yes Sir"},
    {"ONIT1", "Soldier - On It"},
    {"PILLBOX1", "Pillbox Gun Firing"},
    {"PLACBLDG", "Placing Building"},
    {"RABEEP1", "Red Alert Beep"},
    {"RADARDN1", "Radar Going Down"},
    {"RADARON2", "Radar Coming On"},
    {"RAMENU1", "Menu Sound"},
    {"ROKROLL1", "Soldier - Rock And Roll"},
    {"SAFFIRM1", "Spy - Affirmative"},
    {"SANDBAG2", "Sandbag"},
    {"SCOLDY1", "Spy - Cold"},
    {"SCOMND1", "Spy - Commander"},
    {"SILENCER", "Silenced Pistol"},
    {"SINDEED1", "Spy - Indeed"},
    {"SKING1", "Spy - King"},
    {"SMOUT1", "Spy - Moving Out"},
    {"SOKAY1", "Spy - Okay"},
    {"SONPULSE", "Sonar Pulse"},
    {"SONWAY1", "Spy - On My Way"},
    {"SPLASH9", "Water Splash"},
    {"SQUISHY2", "Infantry Crushed"},
    {"SUBSHOW1", "Submarine Surfacing"},
    {"SWHAT1", "Spy - What"},
    {"SYEAH1", "Spy - Yeah"},
    {"SYESSIR1", "Spy - Yes Sir"},
    {"TANDETH1", "Tanya Dying"},
    {"TANK5", "Tank Cannon #5"},
    {"TANK6", "Tank Cannon #6"},
    {"TESLA1", "Tesla Zap"},
    {"TORPEDO1", "Torpedo Being Fired"},
    {"TSLACHG2", "Tesla Charging"},
    {"TUFFGUY1", "Soldier - Tough Guy"},
    {"TURRET1", "Turret Firing"},
    {"WALLKIL2", "Wall Destroyed"},
    {"YEAH1", "Soldier - Yeah"},
    {"YES1", "Soldier - Yes"},
    {"YO1", "Soldier - Yo"},
    {"ANTBITE", "Ant Bite"},
    {"STAVYES", "Stavros - Yes"},
    {"STAVMOV", "Stavros - Moving"},
    {"STAVCRSE", "Stavros - Of Course"},
    {"RAMBO1", "Tanya - Taunt #1"},
    {"RAMBO2", "Tanya - Taunt #2"},
    {"JBURN1", "Shock Trooper - Burn"},
    {"JCHRGE1", "Shock Trooper - Charged"},
    {"JCRISP1", "Shock Trooper - Crispy"},
    {"JDANCE1", "Shock Trooper - Dance"},
    {"JJUICE1", "Shock Trooper - Juice"},
    {"JJUMP1", "Shock Trooper - Jump"},
    {"JLIGHT1", "Shock Trooper - Light"},
    {"JPOWER1", "Shock Trooper - Power"},
    {"JSHOCK1", "Shock Trooper - Shock"},
    {"JYES1", "Shock Trooper - Yes"},
    {"SHKTROP1", "Shock Trooper Firing"},
    {"MHEAR1", "Mechanic - Hear"},
    {"MHOTDIG1", "Mechanic - Hot Dig"},
    {"MHOWDY1", "Mechanic - Howdy"},
    {"MHUH1", "Mechanic - Huh"},
    {"FIXIT1", "Mechanic - Fixing Vehicle"},
};

// Armour references count from 0, so value 0 picks none and 4 picks concrete; these identifiers
// are lower case.
constexpr ListEntry kArmours[] = {
    {"none", "None"}, {"wood", "Wood"}, {"light", "Light"}, {"heavy", "Heavy"}, {"concrete", "Concrete"}};

// Indexed from 0: the first row, NONE, is what value 0 picks, and ARMOR is 13.
constexpr ListEntry kCrateAnims[] = {{"NONE", "None"},
                                     {"TQUAKE", "TQUAKE"},
                                     {"INVULBOX", "INVULBOX"},
                                     {"SPEED", "SPEED"},
                                     {"SONARBOX", "SONARBOX"},
                                     {"EARTH", "EARTH"},
                                     {"PARABOX", "PARABOX"},
                                     {"DOLLAR", "DOLLAR"},
                                     {"MISSILE2", "MISSILE2"},
                                     {"INVUN", "INVUN"},
                                     {"FPOWER", "FPOWER"},
                                     {"EMPULSE", "EMPULSE"},
                                     {"STEALTH2", "STEALTH2"},
                                     {"ARMOR", "ARMOR"}};

// Indexed from 0 like the crate animations. Value 0 is identifier None, shown as Random, and
// values 1 to 13 repeat vehicles 1 to 13 in vehicle order.
constexpr ListEntry kUnitCrates[] = {{"None", "Random"},
                                     {"V2RL", "V2 Rocket Launcher"},
                                     {"1TNK", "Light Tank"},
                                     {"3TNK", "Heavy Tank"},
                                     {"2TNK", "Medium Tank"},
                                     {"4TNK", "Mammoth Tank"},
                                     {"MRJ", "Mobile Radar Jammer"},
                                     {"MGG", "Mobile Gap Generator"},
                                     {"ARTY", "Mobile Artillery"},
                                     {"HARV", "Harvester"},
                                     {"MCV", "Mobile Construction Vehicle"},
                                     {"JEEP", "Ranger"},
                                     {"APC", "Armoured Personnel Carrier"},
                                     {"MNLY", "Mine Layer"}};

// Indexed from 0, so the accepted values are 0 to 3.
constexpr ListEntry kWeaponAnims[] = {
    {"None", "None"}, {"GUNFIRE", "GUNFIRE"}, {"MINIGUN", "MINIGUN"}, {"SAMFIRE", "SAMFIRE"}};

// Indexed from 0: value 0 is None and 11 is FB1.
constexpr ListEntry kProjectileImages[] = {{"None", "None"},
                                           {"DOGBULLT", "DOGBULLT"},
                                           {"120MM", "120MM"},
                                           {"MISSILE", "MISSILE"},
                                           {"V2", "V2"},
                                           {"DRAGON", "DRAGON"},
                                           {"BOMB", "BOMB"},
                                           {"BOMBLET", "BOMBLET"},
                                           {"SPUTNIK", "SPUTNIK"},
                                           {"ATOMICUP", "ATOMICUP"},
                                           {"ATOMICDN", "ATOMICDN"},
                                           {"FB1", "FB1"}};

// Written as their numbers; the identifier is the number's text.
constexpr ListEntry kExplosions[] = {
    {"0", "None"}, {"1", "Piff"}, {"2", "Piffs"}, {"3", "Fire"}, {"4", "Frags"}, {"5", "Pops"}, {"6", "Nuke"}};
// Indexed from 0 like kExplosions; each identifier is its own position as text.
constexpr ListEntry kInfDeaths[] = {{"0", "Instant Death"},
                                    {"1", "Twirling death"},
                                    {"2", "Explodes"},
                                    {"3", "Flying Death"},
                                    {"4", "Burning"},
                                    {"5", "Electro"}};

// Country records count from 1, so England is record 1 and Spain record 8 in recordEntry.
constexpr ListEntry kCountries[] = {{"England", "England"},
                                    {"Germany", "Germany"},
                                    {"France", "France"},
                                    {"Ukraine", "Ukraine"},
                                    {"USSR", "USSR"},
                                    {"Greece", "Greece"},
                                    {"Turkey", "Turkey"},
                                    {"Spain", "Spain"}};
// Land records count from 1 in this order: Clear is 1 and River is 9.
constexpr ListEntry kLands[] = {{"Clear", "Clear"},
                                {"Rough", "Rough"},
                                {"Road", "Road"},
                                {"Water", "Water"},
                                {"Rock", "Rock"},
                                {"Wall", "Wall"},
                                {"Ore", "Ore"},
                                {"Beach", "Beach"},
                                {"River", "River"}};
// Difficulty records 1 to 3 in recordEntry.
constexpr ListEntry kDifficulties[] = {{"Easy", "Easy"}, {"Normal", "Normal"}, {"Difficult", "Difficult"}};

// The vehicle image list: the 36 vehicles, then two images with no vehicle of their own.
constexpr auto kVehicleImages = [] {
    // The size is fixed at 38. The static_assert below holds kVehicles at 36, so the loop fills
    // rows 0 to 35 and the two extra images at 36 and 37 overwrite no vehicle.
    std::array<ListEntry, 38> list{};
    for (std::size_t i = 0; i < std::size(kVehicles); ++i)
        list[i] = {kVehicles[i].id, kVehicles[i].name};
    // Counted from 1 as image numbers, FTNK is 37 and MLRS is 38, the top of refRange's
    // VehicleImage range.
    list[36] = {"FTNK", "C&C Flame Tank"};
    list[37] = {"MLRS", "C&C MLRS"};
    return list;
}();

// These counts pin the table sizes that refRange's hard-coded bounds and addOnOf's numbers assume,
// so adding or removing a row stops the build until those agree again.
static_assert(std::size(kStructures) == 50 && std::size(kVehicles) == 36 && std::size(kInfantry) == 26);
static_assert(std::size(kWeapons) == 43 && std::size(kProjectiles) == 18 && std::size(kWarheads) == 9);
// There are 149 sounds, numbered 0 to 148 because NONE takes 0.
static_assert(std::size(kPowerups) == 17 && std::size(kSounds) == 149);

// std::ranges::equal compares the lengths as well as the letters, so "E1" never matches "E10".
// Each char goes through unsigned char before toupper, because passing a negative char to it is
// undefined.
bool equalIds(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Each accessor returns a span over a namespace-scope constexpr table, so the span stays valid for
// the whole program and nothing is copied.
std::span<const ObjectEntry> structureList()
{
    return kStructures;
}
std::span<const ObjectEntry> vehicleList()
{
    return kVehicles;
}
std::span<const ObjectEntry> infantryList()
{
    return kInfantry;
}
std::span<const ListEntry> weaponList()
{
    return kWeapons;
}
std::span<const ListEntry> projectileList()
{
    return kProjectiles;
}
std::span<const ListEntry> warheadList()
{
    return kWarheads;
}
std::span<const ListEntry> powerupList()
{
    return kPowerups;
}
std::span<const ListEntry> soundList()
{
    return kSounds;
}
std::span<const ListEntry> armourList()
{
    return kArmours;
}
std::span<const ListEntry> crateAnimList()
{
    return kCrateAnims;
}
std::span<const ListEntry> unitCrateList()
{
    return kUnitCrates;
}
std::span<const ListEntry> weaponAnimList()
{
    return kWeaponAnims;
}
std::span<const ListEntry> projectileImageList()
{
    return kProjectileImages;
}
std::span<const ListEntry> explosionList()
{
    return kExplosions;
}
std::span<const ListEntry> infDeathList()
{
    return kInfDeaths;
}
// Unlike vehicleList, this holds 38 rows: the 36 vehicles plus FTNK and MLRS.
std::span<const ListEntry> vehicleImageList()
{
    return kVehicleImages;
}
std::span<const ListEntry> countryList()
{
    return kCountries;
}
std::span<const ListEntry> landList()
{
    return kLands;
}
std::span<const ListEntry> difficultyList()
{
    return kDifficulties;
}

// A custom group shares the stock table of its kind, so record n of CustomVehicles names the same
// row as vehicle n. Any group without objects gets an empty span, which lets recordEntry fall
// through to an empty entry.
std::span<const ObjectEntry> objectList(GroupId g)
{
    switch (g) {
    case GroupId::Structures:
    case GroupId::CustomStructures:
        return kStructures;
    case GroupId::Vehicles:
    case GroupId::CustomVehicles:
        return kVehicles;
    case GroupId::Infantry:
    case GroupId::CustomInfantry:
        return kInfantry;
    default:
        return {};
    }
}

// Record numbers count from 1 in every group. A number outside the table, or a group with no
// table, yields a default ListEntry. For example, recordEntry(GroupId::Countries, 3) gives France,
// and 9 gives an empty entry.
ListEntry recordEntry(GroupId g, int n)
{
    const auto pick = [n](std::span<const ListEntry> list) {
        // n is tested before the size_t cast, so 0 and negative numbers cannot wrap into a huge
        // index.
        return n >= 1 && std::size_t(n) <= list.size() ? list[std::size_t(n - 1)] : ListEntry{};
    };
    switch (g) {
    case GroupId::Weapons:
    case GroupId::CustomWeapons:
        return pick(kWeapons);
    case GroupId::Projectiles:
    case GroupId::CustomProjectiles:
        return pick(kProjectiles);
    case GroupId::Warheads:
        return pick(kWarheads);
    case GroupId::Powerups:
        return pick(kPowerups);
    case GroupId::Countries:
        return pick(kCountries);
    case GroupId::Lands:
        return pick(kLands);
    case GroupId::Difficulty:
        return pick(kDifficulties);
    default:
        break;
    }
    // Only groups not handled above reach this point; object rows are cut down to identifier and
    // name.
    const auto objects = objectList(g);
    if (n >= 1 && std::size_t(n) <= objects.size())
        return {objects[std::size_t(n - 1)].id, objects[std::size_t(n - 1)].name};
    return {};
}

// Gives the bounds of the numbers each reference kind accepts. A range starting at 0 either
// indexes a list whose row 0 is a real entry (armour, sound, crate and image lists) or, for
// Structure and Weapon, allows a 0 that has no row. The maxima match the sizes fixed by the
// static_asserts: sound 148 is the last of 149 rows counted from 0.
std::optional<NumberRange> refRange(Ref ref)
{
    switch (ref) {
    // A field with no reference has no numbered values at all.
    case Ref::None:
        return std::nullopt;
    case Ref::Structure:
        return NumberRange{0, 50};
    case Ref::Weapon:
        return NumberRange{0, 43};
    case Ref::Projectile:
        return NumberRange{1, 18};
    case Ref::Warhead:
        return NumberRange{1, 9};
    case Ref::Armor:
        return NumberRange{0, 4};
    case Ref::Sound:
        return NumberRange{0, 148};
    case Ref::Powerup:
        return NumberRange{1, 17};
    case Ref::CrateAnim:
        return NumberRange{0, 13};
    case Ref::UnitCrate:
        return NumberRange{0, 13};
    case Ref::WeaponAnim:
        return NumberRange{0, 3};
    case Ref::ProjectileImage:
        return NumberRange{0, 11};
    case Ref::Explosion:
        return NumberRange{0, 6};
    case Ref::InfDeath:
        return NumberRange{0, 5};
    case Ref::StructureImage:
        return NumberRange{1, 50};
    case Ref::VehicleImage:
        return NumberRange{1, 38};
    case Ref::InfantryImage:
        return NumberRange{1, 26};
    case Ref::ZeroOne:
        return NumberRange{0, 1};
    }
    // Reached only for a Ref value outside the enumerators listed above.
    return std::nullopt;
}

// Checks n against refRange first, so the lambdas below index without further bounds checks. For
// example, refEntry(Ref::Sound, 0) is NONE, refEntry(Ref::Weapon, 0) passes the range but yields
// nothing, and refEntry(Ref::VehicleImage, 37) is FTNK.
std::optional<ListEntry> refEntry(Ref ref, std::int64_t n)
{
    const auto range = refRange(ref);
    if (!range || n < range->min || n > range->max)
        return std::nullopt;
    // For lists numbered from 1, this returns row n-1; the n < 1 test handles the 0 that refRange
    // allows for weapons.
    const auto fromOne = [n](std::span<const ListEntry> list) -> std::optional<ListEntry> {
        if (n < 1)
            return std::nullopt;
        return list[std::size_t(n - 1)];
    };
    // Works like fromOne for object tables but keeps only identifier and name; Structure's 0 ends
    // here with no entry.
    const auto fromObjects = [n](std::span<const ObjectEntry> list) -> std::optional<ListEntry> {
        if (n < 1)
            return std::nullopt;
        return ListEntry{list[std::size_t(n - 1)].id, list[std::size_t(n - 1)].name};
    };
    // No low check is needed: every reference using fromZero has a range from 0 to the table's
    // last index.
    const auto fromZero = [n](std::span<const ListEntry> list) { return list[std::size_t(n)]; };
    switch (ref) {
    case Ref::Structure:
    // Structure admits 0 but StructureImage starts at 1. Both read the same table, so structure 5
    // and structure image 5 are both WEAP.
    case Ref::StructureImage:
        return fromObjects(kStructures);
    // Infantry images come straight from kInfantry, numbered 1 to 26.
    case Ref::InfantryImage:
        return fromObjects(kInfantry);
    // Uses the image list rather than kVehicles, so numbers 37 and 38 reach FTNK and MLRS.
    case Ref::VehicleImage:
        return fromOne(kVehicleImages);
    case Ref::Weapon:
        return fromOne(kWeapons);
    case Ref::Projectile:
        return fromOne(kProjectiles);
    case Ref::Warhead:
        return fromOne(kWarheads);
    case Ref::Powerup:
        return fromOne(kPowerups);
    case Ref::Armor:
        return fromZero(kArmours);
    // Index 0 is NONE, so sound n is row n with no offset.
    case Ref::Sound:
        return fromZero(kSounds);
    case Ref::CrateAnim:
        return fromZero(kCrateAnims);
    case Ref::UnitCrate:
        return fromZero(kUnitCrates);
    case Ref::WeaponAnim:
        return fromZero(kWeaponAnims);
    case Ref::ProjectileImage:
        return fromZero(kProjectileImages);
    case Ref::Explosion:
        return fromZero(kExplosions);
    case Ref::InfDeath:
        return fromZero(kInfDeaths);
    // ZeroOne has a range but no list behind it, so it gives no entry.
    case Ref::None:
    case Ref::ZeroOne:
        break;
    }
    return std::nullopt;
}

// Scans the list in order; the first matching row wins, and its position plus firstNumber is
// returned, so one function serves lists counted from 0 and from 1. For example,
// findNumber(soundList(), "aacanon3", true, 0) gives 1, and with ignoreCase false it gives
// nothing.
std::optional<int> findNumber(std::span<const ListEntry> list, std::string_view id, bool ignoreCase, int firstNumber)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (equalIds(list[i].id, id, ignoreCase))
            return int(i) + firstNumber;
    return std::nullopt;
}

// Object numbers here start at 1, so findObject(structureList(), "weap", true) gives 5; with
// duplicate identifiers the first row wins.
std::optional<int> findObject(std::span<const ObjectEntry> list, std::string_view id, bool ignoreCase)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (equalIds(list[i].id, id, ignoreCase))
            return int(i) + 1;
    return std::nullopt;
}

// Marks which edition a stock record belongs to, by its number in table order. Vehicles 27 to 29
// are ANT1 to ANT3 (Counterstrike) and 30 to 36 are STNK to MSUB (Aftermath). Structures 48 and 49
// are QUEE and LAR1, infantry 25 and 26 are SHOK and MECH, and weapons 37 to 43 run from
// AirAssault to Democharge. Custom groups are not listed and give AddOn::None.
AddOn addOnOf(GroupId g, int n)
{
    switch (g) {
    case GroupId::Vehicles:
        if (n >= 27 && n <= 29)
            return AddOn::Counterstrike;
        return n >= 30 && n <= 36 ? AddOn::Aftermath : AddOn::None;
    case GroupId::Structures:
        return n == 48 || n == 49 ? AddOn::Counterstrike : AddOn::None;
    case GroupId::Infantry:
        return n == 25 || n == 26 ? AddOn::Aftermath : AddOn::None;
    case GroupId::Weapons:
        return n >= 37 && n <= 43 ? AddOn::Aftermath : AddOn::None;
    case GroupId::Warheads:
        return n == 9 ? AddOn::Aftermath : AddOn::None;
    default:
        return AddOn::None;
    }
}

namespace {
using namespace fields;
// Has one row per object group with fields to look up, pairing the stock group with its custom
// counterpart and pointing at that group's field descriptions. Only structures, vehicles and
// infantry carry name, owner and prerequisite fields. Projectiles and weapons keep just their
// Image or Report field and nullptr for the rest, so code that dereferences those pointers has to
// check them first.
constexpr ObjectKind kObjectKinds[] = {
    {GroupId::Structures,
     GroupId::CustomStructures,
     &structures::Image,
     &structures::Name,
     &structures::Owner,
     &structures::Prerequisite1,
     &structures::Prerequisite2},
    {GroupId::Vehicles,
     GroupId::CustomVehicles,
     &vehicles::Image,
     &vehicles::Name,
     &vehicles::Owner,
     &vehicles::Prerequisite1,
     &vehicles::Prerequisite2},
    {GroupId::Infantry,
     GroupId::CustomInfantry,
     &infantry::Image,
     &infantry::Name,
     &infantry::Owner,
     &infantry::Prerequisite1,
     &infantry::Prerequisite2},
    {GroupId::Projectiles, GroupId::CustomProjectiles, &projectiles::Image, nullptr, nullptr, nullptr, nullptr},
    {GroupId::Weapons, GroupId::CustomWeapons, &weapons::Report, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

// In table order: structures, vehicles, infantry, projectiles, weapons.
std::span<const ObjectKind> objectKinds()
{
    return kObjectKinds;
}

// Matches either the stock or the custom group, so GroupId::Weapons and GroupId::CustomWeapons
// return the same row. Groups without a row, such as Warheads, give nullptr.
const ObjectKind* objectKind(GroupId g)
{
    for (const ObjectKind& k : kObjectKinds)
        if (k.group == g || k.custom == g)
            return &k;
    return nullptr;
}

}  // namespace qrvn::core
