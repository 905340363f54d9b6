// The link label under the keyboard.
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "ui/dialogs/click_label.h"

using lexoscope::ui::ClickLabel;

// Each test puts the label in a window beside a line edit, so focus has another widget to come
// from and return to.
class ClickLabelTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows pair a key and its modifiers with the clicks expected: 1 for a plain activating key, 0
    // for a letter or for Ctrl held.
    void keys_click_the_label_that_has_the_focus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad Enter arrives with KeypadModifier set, so a label that demanded no modifiers
        // at all would fail this row.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("a letter") << int(Qt::Key_R) << int(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    }

    void keys_click_the_label_that_has_the_focus() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* label = new ClickLabel(QStringLiteral("En"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(label);
        window.show();
        window.activateWindow();
        // Focus exists only in an active window; without this wait the focusWidget() check below
        // could see null.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int clicked = 0;
        connect(label, &ClickLabel::clicked, this, [&clicked] { ++clicked; });

        edit->setFocus(Qt::OtherFocusReason);
        // Tab goes to the edit, not straight to the label, which proves that the label takes its
        // place in the tab order.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);
        QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked, clicks);
    }

    // A click gives it no focus; the focus frame shows only with the focus.
    void the_focus_frame_shows_with_the_focus_only() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* label = new ClickLabel(QStringLiteral("Ru"), &window);
        // With the size fixed, the grabbed images can differ only in what is painted, not in their
        // dimensions.
        label->setFixedSize(30, 20);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(label);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        const QImage unfocused = label->grab().toImage();
        label->setFocus(Qt::TabFocusReason);
        const QImage focused = label->grab().toImage();
        QVERIFY(focused != unfocused);
        // Taking the focus away must restore the first image exactly, so no trace of the frame may
        // remain.
        edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(label->grab().toImage(), unfocused);
    }
};

QTEST_MAIN(ClickLabelTest)
#include "click_label_test.moc"
