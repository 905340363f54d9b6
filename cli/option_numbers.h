#pragma once

#include <optional>
#include <string>

namespace cli {

// A decimal number from least to most, leading zeros allowed; at most nine
// digits besides them.
std::optional<unsigned long> NumberWithin(const std::string& text, unsigned long least,
                                          unsigned long most);

}  // namespace cli
