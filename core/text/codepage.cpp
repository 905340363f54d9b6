/*
 * Converts text between a single-byte code page and UTF-16 or UTF-8, and upper-cases, compares and
 * sorts it. Open does the costly work once: it checks the 256-entry byte table obtained from ICU,
 * inverts it into a table indexed by UTF-16 code unit, fills gaps by decomposition, then derives
 * the upper-case table and opens a collator. Afterwards the conversions are mostly table lookups,
 * while comparison and sort keys widen the text and hand it to that collator, so both rest on the
 * same ordering.
 */
#include "core/text/codepage.h"

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/text/error.h"

namespace lexoscope {

namespace {

// Lies outside 0 to 255, so byte 0 stays distinct from a missing character.
constexpr short kNoByte = -1;

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A variable set to an empty string counts as unset, so an empty LC_ALL lets LC_CTYPE decide.
std::string LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

// Widens every byte through ICU. A byte ICU leaves undefined becomes the
// character of the same value, so widening and narrowing restore it.
std::array<char16_t, 256> BuildByteTable(UConverter* converter) {
    std::array<char16_t, 256> table{};
    UErrorCode callbackStatus = U_ZERO_ERROR;
    // With the stop callback an undefined byte ends in an error status; ICU's default would
    // substitute U+FFFD, which would pass for a real mapping.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &callbackStatus);
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        UChar target[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter);
        const int32_t length = ucnv_toUChars(converter, target, 4, &source, 1, &status);
        const bool defined = U_SUCCESS(status) && length == 1 && !U16_IS_SURROGATE(target[0]);
        table[static_cast<std::size_t>(byte)] =
            defined ? static_cast<char16_t>(target[0]) : static_cast<char16_t>(byte);
    }
    return table;
}

// Only the first code point counts and the accents after it are dropped: U+00E9 decomposes to e
// and U+0301, so a page without it gives 0x65. The result is kNoByte when direct lacks that first
// code point too.
short BestFit(const icu::Normalizer2& nfkd, const std::vector<short>& direct, UChar32 c) {
    icu::UnicodeString decomposition;
    if (!nfkd.getDecomposition(c, decomposition) || decomposition.isEmpty()) {
        return kNoByte;
    }
    const UChar32 first = decomposition.char32At(0);
    if (first < 0 || first > 0xFFFF) {
        return kNoByte;
    }
    return direct[static_cast<std::size_t>(first)];
}

}  // namespace

// Owns the ICU handle. It may be destroyed while the handle is still null, as when ucol_open fails
// in Open, because ucol_close ignores null.
struct CodePage::Collator {
    UCollator* collator = nullptr;
    ~Collator() { ucol_close(collator); }

    // Hyphen-minus and apostrophe carry no weight.
    static std::u16string WithoutIgnorables(std::u16string text) {
        // Removed before the collator sees the text, so "co-op" and "coop" compare equal. Only
        // U+002D and U+0027 go; other dashes and quotation marks stay.
        std::erase_if(text, [](char16_t c) { return c == u'-' || c == u'\''; });
        return text;
    }
};

CodePage::CodePage(CodePage&&) noexcept = default;
CodePage& CodePage::operator=(CodePage&&) noexcept = default;
CodePage::~CodePage() = default;

std::string CodePage::EnvironmentLocale() {
    return LocaleFromEnvironment();
}

std::optional<std::string> CodePage::NameForLocale(std::string_view locale) {
    // "ru_RU.UTF-8" is cut at the underscore to "ru" and "C.UTF-8" at the dot to "C"; a name with
    // no separator is kept whole.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") {
        return std::nullopt;
    }
    for (const char* cyrillic : {"ru", "uk", "be", "bg", "sr"}) {
        if (language == cyrillic) {
            return "windows-1251";
        }
    }
    return "windows-1252";
}

std::string CodePage::DefaultName() {
    return NameForLocale(LocaleFromEnvironment()).value_or("windows-1252");
}

std::array<char16_t, 256> CodePage::CheckedByteTable(const std::string& name,
                                                     const std::string& icuName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName.c_str(), &status);
    if (U_FAILURE(status) || converter == nullptr) {
        throw Error("Unknown code page \"" + name + "\"");
    }
    const bool singleByte =
        ucnv_getMaxCharSize(converter) == 1 && ucnv_getMinCharSize(converter) == 1;
    if (!singleByte) {
        ucnv_close(converter);
        throw Error("\"" + name + "\" is not a single-byte code page");
    }
    const std::array<char16_t, 256> table = BuildByteTable(converter);
    ucnv_close(converter);
    // Markup, separators and the ignore list are read as ASCII bytes; a code
    // page that moves them (EBCDIC, ISO 646 variants) would give garbage. The
    // PC code pages only swap control codes among themselves (0x1A, 0x1C,
    // 0x7F), which changes nothing the analysis looks at.
    const auto isControl = [](char16_t unit) { return unit < 0x20 || unit == 0x7F; };
    for (std::size_t byte = 0; byte < 0x80; ++byte) {
        const char16_t unit = table[byte];
        const bool keptInPlace = unit == byte;
        // NUL, tab, line feed and carriage return must stay put: 0x1A widening to U+001C passes,
        // but 0x09 doing so throws. A byte ICU leaves undefined already holds its own value here
        // and counts as kept in place.
        const bool swappedControl = isControl(static_cast<char16_t>(byte)) && isControl(unit) &&
                                    byte != 0 && byte != '\t' && byte != '\n' && byte != '\r';
        if (!keptInPlace && !swappedControl) {
            throw Error("\"" + name + "\" is not an ASCII-compatible code page");
        }
    }
    return table;
}

std::vector<std::string> CodePage::SingleByteNames() {
    std::vector<std::string> names;
    const int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* canonical = ucnv_getAvailableName(i);
        // The name a user knows it by: its MIME name ("windows-1251",
        // "KOI8-R"), else its IANA or Windows one, else ICU's own.
        const char* shown = nullptr;
        for (const char* standard : {"MIME", "IANA", "WINDOWS"}) {
            UErrorCode status = U_ZERO_ERROR;
            shown = ucnv_getStandardName(canonical, standard, &status);
            if (U_SUCCESS(status) && shown != nullptr) {
                break;
            }
            shown = nullptr;
        }
        const std::string name = shown != nullptr ? shown : canonical;
        // The same check as in Open acts as the filter, so each candidate costs a converter
        // opening and, if it is single-byte, a table build.
        try {
            CheckedByteTable(name, name);
        } catch (const Error&) {
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // unique removes only adjacent repeats, so it must follow the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

CodePage CodePage::Open(const std::string& name) {
    // "1251" becomes "windows-1251", which Name() then returns; errors from the check quote the
    // name as given.
    const std::string icuName = AllDigits(name) ? "windows-" + name : name;
    CodePage page;
    page.name_ = icuName;
    page.toUnicode_ = CheckedByteTable(name, icuName);

    page.fromUnicode_.assign(0x10000, kNoByte);
    for (int byte = 0; byte < 256; ++byte) {
        short& slot = page.fromUnicode_[page.toUnicode_[static_cast<std::size_t>(byte)]];
        // Bytes run upwards, so when two widen to the same character the lower one takes the slot.
        if (slot == kNoByte) {
            slot = static_cast<short>(byte);
        }
    }
    // Snapshot of the exact mappings, taken before the next loop adds approximate ones. The
    // upper-case step needs it: in ISO-8859-1, 0xFF has the upper case U+0178, which the page
    // lacks; the filled table would turn it into Y, whereas the snapshot leaves 0xFF alone.
    const std::vector<short> direct = page.fromUnicode_;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status)) {
        throw Error("Unicode normalisation data is missing");
    }
    for (UChar32 c = 0; c <= 0xFFFF; ++c) {
        if (direct[static_cast<std::size_t>(c)] == kNoByte && !U16_IS_SURROGATE(c)) {
            page.fromUnicode_[static_cast<std::size_t>(c)] = BestFit(*nfkd, direct, c);
        }
    }

    for (int byte = 0; byte < 256; ++byte) {
        const UChar32 upper = u_toupper(page.toUnicode_[static_cast<std::size_t>(byte)]);
        const short upperByte = upper <= 0xFFFF ? direct[static_cast<std::size_t>(upper)] : kNoByte;
        page.upper_[static_cast<std::size_t>(byte)] =
            static_cast<unsigned char>(upperByte == kNoByte ? byte : upperByte);
    }

    page.collator_ = std::make_unique<Collator>();
    status = U_ZERO_ERROR;
    page.collator_->collator = ucol_open("", &status);
    if (U_FAILURE(status)) {
        throw Error("Collation data is missing");
    }
    // Secondary strength ignores case but still tells accents apart: "E" equals "e", while an e
    // with an acute accent does not.
    ucol_setStrength(page.collator_->collator, UCOL_SECONDARY);
    return page;
}

// Yields one unit per byte, so an index into the result is also an index into text.
std::u16string CodePage::Widen(std::string_view text) const {
    std::u16string result(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        result[i] = toUnicode_[static_cast<unsigned char>(text[i])];
    }
    return result;
}

std::string CodePage::Narrow(std::u16string_view text) const {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        short byte = fromUnicode_[unit];
        // U+1D400 arrives as a pair, decomposes to A and gives the single byte 0x41; skipping the
        // trail unit keeps it from adding a "?" of its own.
        if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            // A character beyond 16 bits: only its decomposition can be had.
            UErrorCode status = U_ZERO_ERROR;
            const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
            byte = U_SUCCESS(status)
                       ? BestFit(*nfkd, fromUnicode_, U16_GET_SUPPLEMENTARY(unit, text[i + 1]))
                       : kNoByte;
            ++i;
        }
        result.push_back(byte == kNoByte ? '?' : static_cast<char>(byte));
    }
    return result;
}

std::string CodePage::UpperLocale(std::string_view text) const {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(upper_[static_cast<unsigned char>(c)]);
    }
    return result;
}

// Zero does not imply equal bytes: strings that differ only in case, hyphens or apostrophes
// compare as equal.
int CodePage::CompareNoCase(std::string_view a, std::string_view b) const {
    const std::u16string wideA = Collator::WithoutIgnorables(Widen(a));
    const std::u16string wideB = Collator::WithoutIgnorables(Widen(b));
    const UCollationResult order =
        ucol_strcoll(collator_->collator, wideA.data(), static_cast<int32_t>(wideA.size()),
                     wideB.data(), static_cast<int32_t>(wideB.size()));
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

std::string CodePage::SortKey(std::string_view text) const {
    const std::u16string wide = Collator::WithoutIgnorables(Widen(text));
    std::string key(wide.size() * 4 + 16, '\0');
    for (;;) {
        const int32_t length = ucol_getSortKey(
            collator_->collator, wide.data(), static_cast<int32_t>(wide.size()),
            reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        // When the buffer is too small ICU still returns the length it needs, so the second pass
        // fits. That length includes the closing zero byte, which stays in the key.
        if (static_cast<std::size_t>(length) <= key.size()) {
            key.resize(static_cast<std::size_t>(length));
            // The guess is four bytes a character: a run keeps a key for every
            // group it shows, so the key keeps only what it holds.
            key.shrink_to_fit();
            return key;
        }
        key.resize(static_cast<std::size_t>(length));
    }
}

// U+0416 takes the two-byte form: 0xC0 | 0x10 is 0xD0 and 0x80 | 0x16 is 0x96. Three bytes are the
// longest form because table entries are 16-bit, and BuildByteTable has kept surrogates out of
// them.
std::string CodePage::ToUtf8(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    for (unsigned char byte : text) {
        const char16_t c = toUnicode_[byte];
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

}  // namespace lexoscope
