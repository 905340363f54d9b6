#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/codepage.h"
#include "core/text/reading.h"

namespace lexoscope {

// The page buffer: the lines of one page. The analysis reads it only through
// its 8-bit view, line by line. The lines are held narrowed in one text, each
// followed by '\n' (no line holds a break), so a page of many short lines
// costs about its own size.
class PageLines {
  public:
    explicit PageLines(const CodePage& codePage) : codePage_(&codePage) {}

    std::size_t Count() const { return count_; }
    void Clear();

    // Widens each 8-bit line and appends it; empty lines stay empty lines.
    void AppendLines(const std::vector<std::string>& lines);
    // The same for one line (widening gives one code unit a byte).
    void AppendLine(std::string_view line);

    // Replaces the content by the file, decoded by its byte-order mark alone.
    // When the file cannot be opened the content stays as it was. Returns
    // the bytes read (up to the NUL that ends an 8-bit page).
    std::size_t LoadPageFile(const std::string& path);
    // The Unicode reading: replaces the content by the file decoded as
    // DecodePage decides, held as UTF-8 lines of any length (the views below
    // then give UTF-8 and never fail). Returns the bytes read.
    std::size_t LoadUnicodePageFile(const std::string& path);
    bool IsUnicode() const { return reading_ == Reading::Kind::Unicode; }
    Reading::Kind GetReadingKind() const { return reading_; }

    // Line i narrowed to the code page. A line of more than 65,535 code units
    // cannot be read: throws Error("Line too long"). Finds the line from the
    // first one on.
    std::string NarrowLine(std::size_t i) const;
    // All lines through the 8-bit view, in order (the tag stripper's copy).
    std::vector<std::string> NarrowLines() const;
    // The same without copies: every line followed by '\n'. Throws "Line too
    // long" as NarrowLines does.
    std::string_view NarrowText() const;

    static constexpr std::size_t kMaxLineLength = 65535;

  private:
    void AppendUnicode(std::u16string_view line);
    void NoteLength(std::size_t unicodeLength);

    const CodePage* codePage_;
    std::string text_;
    std::size_t count_ = 0;
    Reading::Kind reading_ = Reading::Kind::CodePage;
    // The lines longer than the read limit, in code units: their indexes.
    std::vector<std::size_t> longLines_;
};

// The fragment buffer: one cleaned fragment a line.
class FragmentList {
  public:
    static constexpr std::size_t kMaxReadBack = 4096;

    void Clear() { lines_.clear(); }
    void AppendLines(std::vector<std::string>&& lines);
    // UTF-8 lines of the Unicode reading, read back as 4,096 characters.
    void AppendUtf8Lines(std::vector<std::string>&& lines);
    // A line reads back as at most its first 4,096 characters; the rest is
    // never seen, so it is not kept.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }

  private:
    std::vector<std::string> lines_;
};

struct ResultRow {
    std::string key;    // the group text
    std::string value;  // the count in decimal
    std::string Text() const { return key + "=" + value; }
};

// What of a fragment the fragment buffer reads back: 4,096 bytes, or 4,096
// characters of a UTF-8 fragment.
std::string_view ReadBackPart(std::string_view fragment, Reading::Kind reading);

// The result table: rows of key and value, most frequent group first.
class ResultTable {
  public:
    void Clear() { rows_.clear(); }
    void AppendRow(std::string key, std::string value);
    const std::vector<ResultRow>& Rows() const { return rows_; }
    std::size_t Count() const { return rows_.size(); }
    std::vector<std::string> RowTexts() const;

  private:
    std::vector<ResultRow> rows_;
};

// The three buffers of a run, emptied together before each run.
struct Buffers {
    explicit Buffers(const CodePage& codePage) : page(codePage) {}
    void Clear() {
        page.Clear();
        fragments.Clear();
        table.Clear();
    }
    PageLines page;
    FragmentList fragments;
    ResultTable table;
};

// How the single-file run reads its page into the page buffer: its lines,
// converted from UTF-8 when one of the first 21 declares that charset (no
// Error for memory: the caller names the file).
void LoadSingleFilePage(const std::string& path, const CodePage& codePage, PageLines& page);

}  // namespace lexoscope
