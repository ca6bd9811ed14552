/*
 * Each list is an X-macro that takes a caller-supplied macro X and expands it once per field, in
 * ascending offset order. Expanding the same list with different X definitions lets one table
 * drive every consumer of a layout. A field's extent is its offset plus count times the type's
 * size, or one length byte plus `capacity` for a String. For example, Description at 2 with
 * capacity 255 spans bytes 2 to 257, so Author starts at 258. Author with 254 ends at 512,
 * AddOnFlags sits at 513, and bytes 514 and 515 stay unnamed before DateCreated at 516.
 */
#pragma once
// The field lists of the settings block, one X-macro per group or record kind.
// X(name, offset, type, count, capacity, reference)
//   name       the rules key the field feeds (or a descriptive name where none exists)
//   offset     bytes from the start of the group (singletons) or of one record (arrays)
//   type       FieldType enumerator
//   count      number of consecutive elements (5 for Verses, 13 for the owner flags)
//   capacity   characters of a string field (its length byte comes first)
//   reference  the catalogue list a number selects from (Ref enumerator)
// Reserved bytes are deliberately absent: nothing names them, so nothing touches them.
// clang-format off

#define QRVN_FIELDS_HEADER(X) \
    X(FileVersion, 0, Int16, 1, 0, None) \
    X(Description, 2, String, 1, 255, None) \
    X(Author, 258, String, 1, 254, None) \
    X(AddOnFlags, 513, UInt8, 1, 0, None) \
    X(DateCreated, 516, Date64, 1, 0, None) \
    X(DateLastCompiled, 524, Date64, 1, 0, None)

// One powerup record. DataLabel at 8 uses a length byte plus 35 characters, so it ends at byte 43.
// Image is a 16-bit number that selects from the CrateAnim catalogue list. resetPowerup in
// defaults.h takes record numbers 1 to 17.
#define QRVN_FIELDS_POWERUPS(X) \
    X(Shares, 0, Int16, 1, 0, None) \
    X(Image, 2, Int16, 1, 0, CrateAnim) \
    X(Data, 4, Float32, 1, 0, None) \
    X(DataLabel, 8, String, 1, 35, None)

// Offsets count from the start of the general group. Each Float32 sits on a multiple of 4, so the
// bytes left between narrow fields are unnamed and stay untouched. For example, WaterCrateChance
// at 13 is followed by SoloCrateMoney at 16, leaving 14 and 15 unnamed. GPSTechLevel at 30 and
// GapRadius at 32 leave 31 unnamed. FineDiffControl and MCVUndeploy, the last two fields, are the
// ones resetMiscellaneous sets to 0. SilverCrate, WaterCrate and WoodCrate each select a powerup
// number.
#define QRVN_FIELDS_GENERAL(X) \
    X(CrateMinimum, 0, UInt16, 1, 0, None) \
    X(CrateMaximum, 2, UInt16, 1, 0, None) \
    X(CrateRadius, 4, Float32, 1, 0, None) \
    X(CrateRegen, 8, Float32, 1, 0, None) \
    X(UnitCrateType, 12, UInt8, 1, 0, UnitCrate) \
    X(WaterCrateChance, 13, UInt8, 1, 0, None) \
    X(SoloCrateMoney, 16, Int32, 1, 0, None) \
    X(SilverCrate, 20, UInt8, 1, 0, Powerup) \
    X(WaterCrate, 21, UInt8, 1, 0, Powerup) \
    X(WoodCrate, 22, UInt8, 1, 0, Powerup) \
    X(ChronoDuration, 24, Float32, 1, 0, None) \
    X(ChronoKillCargo, 28, Bool8, 1, 0, None) \
    X(ChronoTechLevel, 29, Int8, 1, 0, None) \
    X(GPSTechLevel, 30, Int8, 1, 0, None) \
    X(GapRadius, 32, Float32, 1, 0, None) \
    X(GapRegenInterval, 36, Float32, 1, 0, None) \
    X(IronCurtain, 40, Float32, 1, 0, None) \
    X(ParaTech, 44, Int8, 1, 0, None) \
    X(ParabombTech, 45, Int8, 1, 0, None) \
    X(RadarJamRadius, 48, Float32, 1, 0, None) \
    X(SpyPlaneTech, 52, Int8, 1, 0, None) \
    X(BadgerBombCount, 53, UInt8, 1, 0, None) \
    X(QuakeChance, 56, UInt8, 1, 0, None) \
    X(QuakeDamage, 57, UInt8, 1, 0, None) \
    X(VortexChance, 58, UInt8, 1, 0, None) \
    X(VortexRange, 59, UInt8, 1, 0, None) \
    X(VortexSpeed, 60, UInt8, 1, 0, None) \
    X(VortexDamage, 62, Int16, 1, 0, None) \
    X(RefundPercent, 64, UInt8, 1, 0, None) \
    X(ReloadRate, 68, Float32, 1, 0, None) \
    X(RepairPercent, 72, UInt8, 1, 0, None) \
    X(RepairRate, 76, Float32, 1, 0, None) \
    X(RepairStep, 80, UInt8, 1, 0, None) \
    X(URepairPercent, 81, UInt8, 1, 0, None) \
    X(URepairStep, 82, UInt8, 1, 0, None) \
    X(TurboBoost, 84, Float32, 1, 0, None) \
    X(APMineDamage, 88, UInt16, 1, 0, None) \
    X(AVMineDamage, 90, UInt16, 1, 0, None) \
    X(AtomDamage, 92, Int16, 1, 0, None) \
    X(BallisticScatter, 96, Float32, 1, 0, None) \
    X(BridgeStrength, 100, UInt16, 1, 0, None) \
    X(C4Delay, 104, Float32, 1, 0, None) \
    X(Crush, 108, Float32, 1, 0, None) \
    X(ExpSpread, 112, Float32, 1, 0, None) \
    X(FireSupress, 116, UInt8, 1, 0, None) \
    X(HomingScatter, 120, Float32, 1, 0, None) \
    X(MaxDamage, 124, UInt16, 1, 0, None) \
    X(MinDamage, 126, UInt16, 1, 0, None) \
    X(OreExplosive, 128, Bool8, 1, 0, None) \
    X(PlayerAutoCrush, 129, Bool8, 1, 0, None) \
    X(PlayerReturnFire, 130, Bool8, 1, 0, None) \
    X(PlayerScatter, 131, Bool8, 1, 0, None) \
    X(ProneDamage, 132, UInt8, 1, 0, None) \
    X(TreeTargeting, 133, Bool8, 1, 0, None) \
    X(Incoming, 134, UInt8, 1, 0, None) \
    X(BailCount, 136, UInt8, 1, 0, None) \
    X(BuildSpeed, 140, Float32, 1, 0, None) \
    X(BuildupTime, 144, Float32, 1, 0, None) \
    X(GemValue, 148, UInt16, 1, 0, None) \
    X(GoldValue, 150, UInt16, 1, 0, None) \
    X(GrowthRate, 152, UInt8, 1, 0, None) \
    X(OreGrows, 153, Bool8, 1, 0, None) \
    X(OreSpreads, 154, Bool8, 1, 0, None) \
    X(OreTruckRate, 156, Float32, 1, 0, None) \
    X(SeparateAircraft, 160, Bool8, 1, 0, None) \
    X(SurvivorRate, 164, Float32, 1, 0, None) \
    X(AllyReveal, 168, Bool8, 1, 0, None) \
    X(ConditionRed, 169, UInt8, 1, 0, None) \
    X(ConditionYellow, 170, UInt8, 1, 0, None) \
    X(DropZoneRadius, 171, UInt8, 1, 0, None) \
    X(EnemyHealth, 172, Bool8, 1, 0, None) \
    X(Gravity, 173, UInt8, 1, 0, None) \
    X(IdleActionFrequency, 176, Float32, 1, 0, None) \
    X(MessageDelay, 180, Float32, 1, 0, None) \
    X(MovieTime, 184, Float32, 1, 0, None) \
    X(NamedCivilians, 188, Bool8, 1, 0, None) \
    X(SavourDelay, 192, Float32, 1, 0, None) \
    X(ShroudRate, 196, Float32, 1, 0, None) \
    X(SpeakDelay, 200, UInt8, 1, 0, None) \
    X(TimerWarning, 204, Float32, 1, 0, None) \
    X(FlashLowPower, 208, Bool8, 1, 0, None) \
    X(CurleyShuffle, 212, Bool8, 1, 0, None) \
    X(BaseBias, 216, Float32, 1, 0, None) \
    X(BaseDefenceDelay, 220, Float32, 1, 0, None) \
    X(CloseEnough, 224, Float32, 1, 0, None) \
    X(DamageDelay, 228, UInt8, 1, 0, None) \
    X(GameSpeedBias, 232, Float32, 1, 0, None) \
    X(LZScanRadius, 236, UInt8, 1, 0, None) \
    X(MineAware, 237, Bool8, 1, 0, None) \
    X(Stray, 240, Float32, 1, 0, None) \
    X(SubmergeDelay, 244, Float32, 1, 0, None) \
    X(SuspendDelay, 248, Float32, 1, 0, None) \
    X(SuspendPriority, 252, UInt8, 1, 0, None) \
    X(TeamDelay, 256, Float32, 1, 0, None) \
    X(FineDiffControl, 260, Bool8, 1, 0, None) \
    X(MCVUndeploy, 261, Bool8, 1, 0, None)

// Nine Float32 values packed back to back from 0 to 35 with no gaps. IronCurtain also names a
// field of the general group at offset 40, so a name identifies a field only together with its
// list.
#define QRVN_FIELDS_RECHARGE(X) \
    X(Chrono, 0, Float32, 1, 0, None) \
    X(GPS, 4, Float32, 1, 0, None) \
    X(IronCurtain, 8, Float32, 1, 0, None) \
    X(Nuke, 12, Float32, 1, 0, None) \
    X(ParaBomb, 16, Float32, 1, 0, None) \
    X(Paratrooper, 20, Float32, 1, 0, None) \
    X(Saboteur, 24, Float32, 1, 0, None) \
    X(Sonar, 28, Float32, 1, 0, None) \
    X(SpyPlane, 32, Float32, 1, 0, None)

// Sixteen Float32 ratios and timings fill offsets 0 to 63. Thirteen Int32 limits and reserves
// follow from 64 to 115. The two Bool8 flags at 116 and 117 close the group.
#define QRVN_FIELDS_AI(X) \
    X(AttackInterval, 0, Float32, 1, 0, None) \
    X(AttackDelay, 4, Float32, 1, 0, None) \
    X(PatrolScan, 8, Float32, 1, 0, None) \
    X(PathDelay, 12, Float32, 1, 0, None) \
    X(OreNearScan, 16, Float32, 1, 0, None) \
    X(OreFarScan, 20, Float32, 1, 0, None) \
    X(AutocreateTime, 24, Float32, 1, 0, None) \
    X(RefineryRatio, 28, Float32, 1, 0, None) \
    X(BarracksRatio, 32, Float32, 1, 0, None) \
    X(AARatio, 36, Float32, 1, 0, None) \
    X(WarRatio, 40, Float32, 1, 0, None) \
    X(HelipadRatio, 44, Float32, 1, 0, None) \
    X(AirstripRatio, 48, Float32, 1, 0, None) \
    X(TeslaRatio, 52, Float32, 1, 0, None) \
    X(InfantryBaseMulti, 56, Float32, 1, 0, None) \
    X(DefenseRatio, 60, Float32, 1, 0, None) \
    X(RefineryLimit, 64, Int32, 1, 0, None) \
    X(BarracksLimit, 68, Int32, 1, 0, None) \
    X(WarLimit, 72, Int32, 1, 0, None) \
    X(DefenseLimit, 76, Int32, 1, 0, None) \
    X(AALimit, 80, Int32, 1, 0, None) \
    X(TeslaLimit, 84, Int32, 1, 0, None) \
    X(HelipadLimit, 88, Int32, 1, 0, None) \
    X(AirstripLimit, 92, Int32, 1, 0, None) \
    X(PowerSurplus, 96, Int32, 1, 0, None) \
    X(BaseSizeAdd, 100, Int32, 1, 0, None) \
    X(PowerEmergency, 104, Int32, 1, 0, None) \
    X(InfantryReserve, 108, Int32, 1, 0, None) \
    X(CreditReserve, 112, Int32, 1, 0, None) \
    X(CompEasyBonus, 116, Bool8, 1, 0, None) \
    X(Paranoid, 117, Bool8, 1, 0, None)

// Eleven single-byte values at consecutive offsets 0 to 10, with no gaps. ContentScan is UInt8
// here but Bool8 in the difficulty list, so code keyed by name must also check the list it came
// from.
#define QRVN_FIELDS_IQ(X) \
    X(MaxIQLevels, 0, UInt8, 1, 0, None) \
    X(SuperWeapons, 1, UInt8, 1, 0, None) \
    X(Production, 2, UInt8, 1, 0, None) \
    X(GuardArea, 3, UInt8, 1, 0, None) \
    X(RepairSell, 4, UInt8, 1, 0, None) \
    X(AutoCrush, 5, UInt8, 1, 0, None) \
    X(Scatter, 6, UInt8, 1, 0, None) \
    X(ContentScan, 7, UInt8, 1, 0, None) \
    X(Aircraft, 8, UInt8, 1, 0, None) \
    X(Harvester, 9, UInt8, 1, 0, None) \
    X(SellBack, 10, UInt8, 1, 0, None)

// One record per difficulty level, and resetDifficulty takes levels 1 to 3. Nine Float32 values
// fill 0 to 35, then three Bool8 flags take 36, 37 and 38.
#define QRVN_FIELDS_DIFFICULTY(X) \
    X(Firepower, 0, Float32, 1, 0, None) \
    X(Groundspeed, 4, Float32, 1, 0, None) \
    X(Airspeed, 8, Float32, 1, 0, None) \
    X(BuildTime, 12, Float32, 1, 0, None) \
    X(Armor, 16, Float32, 1, 0, None) \
    X(ROF, 20, Float32, 1, 0, None) \
    X(Cost, 24, Float32, 1, 0, None) \
    X(RepairDelay, 28, Float32, 1, 0, None) \
    X(BuildDelay, 32, Float32, 1, 0, None) \
    X(BuildSlowdown, 36, Bool8, 1, 0, None) \
    X(DestroyWalls, 37, Bool8, 1, 0, None) \
    X(ContentScan, 38, Bool8, 1, 0, None)

// Money and MaxMoney are UInt16, so they hold 0 to 65535 and cannot be negative. Six Bool8 flags
// follow at 4 to 9. OreGrows also exists in the general group at offset 153, as a separate byte.
#define QRVN_FIELDS_MULTIPLAYER(X) \
    X(Money, 0, UInt16, 1, 0, None) \
    X(MaxMoney, 2, UInt16, 1, 0, None) \
    X(ShadowGrow, 4, Bool8, 1, 0, None) \
    X(Bases, 5, Bool8, 1, 0, None) \
    X(OreGrows, 6, Bool8, 1, 0, None) \
    X(Crates, 7, Bool8, 1, 0, None) \
    X(AIPlayers, 8, Bool8, 1, 0, None) \
    X(CaptureTheFlag, 9, Bool8, 1, 0, None)

// Seven Float32 values per country record, with resetCountry taking 1 to 8. The names overlap the
// difficulty list but the offsets do not. Armor is at 12 here and 16 there, and BuildTime is at 24
// here and 12 there, so offsets must never be shared between the two lists.
#define QRVN_FIELDS_COUNTRIES(X) \
    X(Firepower, 0, Float32, 1, 0, None) \
    X(Groundspeed, 4, Float32, 1, 0, None) \
    X(Airspeed, 8, Float32, 1, 0, None) \
    X(Armor, 12, Float32, 1, 0, None) \
    X(ROF, 16, Float32, 1, 0, None) \
    X(Cost, 20, Float32, 1, 0, None) \
    X(BuildTime, 24, Float32, 1, 0, None)

// One weapon record, with resetWeapon taking 1 to 43. Projectile, Report and Warhead are 16-bit
// numbers that select from the Projectile, Sound and Warhead catalogue lists. Projectile and
// Warhead therefore point into the projectile and warhead records. Range at 12 is the only
// Float32, and it follows the Int16 ROF at 10 without a gap.
#define QRVN_FIELDS_WEAPONS(X) \
    X(Anim, 0, UInt8, 1, 0, WeaponAnim) \
    X(Burst, 1, UInt8, 1, 0, None) \
    X(Camera, 2, Bool8, 1, 0, None) \
    X(Supress, 3, Bool8, 1, 0, None) \
    X(TurboBoost, 4, Bool8, 1, 0, None) \
    X(Charges, 5, Bool8, 1, 0, None) \
    X(Damage, 6, Int16, 1, 0, None) \
    X(Projectile, 8, Int16, 1, 0, Projectile) \
    X(ROF, 10, Int16, 1, 0, None) \
    X(Range, 12, Float32, 1, 0, None) \
    X(Report, 16, Int16, 1, 0, Sound) \
    X(Speed, 18, Int16, 1, 0, None) \
    X(Warhead, 20, Int16, 1, 0, Warhead)

// Four Int16 values fill 0 to 7, then one byte per field runs from 8 to 26. Image at 17 is a UInt8
// catalogue number (ProjectileImage) set among the Bool8 flags, so it is the only byte in that run
// not limited to true or false.
#define QRVN_FIELDS_PROJECTILES(X) \
    X(Arm, 0, Int16, 1, 0, None) \
    X(Frames, 2, Int16, 1, 0, None) \
    X(RangeLimit, 4, Int16, 1, 0, None) \
    X(ROT, 6, Int16, 1, 0, None) \
    X(AA, 8, Bool8, 1, 0, None) \
    X(AG, 9, Bool8, 1, 0, None) \
    X(ASW, 10, Bool8, 1, 0, None) \
    X(Animates, 11, Bool8, 1, 0, None) \
    X(Arcing, 12, Bool8, 1, 0, None) \
    X(Degenerates, 13, Bool8, 1, 0, None) \
    X(Dropping, 14, Bool8, 1, 0, None) \
    X(Gigundo, 15, Bool8, 1, 0, None) \
    X(High, 16, Bool8, 1, 0, None) \
    X(Image, 17, UInt8, 1, 0, ProjectileImage) \
    X(Inaccurate, 18, Bool8, 1, 0, None) \
    X(Inviso, 19, Bool8, 1, 0, None) \
    X(Parachuted, 20, Bool8, 1, 0, None) \
    X(Proximity, 21, Bool8, 1, 0, None) \
    X(Ranged, 22, Bool8, 1, 0, None) \
    X(Rotates, 23, Bool8, 1, 0, None) \
    X(Shadow, 24, Bool8, 1, 0, None) \
    X(Translucent, 25, Bool8, 1, 0, None) \
    X(UnderWater, 26, Bool8, 1, 0, None)

// Verses has count 5, so its UInt8 elements sit at 7 to 11, element i at 7 + i. Explosion follows
// directly at 12. Explosion and InfDeath are signed single bytes that select from their catalogue
// lists.
#define QRVN_FIELDS_WARHEADS(X) \
    X(Spread, 0, Float32, 1, 0, None) \
    X(Wall, 4, Bool8, 1, 0, None) \
    X(Wood, 5, Bool8, 1, 0, None) \
    X(Ore, 6, Bool8, 1, 0, None) \
    X(Verses, 7, UInt8, 5, 0, None) \
    X(Explosion, 12, Int8, 1, 0, Explosion) \
    X(InfDeath, 13, Int8, 1, 0, InfDeath)

// Name takes a length byte plus 30 characters, bytes 0 to 30, so TechLevel fits at 31 as an Int8.
// Prerequisite1 and Prerequisite2 select other entries of this same structure list. Byte 75 is
// unnamed before the Float32 Reload at 76. Owner holds 13 Bool8 flags at 80 to 92.
#define QRVN_FIELDS_STRUCTURES(X) \
    X(Name, 0, String, 1, 30, None) \
    X(TechLevel, 31, Int8, 1, 0, None) \
    X(Strength, 32, Int16, 1, 0, None) \
    X(Armor, 34, Int16, 1, 0, Armor) \
    X(Sight, 36, Int16, 1, 0, None) \
    X(Cost, 38, Int16, 1, 0, None) \
    X(Points, 40, Int16, 1, 0, None) \
    X(Power, 42, Int16, 1, 0, None) \
    X(Adjacent, 44, Int16, 1, 0, None) \
    X(Ammo, 46, Int16, 1, 0, None) \
    X(ROT, 48, Int16, 1, 0, None) \
    X(Primary, 50, Int16, 1, 0, Weapon) \
    X(Prerequisite1, 52, Int16, 1, 0, Structure) \
    X(Prerequisite2, 54, Int16, 1, 0, Structure) \
    X(Secondary, 56, Int16, 1, 0, Weapon) \
    X(Storage, 58, UInt16, 1, 0, None) \
    X(Image, 60, Int16, 1, 0, StructureImage) \
    X(Powered, 62, Bool8, 1, 0, None) \
    X(Capturable, 63, Bool8, 1, 0, None) \
    X(Crewed, 64, Bool8, 1, 0, None) \
    X(Bib, 65, Bool8, 1, 0, None) \
    X(BaseNormal, 66, Bool8, 1, 0, None) \
    X(WaterBound, 67, Bool8, 1, 0, None) \
    X(Sensors, 68, Bool8, 1, 0, None) \
    X(Repairable, 69, Bool8, 1, 0, None) \
    X(Unsellable, 70, Bool8, 1, 0, None) \
    X(Invisible, 71, Bool8, 1, 0, None) \
    X(SelfHealing, 72, Bool8, 1, 0, None) \
    X(Cloakable, 73, Bool8, 1, 0, None) \
    X(Explodes, 74, Bool8, 1, 0, None) \
    X(Reload, 76, Float32, 1, 0, None) \
    X(Owner, 80, Bool8, 13, 0, None)

// Unlike the structure and infantry lists, TechLevel here is an Int16 at 32, and byte 31 after
// Name is left unnamed. Secondary ends at 61, leaving 62 and 63 unnamed before Reload at 64.
// Owner's 13 flags take 76 to 88.
#define QRVN_FIELDS_VEHICLES(X) \
    X(Name, 0, String, 1, 30, None) \
    X(TechLevel, 32, Int16, 1, 0, None) \
    X(Prerequisite1, 34, Int16, 1, 0, Structure) \
    X(Prerequisite2, 36, Int16, 1, 0, Structure) \
    X(Strength, 38, Int16, 1, 0, None) \
    X(Armor, 40, Int16, 1, 0, Armor) \
    X(Sight, 42, Int16, 1, 0, None) \
    X(Speed, 44, Int16, 1, 0, None) \
    X(Cost, 46, Int16, 1, 0, None) \
    X(Points, 48, Int16, 1, 0, None) \
    X(Passengers, 50, Int16, 1, 0, None) \
    X(ROT, 52, Int16, 1, 0, None) \
    X(Ammo, 54, Int16, 1, 0, None) \
    X(Primary, 56, Int16, 1, 0, Weapon) \
    X(Image, 58, Int16, 1, 0, VehicleImage) \
    X(Secondary, 60, Int16, 1, 0, Weapon) \
    X(Reload, 64, Float32, 1, 0, None) \
    X(SelfHealing, 68, Bool8, 1, 0, None) \
    X(Crewed, 69, Bool8, 1, 0, None) \
    X(Cloakable, 70, Bool8, 1, 0, None) \
    X(Sensors, 71, Bool8, 1, 0, None) \
    X(NoMovingFire, 72, Bool8, 1, 0, None) \
    X(Explodes, 73, Bool8, 1, 0, None) \
    X(Tracked, 74, Bool8, 1, 0, None) \
    X(Owner, 76, Bool8, 13, 0, None)

// IsCanine is stored as an Int16 but selects from the ZeroOne catalogue list rather than being a
// Bool8. After Cloakable at 69, bytes 70 and 71 are unnamed so that Reload lands at 72. Owner's 13
// flags take 76 to 88.
#define QRVN_FIELDS_INFANTRY(X) \
    X(Name, 0, String, 1, 30, None) \
    X(TechLevel, 31, Int8, 1, 0, None) \
    X(Prerequisite1, 32, Int16, 1, 0, Structure) \
    X(Prerequisite2, 34, Int16, 1, 0, Structure) \
    X(Primary, 36, Int16, 1, 0, Weapon) \
    X(Strength, 38, Int16, 1, 0, None) \
    X(Armor, 40, Int16, 1, 0, Armor) \
    X(Sight, 42, Int16, 1, 0, None) \
    X(Speed, 44, Int16, 1, 0, None) \
    X(Cost, 46, Int16, 1, 0, None) \
    X(Points, 48, Int16, 1, 0, None) \
    X(IsCanine, 50, Int16, 1, 0, ZeroOne) \
    X(GuardRange, 52, Int16, 1, 0, None) \
    X(Secondary, 54, Int16, 1, 0, Weapon) \
    X(Ammo, 56, Int16, 1, 0, None) \
    X(Image, 58, Int16, 1, 0, InfantryImage) \
    X(Explodes, 60, Bool8, 1, 0, None) \
    X(DoubleOwned, 61, Bool8, 1, 0, None) \
    X(Infiltrate, 62, Bool8, 1, 0, None) \
    X(Fraidycat, 63, Bool8, 1, 0, None) \
    X(SelfHealing, 64, Bool8, 1, 0, None) \
    X(Crushable, 65, Bool8, 1, 0, None) \
    X(C4, 66, Bool8, 1, 0, None) \
    X(NoMovingFire, 67, Bool8, 1, 0, None) \
    X(Sensors, 68, Bool8, 1, 0, None) \
    X(Cloakable, 69, Bool8, 1, 0, None) \
    X(Reload, 72, Float32, 1, 0, None) \
    X(Owner, 76, Bool8, 13, 0, None)

// One record per land type, with resetLand taking 1 to 9. Four UInt8 values at 0 to 3 are followed
// by the Buildable flag at 4.
#define QRVN_FIELDS_LANDS(X) \
    X(Foot, 0, UInt8, 1, 0, None) \
    X(Track, 1, UInt8, 1, 0, None) \
    X(Wheel, 2, UInt8, 1, 0, None) \
    X(Float, 3, UInt8, 1, 0, None) \
    X(Buildable, 4, Bool8, 1, 0, None)

// Seven Int32 values packed back to back at 0 to 27, with no gaps and no catalogue references.
#define QRVN_FIELDS_AFTERMATH(X) \
    X(MTankDistance, 0, Int32, 1, 0, None) \
    X(QuakeUnitDamage, 4, Int32, 1, 0, None) \
    X(QuakeBuildingDamage, 8, Int32, 1, 0, None) \
    X(QuakeInfantryDamage, 12, Int32, 1, 0, None) \
    X(QuakeDelay, 16, Int32, 1, 0, None) \
    X(CarrierLaunchDelay, 20, Int32, 1, 0, None) \
    X(ChronoTankDuration, 24, Int32, 1, 0, None)

// A single string with capacity 255, so it takes a length byte plus 255 characters, bytes 0 to
// 255. resetHeader fills it with the "Default" template name.
#define QRVN_FIELDS_TEMPLATE(X) \
    X(TemplateName, 0, String, 1, 255, None)

// The custom names block: one string per object, replacing the catalogue entry its number selects.
#define QRVN_FIELDS_CUSTOMVEHICLES(X) X(Image, 0, String, 1, 4, None)
// Each entry is a length byte plus 4 characters, so each takes 5 bytes. The vehicle, structure and
// infantry entries replace the image catalogue names their records select.
#define QRVN_FIELDS_CUSTOMSTRUCTURES(X) X(Image, 0, String, 1, 4, None)
// The same 5-byte shape as vehicles and structures. With 26 infantry entries, this part totals 130
// bytes.
#define QRVN_FIELDS_CUSTOMINFANTRY(X) X(Image, 0, String, 1, 4, None)
// Entries hold 8 characters, or 9 bytes each. Counting one entry per object gives 36 × 5 + 50 × 5
// + 26 × 5 + 18 × 9 + 43 × 9, which equals 1109, the size clearCustomNames zeroes.
#define QRVN_FIELDS_CUSTOMPROJECTILES(X) X(Image, 0, String, 1, 8, None)
// The entry is keyed Report, so it replaces the Sound catalogue name that the weapon record's
// Report number selects, not an image.
#define QRVN_FIELDS_CUSTOMWEAPONS(X) X(Report, 0, String, 1, 8, None)

// clang-format on
