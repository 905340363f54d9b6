#include "ui/main/file_list_model.h"

#include <QFile>

namespace lexoscope::ui {

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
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
    checked_[static_cast<std::size_t>(index.row())] =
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
    queued_.clear();
    endResetModel();
    sincePublish_.start();
}

void FileListModel::Append(std::string item) {
    queued_.push_back(std::move(item));
}

void FileListModel::PublishIfDue() {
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
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(queued_.size()) - 1);
    for (std::string& item : queued_) {
        items_.push_back(std::move(item));
        checked_.push_back(0);
    }
    queued_.clear();
    endInsertRows();
}

void FileListModel::SetAllChecked(bool checked) {
    // During a scan, every item found so far counts, also those still queued.
    Publish();
    if (items_.empty())
        return;
    std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

}  // namespace lexoscope::ui
