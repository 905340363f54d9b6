#include "core/tag_stripper.h"

#include <string_view>

#include "core/fragment_cleaner.h"
#include "core/text.h"

namespace lexoscope {

namespace {

constexpr std::size_t kMinFragmentLength = 2;

// One walk over the lines of a page. The current text is always the current
// line without its first `offset_` characters, since the rules only ever cut
// from the front; the upper-cased line keeps every character in its place, so
// the mark tests read the same range of it.
class PageWalk {
  public:
    PageWalk(const std::vector<std::string>& lines, bool keywords)
        : lines_(lines), keywords_(keywords) {}

    std::vector<std::string> Run() {
        if (lines_.empty()) {
            return {};
        }
        for (index_ = 0;; ++index_) {
            EnterLine(index_);
            const bool walkEnds = !WorkOnLine();
            if (walkEnds || IsLastLine()) {
                break;
            }
        }
        return std::move(fragments_);
    }

  private:
    // Applies the line rules in order. Returns false when the walk ends.
    bool WorkOnLine() {
        if (Text().empty()) {
            return true;
        }
        if (Has("<LINK")) {
            return true;
        }
        if (Has("META") && Has("CONTENT") &&
            (Has("DESCRIPTION") || (keywords_ && Has("KEYWORDS")))) {
            CleanAndAppend(QuotedValueAfter("CONTENT"));
            return true;
        }
        if (Has("<IMG") && Has("SRC") && Has("ALT")) {
            CleanAndAppend(QuotedValueAfter("ALT"));
        }
        if (Has("<STYLE") && !Has("</STYLE")) {
            if (!ForwardSkip([this] { return Has("</STYLE"); })) {
                return false;
            }
        }
        if (Has("<SCRIPT")) {
            if (Has("</SCRIPT")) {
                return true;
            }
            if (!ForwardSkip([this] { return Has("</SCRIPT"); })) {
                return false;
            }
        }
        if (HasChar('<') && !HasChar('>')) {
            // A tag left open: the line where it closes is worked on as it stands.
            if (!ForwardSkip([this] { return HasChar('>'); })) {
                return false;
            }
        }
        CutTags();
        if (HasChar('{') && !HasChar('}')) {
            if (!ForwardSkip([this] { return HasChar('}'); })) {
                return false;
            }
        }
        CleanAndAppend(Text());
        return true;
    }

    // Takes the text before each '<' and cuts through the next '>'.
    void CutTags() {
        for (std::size_t open = Text().find('<'); open != std::string_view::npos;
             open = Text().find('<')) {
            CleanAndAppend(Text().substr(0, open));
            offset_ += open + 1;
            const std::size_t close = Text().find('>');
            if (close != std::string_view::npos) {
                offset_ += close + 1;
            }
        }
    }

    // The text after the first mark and the two characters that follow it
    // (for name="..." the equals sign and the quote), up to the next '"'.
    std::string_view QuotedValueAfter(std::string_view mark) const {
        const std::size_t at = Upper().find(mark);
        const std::size_t skip = at + mark.size() + 2;
        if (skip >= Text().size()) {
            return {};
        }
        const std::string_view rest = Text().substr(skip);
        const std::size_t quote = rest.find('"');
        return quote == std::string_view::npos ? std::string_view() : rest.substr(0, quote);
    }

    // Moves on line by line until a line passes the test or the last line is
    // reached. Returns false when there is no line to move to.
    template <typename Test>
    bool ForwardSkip(Test closes) {
        if (IsLastLine()) {
            return false;
        }
        do {
            EnterLine(++index_);
        } while (!closes() && !IsLastLine());
        return true;
    }

    void EnterLine(std::size_t index) {
        line_ = lines_[index];
        upperLine_ = UpperAscii(line_);
        offset_ = 0;
    }

    void CleanAndAppend(std::string_view candidate) {
        std::string fragment = CleanFragment(candidate);
        if (fragment.size() >= kMinFragmentLength) {
            fragments_.push_back(std::move(fragment));
        }
    }

    bool IsLastLine() const { return index_ + 1 == lines_.size(); }
    std::string_view Text() const { return line_.substr(offset_); }
    std::string_view Upper() const { return std::string_view(upperLine_).substr(offset_); }
    bool Has(std::string_view mark) const { return Upper().find(mark) != std::string_view::npos; }
    bool HasChar(char c) const { return Text().find(c) != std::string_view::npos; }

    const std::vector<std::string>& lines_;
    const bool keywords_;
    std::vector<std::string> fragments_;
    std::size_t index_ = 0;
    std::string_view line_;
    std::string upperLine_;
    std::size_t offset_ = 0;
};

}  // namespace

void RemoveTags(const std::vector<std::string>& lines, bool keywords, Page2List& fragments) {
    fragments.AppendLines(PageWalk(lines, keywords).Run());
}

void RemoveTags(const Page1List& page, bool keywords, Page2List& fragments) {
    RemoveTags(page.AnsiLines(), keywords, fragments);
}

}  // namespace lexoscope
