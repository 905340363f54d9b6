#include "ui/main/keys_texts.h"

#include "ui/main/languages.h"

namespace lexoscope::ui {

namespace {

const KeysTexts kRussian = {
    kFolderButtonHint,
    "%1 (%2)",
    "Страницы похожи на UTF-8: включите «Юникод»",
};

// The folder button's hint reads the same in both languages, as it always has.
const KeysTexts kEnglish = {
    kFolderButtonHint,
    "%1 (%2)",
    "Pages look like UTF-8: try the Unicode box",
};

}  // namespace

const KeysTexts& KeysTextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace lexoscope::ui
