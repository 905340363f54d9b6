#include "core/words/word_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/text/error.h"

namespace lexoscope {

namespace {

// The word-break classes of the ASCII characters as ICU's root rules have
// them: "@" is a letter (so an e-mail address is one word), the colon no
// MidLetter, and the double quote joins only Hebrew letters. The tests hold
// them against the ICU the program is built with.
enum class Class : std::uint8_t { Other, Letter, Digit, Underscore, MidLetter, MidDigit, MidBoth };

constexpr std::array<Class, 128> MakeClasses() {
    std::array<Class, 128> classes{};
    for (int c = 'a'; c <= 'z'; ++c) {
        classes[static_cast<std::size_t>(c)] = Class::Letter;
        classes[static_cast<std::size_t>(c - 'a' + 'A')] = Class::Letter;
    }
    for (int c = '0'; c <= '9'; ++c) {
        classes[static_cast<std::size_t>(c)] = Class::Digit;
    }
    classes['@'] = Class::Letter;
    classes['_'] = Class::Underscore;
    classes['.'] = Class::MidBoth;
    classes['\''] = Class::MidBoth;
    classes[','] = Class::MidDigit;
    classes[';'] = Class::MidDigit;
    return classes;
}

constexpr std::array<Class, 128> kClasses = MakeClasses();

Class ClassOf(char c) {
    return kClasses[static_cast<unsigned char>(c) & 0x7F];
}

bool IsWordCharacter(Class c) {
    return c == Class::Letter || c == Class::Digit || c == Class::Underscore;
}

// Whether a mark between two characters of the classes keeps them in one word.
bool JoinsAcross(Class before, Class mark, Class after) {
    if (before == Class::Letter && after == Class::Letter) {
        return mark == Class::MidLetter || mark == Class::MidBoth;
    }
    if (before == Class::Digit && after == Class::Digit) {
        return mark == Class::MidDigit || mark == Class::MidBoth;
    }
    return false;
}

// Made once, as loading the rules and dictionaries is slow; each thread
// works on a clone of it.
const icu::BreakIterator& WordBreakTemplate() {
    static const std::unique_ptr<icu::BreakIterator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> breaker(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !breaker) {
            throw Error("The word-break rules are missing");
        }
        return breaker;
    }();
    return *made;
}

icu::BreakIterator& WordBreaker() {
    thread_local const std::unique_ptr<icu::BreakIterator> breaker(WordBreakTemplate().clone());
    if (!breaker) {
        throw Error("The word-break rules are missing");
    }
    return *breaker;
}

}  // namespace

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: most fragments are long runs of plain text.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block = 0;
        std::memcpy(&block, text.data() + i, sizeof block);
        if ((block & kHighBits) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

void ForEachAsciiWord(std::string_view ascii, const std::function<void(std::string_view)>& visit) {
    const std::size_t size = ascii.size();
    std::size_t i = 0;
    while (i < size) {
        if (!IsWordCharacter(ClassOf(ascii[i]))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        Class last = ClassOf(ascii[i++]);
        while (i < size) {
            const Class next = ClassOf(ascii[i]);
            if (IsWordCharacter(next)) {
                last = next;
                ++i;
            } else if (i + 1 < size && JoinsAcross(last, next, ClassOf(ascii[i + 1]))) {
                last = ClassOf(ascii[i + 1]);
                i += 2;
            } else {
                break;
            }
        }
        // A lone "_" has no word status; two of them have.
        if (i - start > 1 || last != Class::Underscore) {
            visit(ascii.substr(start, i - start));
        }
    }
}

void ForEachIcuWord(std::string_view utf8, const std::function<void(std::string_view)>& visit) {
    // ICU walks UTF-16 faster than its UTF-8 text adapter (a quarter more
    // bytes a second on mixed scripts), conversion included. The buffers of
    // a thread only grow: a fragment never needs more units than bytes.
    thread_local std::vector<UChar> units;
    thread_local std::vector<int32_t> byteOffsets;  // of each unit, and the end
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto size = static_cast<int32_t>(utf8.size());
    if (units.size() < utf8.size()) {
        units.resize(utf8.size());
        byteOffsets.resize(utf8.size() + 1);
    }
    int32_t length = 0;
    for (int32_t i = 0; i < size;) {
        const int32_t at = i;
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, c);
        byteOffsets[static_cast<std::size_t>(length)] = at;
        if (c <= 0xFFFF) {
            units[static_cast<std::size_t>(length++)] = static_cast<UChar>(c);
        } else {
            units[static_cast<std::size_t>(length++)] = U16_LEAD(c);
            byteOffsets[static_cast<std::size_t>(length)] = at;
            units[static_cast<std::size_t>(length++)] = U16_TRAIL(c);
        }
    }
    byteOffsets[static_cast<std::size_t>(length)] = size;

    // One text object a thread, opened again over each text: no allocation.
    thread_local UText text = UTEXT_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text, units.data(), length, &status);
    icu::BreakIterator& breaker = WordBreaker();
    breaker.setText(&text, status);
    if (U_FAILURE(status)) {
        throw Error("The words of a text could not be found");
    }
    int32_t start = breaker.first();
    for (int32_t end = breaker.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaker.next()) {
        if (breaker.getRuleStatus() >= UBRK_WORD_NONE_LIMIT) {
            const auto from =
                static_cast<std::size_t>(byteOffsets[static_cast<std::size_t>(start)]);
            const auto to = static_cast<std::size_t>(byteOffsets[static_cast<std::size_t>(end)]);
            visit(utf8.substr(from, to - from));
        }
    }
}

}  // namespace lexoscope
