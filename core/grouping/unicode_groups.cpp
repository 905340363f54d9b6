/*
 * Turns UTF-8 texts into collation keys and compares them, and tests two UTF-8 words against the
 * stem rule by their upper-case code points. Ordering goes through one shared collator, built on
 * first use: both texts become keys, and the plain byte order of the keys decides. The stem test
 * needs no collator.
 */
#include "core/grouping/unicode_groups.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "core/grouping/form_characters.h"
#include "core/text/error.h"
#include "core/text/unicode_text.h"

namespace lexoscope {

UnicodeCollator::UnicodeCollator() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("", &status);
    if (U_FAILURE(status)) {
        throw Error("Collation data is missing");
    }
    // Secondary strength still tells accents apart but not letter case: "resume" and "Resume" get
    // one key, "résumé" another.
    ucol_setStrength(collator_, UCOL_SECONDARY);
}

UnicodeCollator::~UnicodeCollator() {
    ucol_close(collator_);
}

std::string UnicodeCollator::SortKey(std::string_view utf8) const {
    // UTF-16 never needs more units than UTF-8 has bytes, so one conversion is enough.
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    // Ill-formed UTF-8 fails the conversion, so such a text gets the key of an empty one.
    wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    std::erase_if(wide, [](char16_t c) { return c == u'-' || c == u'\''; });
    std::string key(wide.size() * 4 + 16, '\0');
    for (;;) {
        const int32_t size = ucol_getSortKey(
            collator_, wide.data(), static_cast<int32_t>(wide.size()),
            reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        // ICU returns the full size needed, closing zero byte included, even when the buffer is
        // too small; the next round then fits.
        if (static_cast<std::size_t>(size) <= key.size()) {
            key.resize(static_cast<std::size_t>(size));
            // The guess is four bytes a character: a run keeps a key for every
            // group it shows, so the key keeps only what it holds.
            key.shrink_to_fit();
            return key;
        }
        key.resize(static_cast<std::size_t>(size));
    }
}

std::string Utf8SortKey(std::string_view text) {
    static const UnicodeCollator collator;
    return collator.SortKey(text);
}

int CompareUtf8NoCase(std::string_view a, std::string_view b) {
    const std::string keyA = Utf8SortKey(a);
    const std::string keyB = Utf8SortKey(b);
    return keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
}

bool UnicodeStemMatch(std::string_view head, std::string_view candidate) {
    std::u32string upperHead = Utf8ToUtf32(head);
    std::u32string upperCandidate = Utf8ToUtf32(candidate);
    UpperUnicodeInPlace(upperHead);
    UpperUnicodeInPlace(upperCandidate);
    return form_characters::FormsMatch<char32_t>(upperHead, upperCandidate);
}

}  // namespace lexoscope
