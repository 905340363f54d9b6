// The keyboard, the counting options button and the code page of the main
// window: member functions of MainWindow (main_window.h).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

#include "core/text/error.h"
#include "ui/dialogs/click_label.h"
#include "ui/main/analysis_options_dialog.h"
#include "ui/main/code_page_choice.h"
#include "ui/main/keys_texts.h"
#include "ui/main/main_window.h"
#include "ui/main/result_table_model.h"
#include "ui/main/settings.h"

namespace lexoscope::ui {

namespace {

// The keys as the tool tips name them, the same in both languages.
constexpr const char* kChooseFolderKeys = "Ctrl+O";
constexpr const char* kRefreshKeys = "F5";
constexpr const char* kSaveKeys = "Ctrl+S";
constexpr const char* kCountKeys = "Ctrl+Enter";
constexpr const char* kAboutKeys = "F1";

}  // namespace

void MainWindow::BuildKeyboard() {
    // Tab reaches them; a click leaves the focus where it was, as before.
    folderButton_->setFocusPolicy(Qt::TabFocus);
    refreshButton_->setFocusPolicy(Qt::TabFocus);

    // In Panel1's free space right of the Save button, on the designed
    // buttons' line.
    optionsButton_ = new QPushButton(saveButton_->parentWidget());
    optionsButton_->setObjectName(QString::fromLatin1(control_name::kOptionsButton));
    optionsButton_->setGeometry(318, 328, 150, 25);
    connect(optionsButton_, &QPushButton::clicked, this, &MainWindow::ShowAnalysisOptions);

    // The designed order with the new stops beside their neighbours: each
    // tool button after its field, the options after Save, the language
    // links after About.
    setTabOrder(folderEdit_, folderButton_);
    setTabOrder(folderButton_, subfoldersCheck_);
    setTabOrder(maskEdit_, refreshButton_);
    setTabOrder(refreshButton_, keywordsCheck_);
    setTabOrder(saveButton_, optionsButton_);
    setTabOrder(optionsButton_, closeButton_);
    setTabOrder(aboutButton_, russianLabel_);
    setTabOrder(russianLabel_, englishLabel_);

    // Every command checks the run itself; during a checked-files run the
    // window is disabled and takes no keys at all.
    const auto unlessBusy = [this](void (MainWindow::*command)()) {
        return [this, command] {
            if (!busy_)
                (this->*command)();
        };
    };
    const auto add = [this](const QKeySequence& keys, const std::function<void()>& command) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_O), unlessBusy(&MainWindow::ChooseFolder));
    add(QKeySequence(Qt::Key_F5), unlessBusy(&MainWindow::RefreshFileList));
    add(QKeySequence(Qt::CTRL | Qt::Key_S), unlessBusy(&MainWindow::SaveTable));
    add(QKeySequence(Qt::CTRL | Qt::Key_A), unlessBusy(&MainWindow::CheckAllByKeyboard));
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), unlessBusy(&MainWindow::UncheckAll));
    add(QKeySequence(Qt::CTRL | Qt::Key_Return), unlessBusy(&MainWindow::CountCheckedFiles));
    add(QKeySequence(Qt::CTRL | Qt::Key_Enter), unlessBusy(&MainWindow::CountCheckedFiles));
    add(QKeySequence(Qt::SHIFT | Qt::Key_F10), unlessBusy(&MainWindow::ShowMenuByKeyboard));
    add(QKeySequence(Qt::Key_Menu), unlessBusy(&MainWindow::ShowMenuByKeyboard));
    add(QKeySequence(Qt::Key_F1), unlessBusy(&MainWindow::ShowAbout));

    // Shown in the menu only: the window's shortcuts above do the work.
    for (QAction* action : {checkAllAction_, uncheckAllAction_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    checkAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    uncheckAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

void MainWindow::ApplyKeysTexts(const MainWindowTexts& texts) {
    // The designed texts, shown before start-up, are the Russian ones.
    const KeysTexts& keys = KeysTextsFor(
        &texts == &TextsFor(Language::English) ? Language::English : Language::Russian);
    const auto withKeys = [&](const char* tip, const char* shortcut) {
        return Text(keys.withShortcut).arg(Text(tip), QString::fromLatin1(shortcut));
    };
    folderButton_->setToolTip(withKeys(keys.folderHint, kChooseFolderKeys));
    refreshButton_->setToolTip(withKeys(texts.refreshHint, kRefreshKeys));
    countCheckedButton_->setToolTip(withKeys(texts.countCheckedButton, kCountKeys));
    saveButton_->setToolTip(withKeys(texts.saveButton, kSaveKeys));
    aboutButton_->setToolTip(withKeys(texts.aboutButton, kAboutKeys));
    optionsButton_->setText(Text(texts.analysisOptionsItem));
}

void MainWindow::CheckAllByKeyboard() {
    // In the word table Ctrl+A selects its rows, for Ctrl+C; in a text
    // field the field keeps the key for itself.
    if (QApplication::focusWidget() == resultTableView_) {
        resultTableView_->selectAll();
        return;
    }
    CheckAll();
}

void MainWindow::ShowMenuByKeyboard() {
    // A text field opens its own menu, as the key does anywhere else.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        return;
    }
    // Under the current item when it is in sight, else at the list's corner.
    QPoint at(0, 0);
    const QModelIndex current = fileListView_->currentIndex();
    if (current.isValid()) {
        const QRect item = fileListView_->visualRect(current);
        if (fileListView_->viewport()->rect().intersects(item))
            at = item.bottomLeft();
    }
    fileListMenu_->popup(fileListView_->viewport()->mapToGlobal(at));
}

// ---------------------------------------------------------------- code page

std::string MainWindow::SystemCodePage() const {
    return SystemCodePageName(language_, systemLocale_());
}

void MainWindow::ApplyCodePageChoice() {
    std::optional<std::string> stored;
    try {
        stored = Settings().CodePage();
    } catch (const Error&) {
        // Reported at start-up: the system's page serves.
    }
    std::string name = stored.value_or(SystemCodePage());
    if (name == codePageChoice_)
        return;
    try {
        // Assigned in place: the buffers and the table refer to this object.
        *codePage_ = CodePage::Open(name);
    } catch (const Error&) {
        name = SystemCodePage();
        *codePage_ = CodePage::Open(name);
    }
    codePageChoice_ = name;
}

void MainWindow::OfferCodePages(AnalysisOptionsDialog& dialog) const {
    dialog.SetCodePageChoice(Settings().CodePage(), SystemCodePage());
}

void MainWindow::StoreCodePage(const AnalysisOptionsDialog& dialog) {
    Settings().SetCodePage(dialog.ChosenCodePage());
}

void MainWindow::AppendCodePageHint(QStringList& parts) const {
    if (!resultTableModel_->RowsUtf8() && RowsLookLikeUtf8(buffers_->table))
        parts.append(Text(KeysTextsFor(language_).utf8Hint));
}

}  // namespace lexoscope::ui
