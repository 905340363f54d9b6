#pragma once

#include <cstddef>
#include <string_view>

#include "core/html/page_field.h"

namespace lexoscope {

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
