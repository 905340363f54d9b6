#pragma once

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The names of the controls added for the keyboard and the options, beside
// the designed ones of control_names.h.
namespace control_name {
// In Panel1 right of the Save button: opens the counting options.
inline constexpr const char* kOptionsButton = "OptionsButton";
}  // namespace control_name

// The texts of the shortcuts' tool tips and of the hint to the Unicode box.
struct KeysTexts {
    // The folder button's hint in English; in Russian it is the designed one.
    const char* folderHint;
    // A tool tip with its shortcut: %1 the tip, %2 the keys.
    const char* withShortcut;
    // After a classic run whose rows look like UTF-8 read as a code page.
    const char* utf8Hint;
};

const KeysTexts& KeysTextsFor(Language language);

}  // namespace lexoscope::ui
