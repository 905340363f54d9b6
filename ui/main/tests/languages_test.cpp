/*
 * Compares the status texts for dropped fragments, for pages without main content and for a site
 * reading with whole strings written out by hand, in Russian and in English. Qt Test runs a slot
 * ending in _data first, then calls the slot of the same name without the suffix once for each
 * row, where QFETCH reads the columns by name. A wrong plural form, digit separator or optional
 * clause thus shows up as a failure of the named row.
 */
#include <QtTest>

#include "ui/main/languages.h"

using lexoscope::DroppedFragments;
using lexoscope::ui::DroppedStatusText;
using lexoscope::ui::Language;
using lexoscope::ui::NoMainContentStatusText;
using lexoscope::ui::SiteReadStatusText;

class LanguagesTest : public QObject {
    Q_OBJECT

  private slots:
    void the_dropped_status_counts_in_each_language_s_plural_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qint64>("fragments");
        QTest::addColumn<qint64>("occurrences");
        QTest::addColumn<qint64>("words");
        QTest::addColumn<QString>("shown");
        const QString ru = "Не учтены повторяющиеся фрагменты: ";
        const QString en = "Left out repeated fragments: ";
        // A value must have the very type of its column, hence the LL: Qt Test rejects a plain int
        // in a qint64 column at run time.
        QTest::newRow("ru many") << Language::Russian << 4LL << 12LL << 18LL
                                 << ru + "4 (12 раз, слов: 18)";
        // The noun after the count is "раз" for both one and many, so in these rows only the few
        // form, "раза", stands out. The word count follows a colon and needs no agreement.
        QTest::newRow("ru one") << Language::Russian << 1LL << 1LL << 1LL
                                << ru + "1 (1 раз, слов: 1)";
        QTest::newRow("ru few") << Language::Russian << 1LL << 3LL << 3LL
                                << ru + "1 (3 раза, слов: 3)";
        // 11 to 14 take the many form although they end in 1 to 4, so the last digit alone cannot
        // decide.
        QTest::newRow("ru 11 is many")
            << Language::Russian << 2LL << 11LL << 0LL << ru + "2 (11 раз, слов: 0)";
        QTest::newRow("ru 12 to 14 are many")
            << Language::Russian << 5LL << 14LL << 20LL << ru + "5 (14 раз, слов: 20)";
        QTest::newRow("ru 21 is one")
            << Language::Russian << 7LL << 21LL << 40LL << ru + "7 (21 раз, слов: 40)";
        QTest::newRow("ru 22 is few")
            << Language::Russian << 7LL << 22LL << 40LL << ru + "7 (22 раза, слов: 40)";
        // The last two digits count, not the whole number: 112 leaves 12 and gives "раз", while
        // 104 in the next row leaves 4 and gives "раза".
        QTest::newRow("ru 112 is many")
            << Language::Russian << 9LL << 112LL << 300LL << ru + "9 (112 раз, слов: 300)";
        QTest::newRow("ru 104 is few")
            << Language::Russian << 9LL << 104LL << 300LL << ru + "9 (104 раза, слов: 300)";
        QTest::newRow("en many") << Language::English << 4LL << 12LL << 18LL
                                 << en + "4 (12 times, 18 words)";
        QTest::newRow("en one") << Language::English << 1LL << 1LL << 1LL
                                << en + "1 (1 time, 1 word)";
        // English has the singular for exactly 1, so 21 must not follow the Russian rule, which
        // treats it like 1.
        QTest::newRow("en 21 is many")
            << Language::English << 1LL << 21LL << 21LL << en + "1 (21 times, 21 words)";
        QTest::newRow("en none") << Language::English << 1LL << 3LL << 0LL
                                 << en + "1 (3 times, 0 words)";
    }

    void the_dropped_status_counts_in_each_language_s_plural() {
        QFETCH(Language, language);
        QFETCH(qint64, fragments);
        QFETCH(qint64, occurrences);
        QFETCH(qint64, words);
        QFETCH(QString, shown);
        // Designated initialisers must stand in the order in which the struct declares its fields.
        const DroppedFragments dropped{
            .fragments = fragments, .occurrences = occurrences, .words = words};
        QCOMPARE(DroppedStatusText(language, dropped), shown);
    }

    void the_main_content_status_counts_pages_in_each_language_s_plural_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<QString>("shown");
        // The noun goes in with the number, as its ending depends on it: "странице" for 1 and 21,
        // "страницах" for 3, 5 and 11. Few and many look the same in this case.
        const QString ru = "Основное содержимое не найдено на %1, учтён весь текст";
        const QString en = "No main content found on %1, counted whole";
        QTest::newRow("ru one") << Language::Russian << 1LL << ru.arg("1 странице");
        QTest::newRow("ru few") << Language::Russian << 3LL << ru.arg("3 страницах");
        QTest::newRow("ru 11 is many") << Language::Russian << 11LL << ru.arg("11 страницах");
        QTest::newRow("ru 21 is one") << Language::Russian << 21LL << ru.arg("21 странице");
        QTest::newRow("ru many") << Language::Russian << 5LL << ru.arg("5 страницах");
        QTest::newRow("en one") << Language::English << 1LL << en.arg("1 page");
        QTest::newRow("en 21 is many") << Language::English << 21LL << en.arg("21 pages");
        // The English text groups digits with a comma, so 1000 is shown as 1,000.
        QTest::newRow("en many") << Language::English << 1000LL << en.arg("1,000 pages");
    }

    void the_main_content_status_counts_pages_in_each_language_s_plural() {
        QFETCH(Language, language);
        QFETCH(qint64, pages);
        QFETCH(QString, shown);
        QCOMPARE(NoMainContentStatusText(language, pages), shown);
    }

    void the_site_status_counts_pages_in_each_language_s_plural_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qint64>("saved");
        QTest::addColumn<qint64>("stopped");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("shown");
        const auto ru = Language::Russian;
        const auto en = Language::English;
        // The verb agrees with the count as well as the noun: "прочитана 1 страница", "прочитаны 3
        // страницы", "прочитано 25 страниц". With 0 stopped, that clause is left out.
        QTest::newRow("ru one, none stopped")
            << ru << 1LL << 0LL << false << "Сайт example.org: прочитана 1 страница";
        QTest::newRow("ru few, one stopped")
            << ru << 3LL << 1LL << false << "Сайт example.org: прочитаны 3 страницы, остановлена 1";
        // Each count picks its own form: 25 pages are many, 22 stopped are few. The note on the
        // cancelled reading comes last.
        QTest::newRow("ru many, few stopped, cancelled")
            << ru << 25LL << 22LL << true
            << "Сайт example.org: прочитано 25 страниц, остановлены 22, чтение прервано";
        QTest::newRow("ru 11 is many, 21 is one")
            << ru << 11LL << 21LL << false
            << "Сайт example.org: прочитано 11 страниц, остановлена 21";
        // Zero pages take the many form and are still reported, here with the cancelled note
        // directly after them.
        QTest::newRow("ru none, cancelled")
            << ru << 0LL << 0LL << true << "Сайт example.org: прочитано 0 страниц, чтение прервано";
        QTest::newRow("en one") << en << 1LL << 0LL << false << "Read 1 page from example.org";
        QTest::newRow("en many, stopped")
            << en << 10000LL << 2LL << false << "Read 10,000 pages from example.org, 2 stopped";
        QTest::newRow("en cancelled")
            << en << 21LL << 0LL << true << "Read 21 pages from example.org, cancelled";
    }

    void the_site_status_counts_pages_in_each_language_s_plural() {
        QFETCH(Language, language);
        QFETCH(qint64, saved);
        QFETCH(qint64, stopped);
        QFETCH(bool, cancelled);
        QFETCH(QString, shown);
        QCOMPARE(SiteReadStatusText(language, "example.org", saved, stopped, cancelled), shown);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for the
// slots to be found.
QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
