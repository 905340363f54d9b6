#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/buffers.h"
#include "core/text/codepage.h"
#include "core/text/reading.h"
#include "core/words/word_list.h"

namespace lexoscope {

// Which built-in stop words a run leaves out besides the ignore list.
struct StopWordChoice {
    // Each page's own language (its <html lang> or declared language); a
    // page that names none gets no stop words.
    bool byPageLanguage = false;
    std::vector<std::string> languages;  // two-letter codes
    bool Empty() const { return !byPageLanguage && languages.empty(); }
    bool operator==(const StopWordChoice&) const = default;
};

// "auto", or language codes set apart by commas ("de,en"). Throws Error
// naming the languages there are for a code without a list.
StopWordChoice ParseStopWordChoice(std::string_view text);
// The choice as ParseStopWordChoice reads it; empty for none.
std::string StopWordChoiceText(const StopWordChoice& choice);
// The codes with a built-in list, in order.
std::vector<std::string> StopWordLanguages();

// A language's stop words in the reading's code page; a word the code page
// cannot hold is skipped, since no page word in that code page can equal it.
// The Unicode reading: every word, in UTF-8.
std::vector<std::string> StopWordsOf(Reading reading, std::string_view language);

// The words a run leaves out: the ignore list's entries and the chosen stop
// words, compared as the ignore list compares. With the stop words chosen by
// the page's language, one set per language, made up front so that pages
// worked on at once share them.
class LeftOutWords {
  public:
    LeftOutWords(Reading reading, const std::vector<std::string>& ignoreEntries,
                 const StopWordChoice& stopWords);

    bool ByPageLanguage() const { return byPageLanguage_; }
    // The set for a page; its text is read only when the stop words follow
    // the page's language (and then throws "Line too long" as the tag
    // stripper would). withoutLanguage, when given, is set to whether the
    // stop words follow the page's language and it names none with a list.
    const IgnoreSet& ForPage(const PageLines& page, bool* withoutLanguage = nullptr) const;
    // The set when the page's language does not matter.
    const IgnoreSet& ForEveryPage() const { return common_; }

  private:
    bool byPageLanguage_;
    IgnoreSet common_;
    std::map<std::string, IgnoreSet, std::less<>> byLanguage_;
};

}  // namespace lexoscope
