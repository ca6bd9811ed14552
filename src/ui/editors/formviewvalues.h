#pragma once
// Conversions the form builder shares between building the controls and moving values in and out.

#include "model/settingsblock.h"

#include <QString>

#include <string_view>
#include <variant>

namespace qrvn::ui::formview {

constexpr int kPlaceholderRole = Qt::UserRole + 1;

inline QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

inline std::int64_t asInt(const core::FieldValue& v)
{
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return std::int64_t(*d);
    return 0;
}

inline double asDouble(const core::FieldValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return double(*i);
    return 0;
}

}  // namespace qrvn::ui::formview
