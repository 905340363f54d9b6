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

bool LooksLikeMarkup(std::string_view text) {
    const std::string upper = UpperAscii(text);
    for (std::string_view mark : kRejectTable) {
        if (upper.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Blanks and entities turn into blanks only, and no entry holds a blank, so
// one pass over the bytes gives what the entries applied one after the other
// would give.
std::string BlankPunctuation(std::string_view text) {
    static constexpr std::array<bool, 256> kBlanked = BlankedByteTable();
    std::string result(text);
    for (std::string_view entity : kEntityTable) {
        if (result.find(entity) != std::string::npos) {
            result = ReplaceAll(result, entity, " ");
        }
    }
    for (char& c : result) {
        if (kBlanked[static_cast<unsigned char>(c)]) {
            c = ' ';
        }
    }
    return result;
}

// Removes the first '&' through a ';' that follows it within seven characters.
void RemoveFirstEntity(std::string& text) {
    const std::size_t amp = text.find('&');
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

void CollapseBlanks(std::string& text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && out > 0 && text[out - 1] == ' ') {
            continue;
        }
        text[out++] = text[i];
    }
    text.resize(out);
}

}  // namespace

std::string CleanFragment(std::string_view text) {
    text = TrimBlank(text);
    if (text.empty() || LooksLikeMarkup(text)) {
        return {};
    }
    std::string result = BlankPunctuation(text);
    RemoveFirstEntity(result);
    CollapseBlanks(result);
    return std::string(TrimBlank(result));
}

}  // namespace lexoscope
