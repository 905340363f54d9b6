#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lexoscope {

// Where a fragment stood on its page: the document's title, the meta
// description and keywords, a heading, an image's alternative text, or the
// rest of the body.
enum class PageField : std::uint8_t { Title, Description, Keywords, Heading, Alt, Body };
inline constexpr std::size_t kPageFieldCount = 6;

// The names the outputs give the fields, in the order of PageField.
inline constexpr std::array<std::string_view, kPageFieldCount> kPageFieldNames = {
    "title", "description", "keywords", "headings", "alt", "body"};

using FieldCounts = std::array<std::int64_t, kPageFieldCount>;

// Where the occurrences of one spelling stood, and its first one.
struct SpellingFields {
    FieldCounts counts{};
    PageField first = PageField::Body;
};

}  // namespace lexoscope
