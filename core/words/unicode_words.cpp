#include "core/words/unicode_words.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <sys/stat.h>

#include <memory>

#include "core/reading/page_loading.h"
#include "core/reading/regular_file.h"
#include "core/reading/unicode_decoding.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"
#include "core/words/stem_rule.h"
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

enum class Kind { Other, Spaceless, Neutral };

// Common and inherited characters outside ASCII (the prolonged sound mark,
// ideographic punctuation, combining marks) belong to the run they stand in.
Kind KindOf(UChar32 c) {
    if (c < 0x80) {
        return Kind::Other;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (IsWrittenWithoutSpaces(script)) {
        return Kind::Spaceless;
    }
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED ? Kind::Neutral : Kind::Other;
}

// One word-break iterator a thread: making one loads the rules and dictionaries.
icu::BreakIterator& WordBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) {
            throw Error("The word-break rules are missing");
        }
        return made;
    }();
    return *breaker;
}

// The words of a run of a script written without spaces, by ICU's rules.
void VisitBrokenWords(std::string_view run, const std::function<void(std::string_view)>& visit) {
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, run.data(), static_cast<int64_t>(run.size()), &status);
    if (U_FAILURE(status)) {
        utext_close(text);
        visit(run);
        return;
    }
    icu::BreakIterator& breaker = WordBreaker();
    breaker.setText(text, status);
    if (U_FAILURE(status)) {
        utext_close(text);
        visit(run);
        return;
    }
    int32_t start = breaker.first();
    for (int32_t end = breaker.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaker.next()) {
        // Punctuation and blanks between words carry no word status.
        if (breaker.getRuleStatus() >= UBRK_WORD_NONE_LIMIT) {
            visit(
                run.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        }
    }
    // The iterator keeps no pointer to the text past this point.
    breaker.setText(icu::UnicodeString());
    utext_close(text);
}

// A word as the space rule gives it: its spaceless runs split by ICU, the
// rest of it kept as it stands.
void VisitSplitWord(std::string_view word, const std::function<void(std::string_view)>& visit) {
    bool ascii = true;
    for (const char byte : word) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        visit(word);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    const auto size = static_cast<int32_t>(word.size());
    std::size_t pieceStart = 0;  // of the current piece, in bytes
    bool inRun = false;          // the current piece is a spaceless run
    bool sawSpaceless = false;
    auto flush = [&](std::size_t end) {
        if (end > pieceStart) {
            const std::string_view piece = word.substr(pieceStart, end - pieceStart);
            if (inRun) {
                VisitBrokenWords(piece, visit);
            } else {
                visit(piece);
            }
        }
        pieceStart = end;
    };
    for (int32_t i = 0; i < size;) {
        const auto at = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        const Kind kind = KindOf(c);
        if (kind == Kind::Spaceless && !inRun) {
            flush(at);
            inRun = true;
            sawSpaceless = true;
        } else if (kind == Kind::Other && inRun) {
            flush(at);
            inRun = false;
        }
    }
    if (!sawSpaceless) {
        visit(word);
        return;
    }
    flush(word.size());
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
    std::string_view rest = TrimBlank(fragment);
    if (rest.empty()) {
        return;
    }
    for (std::size_t space = rest.find(' '); space != std::string_view::npos;
         space = rest.find(' ')) {
        const std::string_view piece = rest.substr(0, space);
        if (HasMoreCharactersThan(piece, kShortPiece) || IsSpacelessWord(TrimBlank(piece))) {
            VisitSplitWord(TrimBlank(piece), visit);
        }
        rest.remove_prefix(space + 1);
    }
    VisitSplitWord(TrimBlank(rest), visit);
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
