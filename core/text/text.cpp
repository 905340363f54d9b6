/*
 * Byte-wise helpers that keep no state and ignore the locale. Trimming returns a view into the
 * caller's text, which must outlive it; upper-casing and replacing build new strings.
 */
#include "core/text/text.h"

#include <algorithm>

namespace lexoscope {

std::string UpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string_view TrimBlank(std::string_view text) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass for a blank without the
    // cast.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::size_t FindOneBased(std::string_view needle, std::string_view text) {
    // find would match an empty needle at 0, which would be reported as position 1.
    if (needle.empty()) {
        return 0;
    }
    std::size_t at = text.find(needle);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string ReplaceAll(std::string_view text, std::string_view old, std::string_view replacement) {
    // An empty old would match at from again and again without moving it, and the loop would not
    // end.
    if (old.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(old); at != std::string_view::npos; at = text.find(old, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        from = at + old.size();
    }
    // Copies the tail after the last match, or the whole text when there was none; from may equal
    // the size, which gives an empty tail.
    result.append(text.substr(from));
    return result;
}

}  // namespace lexoscope
