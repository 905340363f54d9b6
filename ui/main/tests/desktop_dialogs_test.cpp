#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/main/save_formats.h"
#include "ui/main/user_dialogs.h"

using lexoscope::ui::DialogRunner;
using lexoscope::ui::Language;
using lexoscope::ui::MakeDesktopDialogs;
using lexoscope::ui::SaveNameFilters;
using lexoscope::ui::UserDialogs;

namespace {

// A runner that answers each dialog in place, in the order given: no event
// loop runs, so nothing depends on timing. Each answer sees the dialog as
// the program built it and returns the result code.
class Answers {
  public:
    void Then(std::function<int(QDialog&)> answer) { queue_.append(std::move(answer)); }

    DialogRunner Runner() {
        return [this](QDialog& dialog) {
            ++asked_;
            if (queue_.isEmpty()) {
                unexpected_ = true;
                return int(QDialog::Rejected);
            }
            return queue_.takeFirst()(dialog);
        };
    }

    // Every answer used, and no dialog asked for without one.
    bool AllUsed() const { return queue_.isEmpty() && !unexpected_; }
    int Asked() const { return asked_; }

  private:
    QList<std::function<int(QDialog&)>> queue_;
    bool unexpected_ = false;
    int asked_ = 0;
};

// Answers a real dialog of type W, shown in its own modal loop, once it is
// visible. The watch goes on after the answer: a dialog still open a moment
// later did not take the answer, so the watch closes it (which ends the
// loop) and records that, and the test fails at once instead of hanging.
template <typename W>
class RealDialogWatch : public QObject {
  public:
    explicit RealDialogWatch(std::function<void(W*)> act) : act_(std::move(act)) {
        connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start(10);
        sinceStart_.start();
    }
    ~RealDialogWatch() override { poll_.stop(); }

    bool Answered() const { return answered_; }
    // Why the test fails, or empty.
    QString Fault() const { return fault_; }

  private:
    void Poll() {
        W* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<W*>(window);
            if (found != nullptr && found->isVisible())
                shown = found;
        }
        if (shown == nullptr) {
            if (!answered_ && sinceStart_.elapsed() > 10000) {
                fault_ = "the dialog was never shown";
                poll_.stop();
            }
            return;
        }
        if (!answered_) {
            answered_ = true;
            sinceAnswer_.start();
            act_(shown);
            return;
        }
        if (sinceAnswer_.elapsed() > 2000) {
            fault_ = "the dialog stayed open after it was answered; the test closed it";
            shown->reject();
            shown->close();
            poll_.stop();
        }
    }

    std::function<void(W*)> act_;
    QTimer poll_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceAnswer_;
    bool answered_ = false;
    QString fault_;
};

bool AnyDialogVisible() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(window) != nullptr && window->isVisible())
            return true;
    }
    return false;
}

}  // namespace

// The real dialogs, as the desktop dialogs build them, answered in place.
class DesktopDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The file dialogs keep their history in the config folder.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void cleanup() { QVERIFY2(!AnyDialogVisible(), "a dialog was left open"); }

    void the_error_box_shows_the_text_with_its_line_break() {
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QList<QMessageBox::StandardButton> buttons;
        answers.Then([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box == nullptr)
                return int(QDialog::Rejected);
            text = box->text();
            icon = box->icon();
            caption = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons.append(box->standardButton(button));
            return int(QMessageBox::Ok);
        });
        dialogs->ShowError(nullptr, "Warning", "Please select a files!\r(second line)");
        QVERIFY(answers.AllUsed());
        QCOMPARE(caption, QString("Warning"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(text, QString("Please select a files!\n(second line)"));
        QCOMPARE(buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
    }

    void the_folder_chooser_starts_on_the_current_folder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("pages/sub"));
        const std::string pages = (root.path() + "/pages").toStdString();
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());

        QString title;
        QString directory;
        bool foldersOnly = false;
        answers.Then([&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            if (chooser == nullptr)
                return int(QDialog::Rejected);
            title = chooser->windowTitle();
            directory = chooser->directory().absolutePath();
            foldersOnly = chooser->fileMode() == QFileDialog::Directory &&
                          chooser->testOption(QFileDialog::ShowDirsOnly);
            return int(QDialog::Accepted);  // at once: the folder selected stays
        });
        answers.Then([](QDialog&) { return int(QDialog::Rejected); });
        QCOMPARE(dialogs->ChooseFolder("Select a folder with html files", pages),
                 std::optional<std::string>(pages));
        QCOMPARE(title, QString("Select a folder with html files"));
        QCOMPARE(directory, root.path());
        QVERIFY(foldersOnly);
        QCOMPARE(dialogs->ChooseFolder("t", pages), std::optional<std::string>());
        QVERIFY(answers.AllUsed());
    }

    void the_save_dialog_adds_txt_and_remembers_the_name() {
        QTemporaryDir folder;
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QWidget owner;
        QStringList filters;
        QString suffix;
        answers.Then([&](QDialog& dialog) {
            auto* save = qobject_cast<QFileDialog*>(&dialog);
            if (save == nullptr)
                return int(QDialog::Rejected);
            filters = save->nameFilters();
            suffix = save->defaultSuffix();
            save->setDirectory(folder.path());
            save->selectFile("table");
            return int(QDialog::Accepted);
        });
        QString startName;
        answers.Then([&](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
            startName = edit != nullptr ? edit->text() : "<no name field>";
            return int(QDialog::Rejected);
        });
        const QStringList english = SaveNameFilters(Language::English);
        QCOMPARE(dialogs->ChooseSaveFile(&owner, {.nameFilters = english}),
                 std::optional<QString>(folder.path() + "/table.txt"));
        QCOMPARE(filters, english);
        QCOMPARE(filters.constFirst(), QString("Txt files (*.txt)"));
        QCOMPARE(filters.constLast(), QString("All files (*)"));
        QCOMPARE(suffix, QString("txt"));
        QCOMPARE(dialogs->ChooseSaveFile(&owner, {.nameFilters = english}),
                 std::optional<QString>());
        QCOMPARE(startName, QString("table.txt"));
        QVERIFY(answers.AllUsed());
    }

    // Per use: the type chosen (by its place in the list), the name typed,
    // and the file and the types the dialog then gives.
    void the_type_chosen_gives_the_suffix_in_either_language() {
        struct Use {
            Language language;
            int type;  // -1: leave the type as it is
            QString name;
            QString file;
        };
        const QList<Use> uses = {
            {Language::English, 4, "report", "report.html"},
            // Another language keeps the type chosen.
            {Language::Russian, -1, "report2", "report2.html"},
            {Language::Russian, 3, "data", "data.json"},
            {Language::English, 1, "rows", "rows.tsv"},
            {Language::English, 2, "rows", "rows.csv"},
            // A suffix typed stays; all files add the classic one.
            {Language::English, 4, "named.csv", "named.csv"},
            {Language::English, 5, "plain", "plain.txt"},
            {Language::English, 0, "classic", "classic.txt"},
        };
        QTemporaryDir folder;
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QWidget owner;
        for (const Use& use : uses) {
            const QStringList filters = SaveNameFilters(use.language);
            QStringList offered;
            answers.Then([&](QDialog& dialog) {
                auto* save = qobject_cast<QFileDialog*>(&dialog);
                if (save == nullptr)
                    return int(QDialog::Rejected);
                offered = save->nameFilters();
                if (use.type >= 0) {
                    // As the user picks it from the list of types.
                    auto* types = save->findChild<QComboBox*>("fileTypeCombo");
                    if (types == nullptr)
                        return int(QDialog::Rejected);
                    types->setCurrentIndex(use.type);
                    emit types->activated(use.type);
                    emit types->textActivated(types->currentText());
                }
                save->setDirectory(folder.path());
                save->selectFile(use.name);
                return int(QDialog::Accepted);
            });
            QCOMPARE(
                dialogs->ChooseSaveFile(&owner, {.nameFilters = filters, .language = use.language})
                    .value_or("<cancelled>"),
                folder.path() + "/" + use.file);
            QCOMPARE(offered, filters);
        }
        QVERIFY(answers.AllUsed());
    }

    void the_about_window_is_run_by_the_runner() {
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QDialog dialog;
        dialog.setWindowTitle("About");
        QString title;
        answers.Then([&](QDialog& shown) {
            title = shown.windowTitle();
            return int(QDialog::Accepted);
        });
        dialogs->RunModal(dialog);
        QCOMPARE(title, QString("About"));
        QVERIFY(answers.AllUsed());
    }

    // Without a runner, the real loops: the error box and the folder chooser
    // are answered as a user would, and each must close on the answer.
    void the_real_error_box_closes_on_ok() {
        auto dialogs = MakeDesktopDialogs();
        RealDialogWatch<QMessageBox> watch(
            [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        dialogs->ShowError(nullptr, "Warning", "text");
        QVERIFY2(watch.Fault().isEmpty(), qPrintable(watch.Fault()));
        QVERIFY(watch.Answered());
    }

    void the_real_folder_chooser_closes_on_cancel() {
        QTemporaryDir root;
        auto dialogs = MakeDesktopDialogs();
        RealDialogWatch<QFileDialog> watch([](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(dialogs->ChooseFolder("t", root.path().toStdString()),
                 std::optional<std::string>());
        QVERIFY2(watch.Fault().isEmpty(), qPrintable(watch.Fault()));
        QVERIFY(watch.Answered());
    }

  private:
    QTemporaryDir config_;
};

QTEST_MAIN(DesktopDialogsTest)
#include "desktop_dialogs_test.moc"
