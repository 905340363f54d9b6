#include "core/buffers.h"

#include <utility>

#include "core/error.h"
#include "core/page_loading.h"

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

enum class Encoding { Utf16LittleEndian, Utf16BigEndian, Utf8, EightBit };

Encoding DetectByteOrderMark(std::string_view bytes) {
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (startsWith("\xFF\xFE")) {
        return Encoding::Utf16LittleEndian;
    }
    if (startsWith("\xFE\xFF")) {
        return Encoding::Utf16BigEndian;
    }
    if (startsWith("\xEF\xBB\xBF")) {
        return Encoding::Utf8;
    }
    return Encoding::EightBit;
}

std::u16string DecodeUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = littleEndian ? static_cast<char16_t>(first | (second << 8))
                               : static_cast<char16_t>((first << 8) | second);
    }
    return text;
}

}  // namespace

void Page1List::Clear() {
    lines_.clear();
    unicodeLengths_.clear();
}

void Page1List::AppendLines(const std::vector<std::string>& lines) {
    // Widening gives one code unit a byte, and narrowing restores every byte.
    for (const std::string& line : lines) {
        lines_.push_back(line);
        unicodeLengths_.push_back(line.size());
    }
}

void Page1List::AppendUnicode(std::u16string_view line) {
    lines_.push_back(codePage_->Narrow(line));
    unicodeLengths_.push_back(line.size());
}

void Page1List::LoadPageFile(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    Clear();
    const Encoding encoding = DetectByteOrderMark(bytes);
    if (encoding == Encoding::EightBit) {
        // Every byte widens to one code unit and narrows back to itself, so
        // the lines are cut on the widened units and kept as bytes.
        const CodePage& page = *codePage_;
        SplitUnicodeLines(
            bytes.size(),
            [&](std::size_t i) { return page.WidenByte(static_cast<unsigned char>(bytes[i])); },
            [&](std::size_t start, std::size_t end) {
                lines_.push_back(bytes.substr(start, end - start));
                unicodeLengths_.push_back(end - start);
            });
        return;
    }

    std::u16string text;
    if (encoding == Encoding::Utf8) {
        text = DecodeUtf8(std::string_view(bytes).substr(3)).value_or(std::u16string());
    } else {
        text =
            DecodeUtf16(std::string_view(bytes).substr(2), encoding == Encoding::Utf16LittleEndian);
    }
    SplitUnicodeLines(
        text.size(), [&](std::size_t i) { return text[i]; },
        [&](std::size_t start, std::size_t end) {
            AppendUnicode(std::u16string_view(text).substr(start, end - start));
        });
}

std::string Page1List::AnsiStrings(std::size_t i) const {
    if (unicodeLengths_.at(i) > kMaxLineLength) {
        throw Error("Line too long");
    }
    return lines_[i];
}

std::vector<std::string> Page1List::AnsiLines() const {
    for (std::size_t length : unicodeLengths_) {
        if (length > kMaxLineLength) {
            throw Error("Line too long");
        }
    }
    return lines_;
}

void Page2List::AppendLines(std::vector<std::string>&& lines) {
    for (std::string& line : lines) {
        if (line.size() > kMaxReadBack) {
            line.resize(kMaxReadBack);
        }
        lines_.push_back(std::move(line));
    }
}

void Page3List::AppendRow(std::string key, std::string value) {
    rows_.push_back({std::move(key), std::move(value)});
}

std::vector<std::string> Page3List::RowTexts() const {
    std::vector<std::string> texts;
    texts.reserve(rows_.size());
    for (const ResultRow& row : rows_) {
        texts.push_back(row.Text());
    }
    return texts;
}

}  // namespace lexoscope
