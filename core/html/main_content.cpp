#include "core/html/main_content.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/html/page_outline.h"

// How the main content is found, in three steps over the page's outline:
//  1. Where each element stands. Navigation, footers, comments and the like
//     are furniture by their element, role or class. An aside or an element
//     only named like furniture ("sidebar") is furniture unless it holds
//     two thirds of the page's body text (then it wraps the page), or,
//     within an article, text of some length and no link.
//  2. The container. Each block adds to the elements around it its length,
//     less twice its link text and a little for being a block (so that many
//     short blocks score low); furniture adds nothing good. The element that
//     scores highest is the container (for a paragraph, the element around
//     it); it grows to its parent while the parent keeps 65% of its score (a
//     lead or a headline beside the body), and takes the siblings that score
//     a tenth of it (the ingredients beside a recipe's steps).
//  3. The blocks. Within the container, body text is kept; furniture, forms
//     and blocks of mostly links are not. A short text is kept after body
//     text: between body texts, or as a list item, a table cell or a
//     caption (so not a byline before the article nor a "share this" after
//     it); a heading when body text or such an item follows.
// The page's title, and its keywords when asked for, go with it.

namespace lexoscope::html {

namespace {

// The cost of one block to the container holding it (in TextWeight).
constexpr std::int32_t kBlockCost = 10;
// A block at least this long, and less than a third links, is body text.
constexpr std::int32_t kBodyBlock = 40;
// An element named like furniture that holds this much text and no link is
// not furniture.
constexpr std::int64_t kLinkFreeText = 100;
// The container scores at least this much, or the page has no main content.
constexpr std::int64_t kLeastContent = 80;

using Block = PageOutline::Block;
using Node = PageOutline::Node;

std::size_t Index(std::int32_t node) {
    return static_cast<std::size_t>(node);
}

bool LinkDense(const Block& block) {
    return block.linkWeight * 2 > block.weight;
}

bool InBody(const Block& block) {
    return block.field == PageField::Body || block.field == PageField::Heading ||
           block.field == PageField::Alt;
}

// What a block adds to the score of the elements that hold it.
std::int64_t ValueOf(const Block& block, bool heading) {
    const std::int64_t value = block.weight - 2 * static_cast<std::int64_t>(block.linkWeight);
    return heading || block.field == PageField::Heading ? value : value - kBlockCost;
}

// The text of each element, its links and its body text: what its blocks
// outside navigation add when they add anything.
struct ElementTexts {
    std::vector<std::int64_t> text;
    std::vector<std::int64_t> links;
    std::vector<std::int64_t> body;
};

ElementTexts TextsOf(const PageOutline& outline) {
    const std::vector<Node>& nodes = outline.Nodes();
    std::vector<std::uint8_t> furniture(nodes.size(), 0);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        furniture[i] = furniture[Index(nodes[i].parent)] || nodes[i].region == Region::Furniture;
    }
    ElementTexts texts{std::vector<std::int64_t>(nodes.size(), 0),
                       std::vector<std::int64_t>(nodes.size(), 0),
                       std::vector<std::int64_t>(nodes.size(), 0)};
    for (const Block& block : outline.Blocks()) {
        const std::size_t node = Index(block.node);
        if (InBody(block)) {
            texts.text[node] += block.weight;
            texts.links[node] += block.linkWeight;
        }
        if (block.field == PageField::Body && !furniture[node]) {
            texts.body[node] += std::max<std::int64_t>(0, ValueOf(block, false));
        }
    }
    for (std::size_t i = nodes.size(); i-- > 1;) {
        const std::size_t parent = Index(nodes[i].parent);
        texts.text[parent] += texts.text[i];
        texts.links[parent] += texts.links[i];
        texts.body[parent] += texts.body[i];
    }
    return texts;
}

// Where each element stands. Parents come before their children in the
// outline, so one pass down it finds what an element inherits.
struct Standing {
    std::vector<std::uint8_t> furniture;
    std::vector<std::uint8_t> form;
};

Standing StandingOf(const PageOutline& outline) {
    const std::vector<Node>& nodes = outline.Nodes();
    const ElementTexts texts = TextsOf(outline);
    // An element only named like furniture is not when it wraps the page,
    // or when it stands in an article and holds text of some length and not
    // one link: furniture points elsewhere, and a lead may be named
    // "teaser-text".
    std::vector<std::uint8_t> content(nodes.size(), 0);
    const auto namedOnly = [&](std::size_t i) {
        const bool wrapsThePage = texts.body[i] * 3 > texts.body[0] * 2;
        const bool linkFreeText = texts.text[i] >= kLinkFreeText && texts.links[i] == 0;
        return wrapsThePage || (linkFreeText && content[Index(nodes[i].parent)]);
    };
    Standing standing;
    standing.furniture.assign(nodes.size(), 0);
    standing.form.assign(nodes.size(), 0);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        const std::size_t parent = Index(node.parent);
        content[i] = content[parent] || node.region == Region::Content;
        // A header is the page's own, unless it heads an article.
        const bool furniture = node.region == Region::Furniture ||
                               (node.region == Region::NamedFurniture && !namedOnly(i)) ||
                               (node.region == Region::Header && !content[parent] && !namedOnly(i));
        standing.furniture[i] = standing.furniture[parent] || furniture;
        standing.form[i] = standing.form[parent] || node.region == Region::Form;
    }
    return standing;
}

// The score of each element: what the blocks within it add.
std::vector<std::int64_t> ScoresOf(const PageOutline& outline, const Standing& standing) {
    const std::vector<Node>& nodes = outline.Nodes();
    std::vector<std::int64_t> score(nodes.size(), 0);
    for (const Block& block : outline.Blocks()) {
        const std::size_t node = Index(block.node);
        if (!InBody(block) || block.field == PageField::Alt) {
            continue;
        }
        const std::int64_t value = ValueOf(block, nodes[node].heading);
        score[node] += standing.furniture[node] ? std::min<std::int64_t>(0, value) : value;
    }
    for (std::size_t i = nodes.size(); i-- > 1;) {
        score[Index(nodes[i].parent)] += score[i];
    }
    return score;
}

// The container, or -1 when no element scores enough.
std::int32_t ContainerOf(const std::vector<Node>& nodes, const Standing& standing,
                         const std::vector<std::int64_t>& score) {
    std::int32_t best = -1;
    std::int64_t bestScore = kLeastContent - 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (score[i] >= bestScore && !standing.furniture[i]) {  // the innermost of equals
            best = static_cast<std::int32_t>(i);
            bestScore = score[i];
        }
    }
    if (best <= 0) {
        return best;
    }
    // A paragraph holds text, not the blocks of an article: the one that
    // scores highest stands for the element around it.
    const std::int32_t parent = nodes[Index(best)].parent;
    if (nodes[Index(best)].paragraph && parent > 0 && !standing.furniture[Index(parent)]) {
        best = parent;
    }
    const std::int64_t floor = bestScore * 65 / 100;
    for (std::int32_t up = nodes[Index(best)].parent;
         up > 0 && !standing.furniture[Index(up)] && score[Index(up)] >= floor;
         up = nodes[Index(up)].parent) {
        best = up;
    }
    return best;
}

// The elements within the container or one of its siblings that score a
// tenth of it.
std::vector<std::uint8_t> ChosenElements(const std::vector<Node>& nodes, const Standing& standing,
                                         const std::vector<std::int64_t>& score,
                                         std::int32_t container) {
    std::vector<std::uint8_t> chosen(nodes.size(), 0);
    chosen[Index(container)] = 1;
    const std::int32_t parent = nodes[Index(container)].parent;
    const std::int64_t siblingScore = std::max<std::int64_t>(1, score[Index(container)] / 10);
    for (std::size_t i = parent < 0 ? Index(container) + 1 : Index(parent) + 1; i < nodes.size();
         ++i) {
        chosen[i] =
            chosen[i] || chosen[Index(nodes[i].parent)] ||
            (nodes[i].parent == parent && score[i] >= siblingScore && !standing.furniture[i]);
    }
    return chosen;
}

enum class Kind : std::uint8_t { Outside, Furniture, Body, Heading, Short };

std::vector<Kind> KindsOf(const PageOutline& outline, const Standing& standing,
                          const std::vector<std::uint8_t>& chosen, std::int32_t container) {
    const std::vector<Block>& blocks = outline.Blocks();
    std::vector<Kind> kinds(blocks.size(), Kind::Outside);
    const bool containerInForm = standing.form[Index(container)] != 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        const std::size_t node = Index(block.node);
        if (!InBody(block) || !chosen[node]) {
            continue;
        }
        // A page may be one form; a form within the content is furniture.
        const bool formWithin = standing.form[node] && !containerInForm;
        if (standing.furniture[node] || formWithin || LinkDense(block)) {
            kinds[i] = Kind::Furniture;
        } else if (block.field == PageField::Heading || outline.Nodes()[node].heading) {
            kinds[i] = Kind::Heading;
        } else if (block.weight >= kBodyBlock && block.linkWeight * 3 < block.weight) {
            kinds[i] = Kind::Body;
        } else {
            kinds[i] = Kind::Short;
        }
    }
    return kinds;
}

}  // namespace

bool ForEachMainContentBlock(std::string_view page, bool keywords,
                             const std::function<void(const TextBlock&)>& onBlock) {
    PageOutline outline;
    ReadOutline(page, keywords, outline);
    const std::vector<Node>& nodes = outline.Nodes();
    const std::vector<Block>& blocks = outline.Blocks();
    const Standing standing = StandingOf(outline);
    const std::vector<std::int64_t> score = ScoresOf(outline, standing);
    const std::int32_t container = ContainerOf(nodes, standing, score);
    if (container < 0) {
        for (const Block& block : blocks) {
            onBlock(outline.BlockText(block));
        }
        return false;
    }

    const std::vector<Kind> kinds =
        KindsOf(outline, standing, ChosenElements(nodes, standing, score, container), container);
    std::vector<std::uint8_t> bodyAfter(blocks.size() + 1, 0);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        bodyAfter[i] = bodyAfter[i + 1] || kinds[i] == Kind::Body;
    }
    std::vector<std::uint8_t> itemAfter(blocks.size() + 1, 0);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        itemAfter[i] =
            itemAfter[i + 1] || (kinds[i] == Kind::Short && nodes[Index(blocks[i].node)].item);
    }
    bool bodyBefore = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        bool keep = false;
        switch (kinds[i]) {
            case Kind::Outside:
                keep = block.field == PageField::Title || block.field == PageField::Keywords;
                break;
            case Kind::Furniture:
                break;
            case Kind::Body:
                keep = true;
                bodyBefore = true;
                break;
            case Kind::Heading:
                keep = bodyAfter[i + 1] || (bodyBefore && itemAfter[i + 1]);
                break;
            case Kind::Short:
                keep = bodyBefore && (bodyAfter[i + 1] || nodes[Index(block.node)].item);
                break;
        }
        if (keep) {
            onBlock(outline.BlockText(block));
        }
    }
    return true;
}

bool ForEachChosenBlock(std::string_view page, const TextChoice& choice,
                        const std::function<void(const TextBlock&)>& onBlock) {
    if (choice.mainContent) {
        return ForEachMainContentBlock(page, choice.keywords, onBlock);
    }
    ForEachTextBlock(page, choice.keywords, onBlock);
    return true;
}

}  // namespace lexoscope::html
