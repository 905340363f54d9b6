#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/main/user_dialogs.h"

using lexoscope::ui::MakeDesktopDialogs;
using lexoscope::ui::UserDialogs;

namespace {

// Waits for a visible window of type W, then hands it to act. A window that
// stays open is closed after a while, so a failing test cannot hang.
template <typename W>
void WhenShown(std::function<void(W*)> act) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<W*>(window);
            if (found != nullptr && found->isVisible()) {
                poll->deleteLater();
                act(found);
                return;
            }
        }
        if (++*waited > 500) {
            poll->deleteLater();
            for (QWidget* window : QApplication::topLevelWidgets())
                window->close();
        }
    });
    poll->start(10);
}

}  // namespace

// The real dialogs, answered by the test as soon as they appear.
class DesktopDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The file dialogs keep their history in the config folder.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void the_error_box_shows_the_text_with_its_line_break() {
        auto dialogs = MakeDesktopDialogs();
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            icon = box->icon();
            caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        dialogs->ShowError(nullptr, "Warning", "Please select a files!\r(second line)");
        QCOMPARE(caption, QString("Warning"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(text, QString("Please select a files!\n(second line)"));
    }

    void the_folder_chooser_starts_on_the_current_folder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("pages/sub"));
        const std::string pages = (root.path() + "/pages").toStdString();
        auto dialogs = MakeDesktopDialogs();

        QString title;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(dialogs->ChooseFolder("Select a folder with html files", pages),
                 std::optional<std::string>(pages));
        QCOMPARE(title, QString("Select a folder with html files"));

        WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(dialogs->ChooseFolder("t", pages), std::optional<std::string>());
    }

    void the_save_dialog_adds_txt_and_remembers_the_name() {
        QTemporaryDir folder;
        auto dialogs = MakeDesktopDialogs();
        QWidget owner;
        QStringList filters;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            dialog->setDirectory(folder.path());
            dialog->selectFile("table");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(dialogs->ChooseSaveFile(&owner),
                 std::optional<QString>(folder.path() + "/table.txt"));
        QCOMPARE(filters, QStringList({"Txt files (*.txt)", "All files (*)"}));

        QString startName;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            startName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            dialog->reject();
        });
        QCOMPARE(dialogs->ChooseSaveFile(&owner), std::optional<QString>());
        QCOMPARE(startName, QString("table.txt"));
    }

  private:
    QTemporaryDir config_;
};

QTEST_MAIN(DesktopDialogsTest)
#include "desktop_dialogs_test.moc"
