// The console window title of the game: its title and the frame rate.
#pragma once

#include <string>

inline constexpr char16_t kRateSeparator[] = u" - FPS: ";

// The rate 1.0 / dt as a wide stream writes a float by default: general notation, at most six
// significant digits, "inf" for a zero frame time.
std::u16string FormatFrameRate(float dt);

// "<title> - FPS: <rate>", handed to SetWindowTitle every frame.
void UpdateWindowTitle(const std::u16string& title, float dt);
