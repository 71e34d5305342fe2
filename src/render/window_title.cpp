#include "render/window_title.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/platform.h"

namespace {

constexpr int kRatePrecision = 6;
// Enough for any float in general notation with six significant digits ("-1.23457e+38").
constexpr int kRateCharacters = 16;

struct RateText {
    char digits[kRateCharacters];
    int length;
};

RateText RateOf(float dt) {
    const float rate = 1.0f / dt;
    // to_chars with a precision formats exactly as printf's %g in the C locale, which is what
    // a default stream does, independently of the platform's C library and of the locale.
    RateText text{};
#if defined(__cpp_lib_to_chars)
    const auto result =
        std::to_chars(text.digits, text.digits + kRateCharacters, static_cast<double>(rate),
                      std::chars_format::general, kRatePrecision);
    text.length = static_cast<int>(result.ptr - text.digits);
#else
    // A standard library without floating-point to_chars (emscripten's libc++): its C library
    // knows the C locale only, where snprintf's %g gives the same correctly rounded digits.
    text.length = std::snprintf(text.digits, kRateCharacters, "%.*g", kRatePrecision,
                                static_cast<double>(rate));
#endif
    return text;
}

}  // namespace

std::u16string FormatFrameRate(float dt) {
    const RateText rate = RateOf(dt);
    return std::u16string(rate.digits, rate.digits + rate.length);
}

void UpdateWindowTitle(const std::u16string& title, float dt) {
    // Built in one string of the right size: this runs every frame.
    const RateText rate = RateOf(dt);
    const std::u16string_view separator(kRateSeparator);
    std::u16string text;
    text.reserve(title.size() + separator.size() + static_cast<std::size_t>(rate.length));
    text += title;
    text += separator;
    text.append(rate.digits, rate.digits + rate.length);
    SetWindowTitle(text.c_str());
}
