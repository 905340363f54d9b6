#include "core/stripping/tag_stripper.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "core/html/main_content.h"
#include "core/html/rendered_text.h"
#include "core/stripping/fragment_cleaner.h"
#include "core/stripping/page_fields.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

namespace lexoscope {

namespace {

constexpr std::size_t kMinFragmentLength = 2;

// One walk over the lines of a page. The current text is always the current
// line without its first `offset_` characters, since the rules only ever cut
// from the front; the upper-cased line keeps every character in its place, so
// the mark tests read the same range of it.
// The lines of a list of strings.
class ListedLines {
  public:
    explicit ListedLines(const std::vector<std::string>& lines) : lines_(lines) {}
    bool Empty() const { return lines_.empty(); }
    std::string_view Next() { return lines_[next_++]; }
    bool ReadAll() const { return next_ == lines_.size(); }

  private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

// The lines of a text in which each line is followed by '\n'.
class JoinedLines {
  public:
    explicit JoinedLines(std::string_view text) : text_(text) {}
    bool Empty() const { return text_.empty(); }
    std::string_view Next() {
        const std::size_t end = text_.find('\n', next_);
        const std::string_view line = text_.substr(next_, end - next_);
        next_ = end + 1;
        return line;
    }
    bool ReadAll() const { return next_ >= text_.size(); }

  private:
    std::string_view text_;
    std::size_t next_ = 0;
};

// JoinedLines that count: the number of the line handed out last is kept
// where the caller can read it while the walk runs.
class NumberedLines {
  public:
    NumberedLines(std::string_view text, std::size_t& number) : lines_(text), number_(&number) {}
    bool Empty() const { return lines_.Empty(); }
    std::string_view Next() {
        ++*number_;
        return lines_.Next();
    }
    bool ReadAll() const { return lines_.ReadAll(); }

  private:
    JoinedLines lines_;
    std::size_t* number_;
};

template <typename Lines, typename Sink>
class PageWalk {
  public:
    PageWalk(Lines lines, bool keywords, Sink& sink)
        : lines_(lines), keywords_(keywords), sink_(sink) {}

    void Run() {
        if (lines_.Empty()) {
            return;
        }
        for (;;) {
            EnterNextLine();
            const bool walkEnds = !WorkOnLine();
            if (walkEnds || IsLastLine()) {
                break;
            }
        }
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
            CleanAndAppend(QuotedValueAfter("CONTENT"),
                           Has("DESCRIPTION") ? PageField::Description : PageField::Keywords);
            return true;
        }
        if (Has("<IMG") && Has("SRC") && Has("ALT")) {
            CleanAndAppend(QuotedValueAfter("ALT"), PageField::Alt);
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
                if constexpr (kWantsFields) {
                    fields_.SeeTag(Text().substr(0, close));
                }
                offset_ += close + 1;
            }
        }
    }

    // The text after the first mark and the two characters that follow it
    // (for name="..." the equals sign and the quote), up to the next '"'.
    std::string_view QuotedValueAfter(std::string_view mark) const {
        const std::size_t at = Upper().find(mark) + mark.size();
        const std::size_t skip = at + 2;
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
            EnterNextLine();
        } while (!closes() && !IsLastLine());
        return true;
    }

    void EnterNextLine() {
        line_ = lines_.Next();
        // The buffer is reused from line to line: no allocation per line.
        upperLine_.assign(line_);
        for (char& c : upperLine_) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        offset_ = 0;
        lineHasOpen_ = line_.find('<') != std::string_view::npos;
    }

    void CleanAndAppend(std::string_view candidate) {
        CleanAndAppend(candidate, fields_.TextField());
    }
    void CleanAndAppend(std::string_view candidate, PageField field) {
        fragment_.clear();
        CleanFragmentInto(candidate, fragment_);
        if (fragment_.size() >= kMinFragmentLength) {
            if constexpr (kWantsFields) {
                sink_(fragment_, field);
            } else {
                sink_(fragment_);
            }
        }
    }

    bool IsLastLine() const { return lines_.ReadAll(); }
    std::string_view Text() const { return line_.substr(offset_); }
    std::string_view Upper() const { return std::string_view(upperLine_).substr(offset_); }
    bool Has(std::string_view mark) const {
        // Only ever cut from the front: a line without '<' holds no tag mark.
        if (mark.front() == '<' && !lineHasOpen_) {
            return false;
        }
        return Upper().find(mark) != std::string_view::npos;
    }
    bool HasChar(char c) const { return Text().find(c) != std::string_view::npos; }

    // A sink that takes the field gets it with each fragment.
    static constexpr bool kWantsFields = std::is_invocable_v<Sink&, std::string_view, PageField>;
    FieldTracker fields_;
    Lines lines_;
    const bool keywords_;
    Sink& sink_;
    std::string fragment_;
    std::string_view line_;
    bool lineHasOpen_ = false;
    std::string upperLine_;
    std::size_t offset_ = 0;
};

}  // namespace

void RemoveTags(const std::vector<std::string>& lines, bool keywords, FragmentList& fragments) {
    std::vector<std::string> found;
    auto sink = [&](std::string_view fragment) { found.emplace_back(fragment); };
    PageWalk(ListedLines(lines), keywords, sink).Run();
    fragments.AppendLines(std::move(found));
}

bool RemoveTags(const PageLines& page, const html::TextChoice& choice, FragmentList& fragments) {
    std::vector<std::string> found;
    const bool mainContentFound = ForEachFragment(page, choice, [&](std::string_view fragment) {
        found.emplace_back(ReadBackPart(fragment, page.GetReadingKind()));
    });
    if (page.IsUnicode()) {
        fragments.AppendUtf8Lines(std::move(found));
    } else {
        fragments.AppendLines(std::move(found));
    }
    return mainContentFound;
}

bool ForEachFragment(const PageLines& page, const html::TextChoice& choice,
                     const std::function<void(std::string_view)>& onFragment) {
    if (page.IsUnicode()) {
        return html::ForEachChosenBlock(
            page.NarrowText(), choice,
            [&](const html::TextBlock& block) { onFragment(block.text); });
    }
    PageWalk(JoinedLines(page.NarrowText()), choice.keywords, onFragment).Run();
    return true;
}

bool ForEachNumberedFragment(const PageLines& page, const html::TextChoice& choice,
                             const std::function<void(const html::TextBlock&)>& onFragment) {
    if (page.IsUnicode()) {
        return html::ForEachChosenBlock(page.NarrowText(), choice, onFragment);
    }
    std::size_t line = 0;
    auto sink = [&](std::string_view fragment) {
        onFragment({.text = fragment, .field = PageField::Body, .line = line, .nextLines = {}});
    };
    PageWalk(NumberedLines(page.NarrowText(), line), choice.keywords, sink).Run();
    return true;
}

bool RemoveTags(const PageLines& page, const html::TextChoice& choice, FragmentList& fragments,
                std::vector<PageField>& fields) {
    std::vector<std::string> found;
    const bool mainContentFound =
        ForEachFragmentWithField(page, choice, [&](std::string_view fragment, PageField field) {
            found.emplace_back(ReadBackPart(fragment, page.GetReadingKind()));
            fields.push_back(field);
        });
    if (page.IsUnicode()) {
        fragments.AppendUtf8Lines(std::move(found));
    } else {
        fragments.AppendLines(std::move(found));
    }
    return mainContentFound;
}

bool ForEachFragmentWithField(const PageLines& page, const html::TextChoice& choice,
                              const std::function<void(std::string_view, PageField)>& onFragment) {
    if (page.IsUnicode()) {
        return html::ForEachChosenBlock(
            page.NarrowText(), choice,
            [&](const html::TextBlock& block) { onFragment(block.text, block.field); });
    }
    PageWalk(JoinedLines(page.NarrowText()), choice.keywords, onFragment).Run();
    return true;
}

}  // namespace lexoscope
