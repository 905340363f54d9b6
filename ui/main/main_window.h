#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/buffers.h"
#include "core/codepage.h"
#include "core/runs.h"
#include "ui/main/languages.h"
#include "ui/main/qt_translations.h"
#include "ui/main/user_dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace lexoscope::ui {

class ClickLabel;
class FileListModel;
class ResultTableModel;

// The main window: folder, mask and options at the top, the file list and
// the word table in the middle, language links and the About and Close
// buttons at the bottom. Every control carries its name as objectName.
//
// The handlers keep the names the program's users and tests know them by.
// Each one is an edge: an error raised inside it ends it and is shown in an
// error box titled "Lexoscope".
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // The restore request's first parameter, sent by a second copy.
    static constexpr int kRestoreCode = 1026;

    // programFolder: the folder of the program's own file, the default folder.
    explicit TForm1(std::string programFolder,
                    std::unique_ptr<UserDialogs> dialogs = MakeDesktopDialogs(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    const std::string& CurDir() const { return curDir_; }
    const std::string& FileMask() const { return fileMask_; }
    int LangId() const { return langId_; }
    bool Busy() const { return busy_; }

  public slots:
    // Start-up work, run from the event loop once the window is shown.
    void OnStartUp();
    // A message of the single-instance channel: restores and raises the
    // program when the first parameter is the restore code.
    void EventsMessage(int firstParameter);

    void Button1Click();  // About
    void Button2Click();  // Close
    void LangLabel1Click();
    void LangLabel2Click();
    void Box1Button1Click();  // folder
    void Box1Edit2OnExit();
    void Box1Check1Click();
    void Box1Check2Click();
    void Box1Button2Click();  // refresh
    void SelectAllItemClick();
    void ClearSelectItemClick();
    void FListBoxClick();
    void Page3Button1Click();  // checked files
    void Page3Button2Click();  // save

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    QGroupBox* BuildBox1();
    QGroupBox* BuildBox2();
    QGroupBox* BuildBox3();
    void ConnectHandlers();

    void CreateForm();
    void ApplyCodePageSetting();
    void LoadSettings();
    void SetLanguage(int languageId);
    void ApplyTexts(const MainWindowTexts& texts);
    void ScanDir(const std::string& folder);
    void ClearBuffers();
    RunSettings CurrentRunSettings() const;
    void ReportError(const std::exception& error);
    template <typename Body>
    void Guarded(Body&& body);

    std::string programFolder_;
    std::unique_ptr<UserDialogs> dialogs_;

    // Shared by the handlers.
    std::string curDir_;
    std::string fileMask_;
    int langId_ = 0;
    bool busy_ = false;
    // Set once a close is accepted: nothing is stored on the way out.
    bool closing_ = false;

    // The analysis's code page and buffers; the buffers refer to the code page.
    std::unique_ptr<CodePage> codePage_;
    std::unique_ptr<Buffers> buffers_;

    FileListModel* fileList_ = nullptr;
    ResultTableModel* resultTable_ = nullptr;
    // The window the user worked in last: the one a restore request raises.
    QPointer<QWidget> lastActiveWindow_;
    // The progress window while a checked-files run works.
    QPointer<QWidget> progress_;
    QtTranslations qtTranslations_;

    QLabel* box1Label1_ = nullptr;
    QToolButton* box1Button1_ = nullptr;
    QLabel* box1Label2_ = nullptr;
    QToolButton* box1Button2_ = nullptr;
    QLineEdit* box1Edit1_ = nullptr;
    QCheckBox* box1Check1_ = nullptr;
    QLineEdit* box1Edit2_ = nullptr;
    QCheckBox* box1Check2_ = nullptr;
    QListView* fListBox_ = nullptr;
    QTableView* page3List_ = nullptr;
    QPushButton* page3Button1_ = nullptr;
    QPushButton* page3Button2_ = nullptr;
    ClickLabel* langLabel1_ = nullptr;
    ClickLabel* langLabel2_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QAction* selectAllItem_ = nullptr;
    QAction* clearSelectItem_ = nullptr;
};

}  // namespace lexoscope::ui
