#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text helpers shared by every step of the analysis. Texts are 8-bit
// strings in the code page; positions are 1-based as the page rules count them.
namespace lexoscope {

// Upper-cases a to z only; every character keeps its place.
std::string UpperAscii(std::string_view text);

// Removes every leading and trailing character whose code is 32 or below.
std::string_view TrimBlank(std::string_view text);

// 1-based position of the first occurrence of needle, 0 when there is none;
// an empty needle is never found.
std::size_t FindOneBased(std::string_view needle, std::string_view text);

// Replaces every occurrence of old, left to right, never rescanning replaced text.
std::string ReplaceAll(std::string_view text, std::string_view old, std::string_view replacement);

}  // namespace lexoscope
