/*
 * Decides which words a run leaves out. ParseStopWordChoice turns the user's text into a choice,
 * and LeftOutWords merges the ignore entries with the words StopWordsOf gives for the chosen
 * languages. ForPage then picks a set for each page: the common one, or the one of the language
 * the page declares. The sets are made in the constructor and only read afterwards.
 */
#include "core/words/stop_words.h"

#include <algorithm>

#include "core/reading/page_language.h"
#include "core/reading/page_loading.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/words/stop_word_lists.h"

namespace lexoscope {

namespace {

// Codes match exactly, so "DE" finds nothing. The result points at the built-in entry itself and
// is null for a code without a list.
const StopWordList* ListOf(std::string_view language) {
    for (const StopWordList& list : BuiltInStopWordLists()) {
        if (list.language == language) {
            return &list;
        }
    }
    return nullptr;
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator = ", ") {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : std::string(separator)) + item;
    }
    return text;
}

// entries is a copy, so the caller can pass the same ignore entries again for the next language.
std::vector<std::string> WithStopWords(Reading reading, std::vector<std::string> entries,
                                       const std::vector<std::string>& languages) {
    for (const std::string& language : languages) {
        std::vector<std::string> words = StopWordsOf(reading, language);
        entries.insert(entries.end(), words.begin(), words.end());
    }
    return entries;
}

}  // namespace

std::vector<std::string> StopWordLanguages() {
    std::vector<std::string> languages;
    for (const StopWordList& list : BuiltInStopWordLists()) {
        languages.emplace_back(list.language);
    }
    return languages;
}

StopWordChoice ParseStopWordChoice(std::string_view text) {
    StopWordChoice choice;
    if (text == "auto") {
        choice.byPageLanguage = true;
        return choice;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // When no comma follows, comma - start is still a huge count, which substr cuts down to
        // the end of the text. After a final comma, as in "de,", start equals the size, so the
        // code is empty and is refused below.
        const std::string_view language = text.substr(start, comma - start);
        if (language == "auto") {
            // Each page's own language leaves nothing to add.
            throw Error("auto goes alone, without other languages");
        }
        if (ListOf(language) == nullptr) {
            throw Error("No stop words for \"" + std::string(language) + "\" (auto, or " +
                        Joined(StopWordLanguages()) + ")");
        }
        // A repeated code is dropped and the first place kept: "de,en,de" gives de, en.
        if (std::find(choice.languages.begin(), choice.languages.end(), language) ==
            choice.languages.end()) {
            choice.languages.emplace_back(language);
        }
        if (comma == std::string_view::npos) {
            return choice;
        }
        start = comma + 1;
    }
}

std::string StopWordChoiceText(const StopWordChoice& choice) {
    // No blank after the comma here: ParseStopWordChoice trims nothing and would refuse " en" as
    // unknown.
    return choice.byPageLanguage ? "auto" : Joined(choice.languages, ",");
}

std::vector<std::string> StopWordsOf(Reading reading, std::string_view language) {
    const CodePage& codePage = reading.GetCodePage();
    const StopWordList* list = ListOf(language);
    if (list == nullptr) {
        throw Error("No stop words for \"" + std::string(language) + "\"");
    }
    std::vector<std::string> words;
    ForEachTextLine(list->words, [&](std::string_view line) {
        // Blank lines and lines that are not valid UTF-8 give no entry.
        const std::optional<std::u16string> wide = DecodeUtf8(TrimBlank(line));
        if (!wide || wide->empty()) {
            return;
        }
        if (reading.IsUnicode()) {
            words.emplace_back(TrimBlank(line));
            return;
        }
        // Only a word that comes back unchanged from the code page is kept: "für" survives
        // windows-1252, while a Cyrillic word does not.
        std::string word = codePage.Narrow(*wide);
        // A stand-in character would make the entry remove another word.
        if (codePage.Widen(word) == *wide) {
            words.push_back(std::move(word));
        }
    });
    return words;
}

LeftOutWords::LeftOutWords(Reading reading, const std::vector<std::string>& ignoreEntries,
                           const StopWordChoice& stopWords)
    : byPageLanguage_(stopWords.byPageLanguage),
      common_(reading, WithStopWords(reading, ignoreEntries, stopWords.languages)) {
    if (byPageLanguage_) {
        for (const std::string& language : StopWordLanguages()) {
            // Each set repeats the ignore entries, because ForPage returns a single set that has
            // to cover both.
            byLanguage_.emplace(
                language, IgnoreSet(reading, WithStopWords(reading, ignoreEntries, {language})));
        }
    }
}

const IgnoreSet& LeftOutWords::ForPage(const PageLines& page, bool* withoutLanguage) const {
    if (withoutLanguage != nullptr) {
        *withoutLanguage = false;
    }
    if (!byPageLanguage_) {
        return common_;
    }
    // A page that declares no language, or one without a list, is not found and gets common_. The
    // reference returned belongs to this object.
    const auto found = byLanguage_.find(DeclaredLanguage(page.NarrowText()));
    if (withoutLanguage != nullptr) {
        *withoutLanguage = found == byLanguage_.end();
    }
    return found == byLanguage_.end() ? common_ : found->second;
}

}  // namespace lexoscope
