/*
 * Builds the progress and about windows directly and checks their texts, geometry, scrolling, link
 * and closing through child widgets found by object name. Functions ending in _data supply the
 * rows that the test of the same name fetches, so column names and types must agree between the
 * two. Lambdas passed to the windows stand in for the stored language, the elapsed time and the
 * opening of a link, which keeps the results independent of settings, real time and a browser.
 * Each test makes its own window on the stack, so no state passes from one row to the next.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ui/dialogs/about_window.h"
#include "ui/dialogs/progress_window.h"

using lexoscope::ui::AboutWindow;
using lexoscope::ui::Language;
using lexoscope::ui::LanguageFromStored;
using lexoscope::ui::ProgressWindow;

namespace {

// Gives the y of the five scrolling labels in the order Label2 to Label6, the order used by the
// expected lists. The labels must exist under these names, since y() is called on whatever
// findChild returns.
QList<int> ScrollingTops(const AboutWindow& form) {
    QList<int> tops;
    for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6"}) {
        tops.append(form.findChild<QLabel*>(name)->y());
    }
    return tops;
}

// Reads the colour from the label's palette rather than from pixels, so the window need not be
// painted for the check.
QColor LinkColour(const AboutWindow& form) {
    return form.findChild<QLabel*>("Label7")->palette().color(QPalette::WindowText);
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void progress_window_texts_follow_the_stored_language_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("info");
        QTest::newRow("1") << 1 << " Сбор данных"
                           << "Пожалуйста, подождите...";
        QTest::newRow("2") << 2 << " Collecting data"
                           << "Please wait...";
        // Values that stand for no language, here 0 and 7, must give the English texts; only 1
        // gives the Russian ones.
        QTest::newRow("0") << 0 << " Collecting data"
                           << "Please wait...";
        QTest::newRow("7") << 7 << " Collecting data"
                           << "Please wait...";
    }

    void progress_window_texts_follow_the_stored_language() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, info);
        // The reader goes through LanguageFromStored, so a row tests the mapping of the stored
        // number together with the texts.
        ProgressWindow form([language] { return LanguageFromStored(language); });
        form.ShowOver(nullptr);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.findChild<QLabel*>("InfoLabel")->text(), info);
        QCOMPARE(form.size(), QSize(301, 70));
        QCOMPARE(form.findChild<QLabel*>("InfoLabel")->geometry(), QRect(16, 24, 273, 14));
    }

    // The reader's exception must come out of ShowOver unchanged and leave the window hidden, so
    // the caller can report it without a half-prepared window on the screen.
    void progress_window_shows_nothing_when_the_language_cannot_be_read() {
        ProgressWindow form(
            []() -> Language { throw std::runtime_error("Invalid data type for 'Language'"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.ShowOver(nullptr));
        QVERIFY(!form.isVisible());
    }

    // Everything the window holds stays inside its designed 301 x 70, none
    // over another, and the longest texts of both languages fit their places.
    void progress_window_controls_stay_within_the_designed_frame_data() {
        // The step and time texts are samples of the greatest length expected, measured against
        // the labels later and never set on the window.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("longestStep");
        QTest::addColumn<QString>("longestTimeLeft");
        QTest::newRow("Russian") << 1 << "Отмена"
                                 << "Файл 99 999 из 99 999"
                                 << "ещё 99:59:59";
        QTest::newRow("English") << 2 << "Cancel"
                                 << "Counting the words..."
                                 << "99:59:59 left";
    }

    void progress_window_controls_stay_within_the_designed_frame() {
        QFETCH(int, language);
        QFETCH(QString, cancel);
        QFETCH(QString, longestStep);
        QFETCH(QString, longestTimeLeft);
        ProgressWindow form([language] { return LanguageFromStored(language); });
        form.ShowOver(nullptr);
        QCOMPARE(form.size(), QSize(301, 70));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which the
        // fixed places of the controls depend on.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.findChild<QLabel*>("InfoLabel")->geometry(), QRect(16, 24, 273, 14));
        auto* button = form.findChild<QPushButton*>("CancelButton");
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), cancel);
        QVERIFY(form.findChild<QProgressBar*>("ProgressBar") != nullptr);
        QVERIFY(form.findChild<QLabel*>("TimeLeftLabel") != nullptr);
        const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The five are the three labels, the bar and the button. A control added to the window
        // changes this count and has to find its own free place in the frame.
        QCOMPARE(controls.size(), 5);
        for (QWidget* control : controls) {
            QVERIFY2(QRect(0, 0, 301, 70).contains(control->geometry()),
                     qPrintable(control->objectName()));
            // Compares each pair of controls, skipping a control against itself, which would
            // always intersect. Touching edges pass, as intersects() needs a shared pixel.
            for (QWidget* other : controls) {
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + " " + other->objectName()));
            }
        }
        // Measures the text in the label's own font, so the result depends on the font of the
        // platform that runs the test. Equal widths still count as fitting.
        const auto fits = [&](const char* name, const QString& text) {
            const QLabel* label = form.findChild<QLabel*>(name);
            return label->fontMetrics().horizontalAdvance(text) <= label->width();
        };
        QVERIFY(fits("StepLabel", longestStep));
        QVERIFY(fits("TimeLeftLabel", longestTimeLeft));
        // The 8 pixels leave room for the button's border and padding, which the width of the text
        // does not include.
        QVERIFY(button->fontMetrics().horizontalAdvance(cancel) + 8 <= button->width());
    }

    // The bar follows the entries done; the time left shows once three
    // entries and a second have gone by, from the pace so far.
    void progress_window_shows_the_bar_and_the_time_left_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("timeLeft");
        // The first two rows each miss one condition: 900 ms is under the 1000 needed although 5
        // entries are done, and 2 entries are under the 3 needed although 5 seconds have passed.
        QTest::newRow("too soon") << 2 << qint64(900) << 5 << 10 << "";
        QTest::newRow("too few") << 2 << qint64(5000) << 2 << 10 << "";
        // Time left is elapsed * (count - done) / done: 3000 * 12 / 3 = 12000 ms, shown as 0:12.
        QTest::newRow("seconds") << 2 << qint64(3000) << 3 << 15 << "0:12 left";
        // 1001 * 1 / 10 is about 100 ms, which must show as one second and not as 0:00 while an
        // entry is still to do.
        QTest::newRow("rounded up") << 2 << qint64(1001) << 10 << 11 << "0:01 left";
        // 60000 * 125 / 10 = 750000 ms, that is 750 seconds or 12:30; hours are left out when
        // there are none.
        QTest::newRow("minutes") << 1 << qint64(60000) << 10 << 135 << "ещё 12:30";
        // 10000 * 1845 / 4 = 4612500 ms, rounded up to 4613 seconds, which is 1:16:53. Minutes and
        // seconds take two digits once an hour stands before them.
        QTest::newRow("hours") << 2 << qint64(10000) << 4 << 1849 << "1:16:53 left";
        // With nothing left to do the text is empty, although both conditions for showing it are
        // met.
        QTest::newRow("done") << 2 << qint64(5000) << 10 << 10 << "";
    }

    void progress_window_shows_the_bar_and_the_time_left() {
        QFETCH(int, language);
        QFETCH(qint64, elapsed);
        QFETCH(int, done);
        QFETCH(int, count);
        QFETCH(QString, timeLeft);
        ProgressWindow form([language] { return LanguageFromStored(language); });
        // A clock that always returns the row's value replaces the real one, so an elapsed minute
        // costs no waiting.
        form.SetClock([elapsed] { return elapsed; });
        form.ShowOver(nullptr);
        form.SetProgress(static_cast<std::size_t>(done), static_cast<std::size_t>(count));
        const auto* bar = form.findChild<QProgressBar*>("ProgressBar");
        QCOMPARE(bar->maximum(), count);
        QCOMPARE(bar->value(), done);
        QCOMPARE(form.findChild<QLabel*>("TimeLeftLabel")->text(), timeLeft);
    }

    // Cancel, Esc and closing the window each ask once for the run to stop;
    // the window stays until its owner deletes it.
    void progress_window_cancel_esc_and_close_ask_for_a_stop_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close") << "close";
    }

    // Asks for the stop twice in the same way and expects one signal. The second round covers a
    // repeated request, which must neither reach the run again nor close the window.
    void progress_window_cancel_esc_and_close_ask_for_a_stop() {
        QFETCH(QString, how);
        ProgressWindow form([] { return Language::English; });
        form.ShowOver(nullptr);
        int requests = 0;
        connect(&form, &ProgressWindow::cancelRequested, this, [&] { ++requests; });
        auto* button = form.findChild<QPushButton*>("CancelButton");
        for (int twice = 0; twice < 2; ++twice) {
            if (how == "button")
                QTest::mouseClick(button, Qt::LeftButton);
            else if (how == "Esc")
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QVERIFY(!form.close());
        }
        QCOMPARE(requests, 1);
        QVERIFY(form.Cancelled());
        // The disabled button shows the user that the request has been taken, whichever way it was
        // made.
        QVERIFY(!button->isEnabled());
        QVERIFY(form.isVisible());
    }

    void about_window_texts_follow_the_stored_language_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QString>("label6Start");
        QTest::addColumn<QString>("close");
        QTest::newRow("1") << 1 << "  О программе"
                           << "Вы используете программу"
                           << "Автор - "
                           << "Закрыть";
        QTest::newRow("2") << 2 << "  About"
                           << "Easy-to-use user interface"
                           << "Author - "
                           << "Close";
        QTest::newRow("0") << 0 << "  About"
                           << "Easy-to-use user interface"
                           << "Author - "
                           << "Close";
    }

    // Texts are set by PrepareToShowOver, so they can be checked without showing the window.
    void about_window_texts_follow_the_stored_language() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, label4);
        QFETCH(QString, label6Start);
        QFETCH(QString, close);
        AboutWindow form([language] { return LanguageFromStored(language); });
        form.PrepareToShowOver(nullptr);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.findChild<QLabel*>("Label4")->text(), label4);
        QVERIFY(form.findChild<QLabel*>("Label6")->text().startsWith(label6Start));
        // Requires more than three characters after the opening words, so that a label holding
        // just the prefix fails, without fixing the rest of the text here.
        QVERIFY(form.findChild<QLabel*>("Label6")->text().size() > label6Start.size() + 3);
        QCOMPARE(form.findChild<QPushButton*>("Button1")->text(), close);
        // Not switched.
        QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString("Stillbrook"));
        QCOMPARE(form.findChild<QLabel*>("Label2")->text(), QString("  - = Lexoscope (v.1.0) = -"));
        QCOMPARE(form.findChild<QLabel*>("Label7")->text(), QString("stillbrook.example"));
        QCOMPARE(form.size(), QSize(271, 167));
        QCOMPARE(form.findChild<QLabel*>("LogoImage")->pixmap().size(), QSize(75, 105));
    }

    // Each tick moves a label up by one. A label at 2 goes to 92 on the next tick, so its tops run
    // through the 91 values from 2 to 92 and a full round takes 91 ticks.
    void the_text_scrolls_up_and_jumps_back_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<int>>("tops");
        QTest::newRow("designed") << 0 << QList<int>{22, 36, 50, 64, 78};
        QTest::newRow("one tick") << 1 << QList<int>{21, 35, 49, 63, 77};
        QTest::newRow("Label2 at 3") << 19 << QList<int>{3, 17, 31, 45, 59};
        QTest::newRow("Label2 at 2") << 20 << QList<int>{2, 16, 30, 44, 58};
        // Label2 starts at 22, reaches 2 after 20 ticks and jumps on the 21st, while the other
        // four just move up by one more.
        QTest::newRow("Label2 back at 92") << 21 << QList<int>{92, 15, 29, 43, 57};
        // Label6 starts at 78 and reaches 2 after 76 ticks, so tick 77 sends it back. The labels
        // are then 14 apart again, in their first order.
        QTest::newRow("Label6 back at 92") << 77 << QList<int>{36, 50, 64, 78, 92};
        QTest::newRow("full round") << 91 << QList<int>{22, 36, 50, 64, 78};
        // 183 is 2 * 91 + 1, so the tops equal those after one tick; an error in the length of a
        // round would add up and show here.
        QTest::newRow("two rounds and one") << 183 << QList<int>{21, 35, 49, 63, 77};
    }

    void the_text_scrolls_up_and_jumps_back() {
        QFETCH(int, ticks);
        QFETCH(QList<int>, tops);
        AboutWindow form([] { return Language::Russian; });
        // ScrollText is called directly and no event loop runs in between, so the window's own
        // timer cannot add a tick to the count.
        for (int i = 0; i < ticks; ++i)
            form.ScrollText();
        QCOMPARE(ScrollingTops(form), tops);
    }

    void the_timer_moves_the_text_every_110_ms() {
        AboutWindow form([] { return Language::Russian; });
        auto* timer = form.findChild<QTimer*>("Timer1");
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 110);
        // Waits in the event loop until the timer has moved Label2 from its designed 22, which
        // shows that the timer is really connected to the scrolling.
        QTRY_VERIFY(ScrollingTops(form).first() < 22);
    }

    void the_masks_hide_the_labels_behind_them() {
        AboutWindow form([] { return Language::Russian; });
        form.PrepareToShowOver(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // After 20 ticks Label2 lies behind the top mask and Label6, at 58,
        // in the visible band.
        for (int i = 0; i < 20; ++i)
            form.ScrollText();
        auto* box = form.findChild<QWidget*>("Panel1");
        // grab() paints the panel with its children, masks included, so the coordinates below are
        // relative to Panel1.
        const QImage image = box->grab().toImage();
        const QColor background = form.palette().color(QPalette::Window);
        // In this strip, 169 pixels wide, each pixel must have the window's background; one pixel
        // of Label2 showing through fails the test.
        for (int y = 2; y <= 11; ++y) {
            for (int x = 8; x < 8 + 169; ++x) {
                QCOMPARE(image.pixelColor(x, y), background);
            }
        }
        // Guards against a false pass: if the labels were not drawn at all, the strip above would
        // be plain too. One pixel that differs from the background is enough.
        bool textInBand = false;
        for (int y = 58; y < 72 && !textInBand; ++y) {
            for (int x = 10; x < 180 && !textInBand; ++x) {
                textInBand = image.pixelColor(x, y) != background;
            }
        }
        QVERIFY(textInBand);
    }

    void the_link_changes_colour_under_the_pointer_and_opens_the_site() {
        QList<QUrl> opened;
        // The second argument receives the address in place of a browser, so the click can be
        // checked from the list.
        AboutWindow form([] { return Language::English; },
                         [&](const QUrl& url) { opened.append(url); });
        form.PrepareToShowOver(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* link = form.findChild<QLabel*>("Label7");
        QCOMPARE(LinkColour(form), QColor(0, 0, 255));
        QTest::mouseMove(link, link->rect().center());
        QCOMPARE(LinkColour(form), AboutWindow::kLinkHoverColour);
        // The leave event is sent straight to the link and handled before sendEvent returns, so
        // the colour can be checked at once.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        QCOMPARE(LinkColour(form), QColor(0, 0, 255));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>({QUrl("http://stillbrook.example/")}));
    }

    void the_close_button_ends_the_window() {
        AboutWindow form([] { return Language::Russian; });
        form.PrepareToShowOver(nullptr);
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // The button must end the dialog as accepted, not merely hide it; being the default
        // button, it also answers Enter.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.findChild<QPushButton*>("Button1")->isDefault());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
