/*
 * Turns a settings block into the lines of a rules text, one writer function per part of the file,
 * called in the order the file should read. Each section goes through a SectionWriter bound to one
 * record: it reads that record's fields and checks every Yes/No, armour and list value, throwing
 * RangeError when a stored number is outside its list. With SmartCompile, smartLine and unreadLine
 * drop keys whose value is what the game assumes when the key is absent, or that the game does not
 * read there. The object, weapon, projectile and warhead writers report progress after each
 * section and return false once the user cancels, and inPass picks the entries that belong to the
 * main or the Aftermath output. Decimals the game reads as 8.8 fixed point are rewritten so the
 * text reaches the game as the value set.
 */
#include "rules/ruleswriter.h"

#include "game/gamekeys.h"
#include "game/soundnames.h"
#include "game/targetkeys.h"
#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "rules/gamereader.h"
#include "text/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace qrvn::core {
namespace {

using namespace std::string_literals;

std::string str(std::int64_t v)
{
    return std::to_string(v);
}

// Writes the key lines of one section; every stored index is checked against its list.
class SectionWriter
{
public:
    // `record` is the 1-based record every getter reads and RangeError reports; `section` names
    // the section for errors and for the fixed-point key lookup. With `smart` false, smartLine and
    // unreadLine both write every line.
    SectionWriter(Lines& out, const SettingsBlock& b, std::string section, int record = 1, bool smart = false)
        : m_out(out)
        , m_b(b)
        , m_section(std::move(section))
        , m_record(record)
        , m_smart(smart)
    {}

    // Builds "key=value" and, if given, "; comment" as one entry of `out`. Example: key "Name",
    // value "A;b" followed by a line feed gives "Name=A b " with no comment part.
    void line(std::string_view key, std::string_view value, std::string_view comment = {})
    {
        // Values carry texts the user typed: kept on this one line, and whole (";" would cut them).
        // A comment is the writer's own text, after the value.
        std::string text;
        // Reserves the exact length: key, "=", value, and "; " plus the comment when there is one.
        text.reserve(key.size() + 1 + value.size() + (comment.empty() ? 0 : 2 + comment.size()));
        text.append(key).append("=");
        // Marks where the value starts, so the loop below scrubs only the value and never the key,
        // the "=" or the comment.
        const std::size_t valueAt = text.size();
        text.append(value);
        // As oneLineText writes a value, without a copy of its own.
        for (std::size_t i = valueAt; i < text.size(); ++i)
            if (isControlCharacter(text[i]) || text[i] == ';')
                text[i] = ' ';
        // The comment is added after the scrub, so its own "; " survives and the game reads what
        // follows as a comment.
        if (!comment.empty())
            text.append("; ").append(comment);
        m_out.push_back(std::move(text));
    }
    /// A key the game never reads here: SmartCompile leaves it out, otherwise written as it stands.
    void unreadLine(std::string_view key, std::string_view value)
    {
        // Under SmartCompile the key is dropped whatever its value; otherwise it goes out like any
        // other line.
        if (!m_smart)
            line(key, value);
    }
    /// A line that SmartCompile leaves out when `neutral` is true.
    void smartLine(std::string_view key, std::string_view value, bool neutral)
    {
        // Only the pair smart and neutral drops the line: without SmartCompile a neutral value is
        // still written, and with it a value other than the neutral one is kept.
        if (!(m_smart && neutral))
            line(key, value);
    }

    // `index` picks one element of a field that stores several values per record, such as the five
    // Verses or the owner flags.
    std::int64_t num(const Field& f, int index = 0) const { return m_b.getInt(f, m_record, index); }
    float flt(const Field& f) const { return m_b.getFloat(f, m_record); }
    std::string text(const Field& f) const { return m_b.getString(f, m_record); }

    // The throw ends the whole compile; the message names the section, the key, the record and the
    // value that has no place in its list.
    [[noreturn]] void rangeError(std::string_view key, std::int64_t v) const
    {
        throw RangeError(m_section, std::string(key), m_record, v);
    }
    // Only 0 and 1 are accepted, so a stored 2 throws instead of being written as Yes. `key`
    // replaces the field name in the error when the written key is spelt differently.
    std::string yn(const Field& f, std::string_view key = {}) const
    {
        const std::int64_t v = num(f);
        if (v != 0 && v != 1)
            rangeError(key.empty() ? f.name : key, v);
        return v ? "Yes" : "No";
    }
    // The same 0/1 check as yn, spelt True/False, for the keys that the writer spells that way
    // (Powered and Capturable).
    std::string tf(const Field& f) const
    {
        const std::int64_t v = num(f);
        if (v != 0 && v != 1)
            rangeError(f.name, v);
        return v ? "True" : "False";
    }
    // Formats the record's float through decimalText with `digits` digits; D and the Reload and
    // Saboteur lines use it.
    std::string d(const Field& f, int digits) const { return decimalText(double(flt(f)), digits); }
    /// Whether the game reads `key` of this section as 8.8 fixed point.
    bool fixedPoint(std::string_view key) const
    {
        // A key missing from the game's key table for this section kind counts as not fixed point,
        // and D writes it as a plain decimal.
        const game::GameKey* k = game::findGameKey(game::sectionKind(m_section), key);
        return k && (k->parser == "fixed" || k->parser == "lepton");
    }
    // The stored number is looked up in the field's own list; the line carries the entry's id
    // text, and a number with no entry throws.
    std::string ref(const Field& f, std::string_view key = {}) const
    {
        const std::int64_t v = num(f);
        const auto entry = refEntry(f.ref, v);
        if (!entry)
            rangeError(key.empty() ? f.name : key, v);
        return std::string(entry->id);
    }
    /// The armour name as the rules file spells it.
    std::string armor(const Field& f) const
    {
        // Index into the five names: 3 gives "Heavy", while -1 or 5 throws.
        static constexpr std::array<std::string_view, 5> kNames{"None", "Wood", "Light", "Heavy", "Concrete"};
        const std::int64_t v = num(f);
        if (v < 0 || v >= std::int64_t(kNames.size()))
            rangeError(f.name, v);
        return std::string(kNames[std::size_t(v)]);
    }
    /// Yes/No of a flag and whether it equals the game's value when the line is absent.
    bool flag(const Field& f) const { return yn(f) == "Yes"; }

    // Common shapes.
    void I(const Field& f) { line(f.name, str(num(f))); }
    // A whole percentage: a stored 50 becomes "50%".
    void P(const Field& f) { line(f.name, str(num(f)) + "%"); }
    void YN(const Field& f) { line(f.name, yn(f)); }
    /// A decimal with `digits` significant digits; a key the game reads as 8.8 fixed point gets
    /// as many more as it takes to reach the game as set.
    void D(const Field& f, int digits, std::string_view key = {})
    {
        // `key` renames the written key and is also the name looked up for fixed point. Remastered
        // targets go through fixedPoint16Text, the others through fixedPointText, and each gets
        // the plain decimal text as its fallback.
        const std::string_view k = key.empty() ? std::string_view(f.name) : key;
        if (!fixedPoint(k))
            line(k, d(f, digits));
        else if (m_b.target() == GameTarget::Remastered)
            line(k, fixedPoint16Text(flt(f), d(f, digits)));
        else
            line(k, fixedPointText(flt(f), d(f, digits)));
    }

    // These two accessors let the free helpers below read the record and the SmartCompile flag.
    int record() const { return m_record; }
    bool smart() const { return m_smart; }

private:
    // Held by reference, like m_b: the Lines and the SettingsBlock must outlive the writer, which
    // each function here keeps on its own stack.
    Lines& m_out;
    const SettingsBlock& m_b;
    std::string m_section;
    int m_record;
    bool m_smart;
};

// A line holding one space, the separator that stands between sections here and in the fixed
// mission text.
void separator(Lines& out)
{
    out.emplace_back(" ");
}

// The comment lines at the top of a file. Author and description go through oneLineText, so a line
// break typed into them cannot end the comment line early; `webSiteLine` differs between the
// general and the Aftermath header.
void headerComments(Lines& out, const SettingsBlock& b, const HeaderTexts& h, std::string_view webSiteLine)
{
    out.push_back("; Created With " + h.appTitle + ", Version " + h.version);
    out.emplace_back(";");
    out.push_back(std::string(webSiteLine));
    out.push_back("; " + h.appTitle + h.ownership);
    out.push_back("; File Created :" + h.createdDate);
    out.push_back("; Compile Date/Time : " + h.compileDate + "," + h.compileTime);
    out.emplace_back(";");
    out.push_back("; Settings Author : " + oneLineText(b.getString(fields::header::Author), false));
    out.push_back("; Settings Description : " + oneLineText(b.getString(fields::header::Description), false));
    out.emplace_back("; This file is the (C) of the author(s). If it is modified please credit them.");
}

// Dereferences the kind's owner field without a check, so `g` has to be a group whose kind has
// one; in this file only Vehicles, Infantry and Structures are passed.
const Field& ownerField(GroupId g)
{
    return *objectKind(g)->owner;
}

// The section of a structure number for a prerequisite.
std::string structureId(SectionWriter& s, std::string_view key, std::int64_t n)
{
    // Turns a structure number into that structure's section id; a number outside the structure
    // list throws, reported under `key`.
    const auto e = refEntry(Ref::Structure, n);
    if (!e)
        s.rangeError(key, n);
    return std::string(e->id);
}

// Builds the comma list from two stored structure numbers. The first counts only in 1..50, the
// second whenever it is not 0; with `minusOneIsNone`, -1 in the second also means none. Example: 3
// and 0 give one id, and with the vehicles' setting 3 and -1 give the same.
void prerequisiteLine(SectionWriter& s, const Field& pre1, const Field& pre2, bool omitEmptyAlways, bool minusOneIsNone)
{
    std::string list;
    const std::int64_t p1 = s.num(pre1);
    std::int64_t p2 = s.num(pre2);
    if (minusOneIsNone && p2 == -1)
        p2 = 0;
    if (p1 >= 1 && p1 <= 50)
        list = structureId(s, "Prerequisite", p1);
    if (p2 != 0)
        list += "," + structureId(s, "Prerequisite", p2);
    // An empty list, or one reading "None,None", counts as no prerequisite. Structures pass
    // omitEmptyAlways and never get an empty line; vehicles and infantry drop it only under
    // SmartCompile.
    const bool empty = list.empty() || list == "None,None";
    if (empty && (s.smart() || omitEmptyAlways))
        return;
    s.line("Prerequisite", list);
}

void ownerLine(SectionWriter& s, const SettingsBlock& b, GroupId g, bool structureComment)
{
    // The owner names in the game's order, or an empty string when no flag is set; only structures
    // get the trailing comment.
    const std::string list = ownerList(b, g, s.record());
    // No owner flag: a word that names no house, which the game reads as no owner at all.
    if (list.empty())
        s.line("Owner", "none", structureComment ? "Means no-one can build it!" : "");
    else
        s.line("Owner", list);
}

// Primary and Secondary: 0 means none; anything beyond the weapon list cannot be written.
void weaponLine(SectionWriter& s, const Field& f)
{
    // A 0 writes nothing even without SmartCompile; any other number must name an entry of the
    // weapon list, or ref throws.
    const std::int64_t v = s.num(f);
    if (v == 0)
        return;
    s.line(f.name, s.ref(f));
}

// Nothing is written unless the options ask for Name lines. Then the name goes out when `always`
// is set or when it differs from the catalogue's name: a stored "Tank" equal to e.name gives no
// line.
void nameLine(SectionWriter& s, const Field& name, const ObjectEntry& e, const CompileOptions& o, bool always)
{
    if (!o.nameLines())
        return;
    const std::string current = s.text(name);
    if (always || current != e.name)
        s.line("Name", current);
}

// The Image line; returns whether one was written.
bool imageLine(SectionWriter& s, const SettingsBlock& b, GroupId customGroup, const Field& image, bool ownWhenFull)
{
    // A custom image text (the first field of the custom group, for this record) wins outright.
    // Otherwise the image number is resolved first, so an out-of-list number throws even when no
    // Image line would follow.
    const std::string custom = b.getString(group(customGroup).fields[0], s.record());
    if (!custom.empty()) {
        s.line("Image", custom);
        return true;
    }
    const std::int64_t v = s.num(image);
    const std::string id = s.ref(image);
    // The Image line is written when the object borrows another record's image. With `ownWhenFull`
    // it is also written for its own image unless SmartCompile is on; infantry asks for this.
    if (v != s.record() || (ownWhenFull && !s.smart())) {
        s.line("Image", id);
        return true;
    }
    return false;
}

// GuardRange lines that the settings hold no field for but the game's own sections carry.
constexpr std::pair<int, std::string_view> kVehicleGuardRanges[] = {
    {22, "30"}, {23, "30"}, {25, "30"}, {26, "30"}, {27, "5"}, {29, "5"}};

// Writes one vehicle section: "[id]", then its keys in a fixed order, then a separator. `n` is the
// 1-based vehicle number, used both as the list index and as the record.
void writeVehicle(Lines& out, const SettingsBlock& b, int n, const CompileOptions& o)
{
    using namespace fields::vehicles;
    // n must be 1..36; n - 1 indexes the catalogue list without a bounds check.
    const ObjectEntry& e = vehicleList()[std::size_t(n - 1)];
    out.push_back("["s + std::string(e.id) + "]");
    SectionWriter s(out, b, std::string(e.id), n, o.smartCompile);
    // Vehicles keep an empty Prerequisite line unless SmartCompile is on, and a second
    // prerequisite of -1 counts as none.
    prerequisiteLine(s, Prerequisite1, Prerequisite2, false, true);
    s.I(Strength);
    // Armor 0 ("None") is the neutral value and is the one SmartCompile drops.
    s.smartLine("Armor", s.armor(Armor), s.num(Armor) == 0);
    s.smartLine("SelfHealing", s.yn(SelfHealing), !s.flag(SelfHealing));
    s.smartLine("TechLevel", str(s.num(TechLevel)), s.num(TechLevel) == -1);
    s.line("Sight", str(s.num(Sight)));  // the game's own Sight is 0, the neutral value here 1
    s.smartLine("Speed", str(s.num(Speed)), s.num(Speed) == 0);
    ownerLine(s, b, GroupId::Vehicles, false);
    s.I(Cost);
    s.smartLine("Points", str(s.num(Points)), s.num(Points) == 0);
    s.smartLine("Crewed", s.yn(Crewed), !s.flag(Crewed));
    s.smartLine("Passengers", str(s.num(Passengers)), s.num(Passengers) == 0);
    s.smartLine("ROT", str(s.num(ROT)), s.num(ROT) == 0);
    // Ammo -1 is neutral here, as TechLevel -1 is above; other numbers are written.
    s.smartLine("Ammo", str(s.num(Ammo)), s.num(Ammo) == -1);
    s.smartLine("Cloakable", s.yn(Cloakable), !s.flag(Cloakable));
    s.smartLine("Sensors", s.yn(Sensors), !s.flag(Sensors));
    weaponLine(s, Primary);
    weaponLine(s, Secondary);
    // Ships and aircraft are no ground units: the game reads neither NoMovingFire nor Tracked.
    const bool groundUnit = !game::isVessel(e.id) && !game::isAircraft(e.id);
    // Vessels and aircraft get these two keys through unreadLine, so they still appear when
    // SmartCompile is off.
    if (groundUnit)
        s.smartLine("NoMovingFire", s.yn(NoMovingFire), !s.flag(NoMovingFire));
    else
        s.unreadLine("NoMovingFire", s.yn(NoMovingFire));
    s.smartLine("Explodes", s.yn(Explodes), !s.flag(Explodes));
    if (groundUnit)
        s.smartLine("Tracked", s.yn(Tracked), !s.flag(Tracked));
    else
        s.unreadLine("Tracked", s.yn(Tracked));
    s.unreadLine("Reload", s.d(Reload, 2));  // no object kind reads it
    // Fixed GuardRange values, not taken from the settings, written for the listed vehicle numbers
    // whatever SmartCompile says.
    for (const auto& [vehicle, range] : kVehicleGuardRanges)
        if (vehicle == n)
            s.line("GuardRange", range);
    // Kept so the ant branch below writes an Image of its own only when imageLine wrote none.
    const bool wroteImage = imageLine(s, b, GroupId::CustomVehicles, Image, false);
    // For vehicles 27 to 29 the Name line is written even when the options turn Name lines off.
    if (n >= 27 && n <= 29) {
        // The ants need their names and images spelt out; one Name line only (the game keeps the
        // first it reads and a duplicate key is undefined).
        s.line("Name", s.text(Name));
        if (!wroteImage)
            s.line("Image", e.id);
    } else {
        nameLine(s, Name, e, o, false);
    }
    separator(out);
}

// The infantry section follows the same pattern as vehicles, with its own key order; the weapons
// come first. A second prerequisite of -1 is not treated as none here.
void writeInfantry(Lines& out, const SettingsBlock& b, int n, const CompileOptions& o)
{
    using namespace fields::infantry;
    const ObjectEntry& e = infantryList()[std::size_t(n - 1)];
    out.push_back("["s + std::string(e.id) + "]");
    SectionWriter s(out, b, std::string(e.id), n, o.smartCompile);
    prerequisiteLine(s, Prerequisite1, Prerequisite2, false, false);
    weaponLine(s, Primary);
    weaponLine(s, Secondary);
    s.I(Strength);
    s.smartLine("Armor", s.armor(Armor), s.num(Armor) == 0);
    s.smartLine("TechLevel", str(s.num(TechLevel)), s.num(TechLevel) == -1);
    s.line("Sight", str(s.num(Sight)));
    s.smartLine("Speed", str(s.num(Speed)), s.num(Speed) == 0);
    ownerLine(s, b, GroupId::Infantry, false);
    s.I(Cost);
    s.smartLine("Points", str(s.num(Points)), s.num(Points) == 0);
    s.smartLine("DoubleOwned", s.yn(DoubleOwned), !s.flag(DoubleOwned));
    s.smartLine("Infiltrate", s.yn(Infiltrate), !s.flag(Infiltrate));
    s.smartLine("Explodes", s.yn(Explodes), !s.flag(Explodes));
    s.smartLine("Ammo", str(s.num(Ammo)), s.num(Ammo) == -1);
    s.unreadLine("Reload", s.d(Reload, 2));
    s.smartLine("GuardRange", str(s.num(GuardRange)), s.num(GuardRange) == 0);
    nameLine(s, Name, e, o, false);
    s.smartLine("C4", s.yn(C4), !s.flag(C4));
    s.smartLine("Fraidycat", s.yn(Fraidycat), !s.flag(Fraidycat));
    // Every infantry type is crushable and has sensors unless its section says otherwise, so
    // both lines are always written (No would otherwise be lost).
    s.line("Crushable", s.yn(Crushable));
    s.unreadLine("NoMovingFire", s.yn(NoMovingFire));  // read for ground vehicles only
    s.line("Sensors", s.yn(Sensors));
    s.smartLine("SelfHealing", s.yn(SelfHealing), !s.flag(SelfHealing));
    s.smartLine("Cloakable", s.yn(Cloakable), !s.flag(Cloakable));
    // Infantry asks for ownWhenFull: without SmartCompile every infantry section carries an Image
    // line, its own image included.
    imageLine(s, b, GroupId::CustomInfantry, Image, true);
    // The same 0/1 check that yn makes, done by hand so the error names "IsCanine"; 0 is the value
    // SmartCompile drops.
    const std::int64_t canine = s.num(IsCanine);
    if (canine != 0 && canine != 1)
        s.rangeError("IsCanine", canine);
    s.smartLine("IsCanine", canine ? "Yes" : "No", canine == 0);
    separator(out);
}

// The structure sections; omitEmptyAlways drops an empty Prerequisite whether or not SmartCompile
// is on, and Owner "none" carries its warning comment.
void writeStructure(Lines& out, const SettingsBlock& b, int n, const CompileOptions& o)
{
    using namespace fields::structures;
    const ObjectEntry& e = structureList()[std::size_t(n - 1)];
    out.push_back("["s + std::string(e.id) + "]");
    SectionWriter s(out, b, std::string(e.id), n, o.smartCompile);
    prerequisiteLine(s, Prerequisite1, Prerequisite2, true, false);
    s.I(Strength);
    s.smartLine("Armor", s.armor(Armor), s.num(Armor) == 0);
    s.smartLine("TechLevel", str(s.num(TechLevel)), s.num(TechLevel) == -1);
    s.line("Sight", str(s.num(Sight)));
    ownerLine(s, b, GroupId::Structures, true);
    s.I(Cost);
    s.smartLine("Points", str(s.num(Points)), s.num(Points) == 0);
    s.smartLine("Crewed", s.yn(Crewed), !s.flag(Crewed));
    s.smartLine("Bib", s.yn(Bib), !s.flag(Bib));
    s.smartLine("ROT", str(s.num(ROT)), s.num(ROT) == 0);
    s.smartLine("Ammo", str(s.num(Ammo)), s.num(Ammo) == -1);
    s.smartLine("Sensors", s.yn(Sensors), !s.flag(Sensors));
    // Powered and Capturable are spelt True/False; 0 (False) is the value SmartCompile drops.
    s.smartLine("Powered", s.tf(Powered), s.num(Powered) == 0);
    s.smartLine("Unsellable", s.yn(Unsellable), !s.flag(Unsellable));
    // The game places its yards and pens on water unless told otherwise: for them the line
    // always stands.
    const bool waterType = e.id == "SYRD" || e.id == "SPEN" || e.id == "SYRF" || e.id == "SPEF";
    // For the four water types the neutral test is false, so both Yes and No are written; for the
    // others No is neutral.
    s.smartLine("WaterBound", s.yn(WaterBound), !waterType && !s.flag(WaterBound));
    s.smartLine("Storage", str(s.num(Storage)), s.num(Storage) == 0);
    // Here Yes is the neutral value that SmartCompile drops; Repairable below works the same way.
    s.smartLine("BaseNormal", s.yn(BaseNormal), s.flag(BaseNormal));
    s.smartLine("Capturable", s.tf(Capturable), s.num(Capturable) == 0);
    // The game reads Adjacent for every structure, whatever BaseNormal says.
    s.line("Adjacent", str(s.num(Adjacent)));
    s.smartLine("Power", str(s.num(Power)), s.num(Power) == 0);
    weaponLine(s, Primary);
    weaponLine(s, Secondary);
    s.unreadLine("Reload", s.d(Reload, 2));
    s.smartLine("SelfHealing", s.yn(SelfHealing), !s.flag(SelfHealing));
    s.smartLine("Explodes", s.yn(Explodes), !s.flag(Explodes));
    s.smartLine("Repairable", s.yn(Repairable), s.flag(Repairable));
    s.smartLine("Invisible", s.yn(Invisible), !s.flag(Invisible));
    s.smartLine("Cloakable", s.yn(Cloakable), !s.flag(Cloakable));
    nameLine(s, Name, e, o, n >= 48);  // the ant buildings always carry their names
    imageLine(s, b, GroupId::CustomStructures, Image, false);
    separator(out);
}

// The civilian buildings stay repairable, as they are in the stock game (whose own file
// misspells the key that would change it).
void writeCivilianBuildings(Lines& out)
{
    // Fixed text, no settings read: 37 sections V01 to V37. Numbers below 10 get a leading zero,
    // so n = 7 gives "[V07]" and n = 12 gives "[V12]"; only V01 gets Capturable=true.
    out.emplace_back(";Civilian Buildings");
    for (int n = 1; n <= 37; ++n) {
        out.push_back(n < 10 ? "[V0" + str(n) + "]" : "[V" + str(n) + "]");
        out.emplace_back("Strength=400");
        out.emplace_back("Points=5");
        out.emplace_back("Armor=wood");
        if (n == 1)
            out.emplace_back("Capturable=true");
        separator(out);
    }
}

// An entry belongs to the Aftermath pass exactly when its add-on is Aftermath; the Main pass takes
// every other entry, so each entry lands in one pass.
bool inPass(GroupId g, int n, Pass pass)
{
    return (addOnOf(g, n) == AddOn::Aftermath) == (pass == Pass::Aftermath);
}

// The poll after every object: false when the user cancelled.
bool poll(Progress& progress, int done, int total)
{
    return progress.advance(done, total);
}

// The raw 8.8 value (256 = 1.0) the game reads from the shortest decimal text of `value`
// (0 <= value < 256): its whole part, and its fraction times 256, cut.
std::uint16_t fixedOfShortestText(float value)
{
    char buf[128];
    // to_chars with a float, the fixed format and no precision gives the shortest text that reads
    // back as the same float: 0.1f gives "0.1".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    // There is no point for a whole number; min(point, size) then lets the whole part take the
    // full text.
    const std::size_t point = text.find('.');
    int whole = 0;
    std::from_chars(text.data(), text.data() + std::min(point, text.size()), whole);
    // Nine digits of the fraction decide: a fraction of 1/256 steps never needs more than eight.
    std::int64_t fraction = 0;
    // Without a point the fraction digits are empty and the fraction stays 0.
    const std::string_view digits = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // The fraction digits are padded with zeros to nine places: "0.1" gives 100000000, and "0.5"
    // gives 500000000.
    for (std::size_t i = 0; i < 9; ++i)
        fraction = fraction * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    // Truncates the fraction to 1/256 steps and packs it under the whole part. Example: 1.5 gives
    // 1 << 8 | (500000000 * 256 / 10^9 = 128) = 384; 0.1 gives 25. The whole part fits only
    // because callers keep value below 256.
    return std::uint16_t((whole << 8) | int(fraction * 256 / 1000000000));
}

// The shortest decimal text the game reads as the raw 8.8 value `target`; of the texts of that
// length, the one nearest to `value`.
std::string shortestFixedText(std::uint16_t target, float value)
{
    // The whole part in the high byte, the 1/256 steps in the low byte; a target of 512 has no
    // fraction and comes back as "2".
    const int whole = target >> 8;
    const int fraction = target & 0xFF;
    if (fraction == 0)
        return std::to_string(whole);
    // n fraction digits F read as F * 256 / 10^n, cut: three digits always hit every 1/256 step.
    for (int n = 1, scale = 10;; ++n, scale *= 10) {
        // F read as F * 256 / scale, cut, equals `fraction` for every F in lo..hi. Example:
        // fraction 25 with one digit gives lo = 505/256 = 1 and hi = 259/256 = 1, so "0.1";
        // fraction 1 finds no F at one or two digits and gets 4..7 at three.
        const int lo = (fraction * scale + 255) / 256;
        const int hi = ((fraction + 1) * scale - 1) / 256;
        if (lo > hi)
            continue;
        // Of the digit values that hit the target, the one closest to the scaled fraction of
        // `value` is taken; clamping keeps the rounded value inside lo..hi.
        const double wanted = (double(value) - whole) * scale;
        const int f = std::clamp(int(std::lround(wanted)), lo, hi);
        std::string digits = std::to_string(f);
        // Pads to exactly n digits: n = 3 with f = 4 gives "004", so "0.004", which reads back as
        // 4 * 256 / 1000 = 1.
        digits.insert(0, std::size_t(n) - std::min(digits.size(), std::size_t(n)), '0');
        return std::to_string(whole) + "." + digits;
    }
}

}  // namespace

// Keeps the parts for callers and builds the message, e.g. "Cannot compile: [General]
// UnitCrateType (record 1) holds 99, which is not in its list."
RangeError::RangeError(std::string sec, std::string k, int rec, std::int64_t v)
    : std::runtime_error("Cannot compile: [" + sec + "] " + k + " (record " + std::to_string(rec) + ") holds "
                         + std::to_string(v) + ", which is not in its list.")
    , section(std::move(sec))
    , key(std::move(k))
    , record(rec)
    , value(v)
{}

// Joins, with commas, the game names of the set owner flags of `record`; the result is empty when
// no flag is set, which ownerLine turns into "none".
std::string ownerList(const SettingsBlock& b, GroupId g, int record)
{
    const Field& owner = ownerField(g);
    std::string list;
    // Walks the positions in the order the Owner line lists them and finds, for each, the stored
    // index whose listPosition matches.
    for (std::uint8_t position = 0; position < kOwnerFlags.size(); ++position) {
        // The flags are stored in another order than Owner lists them.
        std::size_t stored = 0;
        // A linear search of the flag table; it relies on the table holding every position from 0
        // to its size minus 1.
        while (kOwnerFlags[stored].listPosition != position)
            ++stored;
        if (b.getInt(owner, record, int(stored)) == 0)
            continue;
        if (!list.empty())
            list += ",";
        list += kOwnerFlags[stored].gameName;
    }
    return list;
}

// Only these four powerups read their data as fixed point; the rest read a whole number.
bool powerupDataIsFixed(int n)
{
    const std::string_view id = powerupList()[std::size_t(n - 1)].id;
    return id == "Armor" || id == "Firepower" || id == "Speed" || id == "Invulnerability";
}

// The data text of one Powerups line, shaped by how the game reads that powerup. A NaN or infinite
// value gives the fixed message text in place of a number.
std::string powerupDataText(int n, double data, GameTarget target)
{
    if (!std::isfinite(data))
        return "Error : No decimal point in string!";
    if (!powerupDataIsFixed(n)) {
        // The game reads these through atoi: a whole number without a point.
        const double whole = std::trunc(data);
        return std::abs(whole) < 1e15 ? std::to_string(std::int64_t(whole)) : trimmedFixedText(whole);
    }
    // Multipliers and durations: the game reads data without a point as a raw whole number
    // that it then divides by 256.
    std::string text = target == GameTarget::Remastered ? fixedPoint16Text(float(data), trimmedFixedText(data))
                                                        : fixedPointText(float(data), trimmedFixedText(data));
    // A fixed-point value left without a point gets ".0": "2" becomes "2.0", so the game does not
    // take it as raw 2, that is 2/256.
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string fixedPoint16Text(float value, std::string written)
{
    if (!(value >= 0.0f && value < 65536.0f))
        return written;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(value));
    std::string out = text;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// Outside 0 to 256, or for NaN, `written` stands. Otherwise the raw target is taken from the
// shortest text of the float: the user's text is kept when the game parses it to the same raw
// value, and only then is the shortest text that hits it built.
std::string fixedPointText(float value, std::string written)
{
    if (!(value >= 0.0f && value < 256.0f))
        return written;
    const std::uint16_t target = value == 0.0f ? 0 : fixedOfShortestText(value);
    if (game::parseFixed(written) == target)
        return written;
    return shortestFixedText(target, value);
}

// Writes the file header, the notes on active enhancements (each needs both the installed add-on
// and its option), a RequiredAddOns section when any add-on bit is set, and then [General] with
// its keys in a fixed order under group comments.
void writeGeneralSection(Lines& out, const SettingsBlock& b, const CompileOptions& o, const HeaderTexts& h)
{
    using namespace fields::general;
    headerComments(out, b, h, "; Visit the Quorvane 98 web site at, " + h.webSite);
    if (o.installed.counterstrike && o.useCSEnhance) {
        out.emplace_back(";");
        out.emplace_back("; Counterstrike Enhancements are Active!");
    }
    if (o.installed.aftermath && o.amEnhanced) {
        out.emplace_back(";");
        out.emplace_back("; AfterMath Enhancements are Active!");
    }
    const std::int64_t addOns = b.getInt(fields::header::AddOnFlags);
    if (addOns != 0) {
        out.emplace_back(";");
        out.emplace_back("; The Following Section will be used in a future Version of Quorvane.");
        out.emplace_back("[RequiredAddOns]");
        if (addOns & kRequiresCounterstrike)
            out.emplace_back("CSM=Yes");
        if (addOns & kRequiresAftermath)
            out.emplace_back("AM=Yes");
    }
    separator(out);

    out.emplace_back("[General]");
    SectionWriter s(out, b, "General", 1, o.smartCompile);
    // Writes a separator line and then a group comment, keeping the blank line before each group
    // inside [General].
    const auto comment = [&out](const char* text) {
        separator(out);
        out.emplace_back(text);
    };
    s.I(CrateMinimum);
    s.I(CrateMaximum);
    s.D(CrateRadius, 3);
    s.D(CrateRegen, 3);
    // Crate types are written by list id; an out-of-list number throws here instead of writing a
    // bad id.
    s.line("UnitCrateType", s.ref(UnitCrateType));
    s.P(WaterCrateChance);
    s.I(SoloCrateMoney);
    s.line("SilverCrate", s.ref(SilverCrate));
    s.line("WaterCrate", s.ref(WaterCrate));
    s.line("WoodCrate", s.ref(WoodCrate));
    comment("; Special Weapons");
    s.D(ChronoDuration, 5);
    s.YN(ChronoKillCargo);
    s.I(ChronoTechLevel);
    s.I(GPSTechLevel);
    s.D(GapRadius, 5);
    s.D(GapRegenInterval, 3);
    s.D(IronCurtain, 3);
    s.I(ParaTech);
    s.I(ParabombTech);
    s.D(RadarJamRadius, 3);
    s.I(SpyPlaneTech);
    s.I(BadgerBombCount);
    comment("; ChronoSide Effects");
    s.P(QuakeChance);
    s.P(QuakeDamage);
    s.P(VortexChance);
    s.I(VortexDamage);
    s.I(VortexRange);
    s.I(VortexSpeed);
    comment("; Repair and Refit");
    s.P(RefundPercent);
    s.D(ReloadRate, 3);
    s.P(RepairPercent);
    s.D(RepairRate, 3);
    s.I(RepairStep);
    s.P(URepairPercent);
    s.I(URepairStep);
    comment("; Combat and Damage");
    s.D(TurboBoost, 3);
    s.I(APMineDamage);
    s.I(AVMineDamage);
    s.I(AtomDamage);
    s.D(BallisticScatter, 3);
    s.I(BridgeStrength);
    s.D(C4Delay, 3);
    s.D(Crush, 3);
    s.D(ExpSpread, 3);
    s.I(FireSupress);
    s.D(HomingScatter, 3);
    s.I(MaxDamage);
    s.I(MinDamage);
    // The game reads OreExplosive as a number: "Yes" would be false.
    const std::string oreExplosive = s.yn(OreExplosive);
    s.line("OreExplosive", oreExplosive == "Yes" ? "1" : "0");
    s.YN(PlayerAutoCrush);
    s.YN(PlayerReturnFire);
    s.YN(PlayerScatter);
    s.P(ProneDamage);
    s.YN(TreeTargeting);
    s.I(Incoming);
    comment("; Income and Production");
    s.I(BailCount);
    s.D(BuildSpeed, 3);
    s.D(BuildupTime, 3);
    s.I(GemValue);
    s.I(GoldValue);
    s.I(GrowthRate);
    s.YN(OreGrows);
    s.YN(OreSpreads);
    s.D(OreTruckRate, 3);
    s.YN(SeparateAircraft);
    s.D(SurvivorRate, 3);
    comment("; Audio/visual map controls");
    s.YN(AllyReveal);
    s.P(ConditionRed);
    s.P(ConditionYellow);
    s.I(DropZoneRadius);
    // EnemyHealth is written only when the chosen game target reads that key in [General].
    if (game::keyPlace(b.target(), "General", "EnemyHealth") != game::KeyPlace::NotRead)
        s.YN(EnemyHealth);
    s.I(Gravity);
    s.D(IdleActionFrequency, 3);
    s.D(MessageDelay, 3);
    // MovieTime is fixed text, with no settings field behind it.
    out.emplace_back("MovieTime=.06");
    s.YN(NamedCivilians);
    s.D(SavourDelay, 3);
    s.D(ShroudRate, 3);
    s.I(SpeakDelay);
    s.D(TimerWarning, 3);
    s.YN(FlashLowPower);
    comment("; Computer and movement controls");
    s.YN(CurleyShuffle);
    s.D(BaseBias, 3);
    // The written key spells "Defense", while the field spells it otherwise; the fixed-point
    // lookup uses the written key.
    s.D(BaseDefenceDelay, 3, "BaseDefenseDelay");
    s.D(CloseEnough, 3);
    s.I(DamageDelay);
    s.D(GameSpeedBias, 3);
    // Dropped under SmartCompile, otherwise written as a whole number.
    s.unreadLine("LZScanRadius", str(s.num(LZScanRadius)));
    s.YN(MineAware);
    s.D(Stray, 3);
    s.D(SubmergeDelay, 3);
    s.D(SuspendDelay, 3);
    s.I(SuspendPriority);
    s.D(TeamDelay, 3);
    comment("; Miscellaneous controls");
    s.YN(FineDiffControl);
    s.YN(MCVUndeploy);
}

// Fixed theme lines, no settings read; the section opens with its separator.
void writeThemeSection(Lines& out)
{
    separator(out);
    out.emplace_back("[ThemeControl]");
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
        out.emplace_back(l);
}

// `smart` only affects AIPlayers, which goes through unreadLine; every other key here is always
// written.
void writeMultiplayerSection(Lines& out, const SettingsBlock& b, bool smart)
{
    using namespace fields::multiplayer;
    separator(out);
    out.emplace_back("[MultiplayerDefaults]");
    SectionWriter s(out, b, "MultiplayerDefaults", 1, smart);
    s.I(Money);
    s.I(MaxMoney);
    for (const Field* f : {&ShadowGrow, &Bases, &OreGrows, &Crates})
        s.YN(*f);
    s.unreadLine("AIPlayers", s.yn(AIPlayers));
    s.YN(CaptureTheFlag);
}

// Every recharge time goes out with three digits through D; Saboteur is the one key dropped under
// SmartCompile.
void writeRechargeSection(Lines& out, const SettingsBlock& b, bool smart)
{
    using namespace fields::recharge;
    separator(out);
    out.emplace_back("[Recharge]");
    SectionWriter s(out, b, "Recharge", 1, smart);
    for (const Field* f : {&Chrono, &GPS, &IronCurtain, &Nuke, &ParaBomb, &Paratrooper})
        s.D(*f, 3);
    s.unreadLine("Saboteur", s.d(Saboteur, 3));
    for (const Field* f : {&Sonar, &SpyPlane})
        s.D(*f, 3);
}

// Fixed object limits, no settings read.
void writeMaximumsSection(Lines& out)
{
    separator(out);
    out.emplace_back("[Maximums]");
    for (const char* l :
         {"Players=8",   "Aircraft=100",  "Anim=100", "Building=500", "Bullet=50",   "Factory=32", "Infantry=500",
          "Overlay=1",   "Projectile=20", "Smudge=1", "Team=60",      "TeamType=60", "Template=1", "Terrain=500",
          "TrigType=80", "Trigger=200",   "Unit=500", "Vessel=100",   "Warhead=10",  "Weapon=55"})
        out.emplace_back(l);
}

// Built without the smart flag, so every key is written; floats through D with three digits, and
// whole-number keys through I.
void writeAISection(Lines& out, const SettingsBlock& b)
{
    using namespace fields::ai;
    separator(out);
    out.emplace_back("[AI]");
    SectionWriter s(out, b, "AI");
    for (const Field* f : {&AttackInterval, &AttackDelay, &PatrolScan})
        s.D(*f, 3);
    // The whole-number keys are written as whole numbers: the game reads them through atoi.
    s.I(CreditReserve);
    for (const Field* f : {&PathDelay, &OreNearScan, &OreFarScan, &AutocreateTime})
        s.D(*f, 3);
    s.I(InfantryReserve);
    // Written as "InfantryBaseMult", the game's key, whatever the field is called.
    s.D(InfantryBaseMulti, 3, "InfantryBaseMult");
    s.I(PowerSurplus);
    s.I(BaseSizeAdd);
    // Each building type's ratio is followed right away by its limit, which gives the file's
    // interleaved order.
    const std::pair<const Field*, const Field*> ratios[] = {{&RefineryRatio, &RefineryLimit},
                                                            {&BarracksRatio, &BarracksLimit},
                                                            {&WarRatio, &WarLimit},
                                                            {&DefenseRatio, &DefenseLimit},
                                                            {&AARatio, &AALimit},
                                                            {&TeslaRatio, &TeslaLimit},
                                                            {&HelipadRatio, &HelipadLimit},
                                                            {&AirstripRatio, &AirstripLimit}};
    for (const auto& [ratio, limit] : ratios) {
        s.D(*ratio, 3);
        s.I(*limit);
    }
    s.YN(CompEasyBonus);
    s.YN(Paranoid);
    s.P(PowerEmergency);
}

// Every IQ key is written as a whole number.
void writeIQSection(Lines& out, const SettingsBlock& b)
{
    using namespace fields::iq;
    separator(out);
    out.emplace_back("[IQ]");
    SectionWriter s(out, b, "IQ");
    for (const Field* f : {&MaxIQLevels,
                           &SuperWeapons,
                           &Production,
                           &GuardArea,
                           &RepairSell,
                           &AutoCrush,
                           &Scatter,
                           &ContentScan,
                           &Aircraft,
                           &Harvester,
                           &SellBack})
        s.I(*f);
}

// One section per country, record n = 1..8; seven multipliers, each a three-digit decimal checked
// for fixed point.
void writeCountrySections(Lines& out, const SettingsBlock& b)
{
    using namespace fields::countries;
    for (int n = 1; n <= 8; ++n) {
        const std::string name(countryList()[std::size_t(n - 1)].id);
        separator(out);
        out.push_back("[" + name + "]");
        SectionWriter s(out, b, name, n);
        for (const Field* f : {&Firepower, &Groundspeed, &Airspeed, &Armor, &ROF, &Cost, &BuildTime})
            s.D(*f, 3);
    }
}

// Three difficulty sections, record n = 1..3. The delays get two digits, the rest three, and a
// separator follows the last one.
void writeDifficultySections(Lines& out, const SettingsBlock& b)
{
    using namespace fields::difficulty;
    for (int n = 1; n <= 3; ++n) {
        const std::string name(difficultyList()[std::size_t(n - 1)].id);
        separator(out);
        out.push_back("[" + name + "]");
        SectionWriter s(out, b, name, n);
        s.D(Firepower, 3, "FirePower");  // the game's spelling
        for (const Field* f : {&Groundspeed, &Airspeed, &BuildTime, &Armor, &ROF, &Cost})
            s.D(*f, 3);
        s.D(RepairDelay, 2);
        s.D(BuildDelay, 2);
        s.YN(BuildSlowdown);
        s.YN(DestroyWalls);
        s.YN(ContentScan);
    }
    separator(out);
}

// Writes the vehicle and infantry sections of this pass, then, in the main pass only, the
// structures and the civilian buildings. Returns false as soon as progress reports a cancel, with
// `out` holding only part of the text.
bool writeObjectSections(Lines& out, const SettingsBlock& b, Pass pass, const CompileOptions& o, Progress& progress)
{
    const bool main = pass == Pass::Main;
    // The total counts every entry: 112 in the main pass, 62 otherwise. Skipped entries are not
    // counted in `done`, so the bar can end below the total.
    const int total = 36 + 26 + (main ? 50 : 0);
    int done = 0;
    separator(out);
    out.emplace_back(";Vehicles");
    for (int n = 1; n <= 36; ++n) {
        // Vehicles 27 to 29 are written only when enhancements are active, and only in the pass
        // their add-on falls in.
        if (!inPass(GroupId::Vehicles, n, pass) || (n >= 27 && n <= 29 && !o.enhancementsActive()))
            continue;
        writeVehicle(out, b, n, o);
        if (!poll(progress, ++done, total))
            return false;
    }
    separator(out);
    out.emplace_back(";Infantry");
    for (int n = 1; n <= 26; ++n) {
        if (!inPass(GroupId::Infantry, n, pass))
            continue;
        writeInfantry(out, b, n, o);
        if (!poll(progress, ++done, total))
            return false;
    }
    out.emplace_back(";Structures");
    // The Aftermath pass stops after the ";Structures" comment line, since structures and civilian
    // buildings belong to the main pass.
    if (!main)
        return true;
    for (int n = 1; n <= 50; ++n) {
        // Structures 48 and 49 are left out unless enhancements are active; the others are all
        // written in the main pass.
        if ((n == 48 || n == 49) && !o.enhancementsActive())
            continue;
        writeStructure(out, b, n, o);
        if (!poll(progress, ++done, total))
            return false;
    }
    writeCivilianBuildings(out);
    return true;
}

// Weapon sections of this pass. Progress gets the weapon number out of 43, so entries skipped by
// the pass still move the bar.
bool writeWeaponSections(Lines& out, const SettingsBlock& b, Pass pass, const CompileOptions& o, Progress& progress)
{
    using namespace fields::weapons;
    out.emplace_back(";Weapon Statistics");
    for (int n = 1; n <= 43; ++n) {
        if (!inPass(GroupId::Weapons, n, pass))
            continue;
        const std::string id(weaponList()[std::size_t(n - 1)].id);
        out.push_back("[" + id + "]");
        SectionWriter s(out, b, id, n, o.smartCompile);
        s.I(Damage);
        s.I(ROF);
        s.D(Range, 3);
        s.line("Projectile", s.ref(Projectile));
        s.line("Warhead", s.ref(Warhead));
        s.I(Speed);
        s.smartLine("Anim", s.ref(Anim), s.num(Anim) == 0);
        // A custom report text wins and is written even under SmartCompile; otherwise the listed
        // sound is written under its file spelling, and 0 is the neutral value.
        const std::string custom = b.getString(fields::customWeapons::Report, n);
        if (!custom.empty())
            s.line("Report", custom);
        else
            s.smartLine("Report", game::writtenSoundName(s.ref(Report)), s.num(Report) == 0);
        // Burst 1 is the neutral value here, not 0.
        s.smartLine("Burst", str(s.num(Burst)), s.num(Burst) == 1);
        for (const Field* f : {&Camera, &Charges, &Supress, &TurboBoost})
            s.smartLine(f->name, s.yn(*f), !s.flag(*f));
        separator(out);
        if (!poll(progress, n, 43))
            return false;
    }
    return true;
}

// All 18 projectile sections, with no pass filter; progress is reported out of 18.
bool writeProjectileSections(Lines& out, const SettingsBlock& b, const CompileOptions& o, Progress& progress)
{
    using namespace fields::projectiles;
    out.emplace_back(";Projectile Statistics");
    for (int n = 1; n <= 18; ++n) {
        const std::string id(projectileList()[std::size_t(n - 1)].id);
        out.push_back("[" + id + "]");
        SectionWriter s(out, b, id, n, o.smartCompile);
        // A flag is neutral when it equals the game's value for an absent key: false for most,
        // true for AG. `key` also renames the key in range errors.
        const auto flagLine = [&s](const Field& f, bool gameDefault, std::string_view key = {}) {
            s.smartLine(key.empty() ? f.name : key, s.yn(f, key), s.flag(f) == gameDefault);
        };
        flagLine(AA, false);
        flagLine(AG, true);
        flagLine(ASW, false);
        flagLine(Animates, false);
        flagLine(Arcing, false);
        s.smartLine("Arm", str(s.num(Arm)), s.num(Arm) == 0);
        flagLine(Degenerates, false);
        flagLine(Dropping, false);
        s.line("Frames", str(s.num(Frames)));  // the game's own Frames is 0, the neutral value here 1
        flagLine(Gigundo, false);
        flagLine(High, false);
        const std::string custom = b.getString(fields::customProjectiles::Image, n);
        // Image is written in every section: the custom text if set, otherwise the listed image
        // id.
        s.line("Image", custom.empty() ? s.ref(Image) : custom);
        flagLine(Inaccurate, false, "Inaccuate");  // the game's spelling
        flagLine(Inviso, false);
        flagLine(Parachuted, false);
        flagLine(Proximity, false);
        s.smartLine("ROT", str(s.num(ROT)), s.num(ROT) == 0);
        flagLine(Ranged, false);
        s.unreadLine("RangeLimit", str(s.num(RangeLimit)));  // no projectile reads it
        flagLine(Rotates, false);
        // Every projectile casts a shadow unless its section says No.
        if (!s.flag(Shadow))
            s.line("Shadow", "No");
        flagLine(Translucent, false);
        flagLine(UnderWater, false);
        separator(out);
        if (!poll(progress, n, 18))
            return false;
    }
    return true;
}

// Warhead sections of this pass, built without the smart flag so every key is written, with an
// extra separator after the last one.
bool writeWarheadSections(Lines& out, const SettingsBlock& b, Pass pass, Progress& progress)
{
    using namespace fields::warheads;
    out.emplace_back(";Warhead Characteristics");
    for (int n = 1; n <= 9; ++n) {
        if (!inPass(GroupId::Warheads, n, pass))
            continue;
        const std::string id(warheadList()[std::size_t(n - 1)].id);
        out.push_back("[" + id + "]");
        SectionWriter s(out, b, id, n);
        s.D(Spread, 3);
        s.YN(Wall);
        s.YN(Wood);
        s.YN(Ore);
        std::string verses;
        // The five Verses values become one comma list of percentages, e.g. 10, 20, 30, 40 and 50
        // give "10%,20%,30%,40%,50%".
        for (int i = 0; i < 5; ++i)
            verses += (i ? "," : "") + str(s.num(Verses, i)) + "%";
        s.line("Verses", verses);
        s.I(Explosion);
        s.I(InfDeath);
        separator(out);
        if (!poll(progress, n, 9))
            return false;
    }
    separator(out);
    return true;
}

// Nine land sections: four movement percentages and a Yes/No Buildable flag each.
void writeLandSections(Lines& out, const SettingsBlock& b)
{
    using namespace fields::lands;
    out.emplace_back(";Land Types");
    for (int n = 1; n <= 9; ++n) {
        const std::string name(landList()[std::size_t(n - 1)].id);
        out.push_back("[" + name + "]");
        SectionWriter s(out, b, name, n);
        s.P(Foot);
        s.P(Track);
        s.P(Wheel);
        s.P(Float);
        s.YN(Buildable);
        separator(out);
    }
}

// One [Powerups] section holding 17 keys, each a powerup id with "shares,image,data"; each key
// uses its own record n, and an image error is reported under that key.
void writePowerupSection(Lines& out, const SettingsBlock& b)
{
    using namespace fields::powerups;
    out.emplace_back(";Crate Powerups");
    out.emplace_back("[Powerups]");
    for (int n = 1; n <= 17; ++n) {
        const std::string key(powerupList()[std::size_t(n - 1)].id);
        SectionWriter s(out, b, "Powerups", n);
        s.line(key,
               str(s.num(Shares)) + "," + s.ref(Image, key) + ","
                   + powerupDataText(n, double(s.flt(Data)), b.target()));
    }
    separator(out);
}

// Fixed mission sections, written line for line and ending with the closing comment; no settings
// are read.
void writeMissionSections(Lines& out)
{
    static constexpr const char* kLines[] = {";Mission Settings. DO NOT ALTER THESE OR RA WILL CRASH",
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
                                             "; End of Rules.INI"};
    for (const char* l : kLines)
        out.emplace_back(l);
}

// The [Aftermath] section, optionally preceded by the header with the older web site line, for
// output that carries it on its own; the keys are whole numbers and percentages.
void writeAftermathSection(Lines& out, const SettingsBlock& b, const HeaderTexts& h, bool withHeader)
{
    using namespace fields::aftermath;
    if (withHeader)
        headerComments(out, b, h, "; Visit the Quorvane97 web site at, " + h.oldWebSite);
    out.emplace_back("[Aftermath]");
    SectionWriter s(out, b, "Aftermath");
    s.I(MTankDistance);
    s.P(QuakeUnitDamage);
    s.P(QuakeBuildingDamage);
    s.P(QuakeInfantryDamage);
    s.I(QuakeDelay);
    s.I(CarrierLaunchDelay);
    s.I(ChronoTankDuration);
    separator(out);
}

}  // namespace qrvn::core
