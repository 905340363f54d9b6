#include "core/fragment_cleaner.h"

#include <array>

#include "core/text.h"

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

// Whether text holds mark (upper case) with a to z in any case.
bool HoldsIgnoringAsciiCase(std::string_view text, std::string_view mark) {
    const char first = mark.front();
    const char firstLower = static_cast<char>(first - 'A' + 'a');
    for (std::size_t at = 0; at + mark.size() <= text.size(); ++at) {
        if (text[at] != first && text[at] != firstLower) {
            continue;
        }
        std::size_t i = 1;
        while (i < mark.size() && (text[at + i] == mark[i] ||
                                   text[at + i] == static_cast<char>(mark[i] - 'A' + 'a'))) {
            ++i;
        }
        if (i == mark.size()) {
            return true;
        }
    }
    return false;
}

bool LooksLikeMarkup(std::string_view text) {
    for (std::string_view mark : kRejectTable) {
        const bool found = mark.size() == 1 ? text.find(mark) != std::string_view::npos
                                            : HoldsIgnoringAsciiCase(text, mark);
        if (found) {
            return true;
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
    for (std::size_t k = 1; k <= kEntityReach && amp + k < text.size(); ++k) {
        if (text[amp + k] == ';') {
            text.erase(amp, k + 1);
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
