// The character references of HTML text: a tokenizer decodes one at every
// '&' of a page, so the lookup must stay cheap per reference. And the
// page's main content against its whole text, on generated pages and on
// hostile ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/html/character_references.h"
#include "core/html/main_content.h"
#include "core/html/rendered_text.h"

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

// Fifty pages of forty paragraphs, as the tag stripper's benchmark has them,
// in UTF-8 as the HTML reader takes them.
const std::vector<std::string>& Utf8Pages() {
    static const std::vector<std::string> pages = [] {
        corpus::WordCorpus corpus({.seed = kSeed});
        std::vector<std::string> all;
        for (int page = 0; page < 50; ++page) {
            std::string text;
            for (const std::string& line : corpus.HtmlPage(40)) {
                text += Cp1251().ToUtf8(line);
                text += '\n';
            }
            all.push_back(std::move(text));
        }
        return all;
    }();
    return pages;
}

// 0: a page of 100,000 nested divs around a paragraph; 1: a list of 20,000
// links beside a short article.
const std::string& HostilePage(std::int64_t kind) {
    static const std::string nested = [] {
        std::string page = "<html><head><title>Deep</title></head><body>";
        for (int i = 0; i < 100000; ++i) {
            page += "<div>";
        }
        page += "<p>The only paragraph, at the bottom.</p>";
        for (int i = 0; i < 100000; ++i) {
            page += "</div>";
        }
        return page + "</body></html>\n";
    }();
    static const std::string links = [] {
        std::string page =
            "<html><head><title>Links</title></head><body><article><p>A short "
            "article beside a long list.</p></article><ul>\n";
        for (int i = 0; i < 20000; ++i) {
            page += "<li><a href=\"/page/" + std::to_string(i) + "\">Page number " +
                    std::to_string(i) + "</a></li>\n";
        }
        return page + "</ul></body></html>\n";
    }();
    return kind == 0 ? nested : links;
}

// The blocks of page and their bytes: the whole text (mainContent false) or the
// main content.
std::int64_t ReadBlocks(std::string_view page, bool mainContent) {
    std::int64_t bytes = 0;
    const auto onBlock = [&](const html::TextBlock& block) {
        bytes += static_cast<std::int64_t>(block.text.size());
    };
    if (mainContent) {
        html::ForEachMainContentBlock(page, false, onBlock);
    } else {
        html::ForEachTextBlock(page, false, onBlock);
    }
    return bytes;
}

// 0: the whole text; 1: the main content, which should take at most 1.3 times
// as long.
void BM_MainContent(benchmark::State& state) {
    const bool mainContent = state.range(0) == 1;
    std::int64_t pageBytes = 0;
    for (const std::string& page : Utf8Pages()) {
        pageBytes += static_cast<std::int64_t>(page.size());
    }
    for (auto _ : state) {
        for (const std::string& page : Utf8Pages()) {
            benchmark::DoNotOptimize(ReadBlocks(page, mainContent));
        }
    }
    state.SetLabel(mainContent ? "main content" : "whole text");
    state.SetBytesProcessed(state.iterations() * pageBytes);
}
BENCHMARK(BM_MainContent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The hostile pages (first argument 0: nested divs, 1: links), whole text
// (second argument 0) or main content (1).
void BM_MainContentHostile(benchmark::State& state) {
    const std::string& page = HostilePage(state.range(0));
    const bool mainContent = state.range(1) == 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBlocks(page, mainContent));
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "100,000 nested divs" : "20,000 links") +
                   (mainContent ? ", main content" : ", whole text"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_MainContentHostile)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
