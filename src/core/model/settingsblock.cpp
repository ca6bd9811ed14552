/*
 * Reads and writes typed values at field positions in the two byte images of a SettingsBlock. at()
 * turns a field, a 1-based record and an element index into a pointer in the main or custom image
 * through the group's offsetOf. The typed getters and setters decode or encode little-endian bytes
 * there, whatever the host's byte order. get/set and number/setNumber dispatch on the field type
 * so callers can handle any field through a FieldValue or a double.
 */
#include "model/settingsblock.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace qrvn::core {
namespace {

// Assembles `width` bytes, least significant first: bytes 0x34 0x12 give 0x1234.
std::uint64_t readLittleEndian(const std::uint8_t* p, std::size_t width)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

// Keeps only the low `width` bytes of v, so -1 written to an Int16 becomes 0xFF 0xFF.
void writeLittleEndian(std::uint8_t* p, std::size_t width, std::uint64_t v)
{
    for (std::size_t i = 0; i < width; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

const std::uint8_t* SettingsBlock::at(const Field& f, int record, int index) const
{
    const Group& g = group(f.group);
    // The record counts from 1 and must lie within the group; index selects one of the field's
    // `count` elements.
    assert(record >= 1 && record <= g.records && index >= 0 && index < f.count);
    const std::size_t offset = g.offsetOf(f, record, index);
    return (g.part == BlockPart::Main ? m_main.data() : m_custom.data()) + offset;
}

std::uint8_t* SettingsBlock::at(const Field& f, int record, int index)
{
    // The mutable overload reuses the const one, so the offset arithmetic lives in one place.
    return const_cast<std::uint8_t*>(std::as_const(*this).at(f, record, index));
}

std::int64_t SettingsBlock::getInt(const Field& f, int record, int index) const
{
    const std::uint64_t raw = readLittleEndian(at(f, record, index), f.width());
    // Signed types are sign-extended by casting to their stored width: a byte 0xFF reads as -1 for
    // Int8 but as 255 for UInt8.
    switch (f.type) {
    case FieldType::Int8:
        return static_cast<std::int8_t>(raw);
    case FieldType::Int16:
        return static_cast<std::int16_t>(raw);
    case FieldType::Int32:
        return static_cast<std::int32_t>(raw);
    case FieldType::UInt8:
    case FieldType::Bool8:
    case FieldType::UInt16:
    case FieldType::UInt32:
        return static_cast<std::int64_t>(raw);
    default:
        assert(false && "not an integer field");
        return 0;
    }
}

void SettingsBlock::setInt(const Field& f, std::int64_t value, int record, int index)
{
    assert(f.isInteger());
    writeLittleEndian(at(f, record, index), f.width(), static_cast<std::uint64_t>(value));
}

float SettingsBlock::getFloat(const Field& f, int record) const
{
    assert(f.type == FieldType::Float32);
    return std::bit_cast<float>(static_cast<std::uint32_t>(readLittleEndian(at(f, record, 0), 4)));
}

void SettingsBlock::setFloat(const Field& f, float value, int record)
{
    assert(f.type == FieldType::Float32);
    writeLittleEndian(at(f, record, 0), 4, std::bit_cast<std::uint32_t>(value));
}

double SettingsBlock::getDate(const Field& f, int record) const
{
    assert(f.type == FieldType::Date64);
    return std::bit_cast<double>(readLittleEndian(at(f, record, 0), 8));
}

void SettingsBlock::setDate(const Field& f, double value, int record)
{
    assert(f.type == FieldType::Date64);
    writeLittleEndian(at(f, record, 0), 8, std::bit_cast<std::uint64_t>(value));
}

std::uint8_t SettingsBlock::storedLength(const Field& f, int record) const
{
    assert(f.type == FieldType::String);
    return *at(f, record, 0);
}

std::string SettingsBlock::getString(const Field& f, int record) const
{
    const std::uint8_t* p = at(f, record, 0);
    const std::size_t length = std::min<std::size_t>(p[0], f.capacity);
    return std::string(reinterpret_cast<const char*>(p + 1), length);
}

void SettingsBlock::setString(const Field& f, std::string_view text, int record)
{
    assert(f.type == FieldType::String);
    std::uint8_t* p = at(f, record, 0);
    const std::size_t length = std::min<std::size_t>(text.size(), f.capacity);
    p[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, reinterpret_cast<char*>(p + 1));
}

FieldValue SettingsBlock::get(const Field& f, int record, int index) const
{
    switch (f.type) {
    case FieldType::String:
        return getString(f, record);
    case FieldType::Float32:
        return double{getFloat(f, record)};
    case FieldType::Date64:
        return getDate(f, record);
    default:
        return getInt(f, record, index);
    }
}

void SettingsBlock::set(const Field& f, const FieldValue& value, int record, int index)
{
    if (f.type == FieldType::String) {
        setString(f, std::get<std::string>(value), record);
        return;
    }
    // The value as a double, used for float and date fields and for an integer field given a
    // double.
    const double d =
        std::holds_alternative<std::int64_t>(value) ? double(std::get<std::int64_t>(value)) : std::get<double>(value);
    // An integer given as int64 is stored as is, keeping full precision; a double for an integer
    // field goes through setNumber, which rounds it.
    if (f.isInteger() && std::holds_alternative<std::int64_t>(value))
        setInt(f, std::get<std::int64_t>(value), record, index);
    else
        setNumber(f, d, record, index);
}

double SettingsBlock::number(const Field& f, int record, int index) const
{
    switch (f.type) {
    case FieldType::Float32:
        return getFloat(f, record);
    case FieldType::Date64:
        return getDate(f, record);
    case FieldType::String:
        assert(false && "not a number field");
        return 0;
    default:
        return double(getInt(f, record, index));
    }
}

void SettingsBlock::setNumber(const Field& f, double value, int record, int index)
{
    switch (f.type) {
    case FieldType::Float32:
        setFloat(f, static_cast<float>(value), record);
        break;
    case FieldType::Date64:
        setDate(f, value, record);
        break;
    case FieldType::String:
        assert(false && "not a number field");
        break;
    default:
        // llround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3, before
        // setInt keeps the low bytes.
        setInt(f, static_cast<std::int64_t>(std::llround(value)), record, index);
        break;
    }
}

}  // namespace qrvn::core
