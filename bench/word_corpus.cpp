/*
 * Generates test input from a seed: words, sentences, raw fragment candidates, HTML pages and
 * ignore lists, as windows-1251 bytes. The corpus first builds a ranked vocabulary of related
 * forms and the running sums of their weights; a draw picks a form by weight, may change its
 * letter case, and the larger texts are strung together from such draws. All of this takes from
 * one generator, so a draw added, removed or moved changes everything after it. RandomWords and
 * DenseWords use no vocabulary and start their own generator, while WriteFolderTree draws nothing
 * at random.
 */
#include "bench/word_corpus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace lexoscope::corpus {

namespace {

// Letters as windows-1251 bytes; the Cyrillic ones need no code page to make.
struct Alphabet {
    std::string_view consonants;
    std::string_view vowels;
    std::vector<std::string_view> prefixes;
    std::vector<std::string_view> suffixes;
    std::vector<std::string_view> functionWords;
};

const Alphabet& Latin() {
    static const Alphabet alphabet{
        "bcdfghklmnprstvwz",
        "aeiou",
        {"re", "un", "pre", "dis", "over", "sub"},
        {"s", "es", "ing", "ed", "er", "ers", "ation", "ly", "ness", "able"},
        {"a", "an", "the", "of", "to", "in", "is", "it", "and", "for", "on", "by", "or", "as"},
    };
    return alphabet;
}

const Alphabet& Cyrillic() {
    static const Alphabet alphabet{
        "\xE1\xE2\xE3\xE4\xE6\xE7\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5\xF6\xF7\xF8",
        "\xE0\xE5\xE8\xEE\xF3\xFB\xFD\xFE\xFF\xB8",
        {"\xEF\xEE", "\xED\xE0", "\xEF\xE5\xF0\xE5", "\xE7\xE0", "\xE2\xFB"},
        {"\xE0", "\xFB", "\xEE\xE2", "\xE0\xEC\xE8", "\xEE\xE9", "\xE5\xED\xE8\xE5",
         "\xF1\xEA\xE8\xE9", "\xEE\xF1\xF2\xFC"},
        {"\xE8", "\xE2", "\xED\xE0", "\xED\xE5", "\xF7\xF2\xEE", "\xEF\xEE", "\xE8\xE7", "\xE7\xE0",
         "\xEE\xF2", "\xEA\xE0\xEA", "\xFD\xF2\xEE"},
    };
    return alphabet;
}

// Bytes 0xE0 to 0xFF lie 0x20 above their capitals, so 0xE1 gives 0xC1; 0xB8 stands outside that
// row and pairs with 0xA8. Other bytes pass unchanged. The ranges are tested on the unsigned
// value, because where char is signed these bytes are negative and would fail the test for 0xE0.
char ToUpper(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') {
        return static_cast<char>(byte - ('a' - 'A'));
    }
    if (byte >= 0xE0) {
        return static_cast<char>(byte - 0x20);
    }
    return byte == 0xB8 ? '\xA8' : c;
}

char PickChar(Random& random, std::string_view letters) {
    return letters[random.Below(letters.size())];
}

template <typename T>
const T& Pick(Random& random, const std::vector<T>& items) {
    return items[random.Below(items.size())];
}

// Each syllable is a consonant and a vowel, with a closing consonant three times in ten. One
// syllable so gives two or three letters, and a stem is never empty.
std::string Stem(Random& random, const Alphabet& alphabet) {
    std::string stem;
    const std::size_t syllables = random.Between(1, 4);
    for (std::size_t i = 0; i < syllables; ++i) {
        stem += PickChar(random, alphabet.consonants);
        stem += PickChar(random, alphabet.vowels);
        if (random.Chance(0.3)) {
            stem += PickChar(random, alphabet.consonants);
        }
    }
    return stem;
}

// The first digit is never 0 and at least one more follows, so the smallest result is 10.
std::string Number(Random& random) {
    std::string number = std::to_string(random.Between(1, 9));
    const std::size_t digits = random.Between(1, 3);
    for (std::size_t i = 0; i < digits; ++i) {
        number += static_cast<char>('0' + random.Below(10));
    }
    return number;
}

// A stem with its derived forms: suffixed, prefixed, run together with the
// previous stem and with a number. Most of them contain one another.
void AddForms(Random& random, const Alphabet& alphabet, const std::string& previousStem,
              std::set<std::string>& forms) {
    const std::string stem = Stem(random, alphabet);
    forms.insert(stem);
    if (random.Chance(0.6)) {
        forms.insert(stem + std::string(Pick(random, alphabet.suffixes)));
    }
    // A second, independent draw: it may hit the same suffix again, and then the set keeps one
    // copy.
    if (random.Chance(0.3)) {
        forms.insert(stem + std::string(Pick(random, alphabet.suffixes)));
    }
    if (random.Chance(0.2)) {
        forms.insert(std::string(Pick(random, alphabet.prefixes)) + stem);
    }
    // The chance is drawn before the test for empty, so the first stem of an alphabet, which has
    // none before it, uses as many draws here as one that fails that chance later on.
    if (random.Chance(0.1) && !previousStem.empty()) {
        forms.insert(previousStem + stem);
    }
    if (random.Chance(0.05)) {
        forms.insert(stem + Number(random));
    }
}

std::vector<std::string> MakeVocabulary(Random& random, std::size_t stemsPerAlphabet) {
    std::set<std::string> forms;
    for (const Alphabet* alphabet : {&Latin(), &Cyrillic()}) {
        std::string previousStem;
        for (std::size_t i = 0; i < stemsPerAlphabet; ++i) {
            AddForms(random, *alphabet, previousStem, forms);
            previousStem = Stem(random, *alphabet);
        }
    }
    // One number for every 25 stems, rounded down: 100 stems give 4 numbers, and fewer than 25
    // give none.
    for (std::size_t i = 0; i < stemsPerAlphabet / 25; ++i) {
        forms.insert(Number(random));
    }
    // The set hands its forms over sorted and without duplicates, so the order before the shuffle
    // depends only on which forms were made.
    std::vector<std::string> vocabulary(forms.begin(), forms.end());
    // Ranks at random, except that the short function words lead, as in text.
    for (std::size_t i = vocabulary.size(); i > 1; --i) {
        // Swaps the last open place with any place up to and including itself, then closes it.
        // Since Below(i) can return i - 1, a form may also stay where it is, which an even shuffle
        // needs.
        std::swap(vocabulary[i - 1], vocabulary[random.Below(i)]);
    }
    // A word's place here is its rank and decides how often it is drawn. The function words are
    // not checked against the forms, so one that is also a stem, as "to" can be, stands at two
    // ranks and is drawn by the weight of both.
    std::vector<std::string> ranked;
    for (const Alphabet* alphabet : {&Latin(), &Cyrillic()}) {
        for (std::string_view word : alphabet->functionWords) {
            ranked.emplace_back(word);
        }
    }
    ranked.insert(ranked.end(), vocabulary.begin(), vocabulary.end());
    return ranked;
}

std::vector<double> ZipfCumulativeWeights(std::size_t count, double exponent) {
    std::vector<double> cumulative(count);
    double total = 0;
    for (std::size_t rank = 0; rank < count; ++rank) {
        // With exponent 1 the first weights are 1/2.7 = 0.370 and 1/3.7 = 0.270, so the sums start
        // 0.370, 0.641. The added 2.7 also keeps rank 0 from dividing by zero. Every weight is
        // above zero, so the sums rise, as the binary search in DrawForm needs.
        total += 1.0 / std::pow(static_cast<double>(rank) + 2.7, exponent);
        cumulative[rank] = total;
    }
    return cumulative;
}

std::string WithCase(Random& random, std::string word) {
    // One roll decides among four cases: 78 in 100 words stay as they are, 15 get a capital first
    // letter, 5 become all capitals and 2 get a coin toss for each letter.
    const double roll = random.Unit();
    if (roll < 0.78) {
        return word;
    }
    if (roll < 0.93) {
        word[0] = ToUpper(word[0]);
    } else if (roll < 0.98) {
        std::transform(word.begin(), word.end(), word.begin(), ToUpper);
    } else {
        for (char& c : word) {
            c = random.Chance(0.5) ? ToUpper(c) : c;
        }
    }
    return word;
}

std::string Punctuation(Random& random) {
    // RawCandidates puts a mark in place of the blank between two words, so the marks bring their
    // own blanks. "/" and "&raquo;" have none and join the words on either side.
    static const std::vector<std::string_view> marks = {
        ", ",       ". ",       "; ",      ": ",        " &nbsp;", " &mdash; ", " \xAB",
        "\xBB ",    " (",       ") ",      " &quot;",   "! ",      "? ",        " - ",
        " &copy; ", " &laquo;", "&raquo;", " &#8212; ", "/",       " \x93",     "\x94 "};
    return std::string(Pick(random, marks));
}

std::string Link(Random& random, const std::string& text) {
    return "<a href=\"http://www.example.org/" + std::to_string(random.Below(1000)) + ".html\">" +
           text + "</a>";
}

// random is the generator inside corpus, passed along by HtmlPage, so the direct draws here and
// those made through corpus follow one another in a single sequence.
void AppendHead(Random& random, WordCorpus& corpus, std::vector<std::string>& lines) {
    lines.emplace_back("<!DOCTYPE html>");
    lines.emplace_back("<html>");
    lines.emplace_back("<head>");
    lines.emplace_back(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
    lines.push_back("<meta name=\"description\" content=\"" + corpus.Fragments(1)[0] + "\">");
    lines.push_back("<meta name=\"keywords\" content=\"" + corpus.Fragments(1)[0] + "\">");
    lines.push_back("<title>" + corpus.Fragments(1)[0] + "</title>");
    lines.emplace_back("<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\">");
    lines.emplace_back("<style type=\"text/css\">");
    lines.emplace_back("body { margin: 0; font-family: Verdana, sans-serif; }");
    lines.emplace_back("p.note { color: #" + std::to_string(random.Between(100, 999)) + "; }");
    lines.emplace_back("</style>");
    lines.emplace_back("<script type=\"text/javascript\">");
    lines.emplace_back("var counter = " + std::to_string(random.Below(100)) + ";");
    lines.emplace_back(
        "function show(id) { document.getElementById(id).style.display = 'block'; }");
    lines.emplace_back("</script>");
    lines.emplace_back("</head>");
    lines.emplace_back("<body>");
}

void AppendParagraph(Random& random, WordCorpus& corpus, std::vector<std::string>& lines) {
    // At least two pieces are drawn, so pieces[0] below exists. They are drawn ahead of the
    // switch, as both the list and the paragraph use them.
    const std::vector<std::string> pieces = corpus.RawCandidates(random.Between(2, 6));
    // One case in five writes a list and returns. The heading and the image only come before a
    // paragraph, and the two remaining values give a paragraph alone.
    switch (random.Below(5)) {
        case 0:
            lines.push_back("<h2>" + corpus.Fragments(1)[0] + "</h2>");
            break;
        case 1:
            lines.push_back("<img src=\"images/p" + std::to_string(random.Below(500)) +
                            ".jpg\" width=\"120\" alt=\"" + corpus.Fragments(1)[0] + "\">");
            break;
        case 2:
            lines.emplace_back("<ul>");
            for (const std::string& piece : pieces) {
                lines.push_back("  <li>" + piece + "</li>");
            }
            lines.emplace_back("</ul>");
            return;
        default:
            break;
    }
    // A paragraph spread over lines, with inline markup and a link.
    lines.push_back("<p class=\"text\">" + pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const double roll = random.Unit();
        if (roll < 0.2) {
            lines.push_back("<b>" + pieces[i] + "</b> " + corpus.Fragments(1)[0]);
        } else if (roll < 0.35) {
            lines.push_back(Link(random, pieces[i]));
        } else {
            lines.push_back(pieces[i]);
        }
    }
    lines.back() += "</p>";
}

// Built by appending: GCC 12 warns falsely about "literal" + std::to_string.
std::string NumberedName(std::string_view stem, std::size_t number, std::string_view extension) {
    std::string name(stem);
    name += std::to_string(number);
    name += extension;
    return name;
}

}  // namespace

WordCorpus::WordCorpus(const CorpusOptions& options)
    : random_(options.seed),
      longWordShare_(options.longWordShare),
      longWordMin_(options.longWordMin),
      longWordMax_(options.longWordMax),
      oddWordShare_(options.oddWordShare) {
    // The vocabulary comes first, since there must be one weight for each of its forms: DrawForm
    // uses a place in the sums as a place in the vocabulary.
    vocabulary_ = MakeVocabulary(random_, options.stemsPerAlphabet);
    cumulativeWeights_ = ZipfCumulativeWeights(vocabulary_.size(), options.zipfExponent);
}

std::string WordCorpus::DrawForm() {
    // Takes a point on the line from 0 to the total and finds the first sum above it. With sums
    // 0.370 and 0.641 a target of 0.5 gives rank 1, so a form is hit in proportion to its weight.
    // If rounding brings the target up to the total, the search runs off the end and min falls
    // back to the last form. The function words keep the vocabulary from being empty, so back() is
    // valid.
    const double target = random_.Unit() * cumulativeWeights_.back();
    const auto rank =
        std::upper_bound(cumulativeWeights_.begin(), cumulativeWeights_.end(), target);
    return vocabulary_[std::min<std::size_t>(
        static_cast<std::size_t>(rank - cumulativeWeights_.begin()), vocabulary_.size() - 1)];
}

std::string WordCorpus::DrawWord() {
    return WithCase(random_, DrawForm());
}

// Run-together text as pages have it in addresses, code and glued words:
// it contains many short forms, and it is capped at what a fragment keeps.
std::string WordCorpus::LongWord() {
    const std::size_t length = random_.Between(longWordMin_, longWordMax_);
    std::string word;
    while (word.size() < length) {
        word += DrawWord();
    }
    // The loop stops at or past the length, so this only ever cuts, often in the middle of the
    // last word.
    word.resize(length);
    return word;
}

// Words as no vocabulary has them but pages do; upper and lower case of the
// extra letters differ, so the letter-case rules see them.
std::string WordCorpus::OddWord() {
    static const std::vector<std::string_view> extraLetters = {
        "\xB3", "\xB2", "\xBF", "\xAF", "\xBA", "\xAA", "\xB4", "\xA5",
        "\x9A", "\x8A", "\x9C", "\x8C", "\xA2", "\xA1", "\xB8", "\xA8"};
    // The values 4 and 5 have no case of their own, so two words in seven get extra letters. Case
    // 0 can return an empty string, which users of Words must expect when odd words are switched
    // on.
    switch (random_.Below(7)) {
        case 0:
            return random_.Chance(0.5) ? "" : "\t";
        case 6: {
            // A digit anywhere, so that some cut forms of the word hold it
            // and others do not.
            std::string word = DrawWord();
            // Adding 1 to the size lets the digit also land after the last letter.
            word.insert(random_.Below(word.size() + 1), 1,
                        static_cast<char>('0' + random_.Below(10)));
            return word;
        }
        case 1:
            return DrawForm() + " " + DrawForm();
        case 2:
            return DrawForm() + "\t" + DrawForm();
        case 3: {
            std::string quoted(1, '"');
            quoted += DrawWord();
            quoted += random_.Chance(0.5) ? '"' : '@';
            return quoted;
        }
        default: {
            std::string word = DrawWord();
            const std::size_t letters = random_.Between(1, 3);
            for (std::size_t i = 0; i < letters; ++i) {
                word.insert(random_.Below(word.size() + 1), Pick(random_, extraLetters));
            }
            return word;
        }
    }
}

std::string WordCorpus::Sentence(std::size_t words) {
    std::string sentence;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) {
            sentence += ' ';
        }
        sentence += DrawWord();
    }
    return sentence;
}

std::vector<std::string> WordCorpus::Words(std::size_t count) {
    std::vector<std::string> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (random_.Chance(longWordShare_)) {
            words.push_back(LongWord());
        } else if (oddWordShare_ > 0 && random_.Chance(oddWordShare_)) {
            words.push_back(OddWord());
        } else {
            words.push_back(DrawWord());
        }
    }
    return words;
}

std::vector<std::string> WordCorpus::Fragments(std::size_t count) {
    std::vector<std::string> fragments;
    fragments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        fragments.push_back(Sentence(random_.Between(1, 12)));
    }
    return fragments;
}

std::vector<std::string> WordCorpus::RawCandidates(std::size_t count) {
    std::vector<std::string> candidates;
    candidates.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = random_.Chance(0.3) ? "  " : "";
        const std::size_t words = random_.Between(1, 16);
        for (std::size_t w = 0; w < words; ++w) {
            text += DrawWord();
            text += random_.Chance(0.2) ? Punctuation(random_) : " ";
        }
        // Six candidates in a hundred get a tail that is no prose: three an address, two an href
        // and one the end of a comment. The text before it ends in a blank or a mark.
        const double roll = random_.Unit();
        if (roll < 0.03) {
            text += "http://www.example.org/" + DrawForm();
        } else if (roll < 0.05) {
            text += "see href=" + DrawForm();
        } else if (roll < 0.06) {
            text += "-->";
        }
        candidates.push_back(std::move(text));
    }
    return candidates;
}

std::vector<std::string> WordCorpus::HtmlPage(std::size_t paragraphs) {
    std::vector<std::string> lines;
    AppendHead(random_, *this, lines);
    for (std::size_t i = 0; i < paragraphs; ++i) {
        AppendParagraph(random_, *this, lines);
    }
    lines.emplace_back("</body>");
    lines.emplace_back("</html>");
    return lines;
}

std::vector<std::string> WordCorpus::IgnoreEntries(std::size_t count) {
    std::vector<std::string> entries;
    // Takes the leading ranks, the most frequent forms, and gives fewer entries than asked for if
    // the vocabulary is smaller. The letter case is drawn here, so an entry can differ in case
    // from the same word in a text.
    for (std::size_t rank = 0; rank < count && rank < vocabulary_.size(); ++rank) {
        entries.push_back(WithCase(random_, vocabulary_[rank]));
    }
    return entries;
}

std::vector<std::string> RandomWords(std::uint64_t seed, std::size_t count, std::size_t length,
                                     std::string_view letters) {
    Random random(seed);
    std::set<std::string> seen;
    std::vector<std::string> words;
    // Repeats are thrown away and drawn again, so there must be at least count different words of
    // this length: two letters at length 3 make only 8, and asking for 9 would never end.
    while (words.size() < count) {
        std::string word;
        for (std::size_t i = 0; i < length; ++i) {
            word += PickChar(random, letters);
        }
        // insert copies the word into the set, which leaves the original whole to be moved into
        // the list. The list keeps the order of drawing, not the set's sorted order.
        if (seen.insert(word).second) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

std::vector<std::string> DenseWords(std::uint64_t seed, std::size_t count,
                                    std::string_view letters) {
    // Unlike in RandomWords repeats stay in, and the words are short, so with few letters many are
    // equal or contain one another.
    Random random(seed);
    std::vector<std::string> words(count);
    for (std::string& word : words) {
        const std::size_t length = random.Between(2, 9);
        for (std::size_t i = 0; i < length; ++i) {
            word += PickChar(random, letters);
        }
    }
    return words;
}

std::size_t WriteFolderTree(const std::string& root, std::size_t fileCount,
                            std::size_t filesPerFolder, std::size_t depth) {
    namespace fs = std::filesystem;
    // The repeats set the shares: six files in ten are .html and one each of the other four kinds.
    // The list is gone through in turn, so 10,000 files hold exactly 6,000 .html ones.
    static const std::vector<std::string_view> extensions = {
        ".html", ".html", ".html", ".html", ".html", ".html", ".htm", ".css", ".png", ".txt"};
    // Rounded up, so a last, partly filled folder takes the remainder. Neither filesPerFolder nor
    // depth may be zero, as both are divided by.
    const std::size_t folders = (fileCount + filesPerFolder - 1) / filesPerFolder;
    // The depth-th root of the folder count, rounded up, so that fanout to the power of depth
    // covers all folders: 100 folders at depth 2 give 10.
    const auto fanout = static_cast<std::size_t>(
        std::ceil(std::pow(static_cast<double>(folders), 1.0 / static_cast<double>(depth))));
    std::size_t written = 0;
    for (std::size_t folder = 0; folder < folders; ++folder) {
        fs::path path = root;
        // Writes the folder's number in base fanout, lowest digit first, one digit a level. With
        // fanout 10 folder 37 becomes d7/d3, and no two folders share a path.
        for (std::size_t level = 0, rest = folder; level < depth; ++level, rest /= fanout) {
            path /= NumberedName("d", rest % fanout, "");
        }
        fs::create_directories(path);
        // i starts again in every folder while written runs on through the tree, so file names
        // repeat between folders but the number in the text does not.
        for (std::size_t i = 0; i < filesPerFolder && written < fileCount; ++i, ++written) {
            const std::string name =
                NumberedName("page", i, extensions[written % extensions.size()]);
            std::ofstream(path / name) << "<p>page " << written << "</p>\n";
        }
    }
    return written;
}

}  // namespace lexoscope::corpus
