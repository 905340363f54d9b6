#pragma once

// The texts of the main window in its two languages.
namespace lexoscope::ui {

struct MainWindowTexts {
    const char* box1Label1;
    const char* box1Check1;
    const char* box1Label2;
    const char* box1Button2Hint;
    const char* box1Check2;
    const char* wordsTitle;
    const char* frequencyTitle;
    const char* page3Button1;
    const char* page3Button2;
    const char* selectAllItem;
    const char* clearSelectItem;
    const char* button1;
    const char* button2;
    // Used at the moment they are needed rather than switched.
    const char* folderChooserTitle;
    const char* warningCaption;
    const char* warningText;
    // The progress window's step line: %1 and %2 are the entry and the count.
    const char* progressEntry;
    const char* progressLastStep;
};

// 1 selects Russian, every other value English.
const MainWindowTexts& TextsFor(int languageId);

// The designed texts the window has before any language is applied.
extern const MainWindowTexts kDesignedTexts;

inline constexpr const char* kWindowCaption = "Lexoscope v1.0";
inline constexpr const char* kApplicationTitle = "Lexoscope";
// Not switched: this hint reads the same in both languages.
inline constexpr const char* kFolderButtonHint = "Выбрать исходную папку";
// Never used as a mask: start-up puts the mask into the field first.
inline constexpr const char* kDesignedMask = "htm xml php";

}  // namespace lexoscope::ui
