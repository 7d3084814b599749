#pragma once
// std::from_chars for float and double. Some standard libraries (the one Debian's Emscripten
// ships) have only the integer overloads; there the C library parses instead, under the same
// rules as from_chars: no leading blanks, no '+', no hexadecimal, the value left alone on error.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    const std::string text(first, last);
    const char* s = text.c_str();
    bool sign = *s == '-';
    const char* digits = s + (sign ? 1 : 0);
    bool number = (*digits >= '0' && *digits <= '9') || *digits == '.' || *digits == 'i' ||
                  *digits == 'I' || *digits == 'n' || *digits == 'N';
    bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!number || hex) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(s, &end);
    else
        parsed = std::strtod(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - s);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
#endif
}

}  // namespace engine
