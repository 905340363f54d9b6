// The code page "by the system" and the hint that the pages are UTF-8.
#include <QtTest>

#include "ui/main/code_page_choice.h"

using lexoscope::ResultTable;
using lexoscope::ui::Language;

namespace {

// Gives one row per key, in list order. Every row gets the same value "3", so only the bytes of
// the keys can change a result. toStdString() on a QByteArray copies the bytes without decoding
// them, so malformed UTF-8 arrives intact.
ResultTable TableOf(const QList<QByteArray>& keys) {
    ResultTable table;
    for (const QByteArray& key : keys)
        table.AppendRow(key.toStdString(), "3");
    return table;
}

}  // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once per row.
// The names and types in addColumn must match those in QFETCH, or the fetch fails at run time.
class CodePageChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    void by_the_system_follows_the_language_where_the_locale_names_none_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("unset") << ""
                               << "windows-1251"
                               << "windows-1252";
        QTest::newRow("C") << "C"
                           << "windows-1251"
                           << "windows-1252";
        QTest::newRow("POSIX") << "POSIX"
                               << "windows-1251"
                               << "windows-1252";
        // A codeset without a language decides nothing: the result still differs between the two
        // columns, as for plain "C".
        QTest::newRow("C.UTF-8") << "C.UTF-8"
                                 << "windows-1251"
                                 << "windows-1252";
        // From here on both columns agree, because a locale with a language outweighs the language
        // passed in: ru_RU gives windows-1251 even for English.
        QTest::newRow("a Russian locale") << "ru_RU.UTF-8"
                                          << "windows-1251"
                                          << "windows-1251";
        QTest::newRow("a Ukrainian locale") << "uk_UA"
                                            << "windows-1251"
                                            << "windows-1251";
        QTest::newRow("a German locale") << "de_DE.UTF-8"
                                         << "windows-1252"
                                         << "windows-1252";
        QTest::newRow("an English locale") << "en_GB.UTF-8"
                                           << "windows-1252"
                                           << "windows-1252";
    }

    void by_the_system_follows_the_language_where_the_locale_names_none() {
        QFETCH(QString, locale);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        using lexoscope::ui::SystemCodePageName;
        // Both languages are tried on the same locale, so a result that ignored either argument
        // would fail some row.
        QCOMPARE(
            QString::fromStdString(SystemCodePageName(Language::Russian, locale.toStdString())),
            russian);
        QCOMPARE(
            QString::fromStdString(SystemCodePageName(Language::English, locale.toStdString())),
            english);
    }

    // The rows hold code page bytes: UTF-8 pages read as a code page leave
    // their characters' bytes whole in them.
    void rows_of_utf8_read_as_a_code_page_are_told_apart_data() {
        // Raw bytes rather than QString, since decoding would already replace the malformed
        // sequences that later rows depend on.
        QTest::addColumn<QList<QByteArray>>("keys");
        QTest::addColumn<bool>("utf8");
        // UTF-8 read as a code page.
        QTest::newRow("Russian words")
            << QList<QByteArray>{"\xd0\xbf\xd1\x80\xd0\xb8", "\xd0\xbc\xd0\xb8\xd1\x80",
                                 "\xd0\xba\xd0\xbe\xd1\x82"}
            << true;
        // The literal is split because a hex escape takes every hex digit after it: "\x9cDeb"
        // would be read as one oversized escape.
        QTest::newRow("quotes round Debian")
            << QList<QByteArray>{"\xe2\x80\x9c"
                                 "Debian",
                                 "Debian\xe2\x80\x9d", "linux"}
            << true;
        // Plain ASCII words must not count against UTF-8: two of these four rows are ASCII.
        QTest::newRow("French among English words")
            << QList<QByteArray>{"caf\xc3\xa9", "the", "\xc3\xa9t\xc3\xa9", "and"} << true;
        // Covers sequences of three bytes (e4 b8 ad) and of four (f0 9f 98 80).
        QTest::newRow("Chinese and an emoji")
            << QList<QByteArray>{"\xe4\xb8\xad\xe6\x96\x87", "\xf0\x9f\x98\x80"} << true;
        // The last key is a lead byte with nothing after it. Two sound rows outweigh it, so one
        // broken row must not veto the answer.
        QTest::newRow("mostly UTF-8, one stray byte")
            << QList<QByteArray>{"\xd0\xbf\xd1\x80\xd0\xb8", "\xd0\xbc\xd0\xb8\xd1\x80", "\xd0"}
            << true;
        // Text of the code page itself.
        QTest::newRow("windows-1251 Russian") << QList<QByteArray>{"\xea\xee\xf8\xea\xe0",
                                                                   "\xef\xf0\xe8\xe2\xe5\xf2",
                                                                   "\xec\xe8\xf0",
                                                                   "\xe2\xf1\xb8",
                                                                   "\xd1\xb3",
                                                                   "\xc2\xee\xe9\xed\xe0"}
                                              << false;
        // Here e9 would open a three-byte sequence in UTF-8, but in "\xe9t\xe9" a plain "t"
        // follows, so the row is malformed.
        QTest::newRow("windows-1252 German and French")
            << QList<QByteArray>{"Stra\xdf"
                                 "e",
                                 "M\xfcller", "caf\xe9", "na\xefve", "\xe9t\xe9"}
            << false;
        // ASCII bytes are the same in UTF-8 and in these code pages, so they are no evidence and
        // the answer stays false.
        QTest::newRow("ASCII only") << QList<QByteArray>{"alpha", "bravo"} << false;
        QTest::newRow("empty") << QList<QByteArray>{} << false;
        QTest::newRow("one UTF-8 row proves nothing")
            << QList<QByteArray>{"caf\xc3\xa9", "alpha"} << false;
        // c0 af and e0 80 af are overlong forms of "/", ed a0 80 encodes the surrogate U+D800, and
        // f5 starts beyond U+10FFFF. Checking only lead and continuation bits would accept them
        // all.
        QTest::newRow("overlong forms and surrogates are no UTF-8")
            << QList<QByteArray>{"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf5\x80\x80\x80"}
            << false;
        // e2 promises two more bytes and gets one; d0 ends its key. The check must stop at the end
        // of the key.
        QTest::newRow("cut short") << QList<QByteArray>{"\xe2\x80", "ab\xd0"} << false;
    }

    void rows_of_utf8_read_as_a_code_page_are_told_apart() {
        QFETCH(QList<QByteArray>, keys);
        QFETCH(bool, utf8);
        QCOMPARE(lexoscope::ui::RowsLookLikeUtf8(TableOf(keys)), utf8);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CodePageChoiceTest)
#include "code_page_choice_test.moc"
