#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "fetch/answer_headers.h"
#include "fetch/url.h"

namespace lexoscope::fetch {

// The bytes saved for a page: the body with the charset the HTTP header
// named recorded at its start, where both readings look first: a
// byte-order mark for UTF-8 and UTF-16, else <meta charset> on the first
// line (so no line moves). A body with a byte-order mark of its own, or a
// charset that is no web label, is saved as it came. recorded tells which.
std::string SavedBytes(std::string_view body, std::string_view headerCharset,
                       std::string* recorded = nullptr);

// The folder a fetch saves into, and the list of what became of each URL.
class SavedSite {
  public:
    // Makes the folder (and its parents); one that holds anything already is
    // refused, so that no earlier page is counted with the new ones.
    explicit SavedSite(const std::string& folder);
    ~SavedSite();
    SavedSite(const SavedSite&) = delete;
    SavedSite& operator=(const SavedSite&) = delete;

    const std::string& Folder() const { return folder_; }
    // Saves a page under "<host>/<path>" and returns its path relative to
    // the folder. Throws lexoscope::Error when it cannot be written.
    std::string Save(const Url& url, PageKind kind, std::string_view bytes);
    // One row of the list; tabs and line ends in the values become spaces.
    void List(std::string_view url, long status, std::string_view file,
              std::string_view contentType, std::string_view charset, std::string_view canonical,
              std::string_view note);

  private:
    std::string folder_;
    std::FILE* list_ = nullptr;
};

// The file name a URL's page is saved under, relative to the fetch's folder.
std::string SavedName(const Url& url, PageKind kind);

}  // namespace lexoscope::fetch
