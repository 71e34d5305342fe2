#include "render/window_title.h"

#include <charconv>

#include "platform/platform.h"

namespace {
constexpr int kRatePrecision = 6;
}

std::u16string FormatFrameRate(float dt) {
    const float rate = 1.0f / dt;
    // to_chars with a precision formats exactly as printf's %g in the C locale, which is what
    // a default stream does, independently of the platform's C library.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(rate),
                                      std::chars_format::general, kRatePrecision);
    return std::u16string(digits, result.ptr);
}

void UpdateWindowTitle(const std::u16string& title, float dt) {
    const std::u16string text = title + kRateSeparator + FormatFrameRate(dt);
    SetWindowTitle(text.c_str());
}
