/*
 * Turns the window's clicks, edits and events into work on the file list, the word table and the
 * stored settings. Listing a folder selects its first file and counts it; the run fills the
 * buffers and details that the table, the status line, the extra tables and saving then draw on.
 * Commands that can fail run inside Guarded, which ends them and shows the error. Two flags keep
 * them apart: busy_ turns commands away while a run fills the buffers, and closing_ cuts short a
 * folder scan, which handles events as it goes and so can see the window close under it.
 */
#include "ui/main/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringList>
#include <new>
#include <string>

#include "core/reading/folder_scan.h"
#include "core/reading/page_loading.h"
#include "core/text/error.h"
#include "core/words/stop_words.h"
#include "ui/dialogs/about_window.h"
#include "ui/main/analysis_options_dialog.h"
#include "ui/main/checked_files_job.h"
#include "ui/main/file_list_model.h"
#include "ui/main/folders_texts.h"
#include "ui/main/result_table_model.h"
#include "ui/main/save_formats.h"
#include "ui/main/settings.h"

namespace lexoscope::ui {

namespace {

// Paths are kept as the bytes the file system uses and are decoded only to be shown.
QString PathText(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

}  // namespace

// ---------------------------------------------------------------- errors

void MainWindow::ReportError(const std::exception& error) {
    // An error raised while a dialog is open gets that dialog as the owner of its box; with no
    // active window the main window stands in.
    QWidget* owner = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
    // The core names what ran out of memory where it can; std::bad_alloc's
    // own text means nothing to the user.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    dialogs_->ShowError(owner, Text(kApplicationTitle),
                        QString::fromUtf8(outOfMemory ? std::string("Not enough memory.")
                                                      : WithFullStop(error.what())));
}

// ---------------------------------------------------------------- start-up and close

void MainWindow::RestoreSettings() {
    // Defaults first, so that a load that fails or finds nothing stored still leaves a folder and
    // a mask to work with. The loads below are guarded one by one: an error in one is shown and
    // the next still runs.
    folder_ = programFolder_;
    mask_ = kDefaultMask;
    Guarded([this] { ApplyCodePageSetting(); });
    // A value of its own, apart from the classic load: a bad one leaves the
    // box off and the rest of start-up as it would be.
    Guarded([this] { ApplyUnicodeSetting(); });
    Guarded([this] {
        LoadSettings();
        // SetLanguage does nothing while busy_ is set, so the flag has to be down before the call.
        busy_ = false;
        SetLanguage(language_);
    });
    // Qt's own texts follow the language chosen, even when it could not be stored.
    qtTranslations_.Switch(language_);
}

// With no stored name the page stays as it is. Open runs before the assignment, so when it throws,
// the old page is still whole.
void MainWindow::ApplyCodePageSetting() {
    if (const std::optional<std::string> name = Settings().CodePage()) {
        // Assigned in place: the buffers and the table refer to this object.
        *codePage_ = CodePage::Open(*name);
    }
}

void MainWindow::ApplyUnicodeSetting() {
    if (const std::optional<bool> unicode = Settings().Unicode()) {
        // Its handler would only write the same value back.
        const QSignalBlocker blocker(unicodeCheck_);
        unicodeCheck_->setChecked(*unicode);
    }
}

// A value that is not stored leaves the present one alone. What was read before an error stays
// applied, and the language, read last, then keeps its earlier value.
void MainWindow::LoadSettings() {
    Settings settings;
    settings.DescribeProgram();
    if (const std::optional<std::string> folder = settings.Folder())
        folder_ = *folder;
    if (const std::optional<std::string> mask = settings.Mask())
        mask_ = *mask;
    {
        // Their handlers would only write the same values back and rebuild a
        // list that start-up builds anyway.
        const QSignalBlocker subDirBlocker(subfoldersCheck_);
        const QSignalBlocker keywordsBlocker(keywordsCheck_);
        if (const std::optional<bool> subfolders = settings.Subfolders())
            subfoldersCheck_->setChecked(*subfolders);
        if (const std::optional<bool> keywords = settings.Keywords())
            keywordsCheck_->setChecked(*keywords);
    }
    language_ = settings.InterfaceLanguage();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window closed earlier may be shown again; with the flag still up, its scans would take no
    // files.
    closing_ = false;
    // A window restored by the system is shown again too; that is no start-up.
    if (!event->spontaneous()) {
        // Queued, so that the listing starts from the event loop after this event has been handled
        // and not in the middle of showing the window.
        QMetaObject::invokeMethod(this, &MainWindow::OnStartUp, Qt::QueuedConnection);
    }
}

void MainWindow::OnStartUp() {
    folderEdit_->setText(PathText(folder_));
    maskEdit_->setText(QString::fromStdString(mask_));
    // Holds for this one listing. RefreshFileList deals with its own errors, so the flag is taken
    // down again even when the listing fails.
    startingUp_ = true;
    RefreshFileList();
    startingUp_ = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run still writes into the buffers, so the window may not go yet. A folder scan does not
    // set busy_, so a close is accepted during one and closing_ then ends it.
    if (busy_) {
        event->ignore();
        return;
    }
    closing_ = true;
    QWidget::closeEvent(event);
}

void MainWindow::CloseWindow() {
    close();
}

void MainWindow::OnRestoreRequest(int firstParameter) {
    if (firstParameter != kRestoreCode)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isMinimized()) {
            // Clears the minimised bit alone, so a window that was maximised before comes back
            // maximised.
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
    }
    // The pointer turns null by itself when the window it names is destroyed, and the main window
    // is raised instead.
    QWidget* target = lastActiveWindow_ != nullptr ? lastActiveWindow_.data() : this;
    if (target->isVisible() && target->isEnabled()) {
        target->raise();
        target->activateWindow();
    }
}

void MainWindow::ShowAbout() {
    Guarded([this] {
        AboutWindow aboutWindow(ReadStoredLanguage);
        aboutWindow.PrepareToShowOver(this);
        dialogs_->RunModal(aboutWindow);
    });
}

// ---------------------------------------------------------------- languages

void MainWindow::SwitchToRussian() {
    Guarded([this] { SetLanguage(Language::Russian); });
}

void MainWindow::SwitchToEnglish() {
    Guarded([this] { SetLanguage(Language::English); });
}

// While a run works, neither the language shown nor the stored one changes. Start-up comes through
// here too, so the language just read is written back.
void MainWindow::SetLanguage(Language language) {
    if (busy_)
        return;
    language_ = language;
    qtTranslations_.Switch(language_);
    Settings().SetInterfaceLanguage(language_);
    ApplyTexts(TextsFor(language_));
    folderEdit_->setToolTip(Text(FoldersTextsFor(language_).folderEditHint));
}

// ---------------------------------------------------------------- folder and file list

void MainWindow::ChooseFolder() {
    Guarded([this] {
        if (busy_)
            return;
        const QString title = Text(TextsFor(language_).folderChooserTitle);
        // A cancelled choice changes nothing: the list keeps its check marks.
        if (const std::optional<std::string> chosen =
                dialogs_->ChooseFolder(title, folder_, StoredRecentFolders())) {
            OpenFolderAsChosen(*chosen);
        }
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == maskEdit_ && event->type() == QEvent::FocusOut) {
        // Only a move to another control counts as leaving the field: not the
        // window losing the focus, a pop-up menu taking it or the window closing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!closing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ApplyMask();
        }
    }
    // The event is only watched: the base filter lets it through, so the field still handles its
    // own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::ApplyMask() {
    Guarded([this] {
        // Taken before it is stored, so the new mask holds for this session even when storing
        // fails. The list is not rebuilt here; the next refresh uses the mask.
        mask_ = maskEdit_->text().toStdString();
        Settings().SetMask(mask_);
    });
}

// An error in storing skips the refresh, and the list then stays as it was.
void MainWindow::ToggleSubfolders() {
    Guarded([this] {
        Settings().SetSubfolders(subfoldersCheck_->isChecked());
        RefreshFileList();
    });
}

void MainWindow::ToggleKeywords() {
    Guarded([this] { Settings().SetKeywords(keywordsCheck_->isChecked()); });
}

void MainWindow::ToggleUnicode() {
    Guarded([this] { Settings().SetUnicode(unicodeCheck_->isChecked()); });
}

// Clears the list, scans, reports what could not be read, then shows the first file. When nothing
// is listed, the last steps are skipped and no file is counted.
void MainWindow::RefreshFileList() {
    Guarded([this] {
        if (busy_)
            return;
        fileListModel_->Clear();
        ScanDir(folder_);
        // The scan handles events, so a close may have been accepted since the test above; nothing
        // more is reported or counted then.
        if (closing_)
            return;
        ReportFolderScan();
        if (fileListModel_->Count() > 0) {
            // Has to come before ShowSelectedFile, which takes its file from the view's selection.
            fileListView_->setCurrentIndex(fileListModel_->index(0));
            ShowSelectedFile();
        }
    });
}

void MainWindow::ScanDir(const std::string& folder) {
    // A close accepted during the scan ends it: what is left of it enters no
    // folder, takes no file and handles no event, so the program can end.
    FolderScan scan;
    // The callbacks look at the box, the mask and the flag each time they are called, so a change
    // made during the scan counts for the rest of it.
    scan.includeSubfolders = [this] { return !closing_ && subfoldersCheck_->isChecked(); };
    scan.mask = [this] { return closing_ ? std::string() : mask_; };
    scan.beforeFileEntry = [this] {
        if (closing_)
            return;
        // Shows the entries gathered so far and keeps the window answering during a long scan. Any
        // handler, closeEvent included, may run inside processEvents, which is why the other
        // callbacks test closing_.
        fileListModel_->PublishIfDue();
        QCoreApplication::processEvents();
    };
    scan.addItem = [this](const std::string& item) {
        if (!closing_)
            fileListModel_->Append(item);
    };
    // Emptied before the scan, so that the notes tell of this scan alone.
    scanPassedOver_.clear();
    folderError_.clear();
    scan.skippedFolder = [this](const std::string& relative, int error) {
        NoteSkippedFolder(relative, error);
    };
    // The namespace is needed: inside the class the plain name finds this member function instead
    // of the core's scan.
    lexoscope::ScanDir(folder, scan);
    // Entries added since the last timely publishing would otherwise be missing from the view.
    fileListModel_->Publish();
}

void MainWindow::CheckAll() {
    fileListModel_->SetAllChecked(true);
}

void MainWindow::UncheckAll() {
    fileListModel_->SetAllChecked(false);
}

// ---------------------------------------------------------------- analysis commands

void MainWindow::ClearBuffers() {
    // The data goes first, then the status line, the menu items and the table are redone from it;
    // in another order they would still show the old run. The details are replaced by an empty
    // object, not by null, because EnableRunTableItems and others read them without a test.
    buffers_->Clear();
    details_ = std::make_unique<RunDetails>();
    lastDropped_.reset();
    lastWithoutMainContent_ = 0;
    lastSiteRead_.reset();
    ClearRunNotes();
    ShowDroppedStatus();
    EnableRunTableItems();
    resultTableModel_->Reload();
}

void MainWindow::EnableRunTableItems() {
    phrasesAction_->setEnabled(HasRunTable(details_->groups, RunTable::Phrases));
    fieldCountsAction_->setEnabled(HasRunTable(details_->groups, RunTable::FieldCounts));
}

// Goes by how the shown rows were made, not by the Unicode box, which may have been switched since
// that run.
BufferText MainWindow::TableTexts() const {
    return BufferText(resultTableModel_->RowsUtf8() ? Reading::Unicode(*codePage_)
                                                    : Reading::OfCodePage(*codePage_));
}

// Leaves the list of entries empty; the caller has to add the files before a run.
RunRequest MainWindow::WindowRequest(bool checked) const {
    RunRequest request;
    request.checked = checked;
    request.codePageName = codePage_->Name();
    request.readingKind =
        unicodeCheck_->isChecked() ? Reading::Kind::Unicode : Reading::Kind::CodePage;
    request.keywords = keywordsCheck_->isChecked();
    // The saved formats and the run tables read the details of every run.
    request.details = true;
    return request;
}

// The options are read from the settings for each request, so a change made in the options dialog
// reaches the next run without being passed on.
RunRequest MainWindow::CurrentRequest(bool checked) const {
    RunRequest request = WindowRequest(checked);
    Settings().StoredAnalysisOptions().ApplyTo(request);
    return request;
}

// Built anew from the kept numbers, not from an earlier text, so the line can be redone in
// whatever language is current. When no part applies, the joined text is empty and the label is
// cleared.
void MainWindow::ShowDroppedStatus() {
    QStringList parts;
    if (lastSiteRead_)
        parts.append(SiteReadStatusText(language_, lastSiteRead_->host, lastSiteRead_->saved,
                                        lastSiteRead_->stopped, lastSiteRead_->cancelled));
    if (lastDropped_)
        parts.append(DroppedStatusText(language_, *lastDropped_));
    if (lastWithoutMainContent_ > 0)
        parts.append(NoMainContentStatusText(language_, lastWithoutMainContent_));
    AddNoticeStatus(parts);
    statusLabel_->setText(parts.join(QStringLiteral("; ")));
}

void MainWindow::ShowAnalysisOptions() {
    Guarded([this] {
        if (busy_)
            return;
        // The options go to the checked-files run; the single-file run
        // takes those its rules allow.
        AnalysisOptionsDialog dialog(Settings().StoredAnalysisOptions(), WindowRequest(true),
                                     language_, this);
        dialogs_->RunModal(dialog);
        // A dismissed dialog stores nothing. Accepted options do not recount the table already
        // shown.
        if (dialog.result() == QDialog::Accepted)
            Settings().SetAnalysisOptions(dialog.Chosen());
    });
}

void MainWindow::ShowPhrases() {
    ShowRunTable(RunTable::Phrases);
}

void MainWindow::ShowFieldCounts() {
    ShowRunTable(RunTable::FieldCounts);
}

void MainWindow::ShowRunTable(RunTable table) {
    Guarded([this, table] {
        // The menu items are disabled without their table, but the slots are public and can be
        // called directly, so the test is made here too.
        if (busy_ || !HasRunTable(details_->groups, table))
            return;
        RunTableDialog dialog(table, details_->groups, TableTexts(), language_, this);
        dialogs_->RunModal(dialog);
    });
}

// Empties the old table, runs the one selected file and reloads the view. An empty list returns
// before the clearing and keeps the table; a list with no selection returns after it and leaves
// the table empty.
void MainWindow::ShowSelectedFile() {
    Guarded([this] {
        if (busy_ || fileListModel_->Count() == 0)
            return;
        ClearBuffers();
        const QModelIndexList selected = fileListView_->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return;
        const std::string path = FullItemPath(
            folder_, fileListModel_->Item(static_cast<std::size_t>(selected.constFirst().row())));
        // A file that fails the test has already been told to the user there, so no run is started
        // and the table stays empty.
        if (PassedOverAlone(path))
            return;
        RunRequest request = CurrentRequest(false);
        request.entries = {{path, true}};
        // The table shows (and saves) its texts as this run leaves them, also
        // once the box has changed.
        resultTableModel_->SetRowsUtf8(request.IsUnicode());
        details_->pagesRead = 1;
        // Up from here until the run has ended either way; every way out below has to take it
        // down, or later commands would be turned away.
        busy_ = true;
        std::int64_t withoutMainContent = 0;
        RunNotes notes;
        try {
            details_->request = request;
            // The run works directly in the window's buffers and details. Dropped fragments are
            // not asked for, so lastDropped_ stays empty as ClearBuffers left it.
            runs_.singleFile(request, {.codePage = *codePage_,
                                       .buffers = *buffers_,
                                       .details = &details_->groups,
                                       .dropped = nullptr,
                                       .pagesWithoutMainContent = &withoutMainContent,
                                       .notes = &notes});
        } catch (...) {
            // The flag comes down before the error goes on to Guarded, whose box lets the user
            // reach other commands. The reload makes the view match whatever the failed run left
            // in the buffers.
            busy_ = false;
            resultTableModel_->Reload();
            throw;
        }
        busy_ = false;
        // Taken over only after a run that succeeded, and before ShowDroppedStatus, which reads
        // it.
        lastWithoutMainContent_ = withoutMainContent;
        lastWithoutLanguage_ = notes.pagesWithoutLanguage;
        ShowDroppedStatus();
        EnableRunTableItems();
        resultTableModel_->Reload();
    });
}

void MainWindow::SaveTable() {
    Guarded([this] {
        // With no rows the user is not even asked for a file name.
        if (busy_ || buffers_->table.Count() == 0)
            return;
        const std::optional<QString> path = dialogs_->ChooseSaveFile(this, SaveDialogRequest());
        if (!path)
            return;
        // The table, its details and its reading all belong to the last run, so the file holds
        // what is shown even if the boxes have changed since.
        SaveTableAs(*path, buffers_->table, *details_, TableTexts(), language_);
    });
}

}  // namespace lexoscope::ui
