/*
 * Holds the Russian and English wording of the main window and of the site reading, and builds the
 * status lines whose wording depends on a number. The language comes in with each call, so nothing
 * here remembers a current one. A status line takes its pattern from that language's table, has
 * its counted nouns put into the right plural form with the digits grouped as the language groups
 * them, and fills the results into the pattern's numbered places.
 */
#include "ui/main/languages.h"

#include <QLocale>

namespace lexoscope::ui {

namespace {

// Filled by position, so the order must follow the fields of MainWindowTexts exactly: the compiler
// accepts two swapped strings, and entries left out at the end become null pointers. Two literals
// with no comma between them join into one, as in the words title here.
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
    "Читать страницы, как их показывает браузер: любое письмо и любая кодировка",
    "Текстовые файлы UTF-8 (*.txt)",
    "Все файлы (*)",
    "Параметры подсчёта...",
    "Не учтены повторяющиеся фрагменты: %1 (%2, %3)",
    {"%1 раз", "%1 раза", "%1 раз"},
    {"слов: %1", "слов: %1", "слов: %1"},
    "Основное содержимое не найдено на %1, учтён весь текст",
    {"%1 странице", "%1 страницах", "%1 страницах"},
    "Фразы...",
    "Счёт по полям...",
    "Прочитать сайт...",
    "Сайт %1: %2",
    {"прочитана %1 страница", "прочитаны %1 страницы", "прочитано %1 страниц"},
    ", %1",
    {"остановлена %1", "остановлены %1", "остановлено %1"},
    ", чтение прервано",
};

// The counters here put a label before the number, so they need no plural forms and a plain number
// can be filled in.
const SiteReadingTexts kRussianSite = {
    "Прочитать сайт",
    "Адрес сайта (http или https):",
    "Страниц, не больше:",
    "Глубина ссылок, не больше:",
    "любая",
    "Читать карты сайта (sitemap)",
    "Сохранить в папку:",
    "новая папка в кэше",
    "Выбрать папку",
    "Укажите папку для страниц сайта",
    "Укажите адрес сайта, начинающийся с http:// или https://",
    "Чтение сайта",
    "Прочитано страниц: %1",
    "В очереди: %1",
    "Остановлено: %1",
    "Получено: %1",
    "%1 КБ",
    "%1 МБ",
    "Остановленные страницы:",
    "Отмена",
    "Остановка...",
};

const SiteReadingTexts kEnglishSite = {
    "Read a site",
    "Site address (http or https):",
    "Pages, at most:",
    "Link depth, at most:",
    "any",
    "Follow sitemaps",
    "Save into folder:",
    "a new folder in the cache",
    "Choose a folder",
    "Select a folder for the site's pages",
    "Type the address of a site, starting with http:// or https://",
    "Reading a site",
    "Pages read: %1",
    "In the queue: %1",
    "Stopped: %1",
    "Received: %1",
    "%1 KB",
    "%1 MB",
    "Pages stopped:",
    "Cancel",
    "Stopping...",
};

// The numbers of the places, not their order, decide what goes where: siteStatus names %2 before
// %1 here, while the Russian one names %1 first. The middle form of a count is not picked for
// English but has to be present to keep the positions.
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
    "Read pages as a browser shows them: every script and encoding",
    "UTF-8 text files (*.txt)",
    "All files (*)",
    "Counting options...",
    "Left out repeated fragments: %1 (%2, %3)",
    {"%1 time", "%1 times", "%1 times"},
    {"%1 word", "%1 words", "%1 words"},
    "No main content found on %1, counted whole",
    {"%1 page", "%1 pages", "%1 pages"},
    "Phrases...",
    "Counts by field...",
    "Read a site...",
    "Read %2 from %1",
    {"%1 page", "%1 pages", "%1 pages"},
    ", %1",
    {"%1 stopped", "%1 stopped", "%1 stopped"},
    ", cancelled",
};

}  // namespace

// Differs from kRussian in the words title alone, which is wholly Cyrillic here, so the two titles
// look alike but do not compare equal. A global initialised in another file must not read this
// one, as the order of initialisation between files is not fixed.
const MainWindowTexts kDesignedTexts = [] {
    MainWindowTexts texts = kRussian;
    texts.wordsTitle = "Слова";
    return texts;
}();

const MainWindowTexts& TextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

const SiteReadingTexts& SiteTextsFor(Language language) {
    return language == Language::Russian ? kRussianSite : kEnglishSite;
}

namespace {

// Zero takes the last form in both languages. In Russian 21 has units 1 and tens 2 and takes the
// first form, 22 takes the second, and 112 gives 112 % 100 / 10 = 1 and takes the last.
const char* FormOf(Language language, const CountForms& forms, std::int64_t count) {
    if (language != Language::Russian) {
        return count == 1 ? forms.one : forms.many;
    }
    const std::int64_t units = count % 10;
    const std::int64_t tens = count % 100 / 10;
    // Has to come before the tests of the last digit: 11 ends in 1 and 12 in 2, and they would
    // otherwise take the forms of 1 and 2.
    if (tens == 1) {
        return forms.many;  // 11 to 19
    }
    if (units == 1) {
        return forms.one;
    }
    return units >= 2 && units <= 4 ? forms.few : forms.many;
}

// Follows the interface language rather than the system's locale, so that the digits are grouped
// to match the words around them.
QLocale LocaleOf(Language language) {
    return QLocale(language == Language::Russian ? QLocale::Russian : QLocale::English);
}

}  // namespace

// For 1234 words in English, FormOf picks the last form and the locale writes the number with a
// comma: "1,234 words".
QString CountText(Language language, const CountForms& forms, std::int64_t count) {
    return Text(FormOf(language, forms, count))
        .arg(LocaleOf(language).toString(static_cast<qlonglong>(count)));
}

QString DroppedStatusText(Language language, const DroppedFragments& dropped) {
    const MainWindowTexts& texts = TextsFor(language);
    // One call fills all three places, so a % sign inside a filled-in text is not taken for a
    // place. In English 3 fragments, 12 occurrences and 40 words give "Left out repeated
    // fragments: 3 (12 times, 40 words)".
    return Text(texts.droppedStatus)
        .arg(LocaleOf(language).toString(static_cast<qlonglong>(dropped.fragments)),
             CountText(language, texts.droppedOccurrences, dropped.occurrences),
             CountText(language, texts.droppedWords, dropped.words));
}

QString NoMainContentStatusText(Language language, std::int64_t pages) {
    const MainWindowTexts& texts = TextsFor(language);
    return Text(texts.noMainContentStatus)
        .arg(CountText(language, texts.noMainContentPages, pages));
}

QString NumberText(Language language, std::int64_t number) {
    return LocaleOf(language).toString(static_cast<qlonglong>(number));
}

QString SiteReadStatusText(Language language, const QString& host, std::int64_t saved,
                           std::int64_t stopped, bool cancelled) {
    const MainWindowTexts& texts = TextsFor(language);
    QString status = Text(texts.siteStatus).arg(host, CountText(language, texts.sitePages, saved));
    // The optional pieces bring their own leading comma and must follow in this order. In English
    // 12 pages saved, 3 stopped and a cancel end up as "Read 12 pages from", the host, then ", 3
    // stopped, cancelled".
    if (stopped > 0)
        status += Text(texts.siteStopped).arg(CountText(language, texts.siteStoppedPages, stopped));
    if (cancelled)
        status += Text(texts.siteCancelled);
    return status;
}

}  // namespace lexoscope::ui
