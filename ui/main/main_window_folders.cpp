// Folders opened by a drop or a typed path, the recent folders and the save
// dialog's suggestion.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QUrl>

#include "ui/main/file_list_model.h"
#include "ui/main/folders_texts.h"
#include "ui/main/main_window.h"
#include "ui/main/result_table_model.h"
#include "ui/main/save_formats.h"
#include "ui/main/settings.h"

namespace lexoscope::ui {

namespace {

// What a drop opens: a folder, and the file in it to show.
struct DroppedPlace {
    QString folder;
    QString fileName;  // empty for a dropped folder
};

// The first local folder among the items dropped, else the first local
// file's folder; nothing when no item is a local folder or file.
std::optional<DroppedPlace> DroppedPlaceOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    std::optional<DroppedPlace> fileFolder;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir())
            return DroppedPlace{QDir::cleanPath(info.absoluteFilePath()), {}};
        if (info.isFile() && !fileFolder)
            fileFolder = DroppedPlace{QDir::cleanPath(info.absolutePath()), info.fileName()};
    }
    return fileFolder;
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

void MainWindow::SetUpFolders() {
    setAcceptDrops(true);
    // A drop on the folder field opens the folder too, rather than typing
    // its address.
    folderEdit_->setAcceptDrops(false);
    folderEdit_->setReadOnly(false);
    connect(folderEdit_, &QLineEdit::returnPressed, this, &MainWindow::OpenTypedFolder);
    // A path typed and left without Enter is not the folder listed.
    connect(folderEdit_, &QLineEdit::editingFinished, this, [this] {
        if (!folderEdit_->hasFocus())
            folderEdit_->setText(QFile::decodeName(folder_.c_str()));
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_ && DroppedPlaceOf(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!busy_ && DroppedPlaceOf(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<DroppedPlace> place = DroppedPlaceOf(event->mimeData());
    if (busy_ || !place)
        return;
    event->acceptProposedAction();
    Guarded([this, &place] {
        OpenFolderAsChosen(LocalPath(place->folder), LocalPath(place->fileName));
    });
}

void MainWindow::OpenTypedFolder() {
    Guarded([this] {
        if (busy_)
            return;
        QString typed = folderEdit_->text().trimmed();
        if (typed.startsWith(QLatin1String("file:")))
            typed = QUrl(typed).toLocalFile();
        else if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
            typed = QDir::homePath() + typed.mid(1);
        const QFileInfo info(typed);
        if (typed.isEmpty() || info.isRelative() || !info.isDir()) {
            dialogs_->ShowError(
                this, Text(kApplicationTitle),
                Text(FoldersTextsFor(language_).folderNotFound).arg(folderEdit_->text().trimmed()));
            return;
        }
        OpenFolderAsChosen(LocalPath(QDir::cleanPath(info.absoluteFilePath())));
    });
}

void MainWindow::OpenFolderAsChosen(const std::string& folder, const std::string& item) {
    if (busy_)
        return;
    folder_ = folder;
    folderEdit_->setText(QFile::decodeName(folder_.c_str()));
    {
        Settings settings;
        settings.SetFolder(folder_);
        settings.RememberFolder(folder_);
    }
    RefreshFileList();
    if (item.empty() || busy_ || closing_)
        return;
    for (std::size_t row = 0; row < fileListModel_->Count(); ++row) {
        if (fileListModel_->Item(row) != item)
            continue;
        if (row != 0) {
            fileListView_->setCurrentIndex(fileListModel_->index(static_cast<int>(row)));
            ShowSelectedFile();
        }
        return;
    }
}

std::vector<std::string> MainWindow::StoredRecentFolders() {
    std::vector<std::string> folders;
    Guarded([&folders] { folders = Settings().RecentFolders(); });
    return folders;
}

SaveRequest MainWindow::SaveDialogRequest() const {
    SaveRequest request;
    request.nameFilters =
        SaveNameFilters(language_, resultTableModel_->RowsUtf8(), SavedTablesOf(*details_));
    request.folder = QFile::decodeName(folder_.c_str());
    const QString stem = Text(FoldersTextsFor(language_).savedNameStem);
    const QString name = QFileInfo(request.folder).fileName();
    request.suggestedName = name.isEmpty() ? stem : name + QLatin1Char('-') + stem;
    request.language = language_;
    return request;
}

}  // namespace lexoscope::ui
