#pragma once

#include <optional>
#include <string>
#include <string_view>

// The restore request that a later copy sends to the running one: the line
// "ZTKRestore <first> <second>", two decimal integers. Plain C++, so that it
// can be tested and fuzzed without a socket.
namespace lexoscope::app {

inline constexpr std::string_view kRestoreMessageName = "ZTKRestore";
// A request is one short line; a peer that sends more is not one of ours.
inline constexpr std::size_t kMaxRequestLength = 64;

std::string FormatRestoreRequest(int firstParameter, int secondParameter);

// The first parameter of a request line (without its line end, blanks around
// it ignored); nothing when the line is not a request.
std::optional<int> ParseRestoreRequest(std::string_view line);

}  // namespace lexoscope::app
