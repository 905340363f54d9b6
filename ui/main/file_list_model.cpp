/*
 * Serves a checkable list from two parallel vectors, items_ and checked_, which share one item
 * number. A view row becomes an item number through ItemOf: by way of shown_ while a filter is
 * set, unchanged otherwise. New items wait in queued_ and turn into rows only in Publish, which
 * PublishIfDue calls at intervals and SetAllChecked calls before it marks anything.
 */
#include "ui/main/file_list_model.h"

#include <QFile>
#include <algorithm>

namespace lexoscope::ui {

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Count());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t row = ItemOf(static_cast<std::size_t>(index.row()));
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // Paths are bytes in the file system's encoding.
            return QFile::decodeName(items_[row].c_str());
        case Qt::CheckStateRole:
            return checked_[row] ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole) {
        return false;
    }
    // The mark is kept by item number, so it survives a change of filter. A partly checked value
    // is stored as unchecked.
    checked_[ItemOf(static_cast<std::size_t>(index.row()))] =
        value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void FileListModel::Clear() {
    beginResetModel();
    items_.clear();
    checked_.clear();
    shown_.clear();
    queued_.clear();
    endResetModel();
    // Starting the clock here makes the first batch after a clear wait for the interval too.
    sincePublish_.start();
}

void FileListModel::Append(std::string item) {
    queued_.push_back(std::move(item));
}

void FileListModel::PublishIfDue() {
    // A clock that was never started counts as due. After a batch at 0 ms, an item offered at 25
    // ms waits and a call at 40 ms publishes it.
    if (!queued_.empty() && sincePublish_.isValid() && sincePublish_.elapsed() < kPublishInterval) {
        return;
    }
    Publish();
}

void FileListModel::Publish() {
    sincePublish_.start();
    if (queued_.empty())
        return;
    const int first = rowCount();
    // While a filter narrows the list, the items that pass it join the rows.
    std::vector<char> shows(queued_.size(), 1);
    if (Filtered()) {
        for (std::size_t i = 0; i < queued_.size(); ++i)
            shows[i] = Matches(queued_[i]) ? 1 : 0;
    }
    const auto added = static_cast<int>(std::count(shows.begin(), shows.end(), 1));
    // The view must hear the exact new rows before the vectors grow: with 3 rows shown and 2 of 5
    // queued items matching, rows 3 to 4. When the filter hides the whole batch there is no valid
    // range to announce, yet the items are still stored.
    if (added > 0)
        beginInsertRows(QModelIndex(), first, first + added - 1);
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        // Before the push, items_.size() is the number the new item is about to get.
        if (Filtered() && shows[i] != 0)
            shown_.push_back(items_.size());
        items_.push_back(std::move(queued_[i]));
        checked_.push_back(0);
    }
    queued_.clear();
    if (added > 0)
        endInsertRows();
}

void FileListModel::SetAllChecked(bool checked) {
    // During a scan, every item found so far counts, also those still queued.
    Publish();
    if (Count() == 0)
        return;
    if (Filtered()) {
        for (const std::size_t item : shown_)
            checked_[item] = checked ? 1 : 0;
    } else {
        std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
    }
    // The return on an empty list above keeps both of these indexes valid.
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

bool FileListModel::Matches(const std::string& item) const {
    return QFile::decodeName(item.c_str()).contains(filter_, Qt::CaseInsensitive);
}

void FileListModel::SetFilter(const QString& text) {
    if (text == filter_)
        return;
    // A layout change, not a reset: the selection and the current item
    // follow their items, or go when theirs is hidden.
    emit layoutAboutToBeChanged();
    // ItemOf depends on filter_ and shown_, so the old rows must be turned into item numbers
    // before either changes.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> items;
    items.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        items.push_back(ItemOf(static_cast<std::size_t>(index.row())));
    filter_ = text;
    shown_.clear();
    std::vector<int> rowOf;
    if (Filtered()) {
        // The inverse of shown_, with -1 for a hidden item: if items 1 and 4 of 5 match, shown_ is
        // {1, 4} and rowOf is {-1, 0, -1, -1, 1}.
        rowOf.assign(items_.size(), -1);
        for (std::size_t item = 0; item < items_.size(); ++item) {
            if (Matches(items_[item])) {
                rowOf[item] = static_cast<int>(shown_.size());
                shown_.push_back(item);
            }
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = Filtered() ? rowOf[items[i]] : static_cast<int>(items[i]);
        after.append(row < 0 ? QModelIndex()
                             : index(row, before[static_cast<qsizetype>(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

}  // namespace lexoscope::ui
