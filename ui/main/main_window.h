#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/reading/buffer_text.h"
#include "core/reading/buffers.h"
#include "core/runs/runs.h"
#include "core/text/codepage.h"
#include "ui/main/checked_files_job.h"
#include "ui/main/languages.h"
#include "ui/main/progress_texts.h"
#include "ui/main/qt_translations.h"
#include "ui/main/run_details.h"
#include "ui/main/run_table_dialog.h"
#include "ui/main/site_fetch_job.h"
#include "ui/main/site_reading_dialog.h"
#include "ui/main/user_dialogs.h"

class QAbstractItemModel;
class QCheckBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace lexoscope::ui {

class AnalysisOptionsDialog;
class ClickLabel;
class FileListModel;
class FilterEdit;
class ResultOrderModel;
class ResultTableModel;

// The core's runs as the main window calls them; tests put their own in
// place to see what a run is given.
struct AnalysisRuns {
    std::function<void(const RunRequest& request, const RunPlaces& places)> singleFile =
        RunSingleFile;
    CheckedPagesRunner checkedPages = RunCheckedPages;
};

// The site reading as the main window calls it; tests put their own fetch
// in place, so that nothing goes to the network.
struct SiteReading {
    SiteFetcher fetch = fetch::FetchSite;
    DefaultFolderOf defaultFolder = fetch::DefaultSaveFolder;
};

// The main window: folder, mask and options at the top, the file list and
// the word table in the middle, language links and the About and Close
// buttons at the bottom. Every control carries its designed name
// (control_names.h) as objectName.
//
// The layout is built in main_window_layout.cpp, the commands live in
// main_window.cpp. Each command is an edge: an error raised inside it ends
// it and is shown in an error box titled "Lexoscope".
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // What a second copy of the program sends to ask this one to restore and
    // raise its windows.
    static constexpr int kRestoreCode = 1026;

    // programFolder: the folder of the program's own file, the default folder.
    explicit MainWindow(std::string programFolder,
                        std::unique_ptr<UserDialogs> dialogs = MakeDesktopDialogs(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::string& Folder() const { return folder_; }
    const std::string& Mask() const { return mask_; }
    Language InterfaceLanguage() const { return language_; }
    bool Busy() const { return busy_; }

    void SetAnalysisRuns(AnalysisRuns runs) { runs_ = std::move(runs); }
    void SetSiteReading(SiteReading reading) { siteReading_ = std::move(reading); }

  public slots:
    // Start-up work, run from the event loop once the window is shown.
    void OnStartUp();
    // A message of the single-instance channel: restores and raises the
    // program when the first parameter is the restore code.
    void OnRestoreRequest(int firstParameter);

    void ShowAbout();
    void CloseWindow();
    void SwitchToRussian();
    void SwitchToEnglish();
    // Asks for the folder, stores it and lists it.
    void ChooseFolder();
    // Takes and stores the mask field's text: the field was left.
    void ApplyMask();
    // Store the check box's state; subfolders also rebuild the list.
    void ToggleSubfolders();
    void ToggleKeywords();
    // Stores the Unicode box's state; the next run reads it.
    void ToggleUnicode();
    // Lists the folder anew and shows the first file's table.
    void RefreshFileList();
    // The file list's pop-up menu.
    void CheckAll();
    void UncheckAll();
    // Asks for the counting options and stores them.
    void ShowAnalysisOptions();
    // The last run's phrase table and its counts by field, each in a dialog
    // of its own; nothing when the run did not count them.
    void ShowPhrases();
    void ShowFieldCounts();
    // The table of the file selected in the list.
    void ShowSelectedFile();
    // One table over the checked files, run with the progress window.
    void CountCheckedFiles();
    // Saves the table into a file the user chooses.
    void SaveTable();
    // Asks what to read of a site, reads it with the fetch window and opens
    // the folder of its pages (main_window_site.cpp).
    void ReadSite();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    QGroupBox* BuildFolderBox();
    QGroupBox* BuildListBox();
    QGroupBox* BuildButtonBox();
    void ConnectHandlers();

    void RestoreSettings();
    void ApplyCodePageSetting();
    void ApplyUnicodeSetting();
    void LoadSettings();
    void SetLanguage(Language language);
    void ApplyTexts(const MainWindowTexts& texts);
    void ScanDir(const std::string& folder);
    void ClearBuffers();
    // The run the window's controls ask for, its files not yet given;
    // CurrentRequest adds the stored counting options.
    RunRequest WindowRequest(bool checked) const;
    // The texts of the table as the run behind it left them.
    BufferText TableTexts() const;
    RunRequest CurrentRequest(bool checked) const;
    void ReportError(const std::exception& error);
    template <typename Body>
    void Guarded(Body&& body);

    std::string programFolder_;
    std::unique_ptr<UserDialogs> dialogs_;

    // Shared by the handlers.
    std::string folder_;
    std::string mask_;
    // Until start-up has read the stored language, commands speak English.
    Language language_ = Language::English;
    bool busy_ = false;
    // Set once a close is accepted: nothing is stored on the way out.
    bool closing_ = false;

    // The analysis's code page and buffers; the buffers refer to the code page.
    std::unique_ptr<CodePage> codePage_;
    std::unique_ptr<Buffers> buffers_;
    AnalysisRuns runs_;
    SiteReading siteReading_;

    // What the table's run found besides the table, for the saved formats.
    std::unique_ptr<RunDetails> details_ = std::make_unique<RunDetails>();

    FileListModel* fileListModel_ = nullptr;
    ResultTableModel* resultTableModel_ = nullptr;
    // The window the user worked in last: the one a restore request raises.
    QPointer<QWidget> lastActiveWindow_;
    // The progress window while a checked-files run works.
    QPointer<QWidget> progress_;
    QtTranslations qtTranslations_;

    QLabel* folderLabel_ = nullptr;
    QToolButton* folderButton_ = nullptr;
    QLabel* maskLabel_ = nullptr;
    QToolButton* refreshButton_ = nullptr;
    QLineEdit* folderEdit_ = nullptr;
    QCheckBox* subfoldersCheck_ = nullptr;
    QLineEdit* maskEdit_ = nullptr;
    QCheckBox* keywordsCheck_ = nullptr;
    QCheckBox* unicodeCheck_ = nullptr;
    QListView* fileListView_ = nullptr;
    QTableView* resultTableView_ = nullptr;
    QPushButton* countCheckedButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    ClickLabel* russianLabel_ = nullptr;
    ClickLabel* englishLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    QMenu* fileListMenu_ = nullptr;
    QAction* checkAllAction_ = nullptr;
    QAction* uncheckAllAction_ = nullptr;
    QAction* analysisOptionsAction_ = nullptr;
    QAction* readSiteAction_ = nullptr;
    QAction* phrasesAction_ = nullptr;
    QAction* fieldCountsAction_ = nullptr;
    // The two items above are enabled when the details hold their table.
    void EnableRunTableItems();
    void ShowRunTable(RunTable table);
    // What the last checked-files run left out as repeated, and the pages on
    // which the last run found no main content when it asked for it, in the
    // language shown.
    QLabel* statusLabel_ = nullptr;
    std::optional<DroppedFragments> lastDropped_;
    std::int64_t lastWithoutMainContent_ = 0;
    // What the last site reading saved, until the next table is made.
    struct SiteReadStatus {
        QString host;
        std::int64_t saved = 0;
        std::int64_t stopped = 0;
        bool cancelled = false;
    };
    std::optional<SiteReadStatus> lastSiteRead_;
    void ShowDroppedStatus();
    // Lists the folder as if chosen, with its subfolders.
    void OpenSiteFolder(const std::string& folder);

    // Tables and filters (main_window_tables.cpp).
  public slots:
    // Shows the file list's filter box and puts the focus in it (Ctrl+F).
    void ShowFileFilter();
    // Empties and hides it: the whole list shows again (Esc).
    void CloseFileFilter();

  private:
    // The word table's rows in the order chosen by its header, over
    // resultTableModel_; the view shows this.
    QAbstractItemModel* OrderedResultTable();
    // The filter box above the file list, Ctrl+F and the header's clicks.
    void BuildTableControls(QGroupBox* listBox);
    void ApplyTableTexts();
    void ShowResultOrder();
    void PlaceFileFilter();
    ResultOrderModel* resultOrder_ = nullptr;
    FilterEdit* fileFilterEdit_ = nullptr;

    // ---- Progress with Cancel, and nothing passed over silently (main_window_progress.cpp)
  public slots:
    // Lists what the last run and scan passed over; nothing when they passed
    // over nothing. A click on the status line asks for it.
    void ShowPassedOver();

  private:
    // What the window shows of the last table, kept aside while a run works
    // and put back when it is cancelled.
    struct ShownTable;
    ShownTable TakeShownTable();
    void PutBackShownTable(ShownTable&& shown);
    void ConnectPassedOverList();
    // The single-file run's existence test: true, and told, when it fails.
    bool PassedOverAlone(const std::string& path);
    void NoteSkippedFolder(const std::string& relative, int error);
    // After a scan: a folder that could not be read is told, and the table
    // it no longer lists goes.
    void ReportFolderScan();
    void ClearRunNotes();
    void AddNoticeStatus(QStringList& parts) const;

    // The last run's passed-over pages and the last scan's passed-over folders.
    std::vector<PassedOverItem> runPassedOver_;
    std::vector<PassedOverItem> scanPassedOver_;
    std::int64_t lastWithoutLanguage_ = 0;
    bool lastRunCancelled_ = false;
    // Why the folder listed last could not be read; empty when it could.
    QString folderError_;
    int folderErrorNumber_ = 0;
    // Start-up tells an unreadable folder on the status line alone.
    bool startingUp_ = false;

    // Folders: dropped, typed and recent ones, and the save dialog's
    // suggestion (main_window_folders.cpp).
  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Drops, typed paths and the folder field's hint; called once the
    // controls are built.
    void SetUpFolders();
    // Stores the folder, remembers it among the recent ones and lists it;
    // then selects and shows the item named, when listed.
    void OpenFolderAsChosen(const std::string& folder, const std::string& item = {});
    // The folder field's path, once Enter is pressed in it.
    void OpenTypedFolder();
    // The recent folders as stored; none, after the error's message, when
    // they cannot be read.
    std::vector<std::string> StoredRecentFolders();
    SaveRequest SaveDialogRequest() const;

    // Keyboard, the options button and the code page (main_window_keys.cpp).
  public:
    // Where "by the system" reads the locale; tests put their own.
    void SetSystemLocale(std::function<std::string()> locale) { systemLocale_ = std::move(locale); }
    // Shift+F10 and the Menu key: the file list's pop-up menu under its
    // current item; in a text field, the field's own menu.
    void ShowMenuByKeyboard();
    // Ctrl+A: selects the rows in the word table, else checks every file.
    void CheckAllByKeyboard();

  private:
    void BuildKeyboard();
    void ApplyKeysTexts(const MainWindowTexts& texts);
    // The code page of the next run: the stored one, else by the system,
    // opened when it changed; called as a run starts.
    void ApplyCodePageChoice();
    std::string SystemCodePage() const;
    void OfferCodePages(AnalysisOptionsDialog& dialog) const;
    void StoreCodePage(const AnalysisOptionsDialog& dialog);
    // The hint to the Unicode box after a classic run that reads as UTF-8.
    void AppendCodePageHint(QStringList& parts) const;
    QPushButton* optionsButton_ = nullptr;
    std::function<std::string()> systemLocale_ = CodePage::EnvironmentLocale;
    std::string codePageChoice_;
};

template <typename Body>
void MainWindow::Guarded(Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

}  // namespace lexoscope::ui
