#include "ui/main/languages.h"

namespace lexoscope::ui {

namespace {

const MainWindowTexts kRussian = {
    "Укажите каталог с файлами",
    "Включить вложенные каталоги",
    "Маска файлов",
    "Обновить",
    "Включать в результаты слова в тэге keywords",
    "Слов"
    "a",  // ends in a Latin "a", as the title has always been shown
    "Частотность",
    "Статистика по отмеченным",
    "Сохранить",
    "Отметить все",
    "Снять отметки",
    "О программе",
    "Закрыть",
    "Укажите каталог с htm файлами",
    "Предупреждение",
    "Отметьте пожалуйста файлы!\r(правая кл. мыши на списке)",
    "Файл %1 из %2",
    "Подсчёт слов...",
    "Юникод",
    "Читать страницы как Юникод: любое письмо и любая кодировка, строки любой длины",
    "Текстовые файлы UTF-8 (*.txt)",
    "Все файлы (*)",
    "Параметры подсчёта...",
    "Не учтены повторяющиеся фрагменты: %1 (%2 раз, слов: %3)",
    "Фразы...",
    "Счёт по полям...",
};

const MainWindowTexts kEnglish = {
    "Specify a folder",
    "Include subfolders",
    "File mask",
    "Refresh",
    "Include to results the words in the tag \"keywords\"",
    "Words",
    "Frequency",
    "Stats on marked",
    "Save",
    "Check all",
    "Uncheck all",
    "About",
    "Close",
    "Select a folder with html files",
    "Warning",
    "Please select a files!\r(Click right mouse button on the list)",
    "File %1 of %2",
    "Counting the words...",
    "Unicode",
    "Read pages as Unicode: every script and encoding, lines of any length",
    "UTF-8 text files (*.txt)",
    "All files (*)",
    "Counting options...",
    "Left out repeated fragments: %1 (%2 times, %3 words)",
    "Phrases...",
    "Counts by field...",
};

}  // namespace

const MainWindowTexts kDesignedTexts = [] {
    MainWindowTexts texts = kRussian;
    texts.wordsTitle = "Слова";
    return texts;
}();

const MainWindowTexts& TextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace lexoscope::ui
