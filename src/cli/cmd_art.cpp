// qrvn-cli cameo and mix: the game's pictures from the player's own game files.
#include "art/cameo.h"
#include "art/mixfile.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/pngfile.h"
#include "cli/settingsio.h"
#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "text/asciitext.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <system_error>

namespace qrvn::cli {

namespace {

using namespace core::art;

// One requested picture, resolved from a command-line identifier before any file is read, so that
// a bad identifier ends the run with a usage error.
struct Wanted
{
    std::string id;  ///< as the catalogue or the superweapon icon spells it
    core::GroupId group = core::GroupId::Infantry;
    // Positions in the object list start at 1, so 0 cannot name an object and marks a superweapon
    // instead.
    int record = 0;  ///< 0: a superweapon
    // Points into the superweapons() table and is read only when record is 0.
    std::string_view superweaponIcon;
};

// An object identifier (infantry, vehicles, structures, in that order) or a superweapon's icon
// name ("GPSS", "GPSSICON" or "GPSSICON.SHP").
std::optional<Wanted> wantedOf(std::string_view id)
{
    // The groups are tried in this order, so an identifier found in two groups resolves to the
    // earlier one.
    for (core::GroupId g : {core::GroupId::Infantry, core::GroupId::Vehicles, core::GroupId::Structures})
        if (const auto n = core::findObject(core::objectList(g), id, true))
            return Wanted{std::string(core::objectList(g)[std::size_t(*n - 1)].id), g, *n, {}};
    const std::string name = core::text::upperAscii(id);
    for (const SuperweaponInfo& s : superweapons()) {
        // Strips the eight-character "ICON.SHP" suffix, so "GPSSICON.SHP" gives the stem "GPSS".
        const std::string_view stem = s.icon.substr(0, s.icon.size() - std::string_view("ICON.SHP").size());
        // The upper-cased name matches when it is the stem, the stem plus "ICON", or the whole
        // file name, as in "GPSS", "GPSSICON" and "GPSSICON.SHP".
        if (name == stem || name + ".SHP" == s.icon || name == s.icon)
            return Wanted{std::string(stem), core::GroupId::Infantry, 0, s.icon};
    }
    return std::nullopt;
}

// Formats a value as exactly eight upper-case hex digits, with leading zeros, so 255 becomes
// "000000FF".
std::string hex8(std::uint32_t v)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

}  // namespace

// Writes one PNG per requested object into the output folder. A failure on one object is reported
// and the loop goes on to the next, so the run exits 1 if any picture fails and 0 only if all of
// them are written.
int runCameo(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("cameo");
    std::vector<std::string> positional;
    std::string outFolder, settingsFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--settings") {
            if (i + 1 >= args.size())
                return usageError(self, err, a + " needs a value");
            (a == "-o" ? outFolder : settingsFile) = args[++i];
        } else if (a.starts_with("-") && a.size() > 1) {
            return usageError(self, err, "unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2)
        return usageError(self, err, "expected a game folder and at least one object identifier");
    if (outFolder.empty())
        return usageError(self, err, "expected -o OUT_DIR");
    // Every identifier is resolved before the game folder is opened, so a misspelt one stops the
    // run before anything is written.
    std::vector<Wanted> wanted;
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const auto w = wantedOf(positional[i]);
        if (!w)
            return usageError(self, err, "\"" + positional[i] + "\" is no infantry, vehicle, structure or superweapon");
        wanted.push_back(*w);
    }

    // Without --settings, cameo file names come from the default settings block.
    core::SettingsBlock block = core::defaultBlock();
    if (!settingsFile.empty() && !loadSettingsOrReport(self, settingsFile, block, err))
        return kExitError;
    const std::filesystem::path gameFolder = positional[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(gameFolder, ec))
        return failure(self, err, "\"" + positional[0] + "\" is not a folder");
    CameoLibrary library(gameFolder);
    for (const std::string& problem : library.archives().problems())
        warning(self, err, problem);
    if (!library.hasArt())
        return failure(self,
                       err,
                       "no game art in \"" + positional[0]
                           + "\": the pictures come from the game's REDALERT.MIX (or its loose files)");
    const std::filesystem::path folder = outFolder;
    // The path is refused only when it exists as something other than a folder, because
    // create_directories would fail on it anyway.
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return failure(self, err, "\"" + outFolder + "\" is not a folder; nothing was written");
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return failure(self, err, "cannot make the folder \"" + outFolder + "\": " + ec.message());

    int status = kExitOk;
    for (const Wanted& w : wanted) {
        // A non-zero record means an object, looked up through the settings block, and 0 means a
        // superweapon icon named directly.
        const Cameo& cameo =
            w.record ? library.objectCameo(block, w.group, w.record) : library.cameo(w.superweaponIcon);
        if (cameo.status == Cameo::Status::Missing) {
            // For a missing object cameo, the expected file name is worked out from the settings.
            // An empty result means the game loads no cameo for that object at all.
            const auto file = w.record ? cameoFileName(block, w.group, w.record) : std::optional(cameo.file);
            report(
                self,
                err,
                w.id + ": "
                    + (file ? "no " + *file + " in the game's files" : std::string("the game loads no cameo for it")));
            status = kExitError;
            continue;
        }
        if (cameo.status == Cameo::Status::Failed) {
            report(self, err, w.id + ": " + cameo.error);
            status = kExitError;
            continue;
        }
        std::string error;
        const auto png = pngBytes(cameo.image, error);
        const std::filesystem::path target = folder / (w.id + ".png");
        if (!png) {
            report(self, err, w.id + ": " + error);
            status = kExitError;
            continue;
        }
        // The output path is checked per object, so a refused target skips only that picture.
        if (!checkOutputs(self, {target}, {}, err)) {
            status = kExitError;
            continue;
        }
        // A returned value means the write failed, and it carries the system's text for the
        // message.
        if (const auto failed = core::writeFileAtomically(target, *png)) {
            report(self, err, core::saveErrorMessage(target.string(), failed->systemText));
            status = kExitError;
            continue;
        }
        out << target.string() << ": " << cameo.file << " from " << cameo.where << ", " << cameo.image.width << "x"
            << cameo.image.height << "\n";
    }
    return status;
}

// Lists the entries of one MIX archive as tab-separated hex id, offset and size. Each line gets a
// fourth column with the art name whose id matches, when there is one.
int runMix(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("mix");
    if (args.size() != 2 || args[0] != "list")
        return usageError(self, err, "expected list ARCHIVE");
    std::string error;
    const auto source = fileSource(args[1], error);
    if (!source)
        return failure(self, err, error);
    const auto mix = MixArchive::open(source);
    if (!mix)
        return failure(self, err, "\"" + args[1] + "\": " + mix.error);
    // Hashes every known art name into its MixId. When two names share an id, emplace keeps the
    // first name.
    std::map<MixId, std::string_view> names;
    for (const std::string& n : knownArtNames())
        names.emplace(mixId(n), n);
    // The header line reads, for example, "# extended, enciphered index, 3 entries".
    out << "# " << (mix->extended() ? "extended" : "plain") << (mix->encrypted() ? ", enciphered index" : "")
        << (mix->hasDigest() ? ", SHA-1 digest" : "") << ", " << mix->entries().size()
        << (mix->entries().size() == 1 ? " entry\n" : " entries\n");
    for (const MixEntry& e : mix->entries()) {
        const auto it = names.find(e.id);
        out << hex8(e.id) << "\t" << e.offset << "\t" << e.size;
        if (it != names.end())
            out << "\t" << it->second;
        out << "\n";
    }
    // The listing is printed before the digest is checked, so a digest problem still leaves the
    // full listing on out, plus a warning and exit code 1.
    if (const auto digest = mix->checkDigest()) {
        warning(self, err, *digest);
        return kExitError;
    }
    return kExitOk;
}

}  // namespace qrvn::cli
