#pragma once
// The tables behind the entry points: hint texts by number and the tips in order.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hints {

struct NumberedText
{
    uint32_t number;
    std::string_view text;  ///< lines separated by '\n'; CR LF is put in when first asked for
};

extern const NumberedText kHintTexts[];
extern const std::size_t kHintTextCount;
extern const std::string_view kTips[];
extern const std::size_t kTipCount;

}  // namespace hints
