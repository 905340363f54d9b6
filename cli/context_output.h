#pragma once

#include <stdexcept>
#include <string>

#include "cli/options.h"
#include "core/tables/group_details.h"
#include "core/text/codepage.h"
#include "core/text/reading.h"

namespace cli {

// The word of --context as the pages' words are: in the code page, or as
// given when the run reads pages as Unicode. Throws UsageError when it is
// not UTF-8 or the code page cannot write it.
std::string ContextWord(const std::string& utf8, lexoscope::Reading reading);

// No group holds the word asked for: the command line was fine, but there is
// nothing to show.
class NoGroupForWord : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The keyword-in-context list of the group details followed (see
// GroupDetails::Follow), in UTF-8 whichever way the run read its pages: "page:line: text" lines
// with the words lined up in one column, or with --format json an array of {page, line, left, word,
// right}. Reads the group's pages again. Throws NoGroupForWord, and lexoscope::Error as the run
// does.
std::string ContextOutput(const lexoscope::RunRequest& request,
                          const lexoscope::GroupDetails& details,
                          const lexoscope::CodePage& codePage);

}  // namespace cli
