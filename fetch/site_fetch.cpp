#include "fetch/site_fetch.h"

#include "core/text/error.h"

namespace lexoscope::fetch {

// Being written: the fetch itself.
FetchResult FetchSite(const FetchRequest&, const FetchObserver&) {
    throw Error("Reading a site is not built yet");
}

std::string DefaultSaveFolder(const std::string&) {
    return {};
}

}  // namespace lexoscope::fetch
