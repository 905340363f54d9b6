#include "ui/main/user_dialogs.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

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
    std::optional<std::string> ChooseFolder(const QString& title,
                                            const std::string& initialFolder) override {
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
        if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    }

    // One dialog for the program's life: it starts with the file name and the
    // filter chosen at its previous use.
    std::optional<QString> ChooseSaveFile(QWidget* owner, const QStringList& nameFilters) override {
        if (!saveDialog_) {
            saveDialog_ = new QFileDialog(owner);
            saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
            saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
            saveDialog_->setFileMode(QFileDialog::AnyFile);
            saveDialog_->setSizeGripEnabled(true);
            // The suffix follows the type chosen, so that the question before
            // replacing a file names the file that will be written.
            QFileDialog* dialog = saveDialog_;
            QObject::connect(
                dialog, &QFileDialog::filterSelected, dialog,
                [dialog](const QString& filter) { dialog->setDefaultSuffix(SuffixOf(filter)); });
        }
        if (saveDialog_->nameFilters() != nameFilters) {
            // The texts of another language: the same type stays chosen.
            const qsizetype chosen =
                saveDialog_->nameFilters().indexOf(saveDialog_->selectedNameFilter());
            saveDialog_->setNameFilters(nameFilters);
            if (chosen > 0 && chosen < nameFilters.size())
                saveDialog_->selectNameFilter(nameFilters[chosen]);
        }
        saveDialog_->setDefaultSuffix(SuffixOf(saveDialog_->selectedNameFilter()));
        if (!lastSaved_.isEmpty())
            saveDialog_->selectFile(lastSaved_);
        if (Exec(*saveDialog_) != QDialog::Accepted || saveDialog_->selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        lastSaved_ = saveDialog_->selectedFiles().constFirst();
        return lastSaved_;
    }

    void RunModal(QDialog& dialog) override { Exec(dialog); }

  private:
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
    // The file chosen last, with the extension the dialog added.
    QString lastSaved_;
};

}  // namespace

std::unique_ptr<UserDialogs> MakeDesktopDialogs(DialogRunner run) {
    return std::make_unique<DesktopDialogs>(std::move(run));
}

}  // namespace lexoscope::ui
