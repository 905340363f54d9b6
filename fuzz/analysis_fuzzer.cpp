// Feeds arbitrary bytes through every step of the analysis, and checks the
// fast grouping against the plain reference on the words they give.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/reading/unicode_decoding.h"
#include "core/stripping/tag_stripper.h"
#include "core/text/codepage.h"
#include "core/words/unicode_words.h"
#include "core/words/word_list.h"
#include "testing/reference.h"
#include "testing/test_support.h"

namespace {

// The reference is quadratic: keep its lists small.
constexpr std::size_t kMaxComparedWords = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1251();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    (void)DecodeUtf8(bytes);
    (void)Utf8LineToCodePage(codePage, bytes);

    const std::vector<std::string> lines = SplitTextLines(bytes);
    FragmentList fragments;
    RemoveTags(lines, size % 2 == 1, fragments);

    // Words straight from the lines too, so the grouping sees more shapes
    // than the cleaner lets through.
    std::vector<std::string> words = SplitWords(lines);
    const std::vector<std::string> fragmentWords = SplitWords(fragments.Lines());
    words.insert(words.end(), fragmentWords.begin(), fragmentWords.end());
    if (words.size() > kMaxComparedWords) {
        words.resize(kMaxComparedWords);
    }
    EditWordCharacters(words);

    ResultTable product;
    ResultTable expected;
    GroupWords(codePage, words, product);
    reference::GroupWords(codePage, words, expected);
    if (product.RowTexts() != expected.RowTexts()) {
        std::abort();
    }

    // The grouping over characters, on the words of the bytes decoded as the
    // Unicode reading decodes a page.
    std::vector<std::string> utf8Words;
    for (const std::string& line : SplitTextLines(DecodePage(bytes, codePage).text)) {
        ForEachUnicodeWordOf(line, [&](std::string_view word) {
            if (utf8Words.size() < kMaxComparedWords) {
                utf8Words.emplace_back(word);
            }
        });
    }
    ResultTable unicodeProduct;
    ResultTable unicodeExpected;
    WordGrouper grouper(Reading::Unicode(codePage));
    for (const std::string& word : utf8Words) {
        grouper.Add(word);
    }
    grouper.AppendRows(unicodeProduct);
    reference::GroupUtf8Words(utf8Words, unicodeExpected);
    if (unicodeProduct.RowTexts() != unicodeExpected.RowTexts()) {
        std::abort();
    }
    return 0;
}
