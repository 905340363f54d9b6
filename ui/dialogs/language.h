#pragma once

#include <functional>

namespace lexoscope::ui {

// Gives the interface language as stored: 1 selects the Russian texts, every
// other value the English ones. May throw when the stored value is unreadable.
using LanguageReader = std::function<int()>;

inline bool IsRussian(int languageId) {
    return languageId == 1;
}

}  // namespace lexoscope::ui
