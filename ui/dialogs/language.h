#pragma once

#include <functional>

namespace lexoscope::ui {

// The interface languages. The numbers are the values kept as the stored
// Language setting.
enum class Language { Russian = 1, English = 2 };

// A stored Language value: Russian for its number, English for any other.
inline Language LanguageFromStored(int value) {
    return value == static_cast<int>(Language::Russian) ? Language::Russian : Language::English;
}

inline int StoredLanguageValue(Language language) {
    return static_cast<int>(language);
}

// Gives the interface language as stored. May throw when the stored value
// is unreadable.
using LanguageReader = std::function<Language()>;

}  // namespace lexoscope::ui
