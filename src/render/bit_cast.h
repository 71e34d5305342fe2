#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

// std::bit_cast where the standard library has it; a copy of the bytes where it does not (the
// libc++ of Debian's emscripten). Either way the bits of `from` read as a `To`.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}
