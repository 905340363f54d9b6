#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/tables/group_details.h"
#include "core/text/codepage.h"
#include "core/text/reading.h"
#include "core/words/word_list.h"

namespace lexoscope {

// How the run whose words are looked up read its pages.
enum class PageReading { SingleFile, Checked };

struct WordContextSettings {
    // The Unicode reading: either run decoded the pages alike, and the texts,
    // the words and the width are UTF-8 and its characters.
    Reading reading;
    bool keywords = false;
    bool mainContent = false;  // only each page's main content, as the run read it
    std::string ignoreListPath = kIgnoreListName;
    PageReading run = PageReading::Checked;
    std::size_t width = 40;  // characters of text either side of a word
};

// One occurrence of a group's word in the visible text of a page. The text
// around it is the page's fragments (as the word step reads them) joined by
// one blank, so it may reach into the fragments before and after. In the
// code page, or UTF-8 when the run read its pages as Unicode.
struct WordContext {
    std::size_t page = 0;  // index into the page names
    std::size_t line = 0;  // 1-based, among the lines the run cut the (decoded) page into
    std::string left;      // at most width characters
    std::string word;      // as it stands in the text, before the character edits
    std::string right;     // at most width characters
};

// Every occurrence the run counted in the group, in reading order: reads the
// group's pages (names: the run's GroupDetails::Pages()) again the way the
// run did and takes its words the way the word step does, each member at
// most as often as the group counted it. Only the group's pages are read.
// Throws Error as the runs do.
std::vector<WordContext> FindWordContexts(const GroupDetail& group,
                                          const std::vector<std::string>& pages,
                                          const WordContextSettings& settings);

}  // namespace lexoscope
