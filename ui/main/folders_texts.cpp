/*
 * Holds the folder field and save dialog texts as two constant tables and picks one by language.
 */
#include "ui/main/folders_texts.h"

namespace lexoscope::ui {

namespace {

// The notes begin with their own space and dash because they are put straight after a name.
const FoldersTexts kRussianFolders{
    .folderEditHint =
        "Каталог с файлами: выберите его кнопкой справа, перетащите сюда "
        "или впишите путь и нажмите Enter",
    .folderNotFound = "Каталог не найден: %1",
    .savedNameStem = "слова",
    .wordsNote = " — слова",
    .phrasesNote = " — фразы",
    .wordsAndPhrasesNote = " — слова и фразы",
};

const FoldersTexts kEnglishFolders{
    .folderEditHint =
        "The folder of the files: choose it with the button on the right, "
        "drop it here, or type its path and press Enter",
    .folderNotFound = "Folder not found: %1",
    .savedNameStem = "words",
    .wordsNote = " — words",
    .phrasesNote = " — phrases",
    .wordsAndPhrasesNote = " — words and phrases",
};

}  // namespace

const FoldersTexts& FoldersTextsFor(Language language) {
    // Any language but Russian gets the English table.
    return language == Language::Russian ? kRussianFolders : kEnglishFolders;
}

}  // namespace lexoscope::ui
