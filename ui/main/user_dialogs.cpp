#include "ui/main/user_dialogs.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace lexoscope::ui {

namespace {

class DesktopDialogs : public UserDialogs {
  public:
    explicit DesktopDialogs(DialogRunner run) : run_(std::move(run)) {}

    void ShowError(QWidget* owner, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, caption, DisplayText(text), QMessageBox::Ok, owner);
        Exec(box);
    }

    // The chooser belongs to no window of the program, so the main window
    // stays usable while it is open.
    std::optional<std::string> ChooseFolder(
        const QString& title, const std::string& initialFolder,
        const std::vector<std::string>& recentFolders) override {
        QFileDialog dialog(nullptr, title);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // The current folder is selected in its parent, so that accepting at
        // once keeps it; a folder that no longer exists selects nothing.
        const QFileInfo initial(QFile::decodeName(initialFolder.c_str()));
        if (initial.isDir() && !initial.isRoot()) {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        } else if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        }
        const QList<QUrl> places = OfferRecentFolders(dialog, recentFolders);
        dialog.setAttribute(Qt::WA_ShowModal, false);
        int result = QDialog::Rejected;
        if (run_) {
            result = run_(dialog);
        } else {
            QEventLoop loop;
            QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
            dialog.show();
            loop.exec();
            result = dialog.result();
        }
        // Qt keeps the sidebar for its next file dialog: without the recent
        // folders, which are offered afresh each time.
        dialog.setSidebarUrls(places);
        if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    }

    // One dialog until the language changes: it starts with the file name
    // and the type chosen at its previous use.
    std::optional<QString> ChooseSaveFile(QWidget* owner, const SaveRequest& request) override {
        qsizetype chosen = 0;
        if (saveDialog_ && saveLanguage_ != request.language) {
            // Qt's own texts (the sidebar's places, the labels) are taken when
            // the dialog is made: it is made again in the new language.
            chosen = std::max<qsizetype>(
                0, saveDialog_->nameFilters().indexOf(saveDialog_->selectedNameFilter()));
            delete saveDialog_.data();
        }
        if (!saveDialog_) {
            MakeSaveDialog(owner);
            saveLanguage_ = request.language;
        } else {
            chosen = saveDialog_->nameFilters().indexOf(saveDialog_->selectedNameFilter());
        }
        const QStringList& nameFilters = request.nameFilters;
        if (saveDialog_->nameFilters() != nameFilters) {
            // The texts of another language or of another run: the same type
            // stays chosen.
            saveDialog_->setNameFilters(nameFilters);
            if (chosen > 0 && chosen < nameFilters.size())
                saveDialog_->selectNameFilter(nameFilters[chosen]);
        }
        const QString suffix = SuffixOf(saveDialog_->selectedNameFilter());
        saveDialog_->setDefaultSuffix(suffix);
        if (!lastSaved_.isEmpty() && request.folder == lastFolder_) {
            saveDialog_->selectFile(lastSaved_);
        } else {
            if (!request.folder.isEmpty())
                saveDialog_->setDirectory(request.folder);
            if (!request.suggestedName.isEmpty())
                saveDialog_->selectFile(request.suggestedName + QLatin1Char('.') + suffix);
        }
        if (Exec(*saveDialog_) != QDialog::Accepted || saveDialog_->selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        lastSaved_ = saveDialog_->selectedFiles().constFirst();
        lastFolder_ = request.folder;
        return lastSaved_;
    }

    void RunModal(QDialog& dialog) override { Exec(dialog); }

  private:
    void MakeSaveDialog(QWidget* owner) {
        saveDialog_ = new QFileDialog(owner);
        saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
        saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog_->setFileMode(QFileDialog::AnyFile);
        saveDialog_->setSizeGripEnabled(true);
        // The suffix follows the type chosen, so that the question before
        // replacing a file names the file that will be written. (Qt changes
        // the suffix of the name in the field itself.)
        QFileDialog* dialog = saveDialog_;
        QObject::connect(
            dialog, &QFileDialog::filterSelected, dialog,
            [dialog](const QString& filter) { dialog->setDefaultSuffix(SuffixOf(filter)); });
    }

    // The recent folders that still exist: in the list of places visited
    // (the "Look in" box) and below the usual places of the sidebar, which
    // it returns.
    static QList<QUrl> OfferRecentFolders(QFileDialog& dialog,
                                          const std::vector<std::string>& folders) {
        QStringList history;
        const QList<QUrl> usual = dialog.sidebarUrls();
        QList<QUrl> places = usual;
        for (const std::string& folder : folders) {
            const QFileInfo info(QFile::decodeName(folder.c_str()));
            if (!info.isDir())
                continue;
            history.append(info.absoluteFilePath());
            const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
            if (!places.contains(url))
                places.append(url);
        }
        dialog.setHistory(history);
        dialog.setSidebarUrls(places);
        return usual;
    }

    // A modal dialog: run by the test's runner, else in the dialog's own loop.
    int Exec(QDialog& dialog) { return run_ ? run_(dialog) : dialog.exec(); }

    // "HTML report (*.html *.htm)": html; a type of any name, as all files:
    // txt, the classic file's.
    static QString SuffixOf(const QString& filter) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const QString first = filter.mid(open + 1).section(QLatin1Char(' '), 0, 0);
        if (!first.startsWith(QLatin1String("*.")))
            return QStringLiteral("txt");
        return first.mid(2).remove(QLatin1Char(')'));
    }

    // A carriage return alone breaks the line in the message, as the texts mean it.
    static QString DisplayText(QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    }

    DialogRunner run_;
    // Owned by the window it was first shown for.
    QPointer<QFileDialog> saveDialog_;
    Language saveLanguage_ = Language::English;
    // The file chosen last, with the extension the dialog added, and the
    // folder of the table it was saved from.
    QString lastSaved_;
    QString lastFolder_;
};

}  // namespace

std::unique_ptr<UserDialogs> MakeDesktopDialogs(DialogRunner run) {
    return std::make_unique<DesktopDialogs>(std::move(run));
}

}  // namespace lexoscope::ui
