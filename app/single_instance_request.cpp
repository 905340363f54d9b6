/*
 * Writes and reads the one-line restore request. Parsing trims blanks at both ends, splits at
 * single spaces and demands exactly three parts, the name and two integers, so a line from
 * FormatRestoreRequest gives its first parameter back.
 */
#include "app/single_instance_request.h"

#include <charconv>
#include <vector>

namespace lexoscope::app {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<int> ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        // from_chars takes no leading plus, so it is removed here; "+-5" is refused, as the rest
        // would otherwise read as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string FormatRestoreRequest(int firstParameter, int secondParameter) {
    return std::string(kRestoreMessageName) + ' ' + std::to_string(firstParameter) + ' ' +
           std::to_string(secondParameter) + '\n';
}

std::optional<int> ParseRestoreRequest(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
        line.remove_suffix(1);
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        // For the last part space is npos, and npos - start still reaches past the end, so substr
        // takes all that is left.
        parts.push_back(line.substr(start, space - start));
        // A fourth part already settles the refusal, so a line full of spaces cannot grow the
        // vector further.
        if (space == std::string_view::npos || parts.size() > 3) {
            break;
        }
        start = space + 1;
    }
    if (parts.size() != 3 || parts[0] != kRestoreMessageName) {
        return std::nullopt;
    }
    const std::optional<int> first = ParseInteger(parts[1]);
    if (!first || !ParseInteger(parts[2])) {
        return std::nullopt;
    }
    return first;
}

}  // namespace lexoscope::app
