#include "core/html/html_elements.h"

#include <absl/container/flat_hash_map.h>

namespace lexoscope::html {

namespace {

using Content = Tokenizer::Content;
using E = ElementInfo;

struct Entry {
    std::string_view names;  // separated by spaces
    std::uint32_t flags;
    Content content = Content::Data;
};

// The groups of the HTML standard's parsing section and rendering section
// (the user agent style sheet) that decide what shows and where text breaks.
// An element may stand in several groups; its flags are joined.
constexpr std::uint32_t kBlockParagraph = E::kBlock | E::kSpecial | E::kClosesParagraph;

constexpr Entry kGroups[] = {
    {"address article aside blockquote center details dialog dir div dl fieldset figcaption "
     "figure footer header hgroup main menu nav ol p search section summary ul",
     kBlockParagraph},
    {"h1 h2 h3 h4 h5 h6", kBlockParagraph | E::kHeading},
    {"pre listing", kBlockParagraph | E::kPreformatted},
    {"xmp", kBlockParagraph | E::kPreformatted, Content::RawText},
    {"plaintext", kBlockParagraph | E::kPreformatted, Content::PlainText},
    {"li dd dt form", kBlockParagraph},
    {"table", kBlockParagraph | E::kScopeBoundary},
    {"hr", kBlockParagraph | E::kVoid},
    {"html body", E::kBlock | E::kSpecial | E::kScopeBoundary},
    {"td th caption", E::kBlock | E::kSpecial | E::kScopeBoundary},
    {"tr tbody thead tfoot colgroup frameset", E::kBlock | E::kSpecial},
    {"legend optgroup option", E::kBlock},
    {"textarea", E::kBlock | E::kSpecial | E::kPreformatted, Content::RcData},
    {"title", E::kBlock | E::kSpecial, Content::RcData},
    {"br", E::kBlock | E::kSpecial | E::kVoid},
    {"area base basefont bgsound col embed frame img input keygen link meta param source "
     "track wbr",
     E::kSpecial | E::kVoid},
    {"button applet marquee object", E::kSpecial | E::kScopeBoundary},
    {"head select", E::kSpecial},
    {"template", E::kSpecial | E::kNotRendered | E::kScopeBoundary},
    {"script", E::kSpecial | E::kNotRendered, Content::ScriptData},
    {"style noembed noframes noscript iframe", E::kSpecial | E::kNotRendered, Content::RawText},
    // Fallback content a browser with scripting on does not show.
    {"canvas audio video meter progress datalist rp", E::kNotRendered},
    {"a big code em font i nobr s small strike strong tt u b", E::kFormatting},
    // The start tags that end SVG or MathML content (font only with
    // attributes, which the reader checks itself).
    {"b big blockquote body br center code dd div dl dt em embed h1 h2 h3 h4 h5 h6 head hr "
     "i img li listing menu meta nobr ol p pre ruby s small span strike strong sub sup table "
     "tt u ul var",
     E::kLeavesForeign},
};

using Table = absl::flat_hash_map<std::string_view, ElementInfo>;

Table BuildTable() {
    Table table;
    for (const Entry& group : kGroups) {
        std::string_view names = group.names;
        while (!names.empty()) {
            const std::size_t space = names.find(' ');
            const std::string_view name = names.substr(0, space);
            ElementInfo& info = table[name];
            info.flags |= group.flags;
            if (group.content != Content::Data) {
                info.content = group.content;
            }
            names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
        }
    }
    return table;
}

}  // namespace

ElementInfo HtmlElement(std::string_view name) {
    static const Table table = BuildTable();
    const auto found = table.find(name);
    return found != table.end() ? found->second : ElementInfo{};
}

}  // namespace lexoscope::html
