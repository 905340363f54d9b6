// The character references of HTML text: a tokenizer decodes one at every
// '&' of a page, so the lookup must stay cheap per reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/html/character_references.h"

namespace lexoscope::bench {

namespace {

// About 1 MB of references as pages hold them: common names with and
// without ';', long names, names that only start like one, numbers in both
// bases and bare '&'s, each followed by a little text.
const std::string& ReferenceText() {
    static const std::string text = [] {
        constexpr std::string_view kReferences[] = {
            "&amp;",   "&nbsp;",
            "&lt;",    "&gt;",
            "&quot;",  "&copy",
            "&eacute", "&hellip;",
            "&mdash;", "&notit;",
            "&#160;",  "&#x1F600;",
            "&#8212",  "& ",
            "&zzz;",   "&rarr;",
            "&laquo;", "&CounterClockwiseContourIntegral;",
            "&#150;",  "&NotEqualTilde;",
            "&AElig;", "&ouml",
            "&x",      "&#x;",
        };
        std::string built;
        for (std::size_t i = 0; built.size() < (1 << 20); ++i) {
            built += kReferences[i % std::size(kReferences)];
            built += " word ";
        }
        return built;
    }();
    return text;
}

void BM_DecodeCharacterReferences(benchmark::State& state) {
    const std::string& text = ReferenceText();
    std::string out;
    out.reserve(text.size());
    std::int64_t references = 0;
    for (auto _ : state) {
        out.clear();
        references = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t amp = text.find('&', at);
            if (amp == std::string::npos) {
                out.append(text, at);
                break;
            }
            out.append(text, at, amp - at);
            at = amp +
                 html::DecodeCharacterReference(std::string_view(text).substr(amp), false, out);
            ++references;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * references);
}
BENCHMARK(BM_DecodeCharacterReferences)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
