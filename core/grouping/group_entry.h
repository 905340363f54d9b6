#pragma once

#include <string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/text.h"

// One group of the grouping as both groupings (code page and Unicode) keep
// it: the head is a view into the grouping's text store, and what the group
// lists besides it is made when the first word joins, as most groups of a
// page of many distinct words never gather one.
namespace lexoscope::group_entry {

inline bool Contains(std::string_view text, std::string_view part) {
    // glibc's memmem skips by pairs of characters: a group's listing text,
    // searched at every word that joins it, is full of the part's first one.
    return part.empty() || memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

struct Listing {
    std::string variants;     // each listed form followed by one blank
    std::string listingText;  // UpperAscii of head and variants
};

struct Group {
    std::string_view head;
    std::int32_t count = 1;
    std::unique_ptr<Listing> listing;

    std::string Text() const {
        if (!listing || listing->variants.empty()) {
            return std::string(head);
        }
        std::string text(head);
        text += ' ';
        text += TrimBlank(listing->variants);
        return text;
    }

    // A word joins: listed unless its UpperAscii form is in the listing text
    // already (the text only grows, so the answer is final).
    void Join(std::string_view word) {
        ++count;
        if (!listing) {
            listing = std::make_unique<Listing>();
            listing->listingText = UpperAscii(head);
        }
        const std::string listed = UpperAscii(word);
        if (!Contains(listing->listingText, listed)) {
            listing->variants.append(word).push_back(' ');
            listing->listingText.append(listed).push_back(' ');
        }
    }
};

}  // namespace lexoscope::group_entry
