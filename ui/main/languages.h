#pragma once

#include <QString>
#include <QStringList>

#include "ui/dialogs/language.h"

// The texts of the main window in its two languages.
namespace lexoscope::ui {

struct MainWindowTexts {
    const char* folderLabel;
    const char* subfoldersCheck;
    const char* maskLabel;
    const char* refreshHint;
    const char* keywordsCheck;
    const char* wordsTitle;
    const char* frequencyTitle;
    const char* countCheckedButton;
    const char* saveButton;
    const char* checkAllItem;
    const char* uncheckAllItem;
    const char* aboutButton;
    const char* closeButton;
    // Used at the moment they are needed rather than switched.
    const char* folderChooserTitle;
    const char* warningCaption;
    const char* warningText;
    // The progress window's step line: %1 and %2 are the entry and the count.
    const char* progressEntry;
    const char* progressLastStep;
    // The Unicode reading's switch, in the free space right of the keywords box.
    const char* unicodeCheck;
    const char* unicodeHint;
    // The save dialog's filters for a table of a Unicode run, whose file is UTF-8.
    const char* utf8TextFilter;
    const char* allFilesFilter;
    // The file list menu's item that opens the counting options.
    const char* analysisOptionsItem;
    // After a run that left out repeated fragments: %1 distinct fragments,
    // %2 their occurrences, %3 their words.
    const char* droppedStatus;
    // The file list menu's items that show the last run's phrases and its
    // counts by field, when it counted them.
    const char* phrasesItem;
    const char* fieldCountsItem;
};

const MainWindowTexts& TextsFor(Language language);

// A text of the tables, which are UTF-8.
inline QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The designed texts the window has before any language is applied.
extern const MainWindowTexts kDesignedTexts;

inline constexpr const char* kWindowCaption = "Lexoscope v1.0";
inline constexpr const char* kApplicationTitle = "Lexoscope";
// Not switched: this hint reads the same in both languages.
inline constexpr const char* kFolderButtonHint = "Выбрать исходную папку";
// Never used as a mask: start-up puts the mask into the field first.
inline constexpr const char* kDesignedMask = "htm xml php";

}  // namespace lexoscope::ui
