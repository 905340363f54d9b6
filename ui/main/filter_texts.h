#pragma once

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The texts of the filter boxes over the file list and the run tables.
struct FilterTexts {
    const char* fileFilterPlaceholder;
    const char* fileFilterHint;
    const char* rowFilterPlaceholder;
    const char* rowFilterHint;
};

const FilterTexts& FilterTextsFor(Language language);

}  // namespace lexoscope::ui
