#pragma once
// What a reader of the game's art files gives back: a value, or the message that says why there
// is none. Damaged or hostile input always ends here, never in a crash.

#include <optional>
#include <string>
#include <utility>

namespace qrvn::core::art {

template <class T> struct Decoded
{
    std::optional<T> value;
    std::string error;  ///< set when there is no value

    static Decoded fail(std::string message) { return Decoded{std::nullopt, std::move(message)}; }
    static Decoded ok(T v) { return Decoded{std::move(v), {}}; }
    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

}  // namespace qrvn::core::art
