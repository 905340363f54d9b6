#include "core/html/main_content.h"

namespace lexoscope::html {

bool ForEachMainContentBlock(std::string_view page, bool keywords,
                             const std::function<void(const TextBlock&)>& onBlock) {
    // Not yet: the whole text.
    ForEachTextBlock(page, keywords, onBlock);
    return false;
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
