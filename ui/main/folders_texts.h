#pragma once

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The texts of the folder field and the save dialog's suggestions in one
// language.
struct FoldersTexts {
    // The folder field, which also takes a path typed or pasted.
    const char* folderEditHint;
    // A path typed into the folder field that names no folder: %1 the path.
    const char* folderNotFound;
    // The name the save dialog suggests: the folder's name, "-", this.
    const char* savedNameStem;
    // After a run that counted phrases, what a type of file holds, put after
    // its name: the classic file the table on screen, the other formats the
    // phrases, or (fields counted too) the words with their fields and the
    // phrases.
    const char* wordsNote;
    const char* phrasesNote;
    const char* wordsAndPhrasesNote;
};

const FoldersTexts& FoldersTextsFor(Language language);

}  // namespace lexoscope::ui
