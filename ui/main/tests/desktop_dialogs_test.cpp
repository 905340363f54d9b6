#include <QAbstractButton>
#include <QAbstractItemView>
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

#include "ui/main/qt_translations.h"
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

    // The recent folders that still exist, in the list of places visited
    // and in the sidebar; the others are left out.
    void the_folder_chooser_offers_the_recent_folders_that_exist() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("one") && QDir(root.path()).mkpath("two"));
        const QString one = root.path() + "/one";
        const QString two = root.path() + "/two";
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QStringList history;
        QList<QUrl> places;
        answers.Then([&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            if (chooser == nullptr)
                return int(QDialog::Rejected);
            history = chooser->history();
            places = chooser->sidebarUrls();
            return int(QDialog::Rejected);
        });
        QCOMPARE(dialogs->ChooseFolder(
                     "t", one.toStdString(),
                     {two.toStdString(), (root.path() + "/gone").toStdString(), one.toStdString()}),
                 std::optional<std::string>());
        // Qt adds the folder shown to the places visited.
        QCOMPARE(history.mid(0, 2), QStringList({two, one}));
        QVERIFY(!history.contains(root.path() + "/gone"));
        QVERIFY(places.contains(QUrl::fromLocalFile(two)));
        QVERIFY(places.contains(QUrl::fromLocalFile(one)));
        QVERIFY(!places.contains(QUrl::fromLocalFile(root.path() + "/gone")));
        QVERIFY(places.indexOf(QUrl::fromLocalFile(two)) <
                places.indexOf(QUrl::fromLocalFile(one)));

        // Qt keeps the sidebar for its next file dialog: not with them.
        answers.Then([&](QDialog& dialog) {
            places = qobject_cast<QFileDialog*>(&dialog)->sidebarUrls();
            return int(QDialog::Rejected);
        });
        QCOMPARE(dialogs->ChooseFolder("t", one.toStdString()), std::optional<std::string>());
        QVERIFY(!places.isEmpty());
        QVERIFY(!places.contains(QUrl::fromLocalFile(two)));
        QVERIFY(answers.AllUsed());
    }

    // Per use: the table's folder, the name suggested, the type chosen in the
    // dialog (-1: as it is), the answer; what the dialog starts with and the
    // file it gives.
    void the_save_dialog_suggests_a_name_in_the_table_s_folder() {
        struct Use {
            QString folder;  // under the test's folder
            QString suggested;
            int type;
            bool accept;
            QString startFolder;
            QString startName;
            QString nameAfterType;
            QString file;  // empty: cancelled
        };
        const QList<Use> uses = {
            // First use: the suggestion with the first type's suffix; the
            // suffix follows the type chosen.
            {"pages", "pages-words", 2, true, "pages", "pages-words.txt", "pages-words.csv",
             "pages/pages-words.csv"},
            // The same folder: the file saved last, its type still chosen.
            {"pages", "pages-words", -1, false, "pages", "pages-words.csv", "pages-words.csv", ""},
            {"pages", "pages-words", 4, true, "pages", "pages-words.csv", "pages-words.html",
             "pages/pages-words.html"},
            // Another folder: its own suggestion, with the type chosen last.
            {"other", "other-words", -1, true, "other", "other-words.html", "other-words.html",
             "other/other-words.html"},
        };
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("pages") && QDir(root.path()).mkpath("other"));
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QWidget owner;
        const QStringList filters = SaveNameFilters(Language::English);
        for (const Use& use : uses) {
            QString startFolder;
            QString startName;
            QString nameAfterType;
            answers.Then([&](QDialog& dialog) {
                auto* save = qobject_cast<QFileDialog*>(&dialog);
                auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
                if (save == nullptr || name == nullptr || types == nullptr)
                    return int(QDialog::Rejected);
                startFolder = save->directory().absolutePath();
                startName = name->text();
                if (use.type >= 0) {
                    types->setCurrentIndex(use.type);
                    emit types->activated(use.type);
                    emit types->textActivated(types->currentText());
                }
                nameAfterType = name->text();
                return int(use.accept ? QDialog::Accepted : QDialog::Rejected);
            });
            const QString chosen =
                dialogs
                    ->ChooseSaveFile(&owner, {.nameFilters = filters,
                                              .folder = root.path() + "/" + use.folder,
                                              .suggestedName = use.suggested,
                                              .language = Language::English})
                    .value_or("");
            QCOMPARE(startFolder, root.path() + "/" + use.startFolder);
            QCOMPARE(startName, use.startName);
            QCOMPARE(nameAfterType, use.nameAfterType);
            QCOMPARE(chosen, use.file.isEmpty() ? QString() : root.path() + "/" + use.file);
        }
        QVERIFY(answers.AllUsed());
    }

    // Qt's own texts of the save dialog (the sidebar's places) follow the
    // language: the dialog is made again, and keeps the type and the name.
    void the_save_dialog_is_made_again_in_the_new_language() {
        QTemporaryDir root;
        lexoscope::ui::QtTranslations translations;
        translations.Switch(Language::Russian);
        Answers answers;
        auto dialogs = MakeDesktopDialogs(answers.Runner());
        QWidget owner;
        QList<QPointer<QDialog>> shown;
        QStringList places;
        const auto answer = [&](int type) {
            return [&, type](QDialog& dialog) {
                auto* save = qobject_cast<QFileDialog*>(&dialog);
                auto* sidebar = dialog.findChild<QAbstractItemView*>("sidebar");
                if (save == nullptr || sidebar == nullptr)
                    return int(QDialog::Rejected);
                shown.append(&dialog);
                places.clear();
                for (int row = 0; row < sidebar->model()->rowCount(); ++row)
                    places.append(sidebar->model()->index(row, 0).data().toString());
                if (type >= 0)
                    save->selectNameFilter(save->nameFilters().at(type));
                return int(QDialog::Accepted);
            };
        };
        answers.Then(answer(4));
        const auto request = [&](Language language) {
            return lexoscope::ui::SaveRequest{.nameFilters = SaveNameFilters(language),
                                              .folder = root.path(),
                                              .suggestedName = "report",
                                              .language = language};
        };
        QCOMPARE(dialogs->ChooseSaveFile(&owner, request(Language::Russian)).value_or(""),
                 root.path() + "/report.html");
        const QStringList russianPlaces = places;

        translations.Switch(Language::English);
        answers.Then(answer(-1));
        QCOMPARE(dialogs->ChooseSaveFile(&owner, request(Language::English)).value_or(""),
                 root.path() + "/report.html");
        QVERIFY2(russianPlaces.contains("Компьютер"), qPrintable(russianPlaces.join(", ")));
        QVERIFY2(places.contains("Computer"), qPrintable(places.join(", ")));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].isNull());
        QVERIFY(!shown[1].isNull());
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
