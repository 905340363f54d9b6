/*
 * Keeps one constant set of filter box texts for each language and returns a reference to the
 * matching one.
 */
#include "ui/main/filter_texts.h"

namespace lexoscope::ui {

namespace {

// The strings are matched to the fields of FilterTexts by position alone, so both must keep the
// same order.
const FilterTexts kRussian = {
    "Фильтр файлов",
    "Показывает только файлы, в пути которых есть этот текст (Ctrl+F); Esc очищает и закрывает",
    "Фильтр строк",
    "Показывает только строки, в тексте которых есть этот текст (Ctrl+F); Esc очищает",
};

const FilterTexts kEnglish = {
    "Filter files",
    "Shows only the files whose path contains this text (Ctrl+F); Esc clears and closes it",
    "Filter rows",
    "Shows only the rows whose text contains this text (Ctrl+F); Esc clears it",
};

}  // namespace

const FilterTexts& FilterTextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace lexoscope::ui
