/*
 * Reduces each tag to its bare name and switches a title or heading flag, which later text is then
 * judged by.
 */
#include "core/stripping/page_fields.h"

namespace lexoscope {

namespace {

// The slash ends a name as well, so "br/" yields "br".
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/';
}

// Only text is folded, so lower must already be in lower case.
bool EqualsNoAsciiCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

bool IsHeadingName(std::string_view name) {
    return name.size() == 2 && (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' &&
           name[1] <= '6';
}

}  // namespace

void FieldTracker::SeeTag(std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) {
        tag.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < tag.size() && !IsAsciiSpace(tag[end])) {
        ++end;
    }
    const std::string_view name = tag.substr(0, end);
    if (EqualsNoAsciiCase(name, "title")) {
        inTitle_ = !closing;
    } else if (IsHeadingName(name)) {
        // One flag serves all six levels: "h2 class=x" sets it, and "/h2" or "/h3" clears it.
        inHeading_ = !closing;
    }
}

}  // namespace lexoscope
