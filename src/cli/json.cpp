/*
 * Turns a settings block into JSON text. writeSettingsJson walks the catalogue's groups in order:
 * each main group comes first under its key, then the custom groups as one object of strings, then
 * the extra rules as a single string. A group that is not an array writes record 1 as an object,
 * while an array group writes an object keyed by record id. Text is converted from the code page
 * to UTF-8 before it is escaped.
 */
#include "cli/json.h"

#include "model/catalogue.h"
#include "text/codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>

namespace qrvn::cli {
namespace {

using namespace core;

void writeString(std::ostream& out, std::string_view codePageText)
{
    out << '"';
    for (char c : codePageToUtf8(codePageText)) {
        switch (c) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out << buf;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

// The shortest text that reads back to the same value. JSON has no NaN or infinity: those are
// written as the strings "NaN", "Infinity" and "-Infinity".
template <typename T> void writeNumber(std::ostream& out, T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value)) {
            out << "\"NaN\"";
            return;
        }
        if (std::isinf(value)) {
            out << (value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
            return;
        }
    }
    char buf[64];
    // std::to_chars with no format gives the shortest text that reads back to the same value, and
    // 64 bytes is enough for any of these types.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.write(buf, end - buf);
}

void writeFieldValue(std::ostream& out, const SettingsBlock& b, const Field& f, int record)
{
    // The Owner field becomes an object rather than an array: element i is keyed by the id of
    // kOwnerFlags[i].
    if (f.name == "Owner") {
        out << '{';
        for (int i = 0; i < f.count; ++i)
            out << (i ? ", " : "") << '"' << kOwnerFlags[std::size_t(i)].id << "\": " << b.getInt(f, record, i);
        out << '}';
    } else if (f.count > 1) {
        out << '[';
        for (int i = 0; i < f.count; ++i)
            out << (i ? ", " : "") << b.getInt(f, record, i);
        out << ']';
    } else if (f.type == FieldType::String) {
        writeString(out, b.getString(f, record));
    } else if (f.type == FieldType::Float32) {
        writeNumber(out, b.getFloat(f, record));
    } else if (f.type == FieldType::Date64) {
        writeNumber(out, b.getDate(f, record));
    } else {
        writeNumber(out, b.getInt(f, record));
    }
}

void writeRecord(std::ostream& out, const SettingsBlock& b, const Group& g, int record, const char* indent)
{
    out << "{\n";
    for (std::size_t i = 0; i < g.fields.size(); ++i) {
        out << indent << "  \"" << g.fields[i].name << "\": ";
        writeFieldValue(out, b, g.fields[i], record);
        out << (i + 1 < g.fields.size() ? ",\n" : "\n");
    }
    out << indent << '}';
}

void writeGroup(std::ostream& out, const SettingsBlock& b, const Group& g)
{
    out << "  \"" << g.key << "\": ";
    if (!g.isArray()) {
        writeRecord(out, b, g, 1, "  ");
        return;
    }
    out << "{\n";
    // Records are numbered from 1, both for recordEntry ids and for getters.
    for (int n = 1; n <= g.records; ++n) {
        out << "    ";
        writeString(out, recordEntry(g.id, n).id);
        out << ": ";
        writeRecord(out, b, g, n, "    ");
        out << (n < g.records ? ",\n" : "\n");
    }
    out << "  }";
}

void writeCustom(std::ostream& out, const SettingsBlock& b)
{
    out << "  \"custom\": {\n";
    bool firstGroup = true;
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Custom)
            continue;
        out << (firstGroup ? "" : ",\n") << "    \"" << g.key << "\": {";
        firstGroup = false;
        for (int n = 1; n <= g.records; ++n) {
            out << (n > 1 ? ", " : "");
            writeString(out, recordEntry(g.id, n).id);
            out << ": ";
            // A custom group writes only its first field, as one string per record.
            writeString(out, b.getString(g.fields[0], n));
        }
        out << '}';
    }
    out << "\n  }";
}

}  // namespace

void writeSettingsJson(std::ostream& out, const SettingsBlock& block)
{
    out << "{\n";
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main)
            continue;
        writeGroup(out, block, g);
        // A comma after every main group always stays valid JSON, because the custom object always
        // follows.
        out << ",\n";
    }
    writeCustom(out, block);
    out << ",\n  \"extra\": ";
    writeString(out, block.extraRules());
    out << "\n}\n";
}

}  // namespace qrvn::cli
