#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lexoscope {

// Where a fragment stood on its page. Title and headings are told by the
// tags the stripper cuts out; the meta values and image texts by the rule
// that took them.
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

// Follows the title and h1 to h6 elements through the tags of one page, in
// the order the stripper cuts them. Not an HTML parser: an element whose tag
// is never seen (it spans lines, or stands in a skipped block) is missed.
class FieldTracker {
  public:
    // The text between '<' and '>' of a tag just cut out.
    void SeeTag(std::string_view tag);
    // The field of text found now by the tag loop.
    PageField TextField() const {
        if (inTitle_) {
            return PageField::Title;
        }
        return inHeading_ ? PageField::Heading : PageField::Body;
    }

  private:
    bool inTitle_ = false;
    bool inHeading_ = false;
};

}  // namespace lexoscope
