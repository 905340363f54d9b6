// The word table's order and the file list's filter.

#include <QGroupBox>
#include <QHeaderView>
#include <QListView>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <algorithm>

#include "ui/main/control_names.h"
#include "ui/main/file_list_model.h"
#include "ui/main/filter_edit.h"
#include "ui/main/filter_texts.h"
#include "ui/main/main_window.h"
#include "ui/main/result_order_model.h"
#include "ui/main/result_table_model.h"

namespace lexoscope::ui {

namespace {

// The free strip of the list box above the splitter: the filter box lies in
// it, from the list's left edge, as wide as the list but never narrower.
constexpr int kFilterTop = 0;
constexpr int kFilterHeight = 15;
constexpr int kFilterLeft = 2;
constexpr int kFilterMinWidth = 160;

}  // namespace

QAbstractItemModel* MainWindow::OrderedResultTable() {
    resultOrder_ = new ResultOrderModel(this);
    resultOrder_->setSourceModel(resultTableModel_);
    return resultOrder_;
}

void MainWindow::BuildTableControls(QGroupBox* listBox) {
    QHeaderView* header = resultTableView_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The header would flip its arrow by its own rule; the order's rule wins.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        resultOrder_->SetOrder(NextResultOrder(resultOrder_->Order(), column));
        ShowResultOrder();
    });
    connect(resultOrder_, &ResultOrderModel::OrderChanged, this, &MainWindow::ShowResultOrder);
    ShowResultOrder();

    fileFilterEdit_ = new FilterEdit(
        [this] {
            CloseFileFilter();
            return true;
        },
        listBox);
    fileFilterEdit_->setObjectName(QString::fromLatin1(control_name::kFileFilterEdit));
    // The style's frame needs more than the strip's 15 px: a thin line instead.
    fileFilterEdit_->setFrame(false);
    fileFilterEdit_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid palette(mid); padding: 0 2px; }"));
    fileFilterEdit_->hide();
    connect(fileFilterEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { fileListModel_->SetFilter(text); });
    if (auto* splitter = listBox->findChild<QSplitter*>(control_name::kSplitter)) {
        connect(splitter, &QSplitter::splitterMoved, this, &MainWindow::PlaceFileFilter);
    }
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &MainWindow::ShowFileFilter);
}

void MainWindow::ApplyTableTexts() {
    const FilterTexts& texts = FilterTextsFor(language_);
    fileFilterEdit_->setPlaceholderText(QString::fromUtf8(texts.fileFilterPlaceholder));
    fileFilterEdit_->setToolTip(QString::fromUtf8(texts.fileFilterHint));
    resultOrder_->SetLanguage(language_);
}

void MainWindow::ShowResultOrder() {
    resultTableView_->horizontalHeader()->setSortIndicator(
        IndicatorColumn(resultOrder_->Order()), IndicatorDirection(resultOrder_->Order()));
}

void MainWindow::PlaceFileFilter() {
    const int width =
        std::max(fileListView_->isVisible() ? fileListView_->width() : 0, kFilterMinWidth);
    fileFilterEdit_->setGeometry(kFilterLeft, kFilterTop, width, kFilterHeight);
}

void MainWindow::ShowFileFilter() {
    if (busy_)
        return;
    PlaceFileFilter();
    // Just before the list in the Tab order, wherever the list stands in it:
    // after the widget before the list and its holders (the splitter).
    QWidget* before = fileListView_->previousInFocusChain();
    while (before != this && (before == fileFilterEdit_ || before->isAncestorOf(fileListView_)))
        before = before->previousInFocusChain();
    if (before != this)
        setTabOrder(before, fileFilterEdit_);
    fileFilterEdit_->show();
    fileFilterEdit_->raise();
    fileFilterEdit_->setFocus(Qt::ShortcutFocusReason);
    fileFilterEdit_->selectAll();
}

void MainWindow::CloseFileFilter() {
    const bool hadFocus = fileFilterEdit_->hasFocus();
    fileFilterEdit_->clear();
    fileFilterEdit_->hide();
    if (hadFocus)
        fileListView_->setFocus(Qt::OtherFocusReason);
}

}  // namespace lexoscope::ui
