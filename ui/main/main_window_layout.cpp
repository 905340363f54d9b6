/*
 * Builds the fixed-size main window: its controls at pixel positions, its two item views with
 * their own mouse, keyboard and copy handling, the signal connections and the visible texts. The
 * constructor makes the code page and the buffers first, because the result model is given both by
 * reference; then come the controls, the connections and the stored settings, in that order. A
 * user's choice in the file list reaches ShowSelectedFile through a callback, while the buttons
 * and menu items are connected straight to member functions. Controls are created without most of
 * their texts; ApplyTexts fills these in and can run again with another text table.
 */
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "ui/dialogs/click_label.h"
#include "ui/dialogs/pictures.h"
#include "ui/main/control_names.h"
#include "ui/main/file_list_model.h"
#include "ui/main/result_table_model.h"

namespace lexoscope::ui {

namespace {

// The file list's item height at the default font and DPI.
constexpr int kListItemHeight = 15;

// The file list: one column of items as wide as the list; items that do not
// fit its height go on in further columns to the right. It reports the
// user's choice of an item, by mouse or keyboard. A left click selects the
// item clicked, on its check box too; a right click leaves the selection
// as it is and only opens the pop-up menu.
class FileListView : public QListView {
  public:
    // The callback runs for the user's own clicks and keys, not for a setCurrentIndex made by
    // code. That is why OpenFolderAsChosen calls ShowSelectedFile itself after moving the current
    // item.
    FileListView(std::function<void()> onUserSelect, QWidget* parent)
        : QListView(parent), onUserSelect_(std::move(onUserSelect)) {
        // Flow, wrapping and a grid as wide as the viewport work together: items fill one column
        // downwards, and the next column starts a full list width to the right. Hence the list
        // scrolls sideways and has its vertical bar switched off.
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
        // The largest of the three wins. A font height of 14 and an indicator of 13 give max(15,
        // 15, 14) = 15; a font height of 20 gives 21.
        return std::max({kListItemHeight, fontMetrics().height() + 1, indicator + 1});
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        // The grid is as wide as the viewport, so it is set again after the base class has handled
        // the new size.
        UpdateGrid();
    }

    void changeEvent(QEvent* event) override {
        QListView::changeEvent(event);
        // Font and style both feed ItemHeight, so a change of either needs a new grid.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            UpdateGrid();
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The base class never sees a right press, so neither the selection nor pressed_ changes.
        // The context menu request is a separate event and still arrives.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        // Remembered for the release, which has to land on the same item. A press on empty space
        // leaves this invalid, and the release then reports nothing.
        pressed_ = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && pressed_.isValid()) {
            // The check box takes the press for itself: select the item first.
            selectionModel()->setCurrentIndex(pressed_, QItemSelectionModel::ClearAndSelect);
        }
        QListView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class finishes the release before the callback runs. Pressing one item and
        // releasing over another reports nothing, while clicking the item that is already current
        // does report it again.
        QListView::mouseReleaseEvent(event);
        const QModelIndex released = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && released.isValid() && released == pressed_) {
            // Cleared before the callback, so no item of this click is still held while it runs.
            // It also means that the second release of a double click on the same item reports
            // nothing more.
            pressed_ = QPersistentModelIndex();
            onUserSelect_();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Compared after the base class has handled the key: a key that leaves the current item
        // where it was, such as Space on a check box, reports nothing. The persistent index stays
        // right if rows shift meanwhile.
        const QPersistentModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex() != before && currentIndex().isValid())
            onUserSelect_();
    }

  private:
    // The splitter lets the list collapse to no width, and Qt takes an empty grid size as no grid
    // at all. The lower bound of 1 keeps the grid on.
    void UpdateGrid() { setGridSize(QSize(std::max(1, viewport()->width()), ItemHeight())); }

    std::function<void()> onUserSelect_;
    // The item under the last press that was not a right click. It is persistent, so it follows
    // its row if the model changes between press and release, and turns invalid if the row goes.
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
        // Caught before the base class, whose own handling of the copy key takes the current cell
        // and not the selected rows.
        if (event->matches(QKeySequence::Copy)) {
            CopySelectedRows();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

  private:
    void CopySelectedRows() {
        // The selection lists rows in no promised order, so they are sorted by row: choosing row 5
        // and then row 2 copies row 2 first. With nothing selected the clipboard keeps what it
        // had.
        QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QString text;
        for (const QModelIndex& row : rows) {
            // Read through the view's own model, so the lines match the rows as shown. Each line
            // ends in a newline, the last one too.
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
    // Keeps a plain pointer: the table belongs to the panel as its child widget. Until this is
    // called, a resize leaves table_ alone.
    void SetTable(QWidget* table) { table_ = table; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        // The table starts at x = 1, so taking 2 off the width leaves one pixel free on each side:
        // a panel of 560 gives a table of 558. The height stays, which keeps the buttons below it
        // uncovered.
        if (table_ != nullptr)
            table_->resize(width() - 2, table_->height());
    }

  private:
    QWidget* table_ = nullptr;
};

// The size is in pixels, not points, to stay in proportion to the control geometries, which are in
// pixels too.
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
    // The geometry is relative to the widget's parent. The widget comes back with its own type, so
    // a control can be created, named, placed and stored in one expression.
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
    // The Disabled group is left out on purpose, since setting it as well would keep the links
    // blue in a disabled window.
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

}  // namespace

// Buffers is built from *codePage_, so the code page has to exist first. Later changes of code
// page assign into this same object instead of replacing it, because the references to it stay in
// use.
MainWindow::MainWindow(std::string programFolder, std::unique_ptr<UserDialogs> dialogs,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      dialogs_(std::move(dialogs)),
      codePage_(std::make_unique<CodePage>(CodePage::Open(CodePage::DefaultName()))),
      buffers_(std::make_unique<Buffers>(*codePage_)) {
    setObjectName(QString::fromLatin1(control_name::kWindow));
    setWindowTitle(Text(kWindowCaption));
    setWindowIcon(ProgramIcon());
    // The three boxes fill this height exactly: 86 + 378 + 48 = 512. A change to one box's height
    // has to be made up in the others or here.
    setFixedSize(767, 512);
    setFont(ArialPixels(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // Controls come before connections, so the values given to them while building call none of
    // the handlers connected next. RestoreSettings runs last, with both in place.
    BuildControls();
    ConnectHandlers();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window on the area left free by task bars. With 1920 by 1040 free at the
        // origin, the centres are (959, 519) and (383, 255), so the window goes to (576, 264).
        move(screen->availableGeometry().center() - rect().center());
    }
    // The focus window is null when the program loses the focus to another one, so
    // lastActiveWindow_ keeps the last window of this program that was active.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window != nullptr && QApplication::activeWindow() != nullptr) {
            lastActiveWindow_ = QApplication::activeWindow();
        }
        // During a run the progress window stays in front of the main window.
        if (progress_ != nullptr && window != nullptr && window == windowHandle()) {
            // Activating the progress window changes the focus window again, but that window is
            // not this one's handle, so the handler does not go round in a loop.
            progress_->raise();
            progress_->activateWindow();
        }
    });
    RestoreSettings();
}

MainWindow::~MainWindow() {
    // The controls and models read the buffers and the code page, which go
    // before the base class would delete its children.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The models are not widgets, so the call above passes them by. They go after the views that
    // show them, and while the buffers and the code page still exist.
    delete resultTableModel_;
    delete fileListModel_;
}

// ---------------------------------------------------------------- layout

void MainWindow::BuildControls() {
    BuildFolderBox();
    BuildListBox();
    BuildButtonBox();
    // Each call places the second widget right after the first, so the chain must be made in this
    // order and after the boxes have created the controls. BuildKeyboard then slips its extra
    // stops in, such as the options button between Save and Close.
    setTabOrder(folderEdit_, subfoldersCheck_);
    setTabOrder(subfoldersCheck_, maskEdit_);
    setTabOrder(maskEdit_, keywordsCheck_);
    setTabOrder(keywordsCheck_, unicodeCheck_);
    setTabOrder(unicodeCheck_, fileListView_);
    setTabOrder(fileListView_, resultTableView_);
    setTabOrder(resultTableView_, countCheckedButton_);
    setTabOrder(countCheckedButton_, saveButton_);
    setTabOrder(saveButton_, closeButton_);
    setTabOrder(closeButton_, aboutButton_);
    BuildKeyboard();
    // Has to follow BuildKeyboard, which creates optionsButton_: ApplyTexts sets that button's
    // text by way of ApplyKeysTexts.
    ApplyTexts(kDesignedTexts);
    SetUpFolders();
}

QGroupBox* MainWindow::BuildFolderBox() {
    QGroupBox* box = NewBox(this, control_name::kFolderBox, QRect(0, 0, 767, 86));
    folderLabel_ = Named(new QLabel(box), control_name::kFolderLabel, QRect(20, 12, 160, 15));
    folderButton_ =
        Named(new QToolButton(box), control_name::kFolderButton, QRect(420, 32, 23, 22));
    maskLabel_ = Named(new QLabel(box), control_name::kMaskLabel, QRect(460, 12, 81, 15));
    refreshButton_ =
        Named(new QToolButton(box), control_name::kRefreshButton, QRect(676, 32, 23, 22));
    folderEdit_ = Named(new QLineEdit(box), control_name::kFolderEdit, QRect(16, 32, 400, 23));
    subfoldersCheck_ =
        Named(new QCheckBox(box), control_name::kSubfoldersCheck, QRect(192, 12, 201, 17));
    maskEdit_ = Named(new QLineEdit(box), control_name::kMaskEdit, QRect(456, 32, 217, 23));
    keywordsCheck_ =
        Named(new QCheckBox(box), control_name::kKeywordsCheck, QRect(16, 60, 289, 17));
    // In the free space right of the keywords box, under the mask field:
    // no control of the design moves.
    unicodeCheck_ = Named(new QCheckBox(box), control_name::kUnicodeCheck, QRect(456, 60, 217, 17));

    for (QToolButton* button : {folderButton_, refreshButton_}) {
        button->setAutoRaise(true);
        // A starting value: BuildKeyboard later changes it to Qt::TabFocus, so that Tab reaches
        // both buttons and a click still does not take the focus.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
    }
    folderButton_->setIcon(FolderOpenIcon());
    folderButton_->setToolTip(Text(kFolderButtonHint));
    refreshButton_->setIcon(RefreshIcon());
    // Holds just while building; SetUpFolders makes the field editable and connects Enter to
    // OpenTypedFolder.
    folderEdit_->setReadOnly(true);
    maskEdit_->setText(Text(kDesignedMask));
    // Events for the mask field pass through this window's eventFilter before the field gets them.
    maskEdit_->installEventFilter(this);
    return box;
}

QGroupBox* MainWindow::BuildListBox() {
    QGroupBox* box = NewBox(this, control_name::kListBox, QRect(0, 86, 767, 378));
    auto* splitter =
        Named(new QSplitter(Qt::Horizontal, box), control_name::kSplitter, QRect(2, 15, 763, 361));
    splitter->setHandleWidth(3);

    fileListModel_ = new FileListModel(this);
    fileListView_ = new FileListView([this] { ShowSelectedFile(); }, splitter);
    fileListView_->setObjectName(QString::fromLatin1(control_name::kFileListView));
    fileListView_->setModel(fileListModel_);
    fileListView_->setMinimumWidth(30);
    // Makes the list emit customContextMenuRequested, which ConnectHandlers answers by opening
    // fileListMenu_.
    fileListView_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* panel = new ResultPanel(splitter);
    panel->setObjectName(QString::fromLatin1(control_name::kResultPanel));
    panel->setMinimumWidth(30);
    // The list must be added before the panel: the calls below address the list as index 0 and the
    // panel as index 1.
    splitter->addWidget(fileListView_);
    splitter->addWidget(panel);
    // The list may be dragged shut, but the panel with the table and buttons may not.
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // With the handle of 3 pixels these fill the splitter: 200 + 3 + 560 = 763.
    splitter->setSizes({200, 560});

    // The model takes the table and the code page by reference, so both must outlive it; the
    // destructor deletes it before they go.
    resultTableModel_ = new ResultTableModel(buffers_->table, *codePage_, this);
    resultTableView_ =
        Named(new ResultTableView(panel), control_name::kResultTableView, QRect(1, 1, 558, 320));
    resultTableView_->setModel(OrderedResultTable());
    resultTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTableView_->setShowGrid(true);
    resultTableView_->setWordWrap(false);
    resultTableView_->verticalHeader()->hide();
    resultTableView_->verticalHeader()->setDefaultSectionSize(18);
    resultTableView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    resultTableView_->horizontalHeader()->setHighlightSections(false);
    // The header has sections to size once the view has its model, so this comes after setModel.
    // The columns take 450 + 102 = 552 of the table's 558 pixels.
    resultTableView_->horizontalHeader()->resizeSection(0, 450);
    resultTableView_->horizontalHeader()->resizeSection(1, 102);
    panel->SetTable(resultTableView_);

    countCheckedButton_ =
        Named(new QPushButton(panel), control_name::kCountCheckedButton, QRect(8, 328, 200, 25));
    // Ends at x = 213 + 100 = 313. BuildKeyboard puts the options button at 318 on the same line,
    // so moving or widening this one means moving that one.
    saveButton_ =
        Named(new QPushButton(panel), control_name::kSaveButton, QRect(213, 328, 100, 25));

    fileListMenu_ = new QMenu(fileListView_);
    fileListMenu_->setObjectName(QString::fromLatin1(control_name::kFileListMenu));
    // The menu items start without text; ApplyTexts names them in the current language.
    checkAllAction_ = fileListMenu_->addAction(QString());
    checkAllAction_->setObjectName(QString::fromLatin1(control_name::kCheckAllAction));
    uncheckAllAction_ = fileListMenu_->addAction(QString());
    uncheckAllAction_->setObjectName(QString::fromLatin1(control_name::kUncheckAllAction));
    fileListMenu_->addSeparator();
    analysisOptionsAction_ = fileListMenu_->addAction(QString());
    analysisOptionsAction_->setObjectName(
        QString::fromLatin1(control_name::kAnalysisOptionsAction));
    phrasesAction_ = fileListMenu_->addAction(QString());
    phrasesAction_->setObjectName(QString::fromLatin1(control_name::kPhrasesAction));
    fieldCountsAction_ = fileListMenu_->addAction(QString());
    fieldCountsAction_->setObjectName(QString::fromLatin1(control_name::kFieldCountsAction));
    fileListMenu_->addSeparator();
    readSiteAction_ = fileListMenu_->addAction(QString());
    readSiteAction_->setObjectName(QString::fromLatin1(control_name::kReadSiteAction));
    EnableRunTableItems();
    BuildTableControls(box);
    return box;
}

QGroupBox* MainWindow::BuildButtonBox() {
    QGroupBox* box = NewBox(this, control_name::kButtonBox, QRect(0, 464, 767, 48));
    russianLabel_ =
        NewLanguageLabel(box, control_name::kRussianLabel, "Ru", QRect(120, 22, 16, 15));
    englishLabel_ =
        NewLanguageLabel(box, control_name::kEnglishLabel, "En", QRect(144, 22, 15, 15));
    closeButton_ = Named(new QPushButton(box), control_name::kCloseButton, QRect(656, 16, 100, 25));
    aboutButton_ = Named(new QPushButton(box), control_name::kAboutButton, QRect(8, 16, 100, 25));
    // In the free space between the language links and the Close button.
    statusLabel_ = Named(new QLabel(box), control_name::kStatusLabel, QRect(176, 22, 470, 15));
    return box;
}

void MainWindow::ConnectHandlers() {
    connect(folderButton_, &QToolButton::clicked, this, &MainWindow::ChooseFolder);
    connect(refreshButton_, &QToolButton::clicked, this, &MainWindow::RefreshFileList);
    // toggled is emitted for a change made by code as well as by a click, so a setChecked that
    // alters the state after this point runs the handler too.
    connect(subfoldersCheck_, &QCheckBox::toggled, this, &MainWindow::ToggleSubfolders);
    connect(keywordsCheck_, &QCheckBox::toggled, this, &MainWindow::ToggleKeywords);
    connect(unicodeCheck_, &QCheckBox::toggled, this, &MainWindow::ToggleUnicode);
    connect(countCheckedButton_, &QPushButton::clicked, this, &MainWindow::CountCheckedFiles);
    connect(saveButton_, &QPushButton::clicked, this, &MainWindow::SaveTable);
    connect(russianLabel_, &ClickLabel::clicked, this, &MainWindow::SwitchToRussian);
    connect(englishLabel_, &ClickLabel::clicked, this, &MainWindow::SwitchToEnglish);
    connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::ShowAbout);
    connect(closeButton_, &QPushButton::clicked, this, &MainWindow::CloseWindow);
    connect(checkAllAction_, &QAction::triggered, this, &MainWindow::CheckAll);
    connect(uncheckAllAction_, &QAction::triggered, this, &MainWindow::UncheckAll);
    connect(analysisOptionsAction_, &QAction::triggered, this, &MainWindow::ShowAnalysisOptions);
    connect(phrasesAction_, &QAction::triggered, this, &MainWindow::ShowPhrases);
    connect(fieldCountsAction_, &QAction::triggered, this, &MainWindow::ShowFieldCounts);
    connect(readSiteAction_, &QAction::triggered, this, &MainWindow::ReadSite);
    ConnectPassedOverList();
    // For a scroll area such as the list, the position is in viewport coordinates, so it is the
    // viewport that maps it to the screen.
    connect(fileListView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        fileListMenu_->popup(fileListView_->viewport()->mapToGlobal(pos));
    });
}

// Pass the language's own table, not a copy: ApplyKeysTexts tells English by comparing addresses,
// and a copy of the English texts would get Russian key hints.
void MainWindow::ApplyTexts(const MainWindowTexts& texts) {
    folderLabel_->setText(Text(texts.folderLabel));
    subfoldersCheck_->setText(Text(texts.subfoldersCheck));
    maskLabel_->setText(Text(texts.maskLabel));
    refreshButton_->setToolTip(Text(texts.refreshHint));
    keywordsCheck_->setText(Text(texts.keywordsCheck));
    unicodeCheck_->setText(Text(texts.unicodeCheck));
    unicodeCheck_->setToolTip(Text(texts.unicodeHint));
    resultTableModel_->SetTitles(Text(texts.wordsTitle), Text(texts.frequencyTitle));
    // The header paints its titles from the model, so it is asked to repaint once they have
    // changed.
    resultTableView_->horizontalHeader()->viewport()->update();
    countCheckedButton_->setText(Text(texts.countCheckedButton));
    saveButton_->setText(Text(texts.saveButton));
    checkAllAction_->setText(Text(texts.checkAllItem));
    uncheckAllAction_->setText(Text(texts.uncheckAllItem));
    analysisOptionsAction_->setText(Text(texts.analysisOptionsItem));
    phrasesAction_->setText(Text(texts.phrasesItem));
    fieldCountsAction_->setText(Text(texts.fieldCountsItem));
    readSiteAction_->setText(Text(texts.readSiteItem));
    ShowDroppedStatus();
    aboutButton_->setText(Text(texts.aboutButton));
    closeButton_->setText(Text(texts.closeButton));
    // Comes after the plain texts because it replaces the refresh button's tool tip, set above,
    // with one that also names the key.
    ApplyKeysTexts(texts);
    ApplyTableTexts();
}

}  // namespace lexoscope::ui
