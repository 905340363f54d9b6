// The checked-files run with its progress window and Cancel, and what runs
// and scans pass over, told on the status line and listed on a click.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QWindow>
#include <cstring>
#include <stop_token>

#include "core/reading/folder_scan.h"
#include "ui/dialogs/progress_window.h"
#include "ui/main/file_list_model.h"
#include "ui/main/main_window.h"
#include "ui/main/passed_over_dialog.h"
#include "ui/main/result_table_model.h"

namespace lexoscope::ui {

namespace {

// Reports a left click on the object it watches.
class ClickFilter : public QObject {
  public:
    ClickFilter(std::function<void()> onClick, QObject* parent)
        : QObject(parent), onClick_(std::move(onClick)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            onClick_();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onClick_;
};

QString PathText(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

}  // namespace

struct MainWindow::ShownTable {
    ResultTable table;
    PageLines page;
    FragmentList fragments;
    bool rowsUtf8 = false;
    std::unique_ptr<RunDetails> details;
    std::optional<DroppedFragments> dropped;
    std::int64_t withoutMainContent = 0;
    std::optional<SiteReadStatus> siteRead;
    std::vector<PassedOverItem> passedOver;
    std::int64_t withoutLanguage = 0;
    // The run may open another code page; the table reads in its own.
    std::string codePageName;
};

MainWindow::ShownTable MainWindow::TakeShownTable() {
    ShownTable shown{.table = {},
                     .page = PageLines(*codePage_),
                     .fragments = {},
                     .rowsUtf8 = resultTableModel_->RowsUtf8(),
                     .details = std::move(details_),
                     .dropped = lastDropped_,
                     .withoutMainContent = lastWithoutMainContent_,
                     .siteRead = lastSiteRead_,
                     .passedOver = runPassedOver_,
                     .withoutLanguage = lastWithoutLanguage_,
                     .codePageName = codePage_->Name()};
    std::swap(shown.table, buffers_->table);
    std::swap(shown.page, buffers_->page);
    std::swap(shown.fragments, buffers_->fragments);
    details_ = std::make_unique<RunDetails>();
    return shown;
}

void MainWindow::PutBackShownTable(ShownTable&& shown) {
    if (codePage_->Name() != shown.codePageName) {
        // Assigned in place, as the buffers refer to it; the next run opens
        // the chosen page again.
        *codePage_ = CodePage::Open(shown.codePageName);
        codePageChoice_.clear();
    }
    std::swap(shown.table, buffers_->table);
    std::swap(shown.page, buffers_->page);
    std::swap(shown.fragments, buffers_->fragments);
    resultTableModel_->SetRowsUtf8(shown.rowsUtf8);
    details_ = std::move(shown.details);
    lastDropped_ = shown.dropped;
    lastWithoutMainContent_ = shown.withoutMainContent;
    lastSiteRead_ = shown.siteRead;
    runPassedOver_ = std::move(shown.passedOver);
    lastWithoutLanguage_ = shown.withoutLanguage;
    EnableRunTableItems();
    resultTableModel_->Reload();
}

void MainWindow::CountCheckedFiles() {
    if (busy_)
        return;
    // Given during a scan, the command sees every file found so far.
    fileListModel_->Publish();
    if (fileListModel_->Count() == 0)
        return;
    bool anyChecked = false;
    for (std::size_t row = 0; row < fileListModel_->Count() && !anyChecked; ++row) {
        anyChecked = fileListModel_->IsChecked(row);
    }
    if (!anyChecked) {
        const MainWindowTexts& texts = TextsFor(language_);
        QWidget* owner =
            QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
        dialogs_->ShowError(owner, Text(texts.warningCaption), Text(texts.warningText));
        return;
    }
    // A cancelled run brings the table shown before it back.
    ShownTable before = TakeShownTable();
    ClearBuffers();
    setEnabled(false);
    std::unique_ptr<ProgressWindow> progressWindow;
    std::stop_source stop;
    // After the run, or after an error in it, the window is usable again.
    const auto restore = [&] {
        busy_ = false;
        setEnabled(true);
        progressWindow.reset();
        EnableRunTableItems();
        resultTableModel_->Reload();
    };
    try {
        progressWindow = std::make_unique<ProgressWindow>(ReadStoredLanguage);
        // Kept in front of the main window by the window manager.
        progressWindow->winId();
        if (progressWindow->windowHandle() != nullptr)
            progressWindow->windowHandle()->setTransientParent(windowHandle());
        progressWindow->ShowOver(this);
        connect(progressWindow.get(), &ProgressWindow::cancelRequested, this,
                [&stop] { stop.request_stop(); });
        progress_ = progressWindow.get();
        busy_ = true;
        RunRequest request = CurrentRequest(true);
        // The window is disabled during the run: the list cannot change.
        request.entries.reserve(fileListModel_->Count());
        for (std::size_t row = 0; row < fileListModel_->Count(); ++row) {
            request.entries.push_back(
                {FullItemPath(folder_, fileListModel_->Item(row)), fileListModel_->IsChecked(row)});
        }
        const MainWindowTexts& texts = TextsFor(language_);
        const QLocale locale(language_ == Language::Russian ? QLocale::Russian : QLocale::English);
        ProgressWindow* shown = progressWindow.get();
        resultTableModel_->SetRowsUtf8(request.IsUnicode());
        const bool dropsRepeated = request.dropRepeatedShare > 0;
        DroppedFragments dropped;
        std::int64_t withoutMainContent = 0;
        RunNotes notes;
        CheckedFilesJobOptions jobOptions;
        jobOptions.stop = stop.get_token();
        jobOptions.runner = runs_.checkedPages;
        jobOptions.details = details_.get();
        jobOptions.dropped = &dropped;
        jobOptions.pagesWithoutMainContent = &withoutMainContent;
        jobOptions.notes = &notes;
        const RunOutcome outcome = RunCheckedFilesInBackground(
            std::move(request),
            [&](const CheckedFilesProgress& progress) {
                shown->SetStep(progress.lastStep
                                   ? Text(texts.progressLastStep)
                                   : Text(texts.progressEntry)
                                         .arg(locale.toString(qulonglong(progress.entry)),
                                              locale.toString(qulonglong(progress.count))));
                shown->SetProgress(progress.lastStep ? progress.count : progress.entry - 1,
                                   progress.count);
            },
            buffers_->table, jobOptions);
        if (outcome == RunOutcome::Stopped) {
            restore();
            PutBackShownTable(std::move(before));
            lastRunCancelled_ = stop.stop_requested();
            ShowDroppedStatus();
            return;
        }
        if (dropsRepeated)
            lastDropped_ = dropped;
        lastWithoutMainContent_ = withoutMainContent;
        for (const PassedOverPage& page : notes.passedOver)
            runPassedOver_.push_back({PathText(page.path), false, page.check});
        lastWithoutLanguage_ = notes.pagesWithoutLanguage;
    } catch (const std::exception& error) {
        restore();
        ReportError(error);
        return;
    }
    restore();
    ShowDroppedStatus();
}

// ---------------------------------------------------------------- passed over

bool MainWindow::PassedOverAlone(const std::string& path) {
    const ExistenceCheck check = CheckExistence(path);
    if (check.failure == ExistenceFailure::None)
        return false;
    runPassedOver_.push_back({PathText(path), false, check});
    ShowDroppedStatus();
    return true;
}

void MainWindow::NoteSkippedFolder(const std::string& relative, int error) {
    if (relative.empty()) {
        folderErrorNumber_ = error;
        folderError_ = QString::fromLocal8Bit(std::strerror(error));
        return;
    }
    // The scan names a subfolder with a "/" after it.
    std::string path = FullItemPath(folder_, relative);
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    scanPassedOver_.push_back({PathText(path), true, {ExistenceFailure::Unreadable, error}});
}

void MainWindow::ReportFolderScan() {
    if (folderError_.isEmpty()) {
        ShowDroppedStatus();
        return;
    }
    // The table came from a folder the list no longer shows.
    ClearBuffers();
    if (!startingUp_) {
        QWidget* owner =
            QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
        dialogs_->ShowError(
            owner, Text(kApplicationTitle),
            Text(ProgressTextsFor(language_).folderError).arg(PathText(folder_), folderError_));
    }
}

void MainWindow::ClearRunNotes() {
    runPassedOver_.clear();
    lastWithoutLanguage_ = 0;
    lastRunCancelled_ = false;
}

void MainWindow::AddNoticeStatus(QStringList& parts) const {
    const ProgressTexts& texts = ProgressTextsFor(language_);
    if (lastRunCancelled_)
        parts.prepend(Text(texts.cancelledStatus));
    if (!folderError_.isEmpty())
        parts.append(Text(texts.folderErrorStatus).arg(folderError_));
    std::vector<PassedOverItem> items = runPassedOver_;
    items.insert(items.end(), scanPassedOver_.begin(), scanPassedOver_.end());
    if (!items.empty())
        parts.append(PassedOverStatusText(language_, items));
    if (lastWithoutLanguage_ > 0)
        parts.append(
            Text(texts.withoutLanguageStatus)
                .arg(CountText(language_, texts.withoutLanguagePages, lastWithoutLanguage_)));
    const bool listed = !items.empty();
    statusLabel_->setCursor(listed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The line may be wider than its place: the tip holds it whole.
    statusLabel_->setToolTip(listed ? parts.join(QStringLiteral("; ")) + QLatin1Char('\n') +
                                          Text(texts.clickForList)
                                    : QString());
}

void MainWindow::ConnectPassedOverList() {
    statusLabel_->installEventFilter(new ClickFilter([this] { ShowPassedOver(); }, statusLabel_));
}

void MainWindow::ShowPassedOver() {
    Guarded([this] {
        if (busy_)
            return;
        std::vector<PassedOverItem> items = runPassedOver_;
        items.insert(items.end(), scanPassedOver_.begin(), scanPassedOver_.end());
        if (items.empty())
            return;
        PassedOverDialog dialog(items, language_, this);
        dialogs_->RunModal(dialog);
    });
}

}  // namespace lexoscope::ui
