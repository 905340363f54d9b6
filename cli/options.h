#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runs/run_request.h"
#include "fetch/site_fetch.h"
#include "formats/format.h"

namespace cli {

using Stage = lexoscope::RunStage;
using Format = lexoscope::formats::Format;

struct Options {
    // What the run asks for, as given: the files or the folder (entries
    // filled once it is listed), the reading (no code page name: from the
    // locale), the options and the outputs.
    lexoscope::RunRequest request;
    // --url: the site to read into a folder first; the request then reads
    // that folder with its subfolders, checked.
    std::optional<lexoscope::fetch::FetchRequest> site;
    bool null = false;   // --list: names end in NUL, unquoted
    bool quiet = false;  // no progress line
    bool help = false;
    bool version = false;
};

// A command line that cannot be run as given.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace cli
