/*
 * Builds a dialog over one table of a run, the phrases or the counts by field. TableOf has the
 * formats code make the table as strings, the constructor copies it into a standard item model,
 * and a sort and filter proxy stands between that model and the view. Sorting by a title, the
 * filter box and copying go through the proxy, so what is copied is what is shown. Nothing of
 * details or texts is kept once the constructor is done.
 */
#include "ui/main/run_table_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "formats/extra_formats.h"
#include "ui/main/filter_edit.h"
#include "ui/main/filter_texts.h"

namespace lexoscope::ui {

namespace {

struct RunTableTexts {
    const char* phrasesTitle;
    const char* fieldCountsTitle;
    const char* countColumn;
};

const RunTableTexts kRussian = {"Фразы", "Счёт по полям", "Число"};
const RunTableTexts kEnglish = {"Phrases", "Counts by field", "Count"};

// What a numeric cell is sorted by.
constexpr int kSortRole = Qt::UserRole;

// The word table's row height.
constexpr int kRowHeight = 18;

// The table view of the dialog: whole rows, several at a time; Ctrl+C is
// the dialog's copy, not the view's copy of the current cell.
class RunTableView : public QTableView {
  public:
    RunTableView(std::function<void()> copy, QWidget* parent)
        : QTableView(parent), copy_(std::move(copy)) {
        setTabKeyNavigation(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setWordWrap(false);
        verticalHeader()->hide();
        verticalHeader()->setMinimumSectionSize(kRowHeight);
        verticalHeader()->setDefaultSectionSize(kRowHeight);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copy_();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

  private:
    std::function<void()> copy_;
};

// The field table with the group's count after the head: the HTML report
// leaves it to the word table beside it, this dialog stands alone.
formats::ExtraTable WithCounts(formats::ExtraTable table, const GroupDetails& details,
                               const char* countTitle) {
    // The count goes in as second column, so columns A and B become A, count, B. The table must
    // have at least one column for begin() + 1 to be valid.
    table.columns.insert(table.columns.begin() + 1, formats::ExtraTable::Column{countTitle, true});
    const std::vector<GroupDetail>& groups = details.Groups();
    // Row n is taken to be group n. The constructor reads as many cells from a row as there are
    // columns, so a row needs its count cell along with the new column.
    for (std::size_t row = 0; row < table.rows.size() && row < groups.size(); ++row) {
        table.rows[row].insert(table.rows[row].begin() + 1, std::to_string(groups[row].count));
    }
    return table;
}

formats::ExtraTable TableOf(RunTable table, const GroupDetails& details, const BufferText& texts,
                            Language language, const RunTableTexts& own) {
    // The details alone tell what the run counted.
    RunRequest counted;
    counted.byField = details.HasFields();
    const formats::RunReport report{
        .pagesRead = 0,
        .pagesPassedOver = 0,
        .details = details,
        .request = counted,
        .language = language == Language::Russian ? formats::ReportLanguage::Russian
                                                  : formats::ReportLanguage::English,
        .extraTables = {},
    };
    if (table == RunTable::Phrases) {
        // An empty table stands in where the details have no phrases, so that the optional isn't
        // read without a value.
        const PhraseTable none;
        return formats::PhrasesTable(report, details.Phrases() ? *details.Phrases() : none, texts);
    }
    return WithCounts(formats::FieldsTable(report, texts), details, own.countColumn);
}

}  // namespace

bool HasRunTable(const GroupDetails& details, RunTable table) {
    return table == RunTable::Phrases ? details.Phrases().has_value() : details.HasFields();
}

RunTableDialog::RunTableDialog(RunTable table, const GroupDetails& details, const BufferText& texts,
                               Language language, QWidget* parent)
    : QDialog(parent) {
    const RunTableTexts& own = language == Language::Russian ? kRussian : kEnglish;
    const bool phrases = table == RunTable::Phrases;
    setObjectName(QString::fromLatin1(phrases ? run_table_control::kPhrasesDialog
                                              : run_table_control::kFieldCountsDialog));
    setWindowTitle(QString::fromUtf8(phrases ? own.phrasesTitle : own.fieldCountsTitle));

    const formats::ExtraTable shown = TableOf(table, details, texts, language, own);
    title_ = new QLabel(QString::fromStdString(shown.title));
    title_->setObjectName(QString::fromLatin1(run_table_control::kTitleLabel));

    rows_ = new QStandardItemModel(static_cast<int>(shown.rows.size()),
                                   static_cast<int>(shown.columns.size()), this);
    for (std::size_t column = 0; column < shown.columns.size(); ++column) {
        auto* header = new QStandardItem(QString::fromStdString(shown.columns[column].name));
        // A first click puts the most first in a numeric column, A first in a text one.
        header->setData(
            int(shown.columns[column].numeric ? Qt::DescendingOrder : Qt::AscendingOrder),
            Qt::InitialSortOrderRole);
        rows_->setHorizontalHeaderItem(static_cast<int>(column), header);
    }
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        for (std::size_t column = 0; column < shown.columns.size(); ++column) {
            const QString cell = QString::fromStdString(shown.rows[row][column]);
            auto* item = new QStandardItem(cell);
            // The proxy compares values of the sort role: as doubles 9 comes before 10, as strings
            // 10 would come before 9.
            if (shown.columns[column].numeric) {
                item->setData(cell.toDouble(), kSortRole);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                // The sort role has to be filled here too, as the proxy doesn't fall back to the
                // displayed text.
                item->setData(cell, kSortRole);
                item->setToolTip(cell);  // a long phrase or head may be cut
            }
            rows_->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }

    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(rows_);
    sorted_->setSortRole(kSortRole);
    // Case folded, not collated: the order is the same on every system, and
    // the Cyrillic and Latin alphabets are in code point order but for ё.
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // The filter reads the display role, which setSortRole leaves alone, so it matches the text as
    // shown.
    sorted_->setFilterKeyColumn(0);
    sorted_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    view_ = new RunTableView(
        [this] {
            if (const QString text = SelectedRowsText(); !text.isEmpty())
                QApplication::clipboard()->setText(text);
        },
        this);
    view_->setObjectName(QString::fromLatin1(run_table_control::kTableView));
    view_->setModel(sorted_);
    // The run's own order until a title is clicked; a third click brings it back.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->horizontalHeader()->setSortIndicatorClearable(true);
    // Turning sorting on sorts at once by the header's indicator, so the indicator is set to no
    // column beforehand. Left at a column, it would open the dialog sorted by that column.
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view_->resizeColumnsToContents();

    const FilterTexts& filterTexts = FilterTextsFor(language);
    filter_ = new FilterEdit(
        [this] {
            if (filter_->text().isEmpty())
                return false;
            filter_->clear();
            return true;
        },
        this);
    filter_->setObjectName(QString::fromLatin1(run_table_control::kFilterEdit));
    filter_->setPlaceholderText(QString::fromUtf8(filterTexts.rowFilterPlaceholder));
    filter_->setToolTip(QString::fromUtf8(filterTexts.rowFilterHint));
    // The text is matched literally, so a dot or an asterisk stands for itself, and an empty box
    // lets every row through.
    connect(filter_, &QLineEdit::textChanged, sorted_,
            &QSortFilterProxyModel::setFilterFixedString);
    auto* find = new QShortcut(QKeySequence::Find, this);
    // The shortcut belongs to the dialog, so it works from the table as well; selecting the old
    // text lets typing replace it.
    connect(find, &QShortcut::activated, this, [this] {
        filter_->setFocus(Qt::ShortcutFocusReason);
        filter_->selectAll();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->setObjectName(QString::fromLatin1(run_table_control::kButtons));
    // Close has the reject role, so the button box reports it as rejected, and the button ends the
    // dialog the way Esc does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // title_ and buttons were made without a parent; the layout gives them the dialog as theirs,
    // and with it their ownership.
    layout->addWidget(title_);
    layout->addWidget(filter_);
    layout->addWidget(view_);
    layout->addWidget(buttons);
    resize(phrases ? 480 : 720, 420);
}

QString RunTableDialog::SelectedRowsText() const {
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    // selectedRows gives no promised order: rows picked with Ctrl held could come in the order of
    // the clicks. The row numbers compared are the proxy's, so the lines follow the order on
    // screen.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& row : rows) {
        for (int column = 0; column < sorted_->columnCount(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            // Read through sorted_, as row is a proxy row; the same number in rows_ may be another
            // row after sorting or filtering. A row with cells word and 12 becomes word, a tab, 12
            // and a line feed.
            text += sorted_->index(row.row(), column).data().toString();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace lexoscope::ui
