#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// A generated stand-in for the text of a real site: a vocabulary of Latin
// and Cyrillic words (windows-1251 bytes) drawn with Zipf-like frequencies.
// Everything follows from the seed alone, so a list that shows a problem can
// be made again from its seed and size.
namespace lexoscope::corpus {

// Draws from mt19937_64 with arithmetic of our own: the standard
// distributions differ between libraries, the engine does not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Next() { return engine_(); }
    // Uniform in [0, bound); bound must be positive.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    // Uniform in [low, high].
    std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double probability) { return Unit() < probability; }

  private:
    std::mt19937_64 engine_;
};

struct CorpusOptions {
    std::uint64_t seed = 1;
    // Stems of each alphabet; every stem gives a few related forms.
    std::size_t stemsPerAlphabet = 3000;
    // Exponent of the rank-frequency law: weight of rank r is 1 / (r + 2.7)^s.
    double zipfExponent = 1.0;
    // Share of drawn words that are long fragments without a space, and
    // the range of their lengths.
    double longWordShare = 0.0;
    std::size_t longWordMin = 64;
    std::size_t longWordMax = 4096;
    // Share of drawn words that are odd: empty, holding a blank, a tab, a
    // quote or a digit anywhere, or letters of the code page beyond the two
    // alphabets (Ukrainian, Serbian, Macedonian).
    double oddWordShare = 0.0;
};

class WordCorpus {
  public:
    explicit WordCorpus(const CorpusOptions& options);

    // count words in text order: Zipf-drawn forms in mixed letter case, and
    // long run-together fragments at the share of the options.
    std::vector<std::string> Words(std::size_t count);

    // Fragments as the fragment cleaner leaves them: words joined by single
    // blanks, short words included.
    std::vector<std::string> Fragments(std::size_t count);

    // Raw text between tags, as the tag stripper hands it to the cleaner:
    // punctuation, entities, guillemets, now and then a link or stray markup.
    std::vector<std::string> RawCandidates(std::size_t count);

    // The lines of one page of HTML with a head (description, keywords, style,
    // script), paragraphs spread over several lines, links, images and lists.
    std::vector<std::string> HtmlPage(std::size_t paragraphs);

    // Frequent forms in altered letter case, as a user's ignore list has them.
    std::vector<std::string> IgnoreEntries(std::size_t count);

  private:
    std::string DrawForm();
    std::string DrawWord();
    std::string LongWord();
    std::string OddWord();
    std::string Sentence(std::size_t words);

    Random random_;
    double longWordShare_;
    std::size_t longWordMin_;
    std::size_t longWordMax_;
    double oddWordShare_;
    std::vector<std::string> vocabulary_;
    std::vector<double> cumulativeWeights_;
};

// count distinct words of length characters drawn from letters at random,
// as pages of checksums (hexadecimal digits) or generated names hold them:
// hardly one contains another, so nearly every one opens a group of its own.
std::vector<std::string> RandomWords(std::uint64_t seed, std::size_t count, std::size_t length,
                                     std::string_view letters);

// count words of 2 to 9 characters drawn from a few letters: nearly every
// word contains or is contained in many others, the densest case for the
// grouping's containment tests.
std::vector<std::string> DenseWords(std::uint64_t seed, std::size_t count,
                                    std::string_view letters);

// Writes a tree of folders holding pages and other files under root (which
// must exist): folders of filesPerFolder files, nested up to depth levels.
// Page contents are small; the tree is for listing, not for analysis.
// Returns the number of files written.
std::size_t WriteFolderTree(const std::string& root, std::size_t fileCount,
                            std::size_t filesPerFolder, std::size_t depth);

}  // namespace lexoscope::corpus
