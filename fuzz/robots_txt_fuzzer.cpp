// robots.txt: any file and any path give an answer; "/robots.txt" is always
// allowed, a Crawl-delay is within its bounds, and a path is judged the same
// with its escapes in one form. The input is the file, a NUL, then the path.
#include <string>

#include "fetch/robots_txt.h"
#include "fetch/url.h"
#include "fuzz/fuzz_support.h"

using lexoscope::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [robots, path] = lexoscope::fuzz::SplitAtNul(lexoscope::fuzz::AsText(data, size));
    const auto rules = lexoscope::fetch::RobotsRules::Parse(robots, "Lexoscope");
    Check(rules.Allows("/robots.txt"));
    if (const auto delay = rules.CrawlDelay()) {
        Check(*delay >= 0 && *delay <= 60);
    }
    const bool allowed = rules.Allows(path);
    Check(rules.Allows(lexoscope::fetch::NormalizeEscapes(path)) == allowed);
    return 0;
}
