#pragma once
// One complete set of settings: the main block and the custom names block, kept as their exact
// byte images so that a loaded file is written back byte for byte, reserved bytes included, and
// beside them the extra rules: the rules text of sections and keys no field holds, written into
// the compiled rules as it stands (Windows-1252 bytes, lines ending CR LF), and the game edition
// the settings are compiled for.

#include "game/gametarget.h"
#include "model/fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qrvn::core {

inline constexpr std::size_t kMainBlockSize = 14896;
inline constexpr std::size_t kCustomBlockSize = 1109;

/// AddOnFlags bits.
inline constexpr std::uint8_t kRequiresCounterstrike = 0x01;
inline constexpr std::uint8_t kRequiresAftermath = 0x02;
inline constexpr std::uint8_t kHasCustomNames = 0x04;

/// The only file version this program creates or loads.
inline constexpr int kFileVersion = 9;

/// A field's value in a form that suits every type: integers (bool8 as 0/1), float32 and date64
/// as double, strings as their code-page bytes.
using FieldValue = std::variant<std::int64_t, double, std::string>;

class SettingsBlock
{
public:
    using MainBytes = std::array<std::uint8_t, kMainBlockSize>;
    using CustomBytes = std::array<std::uint8_t, kCustomBlockSize>;

    MainBytes& mainBytes() { return m_main; }
    const MainBytes& mainBytes() const { return m_main; }
    CustomBytes& customBytes() { return m_custom; }
    const CustomBytes& customBytes() const { return m_custom; }

    /// The extra rules text, byte for byte as loaded or set (empty: none).
    const std::string& extraRules() const { return m_extraRules; }
    void setExtraRules(std::string text) { m_extraRules = std::move(text); }

    /// The game edition the settings are compiled for; "Red Alert 1998" unless a file's target
    /// chunk says otherwise. Set it through the session (SettingsSession::setTarget), like any
    /// other change.
    GameTarget target() const { return m_target; }
    void setTarget(GameTarget target) { m_target = target; }

    /// Integer fields (bool8 included). `record` counts from 1; `index` selects an element of a
    /// multi-element field (Verses, the owner flags).
    std::int64_t getInt(const Field& f, int record = 1, int index = 0) const;
    /// Stores the low bytes of `value` in the field's width (callers keep values in range).
    void setInt(const Field& f, std::int64_t value, int record = 1, int index = 0);

    float getFloat(const Field& f, int record = 1) const;
    void setFloat(const Field& f, float value, int record = 1);

    double getDate(const Field& f, int record = 1) const;
    void setDate(const Field& f, double value, int record = 1);

    /// A string field's text: its first L characters, L being the length byte cut to the
    /// capacity, so a damaged length byte never reaches past the field.
    std::string getString(const Field& f, int record = 1) const;
    /// The stored length byte, possibly larger than the capacity in a damaged file.
    std::uint8_t storedLength(const Field& f, int record = 1) const;
    /// Writes the length byte and the text cut to the capacity; bytes after it stay as they are.
    void setString(const Field& f, std::string_view text, int record = 1);

    /// Any field as a FieldValue, and back. `set` converts between int and double as needed.
    FieldValue get(const Field& f, int record = 1, int index = 0) const;
    void set(const Field& f, const FieldValue& value, int record = 1, int index = 0);

    /// A number field as a double, whatever its type (convenient for comparisons and defaults).
    double number(const Field& f, int record = 1, int index = 0) const;
    void setNumber(const Field& f, double value, int record = 1, int index = 0);

    friend bool operator==(const SettingsBlock&, const SettingsBlock&) = default;

private:
    std::uint8_t* at(const Field& f, int record, int index);
    const std::uint8_t* at(const Field& f, int record, int index) const;

    MainBytes m_main{};
    CustomBytes m_custom{};
    std::string m_extraRules;
    GameTarget m_target = GameTarget::Ra1998;
};

}  // namespace qrvn::core
