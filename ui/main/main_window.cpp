#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "core/error.h"
#include "core/folder_scan.h"
#include "core/page_loading.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/click_label.h"
#include "ui/dialogs/maker.h"
#include "ui/dialogs/pictures.h"
#include "ui/dialogs/progress_window.h"
#include "ui/main/checked_files_job.h"
#include "ui/main/file_list_model.h"
#include "ui/main/result_table_model.h"
#include "ui/main/save_result.h"
#include "ui/main/settings_store.h"

namespace lexoscope::ui {

namespace {

// The file list's item height at the default font and DPI.
constexpr int kListItemHeight = 15;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString PathText(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// The file list: one column of items as wide as the list; items that do not
// fit its height go on in further columns to the right. It reports the
// user's choice of an item, by mouse or keyboard. A left click selects the
// item clicked, on its check box too; a right click leaves the selection
// as it is and only opens the pop-up menu.
class FileListView : public QListView {
  public:
    FileListView(std::function<void()> onUserSelect, QWidget* parent)
        : QListView(parent), onUserSelect_(std::move(onUserSelect)) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setLayoutMode(QListView::Batched);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // 15 px at the default font and DPI; a taller font or check box makes
    // the items as high as they need.
    int ItemHeight() const {
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
        return std::max({kListItemHeight, fontMetrics().height() + 1, indicator + 1});
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        UpdateGrid();
    }

    void changeEvent(QEvent* event) override {
        QListView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            UpdateGrid();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        pressed_ = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && pressed_.isValid()) {
            // The check box takes the press for itself: select the item first.
            selectionModel()->setCurrentIndex(pressed_, QItemSelectionModel::ClearAndSelect);
        }
        QListView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QListView::mouseReleaseEvent(event);
        const QModelIndex released = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && released.isValid() && released == pressed_) {
            pressed_ = QPersistentModelIndex();
            onUserSelect_();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const QPersistentModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex() != before && currentIndex().isValid())
            onUserSelect_();
    }

  private:
    void UpdateGrid() { setGridSize(QSize(std::max(1, viewport()->width()), ItemHeight())); }

    std::function<void()> onUserSelect_;
    QPersistentModelIndex pressed_;
};

// The result table: rows are selected whole, several at a time, and Ctrl+C
// copies them as tab-separated lines (group, tab, count), as spreadsheets
// take them. Tab passes the focus on instead of moving between cells.
class ResultTableView : public QTableView {
  public:
    explicit ResultTableView(QWidget* parent) : QTableView(parent) {
        setTabKeyNavigation(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            CopySelectedRows();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

  private:
    void CopySelectedRows() {
        QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QString text;
        for (const QModelIndex& row : rows) {
            text += model()->index(row.row(), 0).data().toString() + QLatin1Char('\t') +
                    model()->index(row.row(), 1).data().toString() + QLatin1Char('\n');
        }
        QGuiApplication::clipboard()->setText(text);
    }
};

// The panel right of the splitter: the table takes its whole width.
class ResultPanel : public QFrame {
  public:
    using QFrame::QFrame;
    void SetTable(QWidget* table) { table_ = table; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        if (table_ != nullptr)
            table_->resize(width() - 2, table_->height());
    }

  private:
    QWidget* table_ = nullptr;
};

QFont ArialPixels(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

QGroupBox* NewBox(QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

template <typename W>
W* Named(W* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

ClickLabel* NewLanguageLabel(QWidget* parent, const char* name, const char* text,
                             const QRect& geometry) {
    auto* label = Named(new ClickLabel(QString::fromLatin1(text), parent), name, geometry);
    QFont font = ArialPixels(12);
    font.setUnderline(true);
    label->setFont(font);
    // Blue while it can be clicked; a disabled window shows it greyed out.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

}  // namespace

TForm1::TForm1(std::string programFolder, std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      dialogs_(std::move(dialogs)),
      codePage_(std::make_unique<CodePage>(CodePage::Open(CodePage::DefaultName()))),
      buffers_(std::make_unique<Buffers>(*codePage_)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Text(kWindowCaption));
    setWindowIcon(ProgramIcon());
    setFixedSize(767, 512);
    setFont(ArialPixels(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    BuildControls();
    ConnectHandlers();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window != nullptr && QApplication::activeWindow() != nullptr) {
            lastActiveWindow_ = QApplication::activeWindow();
        }
        // During a run the progress window stays in front of the main window.
        if (progress_ != nullptr && window != nullptr && window == windowHandle()) {
            progress_->raise();
            progress_->activateWindow();
        }
    });
    CreateForm();
}

TForm1::~TForm1() {
    // The controls and models read the buffers and the code page, which go
    // before the base class would delete its children.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete resultTable_;
    delete fileList_;
}

// ---------------------------------------------------------------- layout

void TForm1::BuildControls() {
    BuildBox1();
    BuildBox2();
    BuildBox3();
    setTabOrder(box1Edit1_, box1Check1_);
    setTabOrder(box1Check1_, box1Edit2_);
    setTabOrder(box1Edit2_, box1Check2_);
    setTabOrder(box1Check2_, fListBox_);
    setTabOrder(fListBox_, page3List_);
    setTabOrder(page3List_, page3Button1_);
    setTabOrder(page3Button1_, page3Button2_);
    setTabOrder(page3Button2_, button2_);
    setTabOrder(button2_, button1_);
    ApplyTexts(kDesignedTexts);
}

QGroupBox* TForm1::BuildBox1() {
    QGroupBox* box = NewBox(this, "Box1", QRect(0, 0, 767, 86));
    box1Label1_ = Named(new QLabel(box), "Box1Label1", QRect(20, 12, 160, 15));
    box1Button1_ = Named(new QToolButton(box), "Box1Button1", QRect(420, 32, 23, 22));
    box1Label2_ = Named(new QLabel(box), "Box1Label2", QRect(460, 12, 81, 15));
    box1Button2_ = Named(new QToolButton(box), "Box1Button2", QRect(676, 32, 23, 22));
    box1Edit1_ = Named(new QLineEdit(box), "Box1Edit1", QRect(16, 32, 400, 23));
    box1Check1_ = Named(new QCheckBox(box), "Box1Check1", QRect(192, 12, 201, 17));
    box1Edit2_ = Named(new QLineEdit(box), "Box1Edit2", QRect(456, 32, 217, 23));
    box1Check2_ = Named(new QCheckBox(box), "Box1Check2", QRect(16, 60, 289, 17));

    for (QToolButton* button : {box1Button1_, box1Button2_}) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
    }
    box1Button1_->setIcon(FolderOpenIcon());
    box1Button1_->setToolTip(Text(kFolderButtonHint));
    box1Button2_->setIcon(RefreshIcon());
    box1Edit1_->setReadOnly(true);
    box1Edit2_->setText(Text(kDesignedMask));
    box1Edit2_->installEventFilter(this);
    return box;
}

QGroupBox* TForm1::BuildBox2() {
    QGroupBox* box = NewBox(this, "Box2", QRect(0, 86, 767, 378));
    auto* splitter = Named(new QSplitter(Qt::Horizontal, box), "Splitter1", QRect(2, 15, 763, 361));
    splitter->setHandleWidth(3);

    fileList_ = new FileListModel(this);
    fListBox_ = new FileListView([this] { FListBoxClick(); }, splitter);
    fListBox_->setObjectName(QStringLiteral("FListBox"));
    fListBox_->setModel(fileList_);
    fListBox_->setMinimumWidth(30);
    fListBox_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* panel = new ResultPanel(splitter);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setMinimumWidth(30);
    splitter->addWidget(fListBox_);
    splitter->addWidget(panel);
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});

    resultTable_ = new ResultTableModel(buffers_->table, *codePage_, this);
    page3List_ = Named(new ResultTableView(panel), "Page3List", QRect(1, 1, 558, 320));
    page3List_->setModel(resultTable_);
    page3List_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page3List_->setShowGrid(true);
    page3List_->setWordWrap(false);
    page3List_->verticalHeader()->hide();
    page3List_->verticalHeader()->setDefaultSectionSize(18);
    page3List_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    page3List_->horizontalHeader()->setHighlightSections(false);
    page3List_->horizontalHeader()->resizeSection(0, 450);
    page3List_->horizontalHeader()->resizeSection(1, 102);
    panel->SetTable(page3List_);

    page3Button1_ = Named(new QPushButton(panel), "Page3Button1", QRect(8, 328, 200, 25));
    page3Button2_ = Named(new QPushButton(panel), "Page3Button2", QRect(213, 328, 100, 25));

    popupMenu1_ = new QMenu(fListBox_);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    selectAllItem_ = popupMenu1_->addAction(QString());
    selectAllItem_->setObjectName(QStringLiteral("SelectAllItem"));
    clearSelectItem_ = popupMenu1_->addAction(QString());
    clearSelectItem_->setObjectName(QStringLiteral("ClearSelectItem"));
    return box;
}

QGroupBox* TForm1::BuildBox3() {
    QGroupBox* box = NewBox(this, "Box3", QRect(0, 464, 767, 48));
    langLabel1_ = NewLanguageLabel(box, "LangLabel1", "Ru", QRect(120, 22, 16, 15));
    langLabel2_ = NewLanguageLabel(box, "LangLabel2", "En", QRect(144, 22, 15, 15));
    button2_ = Named(new QPushButton(box), "Button2", QRect(656, 16, 100, 25));
    button1_ = Named(new QPushButton(box), "Button1", QRect(8, 16, 100, 25));
    return box;
}

void TForm1::ConnectHandlers() {
    connect(box1Button1_, &QToolButton::clicked, this, &TForm1::Box1Button1Click);
    connect(box1Button2_, &QToolButton::clicked, this, &TForm1::Box1Button2Click);
    connect(box1Check1_, &QCheckBox::toggled, this, &TForm1::Box1Check1Click);
    connect(box1Check2_, &QCheckBox::toggled, this, &TForm1::Box1Check2Click);
    connect(page3Button1_, &QPushButton::clicked, this, &TForm1::Page3Button1Click);
    connect(page3Button2_, &QPushButton::clicked, this, &TForm1::Page3Button2Click);
    connect(langLabel1_, &ClickLabel::clicked, this, &TForm1::LangLabel1Click);
    connect(langLabel2_, &ClickLabel::clicked, this, &TForm1::LangLabel2Click);
    connect(button1_, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(selectAllItem_, &QAction::triggered, this, &TForm1::SelectAllItemClick);
    connect(clearSelectItem_, &QAction::triggered, this, &TForm1::ClearSelectItemClick);
    connect(fListBox_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popupMenu1_->popup(fListBox_->viewport()->mapToGlobal(pos));
    });
}

void TForm1::ApplyTexts(const MainWindowTexts& texts) {
    box1Label1_->setText(Text(texts.box1Label1));
    box1Check1_->setText(Text(texts.box1Check1));
    box1Label2_->setText(Text(texts.box1Label2));
    box1Button2_->setToolTip(Text(texts.box1Button2Hint));
    box1Check2_->setText(Text(texts.box1Check2));
    resultTable_->SetTitles(Text(texts.wordsTitle), Text(texts.frequencyTitle));
    page3List_->horizontalHeader()->viewport()->update();
    page3Button1_->setText(Text(texts.page3Button1));
    page3Button2_->setText(Text(texts.page3Button2));
    selectAllItem_->setText(Text(texts.selectAllItem));
    clearSelectItem_->setText(Text(texts.clearSelectItem));
    button1_->setText(Text(texts.button1));
    button2_->setText(Text(texts.button2));
}

// ---------------------------------------------------------------- errors

void TForm1::ReportError(const std::exception& error) {
    QWidget* owner = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
    dialogs_->ShowError(owner, Text(kApplicationTitle),
                        QString::fromUtf8(WithFullStop(error.what())));
}

template <typename Body>
void TForm1::Guarded(Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

// ---------------------------------------------------------------- start-up and close

void TForm1::CreateForm() {
    curDir_ = programFolder_;
    fileMask_ = kDefaultMask;
    Guarded([this] { ApplyCodePageSetting(); });
    Guarded([this] {
        LoadSettings();
        busy_ = false;
        SetLanguage(langId_ == 1 ? 1 : 2);
    });
    // Qt's own texts follow the language chosen, even when it could not be stored.
    qtTranslations_.Switch(langId_);
}

void TForm1::ApplyCodePageSetting() {
    SettingsStore store;
    store.OpenKey();
    if (store.ValueExists(setting::kCodePage)) {
        // Assigned in place: the buffers and the table refer to this object.
        *codePage_ = CodePage::Open(store.ReadString(setting::kCodePage));
    }
}

void TForm1::LoadSettings() {
    SettingsStore store;
    store.OpenKey();
    if (!store.ValueExists(setting::kDisplayName)) {
        store.WriteString(setting::kDisplayName, "Lexoscope");
    }
    if (!store.ValueExists(setting::kVersion))
        store.WriteString(setting::kVersion, "1.0");
    if (!store.ValueExists(setting::kSiteUrl))
        store.WriteString(setting::kSiteUrl, kSiteUrl);
    if (store.ValueExists(setting::kDir))
        curDir_ = store.ReadString(setting::kDir);
    if (store.ValueExists(setting::kMask))
        fileMask_ = store.ReadString(setting::kMask);
    {
        // Their handlers would only write the same values back and rebuild a
        // list that start-up builds anyway.
        const QSignalBlocker subDirBlocker(box1Check1_);
        const QSignalBlocker keywordsBlocker(box1Check2_);
        if (store.ValueExists(setting::kSubDir)) {
            box1Check1_->setChecked(store.ReadBool(setting::kSubDir));
        }
        if (store.ValueExists(setting::kKeywords)) {
            box1Check2_->setChecked(store.ReadBool(setting::kKeywords));
        }
    }
    langId_ = store.ValueExists(setting::kLanguage) ? store.ReadInteger(setting::kLanguage) : 1;
    store.CloseKey();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    closing_ = false;
    // A window restored by the system is shown again too; that is no start-up.
    if (!event->spontaneous()) {
        QMetaObject::invokeMethod(this, &TForm1::OnStartUp, Qt::QueuedConnection);
    }
}

void TForm1::OnStartUp() {
    box1Edit1_->setText(PathText(curDir_));
    box1Edit2_->setText(QString::fromStdString(fileMask_));
    Box1Button2Click();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    closing_ = true;
    QWidget::closeEvent(event);
}

void TForm1::Button2Click() {
    close();
}

void TForm1::EventsMessage(int firstParameter) {
    if (firstParameter != kRestoreCode)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isMinimized()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
    }
    QWidget* target = lastActiveWindow_ != nullptr ? lastActiveWindow_.data() : this;
    if (target->isVisible() && target->isEnabled()) {
        target->raise();
        target->activateWindow();
    }
}

void TForm1::Button1Click() {
    Guarded([this] {
        TForm3 form3(ReadStoredLanguage);
        form3.ShowForm(this);
        dialogs_->RunModal(form3);
    });
}

// ---------------------------------------------------------------- languages

void TForm1::LangLabel1Click() {
    Guarded([this] { SetLanguage(1); });
}

void TForm1::LangLabel2Click() {
    Guarded([this] { SetLanguage(2); });
}

void TForm1::SetLanguage(int languageId) {
    if (busy_)
        return;
    langId_ = languageId;
    qtTranslations_.Switch(langId_);
    {
        SettingsStore store;
        store.OpenKey();
        store.WriteInteger(setting::kLanguage, langId_);
    }
    ApplyTexts(TextsFor(langId_));
}

// ---------------------------------------------------------------- folder and file list

void TForm1::Box1Button1Click() {
    Guarded([this] {
        if (busy_)
            return;
        const QString title = Text(TextsFor(langId_).folderChooserTitle);
        // A cancelled choice keeps the folder; it is stored and listed all the same.
        curDir_ = dialogs_->ChooseFolder(title, curDir_).value_or(curDir_);
        box1Edit1_->setText(PathText(curDir_));
        SettingsStore store;
        store.OpenKey();
        store.WriteString(setting::kDir, curDir_);
        store.CloseKey();
        Box1Button2Click();
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box1Edit2_ && event->type() == QEvent::FocusOut) {
        // Only a move to another control counts as leaving the field: not the
        // window losing the focus, a pop-up menu taking it or the window closing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!closing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Box1Edit2OnExit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Box1Edit2OnExit() {
    Guarded([this] {
        fileMask_ = box1Edit2_->text().toStdString();
        SettingsStore store;
        store.OpenKey();
        store.WriteString(setting::kMask, fileMask_);
    });
}

void TForm1::Box1Check1Click() {
    Guarded([this] {
        {
            SettingsStore store;
            store.OpenKey();
            store.WriteBool(setting::kSubDir, box1Check1_->isChecked());
        }
        Box1Button2Click();
    });
}

void TForm1::Box1Check2Click() {
    Guarded([this] {
        SettingsStore store;
        store.OpenKey();
        store.WriteBool(setting::kKeywords, box1Check2_->isChecked());
    });
}

void TForm1::Box1Button2Click() {
    Guarded([this] {
        if (busy_)
            return;
        fileList_->Clear();
        ScanDir(curDir_);
        if (closing_)
            return;
        if (fileList_->Count() > 0) {
            fListBox_->setCurrentIndex(fileList_->index(0));
            FListBoxClick();
        }
    });
}

void TForm1::ScanDir(const std::string& folder) {
    // A close accepted during the scan ends it: what is left of it enters no
    // folder, takes no file and handles no event, so the program can end.
    FolderScan scan;
    scan.includeSubfolders = [this] { return !closing_ && box1Check1_->isChecked(); };
    scan.mask = [this] { return closing_ ? std::string() : fileMask_; };
    scan.beforeFileEntry = [this] {
        if (closing_)
            return;
        fileList_->PublishIfDue();
        QCoreApplication::processEvents();
    };
    scan.addItem = [this](const std::string& item) {
        if (!closing_)
            fileList_->Append(item);
    };
    lexoscope::ScanDir(folder, scan);
    fileList_->Publish();
}

void TForm1::SelectAllItemClick() {
    fileList_->SetAllChecked(true);
}

void TForm1::ClearSelectItemClick() {
    fileList_->SetAllChecked(false);
}

// ---------------------------------------------------------------- analysis commands

void TForm1::ClearBuffers() {
    buffers_->Clear();
    resultTable_->Reload();
}

RunSettings TForm1::CurrentRunSettings() const {
    RunSettings settings{*codePage_};
    settings.keywords = box1Check2_->isChecked();
    return settings;
}

void TForm1::FListBoxClick() {
    Guarded([this] {
        if (busy_ || fileList_->Count() == 0)
            return;
        ClearBuffers();
        const QModelIndexList selected = fListBox_->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return;
        const std::string path = FullItemPath(
            curDir_, fileList_->Item(static_cast<std::size_t>(selected.constFirst().row())));
        if (!PassesExistenceTest(path))
            return;
        busy_ = true;
        try {
            RunSingleFile(path, CurrentRunSettings(), *buffers_);
        } catch (...) {
            busy_ = false;
            resultTable_->Reload();
            throw;
        }
        busy_ = false;
        resultTable_->Reload();
    });
}

void TForm1::Page3Button1Click() {
    if (busy_)
        return;
    // Given during a scan, the command sees every file found so far.
    fileList_->Publish();
    if (fileList_->Count() == 0)
        return;
    bool anyChecked = false;
    for (std::size_t row = 0; row < fileList_->Count() && !anyChecked; ++row) {
        anyChecked = fileList_->IsChecked(row);
    }
    if (!anyChecked) {
        const MainWindowTexts& texts = TextsFor(langId_);
        QWidget* owner =
            QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
        dialogs_->ShowError(owner, Text(texts.warningCaption), Text(texts.warningText));
        return;
    }
    ClearBuffers();
    setEnabled(false);
    std::unique_ptr<TForm2> form2;
    // After the run, or after an error in it, the window is usable again.
    const auto restore = [&] {
        busy_ = false;
        setEnabled(true);
        form2.reset();
        resultTable_->Reload();
    };
    try {
        form2 = std::make_unique<TForm2>(ReadStoredLanguage);
        // Kept in front of the main window by the window manager.
        form2->winId();
        if (form2->windowHandle() != nullptr)
            form2->windowHandle()->setTransientParent(windowHandle());
        form2->ShowForm(this);
        progress_ = form2.get();
        busy_ = true;
        // The window is disabled during the run: the list cannot change.
        std::vector<FileEntry> entries;
        entries.reserve(fileList_->Count());
        for (std::size_t row = 0; row < fileList_->Count(); ++row) {
            entries.push_back(
                {FullItemPath(curDir_, fileList_->Item(row)), fileList_->IsChecked(row)});
        }
        const MainWindowTexts& texts = TextsFor(langId_);
        const QLocale locale(langId_ == 1 ? QLocale::Russian : QLocale::English);
        TForm2* shown = form2.get();
        RunCheckedFilesInBackground(
            std::move(entries), codePage_->Name(), box1Check2_->isChecked(),
            [&](const CheckedFilesProgress& progress) {
                shown->SetStep(progress.lastStep
                                   ? Text(texts.progressLastStep)
                                   : Text(texts.progressEntry)
                                         .arg(locale.toString(qulonglong(progress.entry)),
                                              locale.toString(qulonglong(progress.count))));
            },
            buffers_->table);
    } catch (const std::exception& error) {
        restore();
        ReportError(error);
        return;
    }
    restore();
}

void TForm1::Page3Button2Click() {
    Guarded([this] {
        if (busy_ || buffers_->table.Count() == 0)
            return;
        const std::optional<QString> path = dialogs_->ChooseSaveFile(this);
        if (!path)
            return;
        SaveResultTable(*path, buffers_->table);
    });
}

}  // namespace lexoscope::ui
