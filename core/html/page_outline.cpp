/*
 * Sorts elements into regions and stores a page's elements and text blocks in flat vectors that
 * refer to each other by index. Open adds an element under its parent. AddText notes which block
 * element holds the text being gathered and how much of it is link text, and AddBlock uses up
 * those notes, so the AddText calls for a text come before its AddBlock. BlockText turns a stored
 * block back into views.
 */
#include "core/html/page_outline.h"

#include <algorithm>
#include <iterator>

#include "core/html/ascii.h"

namespace lexoscope::html {

namespace {

// Parts of class and id names that mark page furniture, looked for within
// each word of a name so that "navbar" and "sidebarLeft" match.
constexpr std::string_view kFurnitureParts[] = {
    "nav",       "menu",    "sidebar",   "footer",   "comment", "breadcrumb", "share",
    "social",    "related", "cookie",    "consent",  "gdpr",    "newsletter", "subscri",
    "banner",    "sponsor", "promo",     "advert",   "popup",   "modal",      "pagination",
    "pager",     "widget",  "masthead",  "login",    "signup",  "toolbar",    "byline",
    "author",    "disqus",  "shoutbox",  "tagcloud", "teaser",  "recommend",  "trending",
    "copyright", "follow",  "outbrain",  "taboola",  "topbar",  "dropdown",   "metadata",
    "crumb",     "callout", "affiliate", "donat",    "notice",
};
// Words of names that mark page furniture, too short or too common to be
// looked for within words.
constexpr std::string_view kFurnitureWords[] = {
    "ad",   "ads",       "tags",  "tag",  "meta",  "date", "time",  "extra", "links",
    "more", "community", "aside", "skip", "print", "rss",  "cloud", "cta",   "bio",
};
// Tried after the furniture lists, so a word matching both, such as "blogmenu", is furniture.
constexpr std::string_view kContentParts[] = {
    "article", "content", "main", "post", "entry", "story", "blog",
};
// Compared with the whole role, not looked for within it.
constexpr std::string_view kFurnitureRoles[] = {
    "navigation", "banner", "contentinfo", "complementary", "search",  "menu", "menubar",
    "toolbar",    "dialog", "alertdialog", "alert",         "tablist", "form",
};

template <std::size_t N>
bool HasPart(std::string_view word, const std::string_view (&parts)[N]) {
    return std::any_of(std::begin(parts), std::end(parts),
                       [&](std::string_view part) { return word.find(part) != word.npos; });
}

// What one name says, by its last word that says anything: "entry-meta" is
// furniture, "tag-garden" (a tag's own name) is not, "post-body" is content.
// A part of a furniture name anywhere wins over content ("related_post").
// "header" marks a header.
Region RegionOfName(std::string_view name) {
    Region region = Region::Plain;
    bool partSeen = false;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t end = name.find_first_of("-_", i);
        const std::size_t stop = end == std::string_view::npos ? name.size() : end;
        const std::string_view word = name.substr(i, stop - i);
        // This ends the search with Furniture, which the main content search never overrules as it
        // may NamedFurniture. "commentary" is spared here but still contains "comment", so it
        // comes out as NamedFurniture below.
        if ((word.starts_with("comment") && !word.starts_with("commentar")) || word == "disqus") {
            return Region::Furniture;
        }
        if (word.find("header") != word.npos) {
            region = Region::Header;
        } else if (std::find(std::begin(kFurnitureWords), std::end(kFurnitureWords), word) !=
                       std::end(kFurnitureWords) ||
                   HasPart(word, kFurnitureParts)) {
            region = Region::NamedFurniture;
            // Set for parts only, not for the whole-word list: "meta-post" ends as Content, while
            // "related-post" is turned back into furniture at the end.
            partSeen = partSeen || HasPart(word, kFurnitureParts);
        } else if (HasPart(word, kContentParts)) {
            region = Region::Content;
        }
        // Steps over the separator. After the last word i passes the size and the loop ends; an
        // empty word, as in "a--b", matches nothing.
        i = stop + 1;
    }
    // "related_post" is a related post, not a post.
    return partSeen && region == Region::Content ? Region::NamedFurniture : region;
}

// What the names of a class and id say: furniture when one name says so,
// else a header, else content.
Region RegionOfNames(std::string_view names) {
    bool content = false;
    bool header = false;
    bool named = false;
    std::size_t i = 0;
    while (i < names.size()) {
        const std::size_t end = names.find_first_of(" \t\n\f\r", i);
        const std::size_t stop = end == std::string_view::npos ? names.size() : end;
        const Region region = RegionOfName(names.substr(i, stop - i));
        if (region == Region::Furniture) {
            return Region::Furniture;
        }
        named = named || region == Region::NamedFurniture;
        header = header || region == Region::Header;
        content = content || region == Region::Content;
        i = stop + 1;
    }
    // One name saying content and another furniture say nothing together.
    if (named) {
        // For example, the classes "post sidebar" give Plain.
        return content ? Region::Plain : Region::NamedFurniture;
    }
    return header ? Region::Header : content ? Region::Content : Region::Plain;
}

}  // namespace

// Expects name in lower case. The first answer wins: tag names that settle the matter, then the
// role, then header and form, then class and id. So a nav with the role "main" stays furniture,
// while a header with the role "banner" is Furniture rather than Header.
Region RegionOf(std::string_view name, const Token& token) {
    if (name == "main" || name == "article") {
        return Region::Content;
    }
    if (name == "aside") {
        return Region::NamedFurniture;
    }
    if (name == "nav" || name == "footer" || name == "menu" || name == "button" ||
        name == "select" || name == "dialog" || name == "address" || name == "label") {
        return Region::Furniture;
    }
    if (const std::string_view* role = token.Find("role")) {
        const std::string lowered = AsciiLower(TrimAsciiSpace(*role));
        if (lowered == "main" || lowered == "article") {
            return Region::Content;
        }
        if (std::find(std::begin(kFurnitureRoles), std::end(kFurnitureRoles), lowered) !=
            std::end(kFurnitureRoles)) {
            return Region::Furniture;
        }
    }
    if (name == "header") {
        return Region::Header;
    }
    if (name == "form") {
        return Region::Form;
    }
    std::string names;
    if (const std::string_view* classes = token.Find("class")) {
        names = AsciiLower(*classes);
    }
    if (const std::string_view* id = token.Find("id")) {
        // The space keeps the last class apart from the id: "post" and "nav" must be judged as two
        // names, not as "postnav".
        names += ' ';
        names += AsciiLower(*id);
    }
    return RegionOfNames(names);
}

// Counts characters rather than bytes, leaving out spaces and control characters. UTF-8
// continuation bytes are skipped, and a character whose lead byte is E3 to EF counts as three,
// since scripts such as Chinese say more in each character: "ab 日本" weighs 2 + 6 = 8.
std::int32_t TextWeight(std::string_view text) {
    std::int32_t weight = 0;
    for (const char c : text) {
        // char may be signed, and bytes from 0x80 up would then be negative and pass as spaces.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || (byte & 0xC0) == 0x80) {
            continue;
        }
        weight += byte >= 0xE3 && byte <= 0xEF ? 3 : 1;
    }
    return weight;
}

PageOutline::PageOutline() {
    // Node 0 is the root, so the first Open has a parent to name.
    nodes_.push_back({});
}

// parent must be 0 or an id returned earlier. As nodes are only appended, a parent's index is
// below its children's, which the single passes up and down the tree in the main content search
// rely on.
std::int32_t PageOutline::Open(std::int32_t parent, std::string_view name, const Token& token,
                               bool block) {
    const Node& up = nodes_[static_cast<std::size_t>(parent)];
    Node node;
    node.parent = parent;
    node.region = RegionOf(name, token);
    node.inLink = up.inLink || name == "a";
    node.heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
    node.item = name == "li" || name == "td" || name == "th" || name == "dd" || name == "dt" ||
                name == "figcaption" || name == "caption";
    node.paragraph = name == "p";
    const auto id = static_cast<std::int32_t>(nodes_.size());
    // An inline element passes on its parent's block: text in a b within a p belongs to the p.
    node.blockNode = block ? id : up.blockNode;
    // This may move the vector's storage, so the reference up must not be used after it.
    nodes_.push_back(node);
    return id;
}

void PageOutline::AddText(std::int32_t node, std::string_view text) {
    const std::int32_t weight = TextWeight(text);
    // White space between tags must not claim the pending block for the element around it.
    if (weight == 0) {
        return;
    }
    const Node& holder = nodes_[static_cast<std::size_t>(node)];
    // The first visible text decides which element the block belongs to; later text adds only to
    // the link weight.
    if (!pendingText_) {
        pendingText_ = true;
        pendingNode_ = holder.blockNode;
    }
    if (holder.inLink) {
        pendingLinkWeight_ += weight;
    }
}

void PageOutline::AddBlock(const TextBlock& textBlock) {
    Block block;
    // Kept as an offset, not a view, because text_ may move as it grows.
    block.text = text_.size();
    block.size = textBlock.text.size();
    text_.append(textBlock.text);
    block.field = textBlock.field;
    block.line = textBlock.line;
    block.firstLine = lineStarts_.size();
    block.lineCount = textBlock.nextLines.size();
    lineStarts_.insert(lineStarts_.end(), textBlock.nextLines.begin(), textBlock.nextLines.end());
    block.weight = TextWeight(textBlock.text);
    if (block.field == PageField::Body || block.field == PageField::Heading) {
        block.node = pendingNode_;
        // Link text beyond the block's own weight stays for the next one: with 50 pending and a
        // block of 30, this block takes 30 and leaves 20. linkWeight thus never exceeds weight.
        block.linkWeight = std::min(pendingLinkWeight_, block.weight);
        pendingLinkWeight_ -= block.linkWeight;
        pendingText_ = false;
    } else if (block.field == PageField::Alt) {
        // Alternative text has its own node and leaves the pending text alone, so an image within
        // a paragraph doesn't disturb the paragraph's notes.
        block.node = attributeNode_;
        block.linkWeight =
            nodes_[static_cast<std::size_t>(attributeNode_)].inLink ? block.weight : 0;
    }
    blocks_.push_back(block);
}

// The views point into this outline, so they hold only while it lives and no further block is
// added.
TextBlock PageOutline::BlockText(const Block& block) const {
    return {.text = std::string_view(text_).substr(block.text, block.size),
            .field = block.field,
            .line = block.line,
            .nextLines = std::span<const TextBlock::LineStart>(lineStarts_)
                             .subspan(block.firstLine, block.lineCount)};
}

}  // namespace lexoscope::html
