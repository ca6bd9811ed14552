// The compile of new settings, checked line for line against a text built here from the
// documented defaults and the documented line formats, independently of the writer. Where the
// game's own reading forced a change to the documented text (the game's key spellings, whole
// numbers without exponent, defaults that follow the stock game), the change is applied here
// explicitly, next to its reason.

#include "model/defaults.h"
#include "rules/compiledriver.h"

#include <QTest>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qrvn::core;

namespace {

// ---- the default tables, as documented --------------------------------------------------------
// Structures: No | Id | Strength | Armor | Sight | Cost | Points | Power | Adjacent | Ammo | ROT |
//   Primary | Secondary | Storage | Reload | Flags.
// Vehicles: No | Id | Strength | Armor | Sight | Speed | Cost | Points | Passengers | ROT | Ammo |
//   Primary | Secondary | Reload | Flags.
// Infantry: No | Id | Strength | Armor | Sight | Speed | Cost | Points | GuardRange | Ammo |
//   Primary | Secondary | Reload | Flags.
// Weapons: No | Id | Damage | ROF | Range | Projectile | Warhead | Speed | Report | Burst | Anim | Flags.
// Projectiles: No | Id | Arm | Frames | RangeLimit | ROT | Image | Flags.
// Warheads: No | Id | Spread | Wall | Wood | Ore | Verses | Explosion | InfDeath.
// ...Build: No | Id | Display name | TechLevel | Prerequisite | Owner.

constexpr const char* kStructures = R"(
| 1 | IRON | 400 | 1 | 10 | 2800 | 100 | -200 | 1 | -1 | 0 | - | - | 0 | 0 | Pw Cp Cr BN Rp |
| 2 | FCOM | 400 | 1 | 10 | 0 | 40 | -200 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 3 | ATEK | 400 | 1 | 10 | 1500 | 85 | -200 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 4 | PDOX | 400 | 1 | 10 | 2800 | 100 | -200 | 1 | -1 | 0 | - | - | 0 | 0 | Pw Cp Cr BN Rp |
| 5 | WEAP | 1000 | 2 | 4 | 2000 | 80 | -30 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 6 | SYRD | 1000 | 2 | 4 | 650 | 80 | -30 | 8 | -1 | 0 | - | - | 0 | 0 | Cp WB Rp |
| 7 | SPEN | 1000 | 2 | 4 | 650 | 80 | -30 | 8 | -1 | 0 | - | - | 0 | 0 | Cp WB Rp |
| 8 | PBOX | 400 | 1 | 5 | 400 | 50 | -15 | 1 | -1 | 0 | Vulcan | - | 0 | 0 | Cr BN Sn Rp |
| 9 | HBOX | 600 | 1 | 5 | 600 | 60 | -15 | 1 | -1 | 0 | Vulcan | - | 0 | 0 | Cr BN Sn Rp |
| 10 | TSLA | 400 | 3 | 8 | 1500 | 80 | -150 | 1 | 3 | 0 | TeslaZap | - | 0 | 0 | Pw Cr BN Sn Rp |
| 11 | GUN | 400 | 3 | 6 | 600 | 50 | -40 | 1 | -1 | 12 | TurretGun | - | 0 | 0 | Cr BN Sn Rp |
| 12 | AGUN | 400 | 3 | 6 | 600 | 50 | -50 | 1 | -1 | 15 | ZSU-23 | ZSU-23 | 0 | 0 | Pw Cr BN Rp |
| 13 | FTUR | 400 | 3 | 6 | 600 | 65 | -20 | 1 | -1 | 0 | FireballLauncher | - | 0 | 0 | Cr BN Sn Rp |
| 14 | FACT | 1000 | 3 | 5 | 2500 | 80 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 15 | PROC | 900 | 1 | 6 | 2000 | 80 | -30 | 1 | -1 | 0 | - | - | 2000 | 0 | Cp Cr Bb BN Rp |
| 16 | SILO | 300 | 1 | 4 | 150 | 25 | -10 | 1 | -1 | 0 | - | - | 1500 | 0 | Cp BN Rp |
| 17 | HPAD | 800 | 1 | 5 | 1500 | 70 | -10 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 18 | DOME | 1000 | 1 | 10 | 1000 | 60 | -40 | 1 | -1 | 0 | - | - | 0 | 0 | Pw Cp Cr Bb BN Sn Rp |
| 19 | GAP | 1000 | 1 | 10 | 500 | 35 | -60 | 1 | -1 | 0 | - | - | 0 | 0 | Pw Cp Cr BN Rp |
| 20 | SAM | 400 | 3 | 5 | 750 | 50 | -20 | 1 | -1 | 30 | Nike | - | 0 | 0 | Cr BN Rp |
| 21 | MSLO | 400 | 3 | 5 | 2500 | 90 | -100 | 1 | -1 | 0 | - | - | 0 | 0 | Cr BN Rp |
| 22 | AFLD | 1000 | 3 | 7 | 600 | 70 | -30 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr BN Rp |
| 23 | POWR | 400 | 1 | 4 | 300 | 40 | 100 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 24 | APWR | 700 | 1 | 4 | 500 | 50 | 200 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 25 | STEK | 600 | 1 | 4 | 1500 | 85 | -100 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 26 | BARR | 800 | 1 | 5 | 300 | 30 | -20 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 27 | HOSP | 400 | 1 | 4 | 0 | 20 | -20 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 28 | BIO | 600 | 1 | 4 | 0 | 30 | -40 | 1 | -1 | 0 | - | - | 0 | 0 | Cr Bb BN Rp |
| 29 | TENT | 800 | 1 | 5 | 300 | 30 | -20 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr Bb BN Rp |
| 30 | KENN | 400 | 1 | 4 | 200 | 25 | -10 | 1 | -1 | 0 | - | - | 0 | 0 | BN Rp |
| 31 | FIX | 800 | 1 | 5 | 1200 | 80 | -30 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Cr BN Rp |
| 32 | SBAG | 1 | 0 | 0 | 25 | 1 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 33 | BRIK | 1 | 0 | 0 | 100 | 5 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 34 | FENC | 1 | 0 | 0 | 25 | 1 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 35 | MISS | 400 | 1 | 0 | 0 | 5 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Bb BN |
| 36 | CYCL | 1 | 0 | 0 | 75 | 1 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 37 | BARB | 1 | 1 | 0 | 25 | 1 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 38 | WOOD | 1 | 0 | 0 | 0 | 1 | 0 | 1 | -1 | 0 | - | - | 0 | 0 | BN |
| 39 | BARL | 10 | 0 | 0 | 0 | 5 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | - |
| 40 | BRL3 | 10 | 0 | 0 | 0 | 5 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | - |
| 41 | MINV | 1 | 0 | 0 | 0 | 5 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | Us Iv |
| 42 | MINP | 1 | 0 | 0 | 0 | 5 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | Us Iv |
| 43 | FACF (Image 14) | 30 | 0 | 4 | 50 | 15 | -2 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Bb Rp |
| 44 | WEAF (Image 5) | 30 | 0 | 4 | 50 | 15 | -2 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Bb Rp |
| 45 | SYRF (Image 6) | 30 | 0 | 4 | 50 | 15 | -2 | 8 | -1 | 0 | - | - | 0 | 0 | Cp WB Rp |
| 46 | SPEF (Image 7) | 30 | 0 | 4 | 50 | 15 | -2 | 8 | -1 | 0 | - | - | 0 | 0 | Cp WB Rp |
| 47 | DOMF (Image 18) | 30 | 0 | 4 | 50 | 15 | -2 | 1 | -1 | 0 | - | - | 0 | 0 | Cp Bb Rp |
| 48 | QUEE | 800 | 1 | 5 | 300 | 100 | 0 | 1 | -1 | 0 | TeslaZap | - | 0 | 0 | BN Rp SH |
| 49 | LAR1 | 25 | 0 | 0 | 1 | 0 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | - |
| 50 | LAR2 | 50 | 0 | 0 | 1 | 0 | 0 | 0 | -1 | 0 | - | - | 0 | 0 | - |
)";

// Rows 27 to 29 are the ants, written only with enhancements active, and rows 30 onward go into
// the Aftermath part of the text (see objects()).
constexpr const char* kVehicles = R"(
| 1 | V2RL | 150 | 2 | 5 | 7 | 700 | 40 | 0 | 5 | 1 | SCUD | - | 0 | Cr NM Tr |
| 2 | 1TNK | 300 | 3 | 4 | 9 | 700 | 30 | 0 | 5 | -1 | 75mm | - | 0 | Cr Tr |
| 3 | 3TNK | 400 | 3 | 5 | 7 | 950 | 50 | 0 | 5 | -1 | 105mm | 105mm | 0 | Cr Tr |
| 4 | 2TNK | 400 | 3 | 5 | 8 | 800 | 40 | 0 | 5 | -1 | 90mm | - | 0 | Cr Tr |
| 5 | 4TNK | 600 | 3 | 6 | 4 | 1700 | 60 | 0 | 5 | -1 | 120mm | MammothTusk | 0 | SH Cr Tr |
| 6 | MRJ | 110 | 2 | 7 | 9 | 600 | 30 | 0 | 5 | -1 | - | - | 0 | Cr Tr |
| 7 | MGG | 110 | 2 | 4 | 9 | 600 | 40 | 0 | 5 | -1 | - | - | 0 | Cr |
| 8 | ARTY | 75 | 2 | 5 | 6 | 600 | 35 | 0 | 2 | -1 | 155mm | - | 0 | Cr NM Tr |
| 9 | HARV | 600 | 3 | 4 | 6 | 1400 | 55 | 0 | 5 | -1 | - | - | 0 | SH Cr Tr |
| 10 | MCV | 600 | 2 | 4 | 6 | 2500 | 60 | 0 | 5 | -1 | - | - | 0 | Cr |
| 11 | JEEP | 150 | 2 | 6 | 10 | 600 | 20 | 0 | 10 | -1 | M60mg | - | 0 | Cr |
| 12 | APC | 200 | 3 | 5 | 10 | 800 | 25 | 5 | 5 | -1 | M60mg | - | 0 | Tr |
| 13 | MNLY | 100 | 3 | 5 | 9 | 800 | 50 | 0 | 5 | 5 | - | - | 0 | Cr Tr |
| 14 | TRUK | 110 | 2 | 3 | 10 | 500 | 5 | 1 | 5 | -1 | - | - | 0 | - |
| 15 | SS | 120 | 2 | 6 | 6 | 950 | 45 | 0 | 7 | -1 | TorpTube | - | 0 | Ck |
| 16 | DD | 400 | 3 | 6 | 6 | 1000 | 50 | 0 | 7 | -1 | Stinger | DepthCharge | 0 | Sn |
| 17 | CA | 700 | 3 | 7 | 4 | 2000 | 60 | 0 | 5 | -1 | 8Inch | 8Inch | 0 | Sn |
| 18 | LST | 350 | 3 | 6 | 14 | 700 | 25 | 5 | 10 | -1 | - | - | 0 | - |
| 19 | PT | 200 | 3 | 7 | 9 | 500 | 30 | 0 | 7 | -1 | 2Inch | DepthCharge | 0 | Sn |
| 20 | BADR | 60 | 2 | 0 | 16 | 10 | 20 | 5 | 5 | 5 | ParaBomb | - | 0 | - |
| 21 | U2 | 2000 | 3 | 0 | 40 | 10 | 5 | 0 | 7 | 1 | Camera | - | 0 | - |
| 22 | MIG | 50 | 2 | 0 | 20 | 1200 | 50 | 0 | 5 | 3 | Maverick | Maverick | 0 | - |
| 23 | YAK | 60 | 2 | 0 | 16 | 800 | 25 | 0 | 5 | 15 | ChainGun | ChainGun | 0 | Cr |
| 24 | TRAN | 90 | 2 | 0 | 12 | 1200 | 35 | 5 | 5 | -1 | - | - | 0 | - |
| 25 | HELI | 225 | 3 | 0 | 16 | 1200 | 50 | 0 | 4 | 6 | Hellfire | Hellfire | 0 | Cr |
| 26 | HIND | 225 | 3 | 0 | 12 | 1200 | 40 | 0 | 4 | 12 | ChainGun | - | 0 | Cr |
| 27 | ANT1 | 125 | 3 | 3 | 8 | 700 | 40 | 0 | 8 | -1 | Mandible | - | 0 | NM Tr |
| 28 | ANT2 | 75 | 3 | 3 | 8 | 700 | 40 | 0 | 6 | -1 | FireballLauncher | - | 0 | NM Tr |
| 29 | ANT3 | 85 | 2 | 3 | 7 | 700 | 40 | 0 | 9 | -1 | Mandible | - | 0 | NM Tr |
| 30 | STNK | 200 | 3 | 5 | 10 | 800 | 25 | 1 | 5 | -1 | APTusk | - | 0 | Ck Tr |
| 31 | CARR | 350 | 3 | 6 | 6 | 1200 | 25 | 5 | 7 | -1 | AirAssault | - | 0 | - |
| 32 | CTNK | 350 | 2 | 5 | 5 | 2400 | 25 | 0 | 5 | -1 | APTusk | - | 0 | Tr |
| 33 | TTNK | 110 | 2 | 7 | 8 | 1500 | 30 | 0 | 5 | -1 | TTankZap | - | 0 | Cr NM Tr |
| 34 | DTRK | 110 | 2 | 3 | 8 | 2400 | 5 | 0 | 5 | -1 | Democharge | - | 0 | Ex |
| 35 | QTNK | 300 | 2 | 6 | 3 | 2300 | 60 | 0 | 5 | -1 | - | - | 0 | Tr |
| 36 | MSUB | 150 | 2 | 6 | 5 | 1650 | 45 | 0 | 7 | -1 | SubSCUD | - | 0 | Ck |
)";

// A cell such as "C2 (Image 15)" is split by rows() into the id and an image number appended as
// the row's last cell; rows 25 and 26 belong to the Aftermath part.
constexpr const char* kInfantry = R"(
| 1 | DOG | 12 | 0 | 5 | 4 | 200 | 5 | 7 | -1 | DogJaw | - | 0 | Cu Dog |
| 2 | E1 | 50 | 0 | 4 | 4 | 100 | 5 | 0 | -1 | M1Carbine | - | 0 | Cu |
| 3 | E2 | 50 | 0 | 4 | 5 | 160 | 10 | 0 | -1 | Grenade | - | 0 | Ex Cu |
| 4 | E3 | 45 | 0 | 4 | 3 | 300 | 10 | 0 | -1 | RedEye | Dragon | 0 | DO Cu |
| 5 | E4 | 40 | 0 | 4 | 3 | 300 | 15 | 0 | -1 | Flamer | - | 0 | Ex Cu |
| 6 | E6 | 25 | 0 | 4 | 4 | 500 | 20 | 0 | -1 | - | - | 0 | If Cu |
| 7 | SPY | 25 | 0 | 5 | 4 | 500 | 15 | 0 | -1 | - | - | 0 | If Cu |
| 8 | THF | 25 | 0 | 5 | 4 | 500 | 10 | 0 | -1 | - | - | 0 | If Cu |
| 9 | E7 | 100 | 0 | 6 | 5 | 1200 | 25 | 0 | -1 | Colt45 | Colt45 | 0 | DO If Cu C4 |
| 10 | MEDI | 80 | 0 | 3 | 4 | 800 | 15 | 0 | -1 | Heal | - | 0 | Cu |
| 11 | DELPHI | 25 | 0 | 2 | 5 | 10 | 1 | 0 | 10 | Pistol | - | 0 | Cu |
| 12 | CHAN | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | Colt45 | - | 0 | Cu |
| 13 | EINSTEIN | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | Colt45 | - | 0 | FC Cu |
| 14 | GNRL | 80 | 0 | 3 | 5 | 0 | 15 | 0 | -1 | Pistol | - | 0 | If Cu |
| 15 | C1 | 25 | 0 | 2 | 5 | 10 | 1 | 0 | 10 | Pistol | - | 0 | FC Cu |
| 16 | C2 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | 10 | - | - | 0 | FC Cu |
| 17 | C3 (Image 16) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 18 | C4 (Image 16) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 19 | C5 (Image 16) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 20 | C6 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 21 | C7 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | 10 | Pistol | - | 0 | FC Cu |
| 22 | C8 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 23 | C9 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 24 | C10 (Image 15) | 25 | 0 | 2 | 5 | 10 | 1 | 0 | -1 | - | - | 0 | FC Cu |
| 25 | SHOK | 85 | 0 | 4 | 3 | 900 | 15 | 0 | -1 | PortaTesla | - | 0 | - |
| 26 | MECH | 60 | 0 | 3 | 4 | 950 | 15 | 0 | -1 | GoodWrench | - | 0 | Cu |
)";

// Report is a number into kSounds, Anim a number into kWeaponAnims, Range a decimal passed through
// dec(); rows 37 onward belong to the Aftermath part.
constexpr const char* kWeapons = R"(
| 1 | Colt45 | 50 | 5 | 5.75 | Invisible | HollowPoint | 100 | 54 | 1 | 0 | - |
| 2 | ZSU-23 | 25 | 10 | 6 | Ack | AP | 100 | 1 | 1 | 1 | - |
| 3 | Vulcan | 40 | 40 | 5 | Invisible | SA | 100 | 52 | 1 | 2 | - |
| 4 | Maverick | 50 | 3 | 6 | HeatSeeker | AP | 30 | 81 | 1 | 0 | - |
| 5 | Camera | 0 | 10 | 2.75 | Invisible | Super | 100 | 0 | 1 | 0 | Cam |
| 6 | FireballLauncher | 125 | 50 | 4 | Fireball | Fire | 12 | 0 | 1 | 0 | - |
| 7 | Flamer | 70 | 50 | 3.5 | Fireball | Fire | 12 | 0 | 1 | 0 | - |
| 8 | Sniper | 100 | 5 | 3.75 | Invisible | HollowPoint | 100 | 102 | 1 | 0 | - |
| 9 | ChainGun | 40 | 3 | 5 | Invisible | SA | 100 | 52 | 1 | 2 | - |
| 10 | Pistol | 1 | 7 | 1.75 | Invisible | SA | 100 | 53 | 1 | 0 | - |
| 11 | M1Carbine | 15 | 20 | 3 | Invisible | SA | 100 | 51 | 1 | 0 | - |
| 12 | Dragon | 35 | 50 | 5 | HeatSeeker | AP | 25 | 80 | 1 | 0 | - |
| 13 | Hellfire | 40 | 60 | 4 | HeatSeeker | AP | 30 | 80 | 1 | 0 | - |
| 14 | Grenade | 50 | 60 | 4 | Lobbed | HE | 5 | 0 | 1 | 0 | - |
| 15 | 75mm | 25 | 40 | 4 | Cannon | AP | 40 | 14 | 1 | 1 | - |
| 16 | 90mm | 30 | 50 | 4.75 | Cannon | AP | 40 | 13 | 1 | 1 | - |
| 17 | 105mm | 30 | 70 | 4.75 | Cannon | AP | 40 | 13 | 1 | 1 | - |
| 18 | 120mm | 40 | 80 | 4.75 | Cannon | AP | 40 | 13 | 2 | 1 | - |
| 19 | TurretGun | 40 | 50 | 6 | Cannon | AP | 40 | 122 | 1 | 1 | - |
| 20 | MammothTusk | 75 | 80 | 5 | HeatSeeker | HE | 30 | 80 | 2 | 0 | - |
| 21 | 155mm | 150 | 65 | 6 | Ballistic | HE | 12 | 116 | 1 | 1 | - |
| 22 | M60mg | 15 | 20 | 4 | Invisible | SA | 100 | 91 | 1 | 2 | - |
| 23 | Napalm | 100 | 20 | 4.5 | Bomblet | Fire | 5 | 0 | 1 | 0 | - |
| 24 | TeslaZap | 100 | 120 | 8.5 | Invisible | Super | 100 | 118 | 1 | 0 | Chg |
| 25 | Nike | 50 | 20 | 7.5 | AAMissile | AP | 50 | 79 | 1 | 3 | - |
| 26 | RedEye | 50 | 50 | 7.5 | AAMissile | AP | 50 | 79 | 1 | 3 | - |
| 27 | 8Inch | 500 | 160 | 22 | Ballistic | HE | 6 | 122 | 1 | 1 | Sup |
| 28 | Stinger | 30 | 60 | 9 | LaserGuided | AP | 20 | 80 | 2 | 0 | TB |
| 29 | TorpTube | 90 | 60 | 9 | Torpedo | AP | 15 | 119 | 1 | 0 | - |
| 30 | 2Inch | 25 | 60 | 5.5 | Cannon | AP | 25 | 14 | 1 | 1 | - |
| 31 | DepthCharge | 80 | 60 | 5 | Catapult | AP | 5 | 0 | 1 | 0 | - |
| 32 | ParaBomb | 300 | 4 | 4.5 | Parachute | HE | 5 | 20 | 1 | 0 | - |
| 33 | DogJaw | 100 | 10 | 2.2 | LeapDog | Organic | 20 | 33 | 1 | 0 | - |
| 34 | Heal | -50 | 80 | 1.83 | Invisible | Organic | 100 | 58 | 1 | 0 | - |
| 35 | SCUD | 600 | 400 | 10 | FROG | HE | 25 | 79 | 1 | 0 | - |
| 36 | Mandible | 50 | 15 | 1.5 | Invisible | Super | 100 | 127 | 1 | 0 | - |
| 37 | AirAssault | 0 | 60 | 127 | Invisible | Super | 100 | 0 | 1 | 0 | - |
| 38 | PortaTesla | 45 | 70 | 3.5 | Invisible | Super | 100 | 143 | 1 | 0 | Chg |
| 39 | TTankZap | 100 | 120 | 7 | Invisible | Super | 100 | 118 | 1 | 0 | Chg |
| 40 | GoodWrench | -100 | 80 | 1.83 | Invisible | Mechanical | 100 | 148 | 1 | 0 | - |
| 41 | SubSCUD | 400 | 120 | 14 | HeatSeeker | HE | 20 | 0 | 2 | 0 | - |
| 42 | APTusk | 75 | 80 | 5 | HeatSeeker | AP | 30 | 80 | 1 | 0 | - |
| 43 | Democharge | 500 | 80 | 1.75 | Invisible | Nuke | 100 | 0 | 1 | 0 | - |
)";

// Image is a number into kProjectileImages; Flags holds the two-letter codes that projectiles()
// turns into keys.
constexpr const char* kProjectiles = R"(
| 1 | Invisible | 0 | 1 | 0 | 0 | 0 | AG Iv Sh |
| 2 | LeapDog | 0 | 1 | 0 | 20 | 1 | AG Px Ro Sh Tl |
| 3 | Cannon | 0 | 1 | 0 | 0 | 2 | AG Sh |
| 4 | Ack | 0 | 1 | 0 | 0 | 0 | AA Iv Sh |
| 5 | Torpedo | 0 | 1 | 0 | 0 | 3 | AG ASW Ro Sh UW |
| 6 | FROG | 10 | 1 | 0 | 0 | 4 | AG An Hi In Px Rg Ro |
| 7 | HeatSeeker | 2 | 1 | 0 | 5 | 5 | AA AG An Hi In Px Rg Ro Tl |
| 8 | LaserGuided | 3 | 1 | 0 | 20 | 5 | AA AG An Hi Px Rg Ro Tl |
| 9 | AAMissile | 3 | 1 | 0 | 20 | 3 | AA An Hi Px Rg Ro Tl |
| 10 | Lobbed | 0 | 8 | 0 | 0 | 6 | AG Ar Hi In Sh Tl |
| 11 | Catapult | 0 | 8 | 0 | 0 | 6 | ASW Ar Hi In Sh Tl |
| 12 | Bomblet | 24 | 6 | 24 | 0 | 7 | AG Dr Hi Sh Tl |
| 13 | Ballistic | 0 | 1 | 0 | 0 | 2 | AG Ar Hi In Sh |
| 14 | Parachute | 24 | 1 | 24 | 0 | 0 | AG Dr Hi Pa Sh |
| 15 | GPSSatellite | 0 | 4 | 0 | 0 | 8 | AG Gg Hi Sh |
| 16 | NukeUp | 0 | 4 | 0 | 0 | 9 | AG Gg Hi Sh |
| 17 | NukeDown | 0 | 4 | 0 | 0 | 10 | AG Gg Hi Sh |
| 18 | Fireball | 0 | 8 | 0 | 0 | 11 | AG An Sh |
)";

// Verses holds five comma-separated percentages without the sign; only the ninth row belongs to
// the Aftermath part.
constexpr const char* kWarheads = R"(
| 1 | SA | 3 | 0 | 0 | 0 | 100,50,60,25,25 | 2 | 1 |
| 2 | HE | 6 | 1 | 1 | 0 | 90,75,60,25,100 | 5 | 2 |
| 3 | AP | 3 | 1 | 1 | 0 | 30,75,75,100,50 | 4 | 3 |
| 4 | Fire | 8 | 0 | 1 | 0 | 90,100,60,25,50 | 3 | 4 |
| 5 | HollowPoint | 1 | 0 | 0 | 0 | 100,5,5,5,5 | 1 | 1 |
| 6 | Super | 1 | 0 | 0 | 0 | 100,100,100,100,100 | 0 | 5 |
| 7 | Organic | 0 | 0 | 0 | 0 | 100,0,0,0,0 | 0 | 0 |
| 8 | Nuke | 6 | 1 | 1 | 1 | 90,100,60,25,50 | 6 | 4 |
| 9 | Mechanical | 0 | 0 | 0 | 0 | 100,100,100,100,100 | 0 | 0 |
)";

// Build rows are paired with kStructures by position, not by id, so both tables must list the
// objects in the same order.
constexpr const char* kStructureBuild = R"(
| 1 | IRON | Iron Curtain | 12 | STEK | soviet |
| 2 | FCOM | Forward Comm Centre | -1 | FACT | soviet |
| 3 | ATEK | Allied Technology Centre | 10 | WEAP, DOME | allies |
| 4 | PDOX | ChronoSphere | 12 | ATEK | allies |
| 5 | WEAP | Weapons factory | 3 | PROC | allies, soviet |
| 6 | SYRD | Ship Yard | 3 | POWR | allies |
| 7 | SPEN | Sub Pen | 3 | POWR | soviet |
| 8 | PBOX | Pill Box | 2 | TENT | allies |
| 9 | HBOX | Camouflaged Pill Box | 3 | TENT | allies |
| 10 | TSLA | Tesla Coil | 7 | WEAP | soviet |
| 11 | GUN | Turret | 4 | TENT | allies |
| 12 | AGUN | AA Gun | 4 | DOME | allies |
| 13 | FTUR | Flame Turret | 2 | BARR | soviet |
| 14 | FACT | Construction Yard | -1 | - | allies, soviet |
| 15 | PROC | Refinery | 1 | POWR | allies, soviet |
| 16 | SILO | Silo | 1 | PROC | allies, soviet |
| 17 | HPAD | Helipad | 9 | DOME | allies, soviet |
| 18 | DOME | Radar Dome | 3 | PROC | allies, soviet |
| 19 | GAP | Gap Generator | 10 | ATEK | allies |
| 20 | SAM | SAM Launcher | 9 | DOME | soviet |
| 21 | MSLO | Missle Silo | 13 | STEK | allies, soviet |
| 22 | AFLD | Airstrip | 5 | DOME | soviet |
| 23 | POWR | Power Plant | 1 | FACT | allies, soviet |
| 24 | APWR | Advanced Power Plant | 8 | POWR | allies, soviet |
| 25 | STEK | Soviet Technology Centre | 6 | WEAP, DOME | soviet |
| 26 | BARR | Soviet Barracks | 1 | POWR | soviet |
| 27 | HOSP | Hospital | -1 | FACT | allies, soviet |
| 28 | BIO | Bio-research Lab | -1 | FACT | allies, soviet |
| 29 | TENT | Allied Barracks | 1 | POWR | allies |
| 30 | KENN | Kennel | 3 | BARR | soviet |
| 31 | FIX | Repair Depot | 3 | WEAP | allies, soviet |
| 32 | SBAG | Sandbag | 2 | - | allies |
| 33 | BRIK | Concrete Wall | 8 | - | allies, soviet |
| 34 | FENC | Wire Fence | 2 | - | soviet |
| 35 | MISS | Auxilliary Decorative Building | -1 | - | allies, soviet |
| 36 | CYCL | Chain Link Fence | -1 | - | allies, soviet |
| 37 | BARB | BarbWire Fence | -1 | - | allies, soviet |
| 38 | WOOD | Wood Fence | -1 | - | allies, soviet |
| 39 | BARL | Barrel 1 | -1 | - | allies, soviet |
| 40 | BRL3 | Barrel 2 (Group) | -1 | - | allies, soviet |
| 41 | MINV | Anti-vehicle Mine | -1 | - | allies, soviet |
| 42 | MINP | Anti-personnel Mine | -1 | - | allies, soviet |
| 43 | FACF | Fake Construction Site | 1 | - | allies |
| 44 | WEAF | Fake Weapons Factory | 3 | PROC | allies |
| 45 | SYRF | Fake Ship Yard | 3 | POWR | allies |
| 46 | SPEF | Fake Sub Pen | -1 | - | soviet |
| 47 | DOMF | Fake Radar Dome | 3 | PROC | allies |
| 48 | QUEE | Queen Ant | -1 | POWR | allies, soviet |
| 49 | LAR1 | Larva | -1 | - | allies, soviet |
| 50 | LAR2 | Larvae | -1 | - | allies, soviet |
)";

// Paired with kVehicles by position; the display name column feeds the ants' Name lines.
constexpr const char* kVehicleBuild = R"(
| 1 | V2RL | V2 Rocket Launcher | 4 | WEAP, DOME | soviet |
| 2 | 1TNK | Light Tank | 4 | WEAP | allies |
| 3 | 3TNK | Heavy Tank | 4 | WEAP | soviet |
| 4 | 2TNK | Medium Tank | 6 | WEAP | allies |
| 5 | 4TNK | Mammoth Tank | 10 | WEAP, STEK | soviet |
| 6 | MRJ | Mobile Radar Jammer | 12 | WEAP, DOME | allies |
| 7 | MGG | Mobile Gap Generator | 11 | WEAP, ATEK | allies |
| 8 | ARTY | Mobile Artillery | 8 | WEAP | allies |
| 9 | HARV | Harvester | 1 | WEAP, PROC | allies, soviet |
| 10 | MCV | Mobile Construction Vehicle | 11 | WEAP, FIX | allies, soviet |
| 11 | JEEP | Ranger | 3 | WEAP | allies |
| 12 | APC | Armoured Personnel Carrier | 5 | WEAP, TENT | allies |
| 13 | MNLY | Mine Layer | 3 | WEAP, FIX | allies, soviet |
| 14 | TRUK | Convoy Truck | -1 | - | allies, soviet |
| 15 | SS | Submarine | 5 | SPEN | soviet |
| 16 | DD | Destroyer | 7 | SYRD | allies |
| 17 | CA | Cruiser | 10 | SYRD, ATEK | allies |
| 18 | LST | Water Transport | 3 | - | allies, soviet |
| 19 | PT | Gun Boat | 5 | SYRD | allies |
| 20 | BADR | Badger Bomber | -1 | AFLD | soviet |
| 21 | U2 | Spy Plane | -1 | AFLD | soviet |
| 22 | MIG | Mig Jet Fighter | 10 | AFLD | soviet |
| 23 | YAK | Yak Prop Fighter | 5 | AFLD | soviet |
| 24 | TRAN | Chinook Transport Helicopter | 11 | HPAD | soviet |
| 25 | HELI | Longbow Helicopter | 9 | HPAD | allies |
| 26 | HIND | Hind Helicopter | 9 | HPAD | soviet |
| 27 | ANT1 | Warrior Ant | -1 | - | allies, soviet |
| 28 | ANT2 | Fire Ant | -1 | - | allies, soviet |
| 29 | ANT3 | Scout Ant | -1 | - | allies, soviet |
| 30 | STNK | Phase Transporter | -1 | WEAP, ATEK | allies, soviet |
| 31 | CARR | Helicopter Carrier | -1 | HPAD, ATEK | allies, soviet |
| 32 | CTNK | Chrono Tank | 12 | ATEK | allies |
| 33 | TTNK | Tesla Tank | 8 | TSLA | soviet |
| 34 | DTRK | Demolition Truck | 13 | MSLO | allies, soviet |
| 35 | QTNK | M.A.D Tank | 10 | STEK | soviet |
| 36 | MSUB | Missle Sub | 9 | STEK | soviet |
)";

// Paired with kInfantry by position; only prerequisite, tech level and owner are used for
// infantry.
constexpr const char* kInfantryBuild = R"(
| 1 | DOG | Attack Dog | 3 | KENN | soviet |
| 2 | E1 | Rifle Soldier | 1 | - | allies, soviet |
| 3 | E2 | Grenadier | 1 | - | soviet |
| 4 | E3 | Rocket Soldier | 2 | - | allies |
| 5 | E4 | FlameThrower | 6 | STEK | soviet |
| 6 | E6 | Engineer | 5 | - | allies, soviet |
| 7 | SPY | Spy | 6 | DOME | allies |
| 8 | THF | Thief | 11 | ATEK | allies |
| 9 | E7 | Tanya | 11 | ATEK | allies, soviet |
| 10 | MEDI | Field Medic | 2 | - | allies |
| 11 | DELPHI | Delphi | -1 | - | allies, soviet |
| 12 | CHAN | Chan | -1 | - | allies, soviet |
| 13 | EINSTEIN | Einstein | -1 | - | allies |
| 14 | GNRL | Field General | -1 | - | allies, soviet |
| 15 | C1 | Civilian - (first name) | -1 | - | allies, soviet |
| 16 | C2 | Civilian - (first name) | -1 | - | allies, soviet |
| 17 | C3 | Civilian - (first name) | -1 | - | allies, soviet |
| 18 | C4 | Civilian - (first name) | -1 | - | allies, soviet |
| 19 | C5 | Civilian - (first name) | -1 | - | allies, soviet |
| 20 | C6 | Civilian - (first name) | -1 | - | allies, soviet |
| 21 | C7 | Civilian - (first name) | -1 | - | allies, soviet |
| 22 | C8 | Civilian - (first name) | -1 | - | allies, soviet |
| 23 | C9 | Civilian - (first name) | -1 | - | allies, soviet |
| 24 | C10 | Civilian - Scientist | -1 | - | allies, soviet |
| 25 | SHOK | Shock Trooper | 7 | TSLA | soviet |
| 26 | MECH | Field Mechanic | 7 | FIX | allies |
)";

// The weapon report sounds by number.
constexpr const char* kSounds =
    "NONE AACANON3 BEEPSLCT BLEEP11 BLEEP12 BLEEP13 BLEEP17 BLEEP5 BLEEP6 BLEEP9 BOMBIT1 BUILD5 BUZZY1 CANNON1 CANNON2 "
    "CASHDN1 CASHTURN CASHUP1 CHRONO2 CHROTNK1 CHUTE1 CMON1 CRMBLE2 DEDMAN1 DEDMAN10 DEDMAN2 DEDMAN3 DEDMAN4 DEDMAN5 "
    "DEDMAN6 DEDMAN7 DEDMAN8 DOGDIE DOGG5P DOGW3PX DOGW5 DOGW7 DOGY1 EAFFIRM1 EENGIN1 EINAH1 EINOK1 EINYES1 EMOVOUT1 "
    "EYESSIR1 FIREBL3 FIRETRT1 GIRLOKAY GIRLYEAH GOTIT1 GRENADE1 GUN11 GUN13 GUN27 GUN5 GUYOKAY1 GUYYEAH1 H2OBOMB2 "
    "HEAL2 HYDROD1 INVUL2 IRONCUR9 KABOOM1 KABOOM12 KABOOM15 KABOOM22 KABOOM25 KABOOM30 KEEPEM1 LAUGH1 LEFTY1 MADCHRG2 "
    "MADEXPLO MAFFIRM1 MBOSS1 MGUNINF MINE1 MINEBLO1 MINELAY1 MISSILE1 MISSILE6 MISSILE7 MLAFF1 MMOVOUT1 MRESPON1 "
    "MRISE1 MWRENCH1 MYEEHAW1 MYES1 MYESSIR1 ONIT1 PILLBOX1 PLACBLDG RABEEP1 RADARDN1 RADARON2 RAMENU1 ROKROLL1 "
    "SAFFIRM1 SANDBAG2 SCOLDY1 SCOMND1 SILENCER SINDEED1 SKING1 SMOUT1 SOKAY1 SONPULSE SONWAY1 SPLASH9 SQUISHY2 "
    "SUBSHOW1 SWHAT1 SYEAH1 SYESSIR1 TANDETH1 TANK5 TANK6 TESLA1 TORPEDO1 TSLACHG2 TUFFGUY1 TURRET1 WALLKIL2 YEAH1 "
    "YES1 YO1 ANTBITE STAVYES STAVMOV STAVCRSE RAMBO1 RAMBO2 JBURN1 JCHRGE1 JCRISP1 JDANCE1 JJUICE1 JJUMP1 JLIGHT1 "
    "JPOWER1 JSHOCK1 JYES1 SHKTROP1 MHEAR1 MHOTDIG1 MHOWDY1 MHUH1 FIXIT1";

// Copied verbatim to the end of the main text, including the single-space separator lines.
constexpr const char* kMissionLines[] = {
    ";Mission Settings. DO NOT ALTER THESE OR RA WILL CRASH",
    "; Unit sits still and plays dead.",
    "[Sleep]",
    "Recruitable=no",
    "Zombie=yes",
    "Retaliate=no",
    "Scatter=no",
    "Rate=1",
    " ",
    "; Unit doesnot fire and is not considered a threat.",
    "[Harmless]",
    "Recruitable=no",
    "NoThreat=yes",
    "Retaliate=no",
    "Rate=.5",
    " ",
    "; Just like guard mode, but cannot move.",
    " ",
    "[Sticky]",
    "Recruitable=no",
    "Paralyzed=yes",
    "Scatter=no",
    "Rate=.016",
    " ",
    "; Special attack mission used by team logic.",
    "[Attack]",
    "Rate=.016",
    "AARate=.016",
    " ",
    "; Move to destination.",
    "[Move]",
    "Rate=.016",
    " ",
    "; Special move to destination after all other queued moves occur.",
    "[QMove]",
    "Rate=.016",
    " ",
    "; Run away (possibly leave the map).",
    " ",
    "[Retreat]",
    "Recruitable=no",
    "Retaliate=no",
    "Rate=.1",
    " ",
    "; Sit around and engage any enemy that wanders within weapon range.",
    "[Guard]",
    "Rate=.050",
    "AARate=.016",
    " ",
    "; Enter building or transport for loading purposes.",
    "[Enter]",
    "Retaliate=no",
    "Recruitable=no",
    "Rate=.016",
    " ",
    "; Engineer entry logic.",
    "[Capture]",
    "Retaliate=no",
    "Recruitable=no",
    "Scatter=no",
    "Rate=.016",
    " ",
    "; Handle harvest ore - dump at refinery loop.",
    "[Harvest]",
    "Retaliate=no",
    "Recruitable=no",
    "Scatter=no",
    "Rate=.016",
    " ",
    "; Guard the general area where the unit starts at.",
    "[Area Guard]",
    "Recruitable=no",
    "Rate=.080",
    "AARate=.032",
    " ",
    "; <unused>",
    "[Return]",
    "; Stop moving and firing at the first available opportunity.",
    "[Stop]",
    " ",
    "; <unused>",
    "[Ambush]",
    " ",
    "; Scan for and attack any enemies whereever they may be.",
    "[Hunt]",
    "Recruitable=no",
    "Retaliate=no",
    "Rate=.016",
    " ",
    "; While dropping off cargo (e.g., APC unloading passengers).",
    "[Unload]",
    "Recruitable=no",
    "Retaliate=no",
    "Scatter=no",
    "Rate=.016",
    " ",
    "; Tanya running to place bomb in building.",
    "[Sabotage]",
    "Recruitable=no",
    "Rate=.016",
    " ",
    "; Buildings use this when building up after initial placement.",
    "[Construction]",
    "Recruitable=no",
    "Retaliate=no",
    "Scatter=no",
    " ",
    "; Buildings use this when deconstruction after being sold.",
    "[Selling]",
    "Recruitable=no",
    "NoThreat=yes",
    "Retaliate=no",
    "Scatter=no",
    " ",
    "; Service depot uses this mission to repair attached object.",
    "[Repair]",
    "Rate=.08",
    " ",
    "; Special team override mission.",
    "[Rescue]",
    "Rate=.016",
    " ",
    "; Missile silo special launch missile mission.",
    "[Missile]",
    "Rate=.1",
    " ",
    "; End of Rules.INI",
};

// ---- table handling -----------------------------------------------------------------------------

using Row = std::vector<std::string>;

// Trims spaces only; an empty or all-space text gives an empty string.
std::string trim(std::string s)
{
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Parses a table: empty lines are skipped (the raw strings start with a newline), text before the
// first bar is discarded, and each cell is trimmed.
std::vector<Row> rows(const char* table)
{
    std::vector<Row> out;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        Row r;
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '|');  // before the first bar
        while (std::getline(cells, cell, '|'))
            r.push_back(trim(cell));
        // Drops a trailing empty cell if one arises after the last bar.
        if (!r.empty() && r.back().empty())
            r.pop_back();
        // "FACF (Image 14)": the id, and the image number in a cell of its own at the end.
        const auto paren = r[1].find(" (Image ");
        std::string image = r[0];
        if (paren != std::string::npos) {
            // " (Image " is 8 characters; for "FACF (Image 14)" the position is 4 and the size 15,
            // so substr(12, 2) gives "14" and the id becomes "FACF".
            image = r[1].substr(paren + 8, r[1].size() - paren - 9);
            r[1] = r[1].substr(0, paren);
        }
        // The image cell goes at the end so the fixed column indexes used elsewhere stay valid.
        r.push_back(image);
        out.push_back(r);
    }
    return out;
}

// Splits on sep, trims each piece and drops empty ones: "WEAP, DOME" with ',' gives WEAP and DOME.
std::vector<std::string> words(const std::string& text, char sep = ' ')
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (std::getline(in, w, sep))
        if (!trim(w).empty())
            out.push_back(trim(w));
    return out;
}

// Matches whole words only, so "Sn" does not match inside another code; a "-" cell holds no flag.
bool hasFlag(const Row& r, std::size_t col, const std::string& flag)
{
    for (const auto& w : words(r[col]))
        if (w == flag)
            return true;
    return false;
}
// Rebuilds the cell without the flag and without "-", then appends the flag when on; "Cp Bb BN"
// with Rp on gives "Cp Bb BN Rp", and removing the last flag leaves "-". Order within the cell is
// not kept, which hasFlag does not mind.
void setFlag(Row& r, std::size_t col, const std::string& flag, bool on)
{
    std::string out;
    for (const auto& w : words(r[col]))
        if (w != flag && w != "-")
            out += (out.empty() ? "" : " ") + w;
    if (on)
        out += (out.empty() ? "" : " ") + flag;
    r[col] = out.empty() ? "-" : out;
}

// Looks rows up by the id column; an unknown id throws, so a misspelt id in the adjustments below
// fails loudly instead of changing nothing.
Row& byId(std::vector<Row>& table, const std::string& id)
{
    for (Row& r : table)
        if (r[1] == id)
            return r;
    throw std::runtime_error("no row " + id);
}

// Built once on first use; a sound's position in the list is its number, with NONE at 0.
const std::vector<std::string>& sounds()
{
    static const std::vector<std::string> s = words(kSounds);
    return s;
}
// Gives the index of the name in the sound list, the inverse of sounds()[n].
int soundNumber(const std::string& name)
{
    const auto& s = sounds();
    return int(std::find(s.begin(), s.end(), name) - s.begin());
}

// A table number in a decimal format with `digits` significant digits. The tables hold no
// more digits than the formats keep, so the text only loses trailing zeros.
std::string dec(const std::string& text, int digits)
{
    // Example: "5.75" keeps three significant digits and passes with 3; "1.20" would become "1.2".
    std::string t = text;
    // Only a decimal text loses trailing zeros, so "1000" keeps its zeros.
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    }
    // Leading zeros are not counted: "0.001" has one significant digit.
    int significant = 0;
    bool leading = true;
    for (char c : t)
        if (std::isdigit(static_cast<unsigned char>(c))) {
            leading = leading && c == '0';
            if (!leading)
                ++significant;
        }
    // A whole number's trailing zeros do not count either, down to one digit: "1000" counts as 1,
    // "0" as 0.
    if (t.find('.') == std::string::npos)  // trailing zeros of a whole number are not significant
        for (auto it = t.rbegin(); it != t.rend() && *it == '0' && significant > 1; ++it)
            --significant;
    // A value needing more digits than the format keeps would be rounded by the writer, which this
    // expected text does not model.
    if (significant > digits)
        throw std::runtime_error(text + " needs rounding");
    return t;
}

std::string yn(bool v)
{
    return v ? "Yes" : "No";
}
std::string tf(bool v)
{
    return v ? "True" : "False";
}

// Indexed by the table's armour number, 0 to 4; 0 is the neutral value SmartCompile leaves out.
const char* const kArmor[] = {"None", "Wood", "Light", "Heavy", "Concrete"};
// Indexed by a weapon's Anim column; 0 is neutral.
const char* const kWeaponAnims[] = {"None", "GUNFIRE", "MINIGUN", "SAMFIRE"};
// Indexed by a projectile's Image column; the Image line is written for every projectile, even at
// 0.
const char* const kProjectileImages[] = {"None",
                                         "DOGBULLT",
                                         "120MM",
                                         "MISSILE",
                                         "V2",
                                         "DRAGON",
                                         "BOMB",
                                         "BOMBLET",
                                         "SPUTNIK",
                                         "ATOMICUP",
                                         "ATOMICDN",
                                         "FB1"};

// ---- the defaults as the game really holds them ----------------------------------------------

struct Tables
{
    // Each table is parsed on construction; expectedText makes a fresh Tables per call, so the
    // adjustments below never pile up.
    std::vector<Row> structures = rows(kStructures), vehicles = rows(kVehicles), infantry = rows(kInfantry),
                     weapons = rows(kWeapons), projectiles = rows(kProjectiles), warheads = rows(kWarheads),
                     structureBuild = rows(kStructureBuild), vehicleBuild = rows(kVehicleBuild),
                     infantryBuild = rows(kInfantryBuild);
    // Firepower per difficulty, in the order Easy, Normal, Difficult; the constructor sets all
    // three to "1".
    std::string difficultyFirepower[3] = {"1.2", "1", "0.8"};

    // Adjustments address cells by column number, per the layouts above: for example, weapons
    // column 8 is Report, column 9 is Burst, vehicles column 3 is Armor and column 11 Primary.
    Tables()
    {
        // Defaults follow what the stock game really uses where the documented table differs.
        // Values the stock files state otherwise:
        byId(weapons, "SubSCUD")[8] = std::to_string(soundNumber("MISSILE6"));
        byId(weapons, "APTusk")[9] = "2";
        byId(vehicles, "QTNK")[3] = "3";
        byId(infantry, "SHOK")[2] = "80";
        // Build table column 3 is TechLevel.
        byId(structureBuild, "AGUN")[3] = "5";
        byId(vehicleBuild, "ANT3")[3] = "1";
        byId(vehicles, "ANT3")[11] = "TeslaZap";
        // The stock files are silent and the game's built-in value differs:
        for (Row& r : infantry)
            setFlag(r, 13, "Sn", true);
        // Projectile column 3 is Frames.
        for (const char* p : {"Invisible",
                              "LeapDog",
                              "Cannon",
                              "Ack",
                              "Torpedo",
                              "FROG",
                              "HeatSeeker",
                              "LaserGuided",
                              "AAMissile",
                              "Ballistic",
                              "Parachute"})
            byId(projectiles, p)[3] = "0";
        // Infantry column 10 is Primary and column 9 is Ammo.
        byId(infantry, "CHAN")[10] = "-";
        byId(infantry, "EINSTEIN")[10] = "-";
        byId(infantry, "C2")[9] = "-1";
        // Build table column 4 is Prerequisite, column 5 Owner; a "-" there makes the lists empty.
        for (const char* s : {"FCOM", "HOSP", "BIO"})
            byId(structureBuild, s)[4] = "-";
        // Objects the stock files give no owner: nobody owns them.
        for (const char* s : {"HOSP", "BIO", "CYCL", "BARB", "WOOD", "BARL", "BRL3", "MINV", "MINP", "LAR1", "LAR2"})
            byId(structureBuild, s)[5] = "-";
        for (const char* v : {"ANT1", "ANT2", "ANT3"})
            byId(vehicleBuild, v)[5] = "-";
        // Structure column 6 is Points and column 5 is Cost.
        for (const char* s : {"BARL", "BRL3", "MINV", "MINP"})
            byId(structures, s)[6] = "0";
        for (const char* s : {"LAR1", "LAR2"})
            byId(structures, s)[5] = "0";
        // The stock files misspell the key, so the game keeps its own value:
        for (const char* s : {"MISS", "CYCL", "BARB", "WOOD"})
            setFlag(byId(structures, s), 15, "Rp", true);
        // The In flag is removed from every projectile, so no Inaccuate line is written at Yes.
        for (Row& r : projectiles)
            setFlag(r, 7, "In", false);
        for (std::string& f : difficultyFirepower)
            f = "1";
    }
};

// ---- the expected text ----------------------------------------------------------------------

struct Expect
{
    // When set, every opt() line at its neutral value is left out, along with the other
    // SmartCompile omissions handled in place.
    bool smart;
    bool names;     // Name lines (Counterstrike or Aftermath enhancements wanted)
    bool enhanced;  // enhancements active (ants and ant buildings written)
    // The expected lines in order; expectedText moves them out at the end of each part.
    Lines out;

    // Lines are written "key=value" with no spaces around the sign.
    void line(const std::string& key, const std::string& value) { out.push_back(key + "=" + value); }
    // A line SmartCompile leaves out at its neutral value.
    void opt(const std::string& key, const std::string& value, bool neutral)
    {
        // With smart on, a neutral value is left out; with smart off, every opt() line is written,
        // neutral or not.
        if (!(smart && neutral))
            line(key, value);
    }
    // Separators are a single space, not an empty line, and blocks() treats them as ordinary
    // lines.
    void sep() { out.emplace_back(" "); }
};

// "WEAP, DOME" becomes "WEAP,DOME"; "-" becomes an empty list.
std::string prereqList(const std::string& cell)
{
    std::string out;
    for (const auto& w : words(cell, ','))
        if (w != "-")
            out += (out.empty() ? "" : ",") + w;
    return out;
}
// "allies, soviet" becomes "allies,soviet"; "-" gives an empty text, which the callers turn into a
// "none" line.
std::string ownerList(const std::string& cell)
{
    std::string out;
    for (const auto& w : words(cell, ','))
        if (w != "-")
            out += (out.empty() ? "" : ",") + w;
    return out;
}
// Picks the build row at the same index as the object row, relying on both tables being in the
// same order.
const Row& build(const std::vector<Row>& table, std::size_t index)
{
    return table[index];
}
// "-" means no weapon: then no Primary or Secondary line at all, even with SmartCompile off.
std::string weaponOf(const std::string& cell)
{
    return cell == "-" ? std::string() : cell;
}

// Ten fixed header lines; the date and time come from HeaderTexts, which fixedHeader pins so the
// text is repeatable.
void header(Expect& e, const HeaderTexts& h, const std::string& site)
{
    e.out.push_back("; Created With " + h.appTitle + ", Version " + h.version);
    e.out.emplace_back(";");
    e.out.push_back(site);
    e.out.push_back("; " + h.appTitle + h.ownership);
    e.out.push_back("; File Created :" + h.createdDate);
    e.out.push_back("; Compile Date/Time : " + h.compileDate + "," + h.compileTime);
    e.out.emplace_back(";");
    e.out.emplace_back("; Settings Author : Anonymous Shareware User");
    e.out.emplace_back("; Settings Description : ");
    e.out.emplace_back("; This file is the (C) of the author(s). If it is modified please credit them.");
}

// The [General] section and everything above it; none of these values depend on the tables.
void general(Expect& e, const HeaderTexts& h, const CompileOptions& o)
{
    header(e, h, "; Visit the Quorvane 98 web site at, " + h.webSite);
    // Each enhancement notice needs its pack installed and its option set.
    if (o.installed.counterstrike && o.useCSEnhance) {
        e.out.emplace_back(";");
        e.out.emplace_back("; Counterstrike Enhancements are Active!");
    }
    if (o.installed.aftermath && o.amEnhanced) {
        e.out.emplace_back(";");
        e.out.emplace_back("; AfterMath Enhancements are Active!");
    }
    // New settings carry add-on flags 4 (custom names present, nothing required): the block
    // header and its comment without a key line.
    e.out.emplace_back(";");
    e.out.emplace_back("; The Following Section will be used in a future Version of Quorvane.");
    e.out.emplace_back("[RequiredAddOns]");
    e.sep();
    e.out.emplace_back("[General]");
    // Each group of keys is preceded by a separator line and a comment line.
    const auto comment = [&e](const char* c) {
        e.sep();
        e.out.emplace_back(c);
    };
    for (const char* l : {"CrateMinimum=1",
                          "CrateMaximum=255",
                          "CrateRadius=3",
                          "CrateRegen=3",
                          "UnitCrateType=None",
                          "WaterCrateChance=20%",
                          "SoloCrateMoney=2000",
                          "SilverCrate=HealBase",
                          "WaterCrate=Money",
                          "WoodCrate=Money"})
        e.out.emplace_back(l);
    comment("; Special Weapons");
    for (const char* l : {"ChronoDuration=3",
                          "ChronoKillCargo=Yes",
                          "ChronoTechLevel=12",
                          "GPSTechLevel=8",
                          "GapRadius=10",
                          "GapRegenInterval=0.1",
                          "IronCurtain=0.75",
                          "ParaTech=5",
                          "ParabombTech=8",
                          "RadarJamRadius=15",
                          "SpyPlaneTech=5",
                          "BadgerBombCount=1"})
        e.out.emplace_back(l);
    comment("; ChronoSide Effects");
    for (const char* l : {"QuakeChance=20%",
                          "QuakeDamage=33%",
                          "VortexChance=20%",
                          "VortexDamage=200",
                          "VortexRange=10",
                          "VortexSpeed=10"})
        e.out.emplace_back(l);
    comment("; Repair and Refit");
    for (const char* l : {"RefundPercent=50%",
                          "ReloadRate=0.04",
                          "RepairPercent=20%",
                          "RepairRate=0.016",
                          "RepairStep=7",
                          "URepairPercent=20%",
                          "URepairStep=10"})
        e.out.emplace_back(l);
    comment("; Combat and Damage");
    // OreExplosive: the game reads a number here, so the flag is written 0 or 1.
    for (const char* l :
         {"TurboBoost=1.5",      "APMineDamage=1000", "AVMineDamage=1200", "AtomDamage=1000",  "BallisticScatter=1",
          "BridgeStrength=1000", "C4Delay=0.03",      "Crush=1.5",         "ExpSpread=0.3",    "FireSupress=1",
          "HomingScatter=2",     "MaxDamage=1000",    "MinDamage=1",       "OreExplosive=0",   "PlayerAutoCrush=No",
          "PlayerReturnFire=No", "PlayerScatter=No",  "ProneDamage=50%",   "TreeTargeting=No", "Incoming=10"})
        e.out.emplace_back(l);
    // The same values apply whatever the options; only LZScanRadius below depends on SmartCompile
    // in this section.
    comment("; Income and Production");
    for (const char* l : {"BailCount=28",
                          "BuildSpeed=0.8",
                          "BuildupTime=0.06",
                          "GemValue=50",
                          "GoldValue=25",
                          "GrowthRate=2",
                          "OreGrows=Yes",
                          "OreSpreads=Yes",
                          "OreTruckRate=1",
                          "SeparateAircraft=No",
                          "SurvivorRate=0.4"})
        e.out.emplace_back(l);
    comment("; Audio/visual map controls");
    for (const char* l : {"AllyReveal=Yes",
                          "ConditionRed=25%",
                          "ConditionYellow=50%",
                          "DropZoneRadius=4",
                          "EnemyHealth=Yes",
                          "Gravity=3",
                          "IdleActionFrequency=0.1",
                          "MessageDelay=0.6",
                          "MovieTime=.06",
                          "NamedCivilians=No",
                          "SavourDelay=0.03",
                          "ShroudRate=4",
                          "SpeakDelay=2",
                          "TimerWarning=2",
                          "FlashLowPower=Yes"})
        e.out.emplace_back(l);
    comment("; Computer and movement controls");
    // BaseDefenseDelay: the game's spelling of the key.
    for (const char* l : {"CurleyShuffle=No",
                          "BaseBias=2",
                          "BaseDefenseDelay=0.25",
                          "CloseEnough=2.75",
                          "DamageDelay=1",
                          "GameSpeedBias=1",
                          "LZScanRadius=16",  // the game never reads it: SmartCompile leaves it out
                          "MineAware=Yes",
                          "Stray=2",
                          "SubmergeDelay=0.02",
                          "SuspendDelay=2",
                          "SuspendPriority=20",
                          "TeamDelay=0.6"})
        if (!(e.smart && std::string_view(l).starts_with("LZScanRadius")))
            e.out.emplace_back(l);
    // The two Miscellaneous switches are off in the defaults, written as Yes/No.
    comment("; Miscellaneous controls");
    e.out.emplace_back("FineDiffControl=No");
    e.out.emplace_back("MCVUndeploy=No");
}

// The fixed sections between [General] and the objects; only the difficulty firepower comes from
// the tables.
void fixedSections(Expect& e, const Tables& t)
{
    e.sep();
    e.out.emplace_back("[ThemeControl]");
    for (const char* l : {"BIGF226M=1,Soviet",
                          "CRUS226M=1,Allies",
                          "FAC1226M=1,Soviet",
                          "HELL226M=1",
                          "FAC2226M=2,Soviet",
                          "RUN1226M=2,Soviet",
                          "TREN226M=3,Soviet",
                          "WORK226M=3,Allies",
                          "AWAIT=4",
                          "DENSE_R=5,Soviet",
                          "FOGGER1A=5,Allies",
                          "MUD1A=6",
                          "RADIO2=7,Soviet",
                          "ROLLOUT=7,Allies",
                          "SNAKE=8",
                          "TERMINAT=9,Soviet",
                          "TWIN=9,Allies",
                          "VECTOR1A=10",
                          "SMSH226M=11"})
        e.out.emplace_back(l);
    e.sep();
    e.out.emplace_back("[MultiplayerDefaults]");
    for (const char* l : {"Money=10000",
                          "MaxMoney=10000",
                          "ShadowGrow=No",
                          "Bases=Yes",
                          "OreGrows=Yes",
                          "Crates=Yes",
                          "AIPlayers=No",  // the game never reads it: SmartCompile leaves it out
                          "CaptureTheFlag=No"})
        if (!(e.smart && std::string_view(l).starts_with("AIPlayers")))
            e.out.emplace_back(l);
    e.sep();
    e.out.emplace_back("[Recharge]");
    for (const char* l : {"Chrono=7",
                          "GPS=8",
                          "IronCurtain=11",
                          "Nuke=13",
                          "ParaBomb=14",
                          "Paratrooper=7",
                          "Saboteur=14",  // the game never reads it: SmartCompile leaves it out
                          "Sonar=10",
                          "SpyPlane=3"})
        if (!(e.smart && std::string_view(l).starts_with("Saboteur")))
            e.out.emplace_back(l);
    e.sep();
    e.out.emplace_back("[Maximums]");
    for (const char* l :
         {"Players=8",   "Aircraft=100",  "Anim=100", "Building=500", "Bullet=50",   "Factory=32", "Infantry=500",
          "Overlay=1",   "Projectile=20", "Smudge=1", "Team=60",      "TeamType=60", "Template=1", "Terrain=500",
          "TrigType=80", "Trigger=200",   "Unit=500", "Vessel=100",   "Warhead=10",  "Weapon=55"})
        e.out.emplace_back(l);
    e.sep();
    e.out.emplace_back("[AI]");
    // The game reads InfantryBaseMult; the whole-number keys are written as whole numbers.
    for (const char* l :
         {"AttackInterval=3",  "AttackDelay=5",      "PatrolScan=0.016",   "CreditReserve=100",    "PathDelay=0.01",
          "OreNearScan=6",     "OreFarScan=48",      "AutocreateTime=5",   "InfantryReserve=3000", "InfantryBaseMult=1",
          "PowerSurplus=50",   "BaseSizeAdd=3",      "RefineryRatio=0.16", "RefineryLimit=4",      "BarracksRatio=0.16",
          "BarracksLimit=2",   "WarRatio=0.1",       "WarLimit=2",         "DefenseRatio=0.4",     "DefenseLimit=40",
          "AARatio=0.14",      "AALimit=10",         "TeslaRatio=0.16",    "TeslaLimit=10",        "HelipadRatio=0.12",
          "HelipadLimit=5",    "AirstripRatio=0.12", "AirstripLimit=5",    "CompEasyBonus=Yes",    "Paranoid=Yes",
          "PowerEmergency=75%"})
        e.out.emplace_back(l);
    e.sep();
    e.out.emplace_back("[IQ]");
    for (const char* l : {"MaxIQLevels=5",
                          "SuperWeapons=4",
                          "Production=5",
                          "GuardArea=4",
                          "RepairSell=1",
                          "AutoCrush=2",
                          "Scatter=3",
                          "ContentScan=4",
                          "Aircraft=4",
                          "Harvester=2",
                          "SellBack=2"})
        e.out.emplace_back(l);
    // After the name, the seven values follow the order of keys below; each goes through dec()
    // with three digits.
    const char* countries[8][8] = {{"England", "1", "1", "1", "1.1", "1", "1", "1"},
                                   {"Germany", "1.1", "1", "1", "1", "1", "1", "1"},
                                   {"France", "1", "1", "1", "1", "1.1", "1", "1"},
                                   {"Ukraine", "1", "1.1", "1", "1", "1", "1", "1"},
                                   {"USSR", "1", "1", "1", "1", "1", "0.9", "1"},
                                   {"Greece", "1", "1", "1", "1", "1", "1", "1"},
                                   {"Turkey", "1", "1", "1", "1", "1", "1", "1"},
                                   {"Spain", "1", "1", "1", "1", "1", "1", "1"}};
    for (const auto& c : countries) {
        e.sep();
        e.out.push_back("[" + std::string(c[0]) + "]");
        const char* keys[] = {"Firepower", "Groundspeed", "Airspeed", "Armor", "ROF", "Cost", "BuildTime"};
        for (int i = 0; i < 7; ++i)
            e.line(keys[i], dec(c[i + 1], 3));
    }
    // After the name: six values for the keys below, then RepairDelay and BuildDelay with two
    // digits, then BuildSlowdown, DestroyWalls and ContentScan as written.
    const char* levels[3][12] = {
        {"Easy", "1.2", "1.2", "0.8", "1.2", "0.8", "0.8", "0.001", "0.001", "No", "Yes", "Yes"},
        {"Normal", "1", "1", "1", "1", "1", "1", "0.02", "0.03", "Yes", "Yes", "Yes"},
        {"Difficult", "0.8", "0.8", "1", "0.8", "1.2", "1", "0.05", "0.1", "Yes", "No", "No"}};
    for (int l = 0; l < 3; ++l) {
        const auto& v = levels[l];
        e.sep();
        e.out.push_back("[" + std::string(v[0]) + "]");
        // FirePower comes from the adjusted table, not from this array.
        e.line("FirePower", dec(t.difficultyFirepower[l], 3));  // the game's spelling
        const char* keys[] = {"Groundspeed", "Airspeed", "BuildTime", "Armor", "ROF", "Cost"};
        for (int i = 0; i < 6; ++i)
            e.line(keys[i], dec(v[i + 1], 3));
        e.line("RepairDelay", dec(v[7], 2));
        e.line("BuildDelay", dec(v[8], 2));
        e.line("BuildSlowdown", v[9]);
        e.line("DestroyWalls", v[10]);
        e.line("ContentScan", v[11]);
    }
    // One separator after the last difficulty section, before ;Vehicles gets its own.
    e.sep();
}

// Vehicles whose stock sections carry a GuardRange line the settings hold no field for.
std::string fixedGuardRange(const std::string& id)
{
    if (id == "MIG" || id == "YAK" || id == "HELI" || id == "HIND")
        return "30";
    if (id == "ANT1" || id == "ANT3")
        return "5";
    return {};
}

// The order of lines here is the order expected from the writer; a different order is reported by
// differences() even when every line is present.
void vehicle(Expect& e, const Tables& t, std::size_t i)
{
    const Row& r = t.vehicles[i];
    const Row& b = build(t.vehicleBuild, i);
    const std::string& id = r[1];
    e.out.push_back("[" + id + "]");
    const std::string pre = prereqList(b[4]);
    // Unlike structures, an empty prerequisite is still written as "Prerequisite=" when
    // SmartCompile is off.
    e.opt("Prerequisite", pre, pre.empty());
    e.line("Strength", r[2]);
    // The armour number picks the word: "3" gives Heavy; 0 (None) is neutral.
    e.opt("Armor", kArmor[std::stoi(r[3])], r[3] == "0");
    e.opt("SelfHealing", yn(hasFlag(r, 14, "SH")), !hasFlag(r, 14, "SH"));
    e.opt("TechLevel", b[3], b[3] == "-1");
    e.line("Sight", r[4]);  // the game's own Sight is 0: never left out
    e.opt("Speed", r[5], r[5] == "0");
    const std::string owners = ownerList(b[5]);
    e.line("Owner", owners.empty() ? "none" : owners);  // a word that names no house: no owner
    e.line("Cost", r[6]);
    e.opt("Points", r[7], r[7] == "0");
    e.opt("Crewed", yn(hasFlag(r, 14, "Cr")), !hasFlag(r, 14, "Cr"));
    e.opt("Passengers", r[8], r[8] == "0");
    e.opt("ROT", r[9], r[9] == "0");
    // -1 is the neutral ammo value; any other count is written.
    e.opt("Ammo", r[10], r[10] == "-1");
    e.opt("Cloakable", yn(hasFlag(r, 14, "Ck")), !hasFlag(r, 14, "Ck"));
    e.opt("Sensors", yn(hasFlag(r, 14, "Sn")), !hasFlag(r, 14, "Sn"));
    // A weapon line is written whenever the cell names a weapon, with SmartCompile or without.
    if (!weaponOf(r[11]).empty())
        e.line("Primary", r[11]);
    if (!weaponOf(r[12]).empty())
        e.line("Secondary", r[12]);
    e.opt("NoMovingFire", yn(hasFlag(r, 14, "NM")), !hasFlag(r, 14, "NM"));
    e.opt("Explodes", yn(hasFlag(r, 14, "Ex")), !hasFlag(r, 14, "Ex"));
    e.opt("Tracked", yn(hasFlag(r, 14, "Tr")), !hasFlag(r, 14, "Tr"));
    e.opt("Reload", dec(r[13], 2), true);  // no object kind reads it
    if (const std::string g = fixedGuardRange(id); !g.empty())
        e.line("GuardRange", g);
    // The ants always carry a Name from the build table, such as "Warrior Ant", and an Image equal
    // to their own id.
    if (id == "ANT1" || id == "ANT2" || id == "ANT3") {
        e.line("Name", b[2]);
        e.line("Image", id);
    }
    e.sep();
}

// Infantry lines follow a different order from vehicles: the weapons come first.
void infantry(Expect& e, const Tables& t, std::size_t i)
{
    const Row& r = t.infantry[i];
    const Row& b = build(t.infantryBuild, i);
    const std::string& id = r[1];
    e.out.push_back("[" + id + "]");
    const std::string pre = prereqList(b[4]);
    e.opt("Prerequisite", pre, pre.empty());
    if (!weaponOf(r[10]).empty())
        e.line("Primary", r[10]);
    if (!weaponOf(r[11]).empty())
        e.line("Secondary", r[11]);
    e.line("Strength", r[2]);
    e.opt("Armor", kArmor[std::stoi(r[3])], r[3] == "0");
    e.opt("TechLevel", b[3], b[3] == "-1");
    e.line("Sight", r[4]);
    e.opt("Speed", r[5], r[5] == "0");
    const std::string owners = ownerList(b[5]);
    e.line("Owner", owners.empty() ? "none" : owners);  // a word that names no house: no owner
    e.line("Cost", r[6]);
    e.opt("Points", r[7], r[7] == "0");
    e.opt("DoubleOwned", yn(hasFlag(r, 13, "DO")), !hasFlag(r, 13, "DO"));
    e.opt("Infiltrate", yn(hasFlag(r, 13, "If")), !hasFlag(r, 13, "If"));
    e.opt("Explodes", yn(hasFlag(r, 13, "Ex")), !hasFlag(r, 13, "Ex"));
    // As for vehicles, -1 ammo is neutral; GuardRange is neutral at 0.
    e.opt("Ammo", r[9], r[9] == "-1");
    e.opt("Reload", dec(r[12], 2), true);
    e.opt("GuardRange", r[8], r[8] == "0");
    e.opt("C4", yn(hasFlag(r, 13, "C4")), !hasFlag(r, 13, "C4"));
    e.opt("Fraidycat", yn(hasFlag(r, 13, "FC")), !hasFlag(r, 13, "FC"));
    // The game makes every infantry type crushable and gives it sensors: both lines always.
    e.line("Crushable", yn(hasFlag(r, 13, "Cu")));
    e.opt("NoMovingFire", yn(hasFlag(r, 13, "NM")), true);  // read for ground vehicles only
    e.line("Sensors", yn(hasFlag(r, 13, "Sn")));
    e.opt("SelfHealing", yn(hasFlag(r, 13, "SH")), !hasFlag(r, 13, "SH"));
    e.opt("Cloakable", yn(hasFlag(r, 13, "Ck")), !hasFlag(r, 13, "Ck"));
    // The last cell is the image number appended by rows(); it equals the row number unless the
    // table gave "(Image N)".
    const std::string& image = r.back();
    // Without SmartCompile every infantry type gets an Image line, even its own; with it, only a
    // borrowed image is written. C2's image 15 names row 15, so "Image=C1".
    if (image != r[0] || !e.smart)
        e.line("Image", t.infantry[std::size_t(std::stoi(image) - 1)][1]);
    e.opt("IsCanine", yn(hasFlag(r, 13, "Dog")), !hasFlag(r, 13, "Dog"));
    e.sep();
}

// Structure lines follow their own fixed order, checked by differences() like the others.
void structure(Expect& e, const Tables& t, std::size_t i)
{
    const Row& r = t.structures[i];
    const Row& b = build(t.structureBuild, i);
    const std::string& id = r[1];
    const auto flag = [&r](const char* f) { return hasFlag(r, 15, f); };
    e.out.push_back("[" + id + "]");
    // An empty prerequisite gives no line at all, with SmartCompile or without.
    if (const std::string pre = prereqList(b[4]); !pre.empty())
        e.line("Prerequisite", pre);
    e.line("Strength", r[2]);
    e.opt("Armor", kArmor[std::stoi(r[3])], r[3] == "0");
    e.opt("TechLevel", b[3], b[3] == "-1");
    e.line("Sight", r[4]);
    const std::string owners = ownerList(b[5]);
    // A structure with no owner gets a comment after "none"; vehicles and infantry get a bare
    // "none".
    e.line("Owner", owners.empty() ? "none; Means no-one can build it!" : owners);
    e.line("Cost", r[5]);
    e.opt("Points", r[6], r[6] == "0");
    e.opt("Crewed", yn(flag("Cr")), !flag("Cr"));
    e.opt("Bib", yn(flag("Bb")), !flag("Bb"));
    e.opt("ROT", r[10], r[10] == "0");
    e.opt("Ammo", r[9], r[9] == "-1");
    e.opt("Sensors", yn(flag("Sn")), !flag("Sn"));
    e.opt("Powered", tf(flag("Pw")), !flag("Pw"));
    e.opt("Unsellable", yn(flag("Us")), !flag("Us"));
    e.opt("WaterBound", yn(flag("WB")), !flag("WB"));
    e.opt("Storage", r[13], r[13] == "0");
    // BaseNormal is neutral when the flag is set (Yes), so SmartCompile leaves out Yes and keeps
    // No, the reverse of most flags.
    e.opt("BaseNormal", yn(flag("BN")), flag("BN"));
    e.opt("Capturable", tf(flag("Cp")), !flag("Cp"));
    e.line("Adjacent", r[8]);  // written whatever BaseNormal: the game reads it for every structure
    e.opt("Power", r[7], r[7] == "0");
    if (!weaponOf(r[11]).empty())
        e.line("Primary", r[11]);
    if (!weaponOf(r[12]).empty())
        e.line("Secondary", r[12]);
    e.opt("Reload", dec(r[14], 2), true);
    e.opt("SelfHealing", yn(flag("SH")), !flag("SH"));
    e.opt("Explodes", yn(flag("Ex")), !flag("Ex"));
    // Held by the settings and read by the game; left out where the game's own value stands.
    e.opt("Repairable", yn(flag("Rp")), flag("Rp"));
    e.opt("Invisible", yn(flag("Iv")), !flag("Iv"));
    e.opt("Cloakable", yn(flag("Ck")), !flag("Ck"));
    // The ant buildings always carry their names, as the stock file does (the larvae too).
    if (e.names && (id == "QUEE" || id == "LAR1" || id == "LAR2"))
        e.line("Name", b[2]);
    // A structure with a borrowed image always gets an Image line: FACF's image 14 names row 14,
    // so "Image=FACT".
    if (r.back() != r[0])
        e.line("Image", t.structures[std::size_t(std::stoi(r.back()) - 1)][1]);
    e.sep();
}

// With aftermath false this writes the main objects and the civilian buildings; with true, only
// the later vehicles and infantry, then the ;Structures line with nothing after it.
void objects(Expect& e, const Tables& t, bool aftermath)
{
    e.sep();
    e.out.emplace_back(";Vehicles");
    for (std::size_t i = 0; i < t.vehicles.size(); ++i) {
        const int n = int(i) + 1;
        // n is the table row number. The main pass skips rows 30 onward; the Aftermath pass keeps
        // only those. Rows 27 to 29 also need enhancements, so row 28 is skipped when they are
        // off.
        if ((n >= 30) != aftermath || (n >= 27 && n <= 29 && !e.enhanced))
            continue;
        vehicle(e, t, i);
    }
    e.sep();
    e.out.emplace_back(";Infantry");
    // Indexes 24 and 25 (SHOK and MECH) go to the Aftermath pass, the rest to the main pass.
    for (std::size_t i = 0; i < t.infantry.size(); ++i)
        if ((i >= 24) == aftermath)
            infantry(e, t, i);
    // Written in both passes; each infantry block already ends with a separator, so no extra one
    // comes before it.
    e.out.emplace_back(";Structures");
    if (aftermath)
        return;
    // Indexes 47 and 48 (QUEE and LAR1) are skipped unless enhancements are active.
    for (std::size_t i = 0; i < t.structures.size(); ++i)
        if ((i != 47 && i != 48) || e.enhanced)
            structure(e, t, i);
    // The civilian buildings. The stock file's "Repariable=false" never reached the game, so
    // they stay repairable: no Repairable line.
    e.out.emplace_back(";Civilian Buildings");
    // V01 to V37, zero-padded below 10, with identical lines except that only V01 is capturable.
    for (int n = 1; n <= 37; ++n) {
        e.out.push_back(n < 10 ? "[V0" + std::to_string(n) + "]" : "[V" + std::to_string(n) + "]");
        e.out.emplace_back("Strength=400");
        e.out.emplace_back("Points=5");
        e.out.emplace_back("Armor=wood");
        if (n == 1)
            e.out.emplace_back("Capturable=true");
        e.sep();
    }
}

// The main pass writes weapon rows 1 to 36, the Aftermath pass rows 37 to 43.
void weapons(Expect& e, const Tables& t, bool aftermath)
{
    e.out.emplace_back(";Weapon Statistics");
    for (std::size_t i = 0; i < t.weapons.size(); ++i) {
        if ((i >= 36) != aftermath)
            continue;
        const Row& r = t.weapons[i];
        e.out.push_back("[" + r[1] + "]");
        e.line("Damage", r[2]);
        e.line("ROF", r[3]);
        e.line("Range", dec(r[4], 3));
        e.line("Projectile", r[5]);
        e.line("Warhead", r[6]);
        e.line("Speed", r[7]);
        // The Anim number picks the name from kWeaponAnims; 0 (None) is neutral.
        e.opt("Anim", kWeaponAnims[std::stoi(r[10])], r[10] == "0");
        // The Report number picks the sound name by position; 0 is NONE and counts as neutral.
        std::string report = sounds()[std::size_t(std::stoi(r[8]))];
        if (report == "MGUNINF")
            report = "MGUNINF1";  // the game's name of that sound
        e.opt("Report", report, r[8] == "0");
        // A burst of 1 is neutral.
        e.opt("Burst", r[9], r[9] == "1");
        // Each flag code maps to the key written for it, as Yes or No, left out under SmartCompile
        // when the flag is absent.
        for (const auto& [flag, key] : {std::pair{"Cam", "Camera"},
                                        std::pair{"Chg", "Charges"},
                                        std::pair{"Sup", "Supress"},
                                        std::pair{"TB", "TurboBoost"}})
            e.opt(key, yn(hasFlag(r, 11, flag)), !hasFlag(r, 11, flag));
        e.sep();
    }
}

// Every projectile is written in the main pass only; the Aftermath part has no projectile section.
void projectiles(Expect& e, const Tables& t)
{
    e.out.emplace_back(";Projectile Statistics");
    for (const Row& r : t.projectiles) {
        const auto flag = [&r](const char* f) { return hasFlag(r, 7, f); };
        // Writes a flag as Yes/No, neutral when the flag is absent.
        const auto no = [&](const char* f, const char* key) { e.opt(key, yn(flag(f)), !flag(f)); };
        e.out.push_back("[" + r[1] + "]");
        no("AA", "AA");
        // AG is neutral when set, so SmartCompile leaves out "AG=Yes" and keeps "AG=No".
        e.opt("AG", yn(flag("AG")), flag("AG"));
        no("ASW", "ASW");
        no("An", "Animates");
        no("Ar", "Arcing");
        e.opt("Arm", r[2], r[2] == "0");
        no("Dg", "Degenerates");
        no("Dr", "Dropping");
        e.line("Frames", r[3]);  // the game's own Frames is 0: never left out
        no("Gg", "Gigundo");
        no("Hi", "High");
        // The Image number picks the name: Cannon's 2 gives "120MM".
        e.line("Image", kProjectileImages[std::stoi(r[6])]);
        no("In", "Inaccuate");  // the game's spelling
        no("Iv", "Inviso");
        no("Pa", "Parachuted");
        no("Px", "Proximity");
        e.opt("ROT", r[5], r[5] == "0");
        no("Rg", "Ranged");
        e.opt("RangeLimit", r[4], true);  // no projectile reads it: SmartCompile leaves it out
        no("Ro", "Rotates");
        // Only a high projectile without the Sh flag gets "Shadow=No"; FROG in the default table
        // is one.
        if (flag("Hi") && !flag("Sh"))
            e.line("Shadow", "No");
        no("Tl", "Translucent");
        no("UW", "UnderWater");
        e.sep();
    }
}

// The main pass writes warhead rows 1 to 8, the Aftermath pass only row 9.
void warheads(Expect& e, const Tables& t, bool aftermath)
{
    e.out.emplace_back(";Warhead Characteristics");
    for (std::size_t i = 0; i < t.warheads.size(); ++i) {
        if ((i == 8) != aftermath)
            continue;
        const Row& r = t.warheads[i];
        e.out.push_back("[" + r[1] + "]");
        // Spread goes through dec() with three digits; Wall, Wood and Ore are 0/1 cells written as
        // Yes/No.
        e.line("Spread", dec(r[2], 3));
        e.line("Wall", yn(r[3] == "1"));
        e.line("Wood", yn(r[4] == "1"));
        e.line("Ore", yn(r[5] == "1"));
        std::string verses;
        // "30,75,75,100,50" becomes "30%,75%,75%,100%,50%".
        for (const auto& v : words(r[6], ','))
            verses += (verses.empty() ? "" : ",") + v + "%";
        e.line("Verses", verses);
        e.line("Explosion", r[7]);
        e.line("InfDeath", r[8]);
        e.sep();
    }
    // An extra separator after the last warhead, so two space lines end the section.
    e.sep();
}

// The fixed tail of the main text: land types, crate powerups and the mission lines.
void landsPowerupsMissions(Expect& e)
{
    e.out.emplace_back(";Land Types");
    // After the name: the Foot, Track, Wheel and Float percentages, then Buildable.
    const char* lands[9][6] = {{"Clear", "90", "80", "60", "0", "Yes"},
                               {"Rough", "80", "70", "40", "0", "No"},
                               {"Road", "100", "100", "100", "0", "Yes"},
                               {"Water", "0", "0", "0", "100", "No"},
                               {"Rock", "0", "0", "0", "0", "No"},
                               {"Wall", "0", "0", "0", "0", "No"},
                               {"Ore", "90", "70", "50", "0", "No"},
                               {"Beach", "80", "70", "40", "0", "No"},
                               {"River", "0", "0", "0", "0", "No"}};
    for (const auto& l : lands) {
        e.out.push_back("[" + std::string(l[0]) + "]");
        e.line("Foot", std::string(l[1]) + "%");
        e.line("Track", std::string(l[2]) + "%");
        e.line("Wheel", std::string(l[3]) + "%");
        e.line("Float", std::string(l[4]) + "%");
        e.line("Buildable", l[5]);
        e.sep();
    }
    e.out.emplace_back(";Crate Powerups");
    e.out.emplace_back("[Powerups]");
    // Data the game reads as a multiplier or a duration keeps a decimal point ("$" labels);
    // amounts ("!" labels) and unused data ("Null") are whole numbers.
    for (const char* l : {"Armor=10,ARMOR,2.0",
                          "Cloak=0,STEALTH2,0",
                          "Darkness=1,EMPULSE,0",
                          "Explosion=5,NONE,500",
                          "Firepower=10,FPOWER,2.0",
                          "HealBase=1,INVUN,0",
                          "ICBM=1,MISSILE2,0",
                          "Money=50,DOLLAR,2000",
                          "Napalm=5,NONE,600",
                          "ParaBomb=3,PARABOX,0",
                          "Reveal=1,EARTH,0",
                          "Sonar=3,SONARBOX,0",
                          "Speed=10,SPEED,1.7",
                          "Squad=20,NONE,0",
                          "Unit=20,NONE,0",
                          "Invulnerability=3,INVULBOX,1.0",
                          "TimeQuake=3,TQUAKE,0"})
        e.out.emplace_back(l);
    e.sep();
    for (const char* l : kMissionLines)
        e.out.emplace_back(l);
}

// The section header comes only when the Aftermath part goes into a file of its own; the
// [Aftermath] values are fixed.
void aftermathSection(Expect& e, const HeaderTexts& h, bool withHeader)
{
    if (withHeader)
        header(e, h, "; Visit the Quorvane97 web site at, " + h.oldWebSite);
    e.out.emplace_back("[Aftermath]");
    for (const char* l : {"MTankDistance=20",
                          "QuakeUnitDamage=45%",
                          "QuakeBuildingDamage=40%",
                          "QuakeInfantryDamage=0%",
                          "QuakeDelay=120",
                          "CarrierLaunchDelay=30",
                          "ChronoTankDuration=2"})
        e.out.emplace_back(l);
    e.sep();
}

// Builds the main part, then, with amEnhanced set, the Aftermath part, either as a separate text
// or appended to the main one.
CompiledText expectedText(const CompileOptions& o, const HeaderTexts& h, bool separate)
{
    // A fresh Tables, so the adjustments apply exactly once.
    const Tables t;
    // SmartCompile, the Name lines and the enhancement gate come from the options and hold for
    // both parts.
    Expect e{o.smartCompile, o.nameLines(), o.enhancementsActive(), {}};
    general(e, h, o);
    fixedSections(e, t);
    objects(e, t, false);
    weapons(e, t, false);
    projectiles(e, t);
    warheads(e, t, false);
    landsPowerupsMissions(e);
    CompiledText text;
    // Without amEnhanced there is no Aftermath part at all and text.aftermath stays empty.
    if (!o.amEnhanced) {
        text.main = std::move(e.out);
        return text;
    }
    Lines main = std::move(e.out);
    // The second part starts with its own comment line; the flags in e carry over from the first
    // part.
    e.out = {"; Aftermath Settings"};
    aftermathSection(e, h, separate);
    objects(e, t, true);
    weapons(e, t, true);
    warheads(e, t, true);
    // separate decides whether the Aftermath lines form their own text or follow the main lines
    // directly.
    if (separate) {
        text.aftermath = std::move(e.out);
    } else {
        main.insert(main.end(), e.out.begin(), e.out.end());
    }
    text.main = std::move(main);
    return text;
}

// The text cut into blocks, each starting at a section header (the lines before the first
// header form a block of their own).
std::vector<Lines> blocks(const Lines& lines)
{
    // Starts with one block for the lines before the first header: {"a", "[X]", "b"} gives {"a"}
    // and {"[X]", "b"}.
    std::vector<Lines> out(1);
    for (const std::string& l : lines) {
        if (l.starts_with('['))
            out.emplace_back();
        out.back().push_back(l);
    }
    return out;
}

// Every disagreement, block by block: lines missing, lines not expected, lines out of order.
QStringList differences(const Lines& expected, const Lines& actual)
{
    // Compares block by block, so a missing or extra line is reported within its own section
    // rather than shifting the whole rest of the text.
    QStringList out;
    const auto want = blocks(expected);
    const auto got = blocks(actual);
    // An absent block is named "<end>" in the messages.
    const auto name = [](const Lines& b) { return b.empty() ? std::string("<end>") : b.front(); };
    // Runs to the longer list; a block missing on one side compares as empty.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const Lines w = i < want.size() ? want[i] : Lines{};
        const Lines g = i < got.size() ? got[i] : Lines{};
        if (w == g)
            continue;
        const std::string where = name(w);
        // Different headers at the same position mean the sections no longer line up, so only that
        // mismatch is reported and the loop stops.
        if (name(w) != name(g)) {
            out << QString::fromStdString("block " + std::to_string(i) + ": expected " + name(w) + ", written "
                                          + name(g));
            break;  // everything after is shifted
        }
        bool reported = false;
        // Lines are compared by counts, so a line expected twice but written once is reported,
        // once for each expected copy.
        for (const std::string& l : w)
            if (std::ranges::count(g, l) < std::ranges::count(w, l)) {
                out << QString::fromStdString(where + ": missing \"" + l + "\"");
                reported = true;
            }
        for (const std::string& l : g)
            if (std::ranges::count(w, l) < std::ranges::count(g, l)) {
                out << QString::fromStdString(where + ": not expected \"" + l + "\"");
                reported = true;
            }
        // Same lines with the same counts but unequal blocks can only differ in order.
        if (!reported)
            out << QString::fromStdString(where + ": lines in another order");
    }
    return out;
}

// Fixed dates and time make the header lines equal on every run; the other header texts keep their
// defaults.
HeaderTexts fixedHeader()
{
    HeaderTexts h;
    h.createdDate = "2001-02-03";
    h.compileDate = "2024-05-06";
    h.compileTime = "07:08:09";
    return h;
}

}  // namespace

// One data-driven test comparing the compiled default block with the text built here.
class TestCompileDefaults : public QObject
{
    Q_OBJECT
private slots:
    void defaultsLineForLine_data();
    void defaultsLineForLine();
};

void TestCompileDefaults::defaultsLineForLine_data()
{
    // SmartCompile, the cs enhancement option, the am enhancement option, and whether Aftermath
    // goes into a separate text.
    QTest::addColumn<bool>("smart");
    QTest::addColumn<bool>("cs");
    QTest::addColumn<bool>("am");
    QTest::addColumn<bool>("separate");
    // The rows cover SmartCompile on and off, each pack alone, both packs, and both ways of
    // placing the Aftermath part.
    QTest::newRow("SmartCompile off, both packs enhanced, game folder") << false << true << true << true;
    QTest::newRow("SmartCompile on, both packs enhanced, game folder") << true << true << true << true;
    QTest::newRow("SmartCompile on, no enhancements") << true << false << false << true;
    QTest::newRow("SmartCompile off, Aftermath only, one named file") << false << false << true << false;
    QTest::newRow("SmartCompile on, Counterstrike only, one named file") << true << true << false << false;
}

void TestCompileDefaults::defaultsLineForLine()
{
    QFETCH(bool, smart);
    QFETCH(bool, cs);
    QFETCH(bool, am);
    QFETCH(bool, separate);
    CompileOptions o;
    o.smartCompile = smart;
    o.useCSEnhance = cs;
    o.amEnhanced = am;
    // The first installed member is on whenever cs or am is, the second only with am.
    o.installed = {cs || am, am};
    const HeaderTexts h = fixedHeader();
    const CompiledText want = expectedText(o, h, separate);
    NoProgress progress;
    // Builds from the default block with the same options and header; the result must be present
    // before its parts are compared.
    const auto got = buildRulesText(defaultBlock(0), o, h, separate, progress);
    QVERIFY(got);

    // The Aftermath part must exist in both results or in neither; when present its differences
    // are added to the main ones.
    QStringList diffs = differences(want.main, got->main);
    QCOMPARE(bool(got->aftermath), bool(want.aftermath));
    if (want.aftermath)
        diffs << differences(*want.aftermath, *got->aftermath);
    // All differences are printed before the comparison fails, so one run shows every mismatch,
    // not only the first.
    if (!diffs.isEmpty())
        qWarning().noquote() << diffs.join('\n');
    QCOMPARE(diffs, QStringList());
}

// Runs the test without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestCompileDefaults)
#include "test_compiledefaults.moc"
