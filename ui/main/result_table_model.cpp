/*
 * Reads cells straight from the analysis's result table when a view asks, turning stored bytes
 * into QString as UTF-8 or through the code page. The table and code page are held by pointer, so
 * both must outlive the model.
 */
#include "ui/main/result_table_model.h"

namespace lexoscope::ui {

ResultTableModel::ResultTableModel(const ResultTable& table, const CodePage& codePage,
                                   QObject* parent)
    : QAbstractTableModel(parent), table_(&table), codePage_(&codePage) {}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_->Count());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    // A group cut short by the column can be read whole in its tool tip.
    const bool toolTip = role == Qt::ToolTipRole && index.column() == 0;
    // The table can change before Reload, so a row from an older index is checked against the
    // present count.
    if ((role != Qt::DisplayRole && !toolTip) || !index.isValid() || index.row() >= rowCount())
        return {};
    const ResultRow& row = table_->Rows()[static_cast<std::size_t>(index.row())];
    const std::string& bytes = index.column() == 0 ? row.key : row.value;
    if (rowsUtf8_)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // 8-bit text of the analysis's code page.
    const std::u16string text = codePage_->Widen(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Until SetTitles is called titles_ is empty, and the base class's default header shows.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles_.size()) {
        return titles_[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultTableModel::SetTitles(const QString& words, const QString& frequency) {
    titles_ = {words, frequency};
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void ResultTableModel::Reload() {
    // Nothing happens between the two calls because the rows have already changed; the reset makes
    // views read them again and ResultOrderModel drop its mapping.
    beginResetModel();
    endResetModel();
}

}  // namespace lexoscope::ui
