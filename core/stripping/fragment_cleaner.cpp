#include "core/stripping/fragment_cleaner.h"

#include <array>

#include "core/text/text.h"

namespace lexoscope {

namespace {

// Any of these in the upper-cased fragment marks it as markup or a link.
constexpr std::array<std::string_view, 5> kRejectTable = {">", "}", "HTTP", "HREF", "IMG"};

// Entities turned into a blank, in this order, case-sensitive.
constexpr std::array<std::string_view, 7> kEntityTable = {
    "&nbsp;", "&quot;", "&ndash;", "&mdash;", "&raquo;", "&laquo;", "&rarr;"};

// Single bytes turned into a blank after the entities: punctuation, the
// guillemets and the low and left double quotation marks of windows-1251.
constexpr std::string_view kBlankedBytes =
    "#^*.,:/\\|?!+-=_%()[]"
    "\xAB\xBB\x84\x93\"";

// At most this many characters after '&' are searched for the ';' that ends
// the one further entity.
constexpr std::size_t kEntityReach = 7;

constexpr std::array<bool, 256> BlankedByteTable() {
    std::array<bool, 256> table{};
    for (char c : kBlankedBytes) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}

// Whether the text at i holds mark (upper case), a to z in any case.
bool MarkAt(std::string_view text, std::size_t i, std::string_view mark) {
    if (i + mark.size() > text.size()) {
        return false;
    }
    for (std::size_t k = 0; k < mark.size(); ++k) {
        const char c = text[i + k];
        if (c != mark[k] && c != static_cast<char>(mark[k] - 'A' + 'a')) {
            return false;
        }
    }
    return true;
}

// One pass for the whole reject table: each mark is looked for only where
// its first character stands.
bool LooksLikeMarkup(std::string_view text) {
    static_assert(kRejectTable.size() == 5);  // the cases below
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '>':
            case '}':
                return true;
            case 'H':
            case 'h':
                if (MarkAt(text, i, "HTTP") || MarkAt(text, i, "HREF")) {
                    return true;
                }
                break;
            case 'I':
            case 'i':
                if (MarkAt(text, i, "IMG")) {
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

// Blanks and entities turn into blanks only, and no entry holds a blank, so
// one pass over the bytes gives what the entries applied one after the other
// would give. Works on text[from, end).
void BlankPunctuation(std::string& text, std::size_t from) {
    static constexpr std::array<bool, 256> kBlanked = BlankedByteTable();
    if (text.find('&', from) != std::string::npos) {
        std::string result = text.substr(from);
        for (std::string_view entity : kEntityTable) {
            if (result.find(entity) != std::string::npos) {
                result = ReplaceAll(result, entity, " ");
            }
        }
        text.replace(from, std::string::npos, result);
    }
    for (std::size_t i = from; i < text.size(); ++i) {
        if (kBlanked[static_cast<unsigned char>(text[i])]) {
            text[i] = ' ';
        }
    }
}

// Removes the first '&' through a ';' that follows it within seven characters.
void RemoveFirstEntity(std::string& text, std::size_t from) {
    const std::size_t amp = text.find('&', from);
    if (amp == std::string::npos) {
        return;
    }
    std::size_t characters = 0;
    for (std::size_t i = amp + 1; i < text.size(); ++i) {
        if (++characters > kEntityReach) {
            return;
        }
        if (text[i] == ';') {
            text.erase(amp, i - amp + 1);
            return;
        }
    }
}

// Collapses runs of blanks and trims the ends of text[from, end).
void CollapseAndTrim(std::string& text, std::size_t from) {
    std::size_t out = from;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == ' ' && out > from && text[out - 1] == ' ') {
            continue;
        }
        text[out++] = text[i];
    }
    text.resize(out);
    const std::string_view trimmed = TrimBlank(std::string_view(text).substr(from));
    const std::size_t lead = static_cast<std::size_t>(trimmed.data() - text.data()) - from;
    text.erase(from, lead);
    text.resize(from + trimmed.size());
}

}  // namespace

void CleanFragmentInto(std::string_view text, std::string& out) {
    text = TrimBlank(text);
    if (text.empty() || LooksLikeMarkup(text)) {
        return;
    }
    const std::size_t from = out.size();
    out.append(text);
    BlankPunctuation(out, from);
    RemoveFirstEntity(out, from);
    CollapseAndTrim(out, from);
}

std::string CleanFragment(std::string_view text) {
    std::string result;
    CleanFragmentInto(text, result);
    return result;
}

}  // namespace lexoscope
