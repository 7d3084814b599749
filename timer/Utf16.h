#pragma once
// Our strings are UTF-8; the typewriter counts and cuts text in UTF-16 code units. Invalid UTF-8
// bytes become U+FFFD; a cut that would split a surrogate pair drops the unpaired half.
#include <cstddef>
#include <string>
#include <string_view>

namespace MyTimer {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// Length in UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace MyTimer
