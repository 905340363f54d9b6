// The main window's "Read a site..." command: the dialog, the fetch with its
// window, and the folder of the pages opened as if chosen.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWindow>
#include <atomic>

#include "ui/main/main_window.h"
#include "ui/main/settings.h"
#include "ui/main/site_fetch_window.h"

namespace lexoscope::ui {

void MainWindow::ReadSite() {
    if (busy_)
        return;
    // A stored value that cannot be read leaves the defaults.
    SiteReadingChoice stored;
    Guarded([&] { stored = Settings().StoredSiteReading(); });
    std::optional<SiteReadingChoice> choice;
    Guarded([&] {
        SiteReadingDialog dialog(stored, language_, *dialogs_, siteReading_.defaultFolder, this);
        dialogs_->RunModal(dialog);
        if (dialog.result() == QDialog::Accepted)
            choice = dialog.Chosen();
    });
    if (!choice)
        return;
    // The reading goes ahead when the store cannot be written.
    Guarded([&] { Settings().SetSiteReading(*choice); });
    const fetch::FetchRequest request = SiteFetchRequest(*choice);
    const QString host = SiteHost(request.startUrl);

    setEnabled(false);
    busy_ = true;
    std::atomic<bool> cancel{false};
    std::unique_ptr<SiteFetchWindow> fetchWindow;
    const auto restore = [&] {
        busy_ = false;
        setEnabled(true);
        fetchWindow.reset();
    };
    fetch::FetchResult result;
    try {
        fetchWindow = std::make_unique<SiteFetchWindow>(language_);
        // Kept in front of the main window by the window manager.
        fetchWindow->winId();
        if (fetchWindow->windowHandle() != nullptr)
            fetchWindow->windowHandle()->setTransientParent(windowHandle());
        connect(fetchWindow.get(), &SiteFetchWindow::cancelRequested, this,
                [&cancel] { cancel = true; });
        fetchWindow->ShowOver(this);
        progress_ = fetchWindow.get();
        SiteFetchWindow* shown = fetchWindow.get();
        SiteFetchReports reports;
        reports.onProgress = [shown](const fetch::FetchProgress& progress) {
            shown->SetProgress(progress);
        };
        reports.onPagesStopped = [shown](const QStringList& lines) {
            shown->AddStoppedPages(lines);
        };
        result = RunSiteFetchInBackground(request, siteReading_.fetch, reports, cancel);
    } catch (const std::exception& error) {
        restore();
        ReportError(error);
        return;
    }
    restore();
    if (result.pagesSaved > 0 && !result.folder.empty())
        OpenSiteFolder(result.folder);
    lastSiteRead_ = SiteReadStatus{host, result.pagesSaved, result.pagesFailed, result.cancelled};
    ShowDroppedStatus();
}

void MainWindow::OpenSiteFolder(const std::string& folder) {
    folder_ = folder;
    folderEdit_->setText(QFile::decodeName(folder_.c_str()));
    {
        // The list is built once, below.
        const QSignalBlocker blocker(subfoldersCheck_);
        subfoldersCheck_->setChecked(true);
    }
    Guarded([this] {
        Settings settings;
        settings.SetFolder(folder_);
        settings.SetSubfolders(true);
        settings.RememberFolder(folder_);
    });
    RefreshFileList();
}

}  // namespace lexoscope::ui
