#include "core/reading/buffers.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "core/reading/page_loading.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

namespace lexoscope {

namespace {

constexpr char16_t kLineSeparator = u'\u2028';

// Cuts Unicode text of size code units into lines: CR LF is one break, a lone
// CR, a lone LF and U+2028 one each. The text ends at its first U+0000. A break
// at the very end adds no empty line. onLine receives [start, end) of a line.
template <typename UnitAt, typename OnLine>
void SplitUnicodeLines(std::size_t size, UnitAt unitAt, OnLine onLine) {
    std::size_t end = 0;
    while (end < size && unitAt(end) != u'\0') {
        ++end;
    }
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < end) {
        const char16_t c = unitAt(i);
        ++i;
        if (c == u'\r' || c == u'\n' || c == kLineSeparator) {
            onLine(start, i - 1);
            if (c == u'\r' && i < end && unitAt(i) == u'\n') {
                ++i;
            }
            start = i;
        }
    }
    if (start < end) {
        onLine(start, end);
    }
}

}  // namespace

void PageLines::Clear() {
    text_.clear();
    count_ = 0;
    longLines_.clear();
    reading_ = Reading::Kind::CodePage;
}

void PageLines::NoteLength(std::size_t unicodeLength) {
    if (unicodeLength > kMaxLineLength) {
        longLines_.push_back(count_);
    }
    ++count_;
}

void PageLines::AppendLine(std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
    NoteLength(line.size());
}

void PageLines::AppendLines(const std::vector<std::string>& lines) {
    // Widening gives one code unit a byte, and narrowing restores every byte.
    for (const std::string& line : lines) {
        AppendLine(line);
    }
}

void PageLines::AppendUnicode(std::u16string_view line) {
    text_.append(codePage_->Narrow(line));
    text_.push_back('\n');
    NoteLength(line.size());
}

std::size_t PageLines::LoadPageFile(const std::string& path) {
    std::string bytes = ReadWholeFile(path, NulRule::EndsEightBitText);
    const std::size_t read = bytes.size();
    Clear();
    const PageEncoding encoding = DetectByteOrderMark(bytes);
    if (encoding == PageEncoding::EightBit) {
        // Every byte widens to one code unit and narrows back to itself, so
        // the breaks are found on the widened units and the bytes kept; the
        // read stopped at the first NUL. The breaks become '\n' in place.
        std::array<bool, 256> isBreak{};
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = codePage_->WidenByte(static_cast<unsigned char>(byte));
            isBreak[static_cast<std::size_t>(byte)] =
                unit == u'\r' || unit == u'\n' || unit == kLineSeparator;
        }
        text_ = std::move(bytes);
        const std::size_t size = text_.size();
        std::size_t out = 0;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < size;) {
            const char c = text_[i++];
            if (!isBreak[static_cast<unsigned char>(c)]) {
                text_[out++] = c;
                continue;
            }
            NoteLength(out - lineStart);
            text_[out++] = '\n';
            if (c == '\r' && i < size && text_[i] == '\n') {
                ++i;
            }
            lineStart = out;
        }
        text_.resize(out);
        if (lineStart < out) {
            NoteLength(out - lineStart);
            text_.push_back('\n');
        }
        return read;
    }

    std::u16string text;
    if (encoding == PageEncoding::Utf8) {
        text = DecodeUtf8(std::string_view(bytes).substr(3)).value_or(std::u16string());
    } else {
        text = DecodeUtf16(std::string_view(bytes).substr(2),
                           encoding == PageEncoding::Utf16LittleEndian);
    }
    std::string().swap(bytes);
    SplitUnicodeLines(
        text.size(), [&](std::size_t i) { return text[i]; },
        [&](std::size_t start, std::size_t end) {
            AppendUnicode(std::u16string_view(text).substr(start, end - start));
        });
    return read;
}

std::string PageLines::NarrowLine(std::size_t i) const {
    if (i >= count_) {
        throw std::out_of_range("PageLines::NarrowLine");
    }
    if (std::binary_search(longLines_.begin(), longLines_.end(), i)) {
        throw Error("Line too long");
    }
    std::size_t start = 0;
    for (std::size_t line = 0; line < i; ++line) {
        start = text_.find('\n', start) + 1;
    }
    return text_.substr(start, text_.find('\n', start) - start);
}

std::string_view PageLines::NarrowText() const {
    if (!longLines_.empty()) {
        throw Error("Line too long");
    }
    return text_;
}

std::vector<std::string> PageLines::NarrowLines() const {
    const std::string_view text = NarrowText();
    std::vector<std::string> lines;
    lines.reserve(count_);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void FragmentList::AppendLines(std::vector<std::string>&& lines) {
    for (std::string& line : lines) {
        if (line.size() > kMaxReadBack) {
            line.resize(kMaxReadBack);
        }
        lines_.push_back(std::move(line));
    }
}

void FragmentList::AppendUtf8Lines(std::vector<std::string>&& lines) {
    for (std::string& line : lines) {
        line.resize(ReadBackPart(line, Reading::Kind::Unicode).size());
        lines_.push_back(std::move(line));
    }
}

std::string_view ReadBackPart(std::string_view fragment, Reading::Kind reading) {
    if (fragment.size() <= FragmentList::kMaxReadBack) {
        return fragment;
    }
    return fragment.substr(0, reading == Reading::Kind::Unicode
                                  ? Utf8PrefixBytes(fragment, FragmentList::kMaxReadBack)
                                  : FragmentList::kMaxReadBack);
}

void ResultTable::AppendRow(std::string key, std::string value) {
    rows_.push_back({std::move(key), std::move(value)});
}

std::vector<std::string> ResultTable::RowTexts() const {
    std::vector<std::string> texts;
    texts.reserve(rows_.size());
    for (const ResultRow& row : rows_) {
        texts.push_back(row.Text());
    }
    return texts;
}

namespace {

// A line needs more than this many characters once trimmed to be converted.
constexpr std::size_t kUnconvertedLength = 2;
constexpr std::size_t kSniffedLines = 21;

// The page's lines into the page buffer, converted from UTF-8 when one of the
// first 21 declares it; one line at a time, so a page of many short lines
// costs about its own size.
void LoadLines(std::string_view content, const CodePage& codePage, PageLines& page) {
    std::vector<std::string> head;
    ForEachTextLine(content, [&](std::string_view line) {
        if (head.size() < kSniffedLines) {
            head.emplace_back(line);
        }
    });
    const bool convert = SniffUtf8Charset(codePage, head);
    ForEachTextLine(content, [&](std::string_view line) {
        if (convert && TrimBlank(line).size() > kUnconvertedLength) {
            page.AppendLine(Utf8LineToCodePage(codePage, line));
        } else {
            page.AppendLine(line);
        }
    });
}

}  // namespace

void LoadSingleFilePage(const std::string& path, const CodePage& codePage, PageLines& page) {
    LoadLines(ReadWholeFile(path, NulRule::EndsText), codePage, page);
}

}  // namespace lexoscope
