#include "core/words/unicode_words.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <sys/stat.h>

#include "core/reading/page_loading.h"
#include "core/reading/regular_file.h"
#include "core/reading/unicode_decoding.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"
#include "core/words/stem_rule.h"
#include "core/words/word_breaks.h"
#include "core/words/word_list.h"

namespace lexoscope {

namespace {

bool IsWrittenWithoutSpaces(UScriptCode script) {
    switch (script) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA:
        case USCRIPT_THAI:
        case USCRIPT_LAO:
        case USCRIPT_KHMER:
        case USCRIPT_MYANMAR:
            return true;
        default:
            return false;
    }
}

// By its script or, for characters shared between scripts, its script
// extensions.
bool IsOfSpacelessScript(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (IsWrittenWithoutSpaces(script)) {
        return true;
    }
    if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED) {
        return false;
    }
    UScriptCode extensions[32];
    status = U_ZERO_ERROR;
    const int32_t count = uscript_getScriptExtensions(c, extensions, 32, &status);
    if (U_FAILURE(status)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (IsWrittenWithoutSpaces(extensions[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsCountedUnicodeWord(std::string_view word) {
    // A UTF-8 text has at least as many bytes as characters, so the byte
    // count rules out most words first.
    return HasMoreCharactersThan(word, stem_rule::kShortWord) || IsSpacelessWord(word);
}

bool IsSpacelessWord(std::string_view word) {
    // No ASCII character is of those scripts or a mark.
    if (word.empty() || static_cast<unsigned char>(word.front()) < 0x80) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    const auto size = static_cast<int32_t>(word.size());
    bool sawLetter = false;
    for (int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        if (c < 0) {
            return false;
        }
        if ((U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) {
            continue;  // a combining mark of any script
        }
        // Letters only: ideographic punctuation shares the scripts' extensions,
        // and a word holding a digit (Thai, Lao, Khmer and Myanmar have their
        // own) keeps the rules of such words.
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_NL_MASK)) == 0 || !IsOfSpacelessScript(c)) {
            return false;
        }
        sawLetter = true;
    }
    return sawLetter;
}

void ForEachUnicodeWordOf(std::string_view fragment,
                          const std::function<void(std::string_view)>& visit) {
    if (fragment.size() > kReadFragmentLength) {
        fragment = fragment.substr(0, Utf8PrefixBytes(fragment, kReadFragmentLength));
    }
    if (IsAscii(fragment)) {
        ForEachAsciiWord(fragment, visit);
    } else {
        ForEachIcuWord(fragment, visit);
    }
}

std::vector<std::string> ReadUtf8IgnoreList(const std::string& path, const CodePage& codePage) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return {};
    }
    // A byte-order mark decides as it does for pages, so it spoils no entry.
    return SplitTextLines(DecodePage(ReadRegularFile(path), codePage).text);
}

}  // namespace lexoscope
