#include "core/html/main_content.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/html/page_outline.h"

namespace lexoscope::html {

namespace {

// A text block shorter than this (in TextWeight) is too short to say much by
// itself: a menu entry, a date, a button. It costs the container holding it
// this much less, so that a container of many short blocks scores low.
constexpr std::int32_t kShortBlock = 10;
// A block at least this long, and mostly not links, is body text.
constexpr std::int32_t kGoodBlock = 40;
// The main content holds at least this much text beyond its short blocks.
constexpr std::int64_t kLeastContent = 80;

using Block = PageOutline::Block;
using Node = PageOutline::Node;

bool LinkDense(const Block& block) {
    return block.linkWeight * 2 > block.weight;
}

// Where each element stands: within furniture or a form, and within the
// chosen container. Parents come before their children, so one pass down
// the list finds them.
struct Standing {
    std::vector<std::uint8_t> furniture;  // within navigation, a footer, a sidebar...
    std::vector<std::uint8_t> form;
};

// The text of each element that reads as body text: blocks of some length
// outside navigation and its kind, less their links.
std::vector<std::int64_t> BodyTextOf(const PageOutline& outline) {
    const std::vector<Node>& nodes = outline.Nodes();
    std::vector<std::uint8_t> strong(nodes.size(), 0);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        strong[i] = strong[static_cast<std::size_t>(nodes[i].parent)] ||
                    nodes[i].region == Region::Furniture;
    }
    std::vector<std::int64_t> body(nodes.size(), 0);
    for (const Block& block : outline.Blocks()) {
        const auto node = static_cast<std::size_t>(block.node);
        if (block.field == PageField::Body && !strong[node]) {
            body[node] += std::max<std::int64_t>(
                0, block.weight - 2 * static_cast<std::int64_t>(block.linkWeight) - kShortBlock);
        }
    }
    for (std::size_t i = nodes.size(); i-- > 1;) {
        body[static_cast<std::size_t>(nodes[i].parent)] += body[i];
    }
    return body;
}

Standing StandingOf(const PageOutline& outline) {
    const std::vector<Node>& nodes = outline.Nodes();
    const std::vector<std::int64_t> body = BodyTextOf(outline);
    Standing standing;
    standing.furniture.assign(nodes.size(), 0);
    standing.form.assign(nodes.size(), 0);
    std::vector<std::uint8_t> content(nodes.size(), 0);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        const auto parent = static_cast<std::size_t>(node.parent);
        content[i] = content[parent] || node.region == Region::Content;
        // A header is the page's own, unless it heads an article.
        standing.furniture[i] = standing.furniture[parent] || node.region == Region::Furniture ||
                                (node.region == Region::NamedFurniture && body[i] * 2 <= body[0]) ||
                                (node.region == Region::Header && !content[parent]);
        standing.form[i] = standing.form[parent] || node.region == Region::Form;
    }
    return standing;
}

// What a block adds to the score of the containers that hold it: its length,
// less twice its link text and a short block's cost; furniture counts
// against.
std::int64_t ValueOf(const Block& block, const std::vector<Node>& nodes, const Standing& standing) {
    const auto node = static_cast<std::size_t>(block.node);
    if (standing.furniture[node]) {
        return -block.weight;
    }
    if (block.field == PageField::Alt) {
        return 0;
    }
    const std::int64_t value = block.weight - 2 * static_cast<std::int64_t>(block.linkWeight);
    return nodes[node].heading || block.field == PageField::Heading ? value : value - kShortBlock;
}

bool InPage(const Block& block) {
    return block.field == PageField::Body || block.field == PageField::Heading ||
           block.field == PageField::Alt;
}

// The element whose blocks score highest: the innermost of equals; -1 when
// no element holds enough text.
std::int32_t BestContainer(const PageOutline& outline, const Standing& standing,
                           std::vector<std::int64_t>& score) {
    const std::vector<Node>& nodes = outline.Nodes();
    score.assign(nodes.size(), 0);
    for (const Block& block : outline.Blocks()) {
        if (InPage(block)) {
            score[static_cast<std::size_t>(block.node)] += ValueOf(block, nodes, standing);
        }
    }
    for (std::size_t i = nodes.size(); i-- > 1;) {
        score[static_cast<std::size_t>(nodes[i].parent)] += score[i];
    }
    std::int32_t best = -1;
    std::int64_t bestScore = kLeastContent - 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (score[i] >= bestScore && !standing.furniture[i]) {
            best = static_cast<std::int32_t>(i);
            bestScore = score[i];
        }
    }
    return best;
}

}  // namespace

bool ForEachMainContentBlock(std::string_view page, bool keywords,
                             const std::function<void(const TextBlock&)>& onBlock) {
    PageOutline outline;
    ReadOutline(page, keywords, outline);
    const std::vector<Node>& nodes = outline.Nodes();
    const std::vector<Block>& blocks = outline.Blocks();
    const Standing standing = StandingOf(outline);
    std::vector<std::int64_t> score;
    const std::int32_t best = BestContainer(outline, standing, score);
    if (best < 0) {
        for (const Block& block : blocks) {
            onBlock(outline.BlockText(block));
        }
        return false;
    }

    std::vector<std::uint8_t> inBest(nodes.size(), 0);
    inBest[static_cast<std::size_t>(best)] = 1;
    const std::int32_t parent = nodes[static_cast<std::size_t>(best)].parent;
    // Its siblings that score a tenth of it or more go with it: a recipe's
    // list of ingredients beside its steps, an article's lead beside its body.
    const std::int64_t siblingScore =
        std::max<std::int64_t>(1, score[static_cast<std::size_t>(best)] / 10);
    for (std::size_t i = static_cast<std::size_t>(best) + 1; i < nodes.size(); ++i) {
        inBest[i] =
            inBest[static_cast<std::size_t>(nodes[i].parent)] ||
            (nodes[i].parent == parent && score[i] >= siblingScore && !standing.furniture[i]);
    }
    if (parent >= 0) {
        for (std::size_t i = static_cast<std::size_t>(parent) + 1;
             i < static_cast<std::size_t>(best); ++i) {
            inBest[i] =
                inBest[static_cast<std::size_t>(nodes[i].parent)] ||
                (nodes[i].parent == parent && score[i] >= siblingScore && !standing.furniture[i]);
        }
    }
    // Each block of the container: body text, a heading, a short text or
    // furniture. Short texts and headings are kept between body texts.
    enum class Kind : std::uint8_t { Outside, Furniture, Good, Heading, Short };
    std::vector<Kind> kinds(blocks.size(), Kind::Outside);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        const auto node = static_cast<std::size_t>(block.node);
        if (!InPage(block) || !inBest[node]) {
            continue;
        }
        const bool formWithin =
            standing.form[node] && !standing.form[static_cast<std::size_t>(best)];
        if (standing.furniture[node] || formWithin || LinkDense(block)) {
            kinds[i] = Kind::Furniture;
        } else if (block.field == PageField::Heading || nodes[node].heading) {
            kinds[i] = Kind::Heading;
        } else if (block.weight >= kGoodBlock && block.linkWeight * 3 < block.weight) {
            kinds[i] = Kind::Good;
        } else {
            kinds[i] = Kind::Short;
        }
    }
    std::vector<std::uint8_t> goodAfter(blocks.size() + 1, 0);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        goodAfter[i] = goodAfter[i + 1] || kinds[i] == Kind::Good;
    }
    bool goodBefore = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        bool keep = false;
        switch (kinds[i]) {
            case Kind::Outside:
                keep = block.field == PageField::Title || block.field == PageField::Keywords;
                break;
            case Kind::Furniture:
                break;
            case Kind::Good:
                keep = true;
                goodBefore = true;
                break;
            case Kind::Heading:
                keep = goodAfter[i + 1];
                break;
            case Kind::Short:
                keep = goodBefore && goodAfter[i + 1];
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
