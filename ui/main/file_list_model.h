#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QString>
#include <string>
#include <vector>

namespace lexoscope::ui {

// The items of the file list: paths relative to the chosen folder, each with
// its check mark, in the order they were added.
//
// A scan adds items one by one while the window repaints between them. Each
// insertion makes the view lay out all rows again, so items wait in a queue
// and join the list in batches: at most every kPublishInterval, and at once
// when the scan ends (Publish).
//
// A filter narrows the rows to the items whose path, as shown, contains its
// text without regard to case. The rows, and with them Count, Item,
// IsChecked and SetAllChecked, are the items shown; hidden items keep their
// check marks. With no filter every item is shown.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int kPublishInterval = 40;  // ms

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Removes every item, queued ones too.
    void Clear();
    void Append(std::string item);
    void PublishIfDue();
    void Publish();

    std::size_t Count() const { return Filtered() ? shown_.size() : items_.size(); }
    const std::string& Item(std::size_t row) const { return items_[ItemOf(row)]; }
    bool IsChecked(std::size_t row) const { return checked_[ItemOf(row)] != 0; }
    void SetAllChecked(bool checked);

    // Shows only the items whose path contains text; an empty text shows
    // all. Rows that stay shown keep their selection.
    void SetFilter(const QString& text);
    const QString& Filter() const { return filter_; }
    // Every item, shown or not.
    std::size_t TotalCount() const { return items_.size(); }

  private:
    bool Filtered() const { return !filter_.isEmpty(); }
    std::size_t ItemOf(std::size_t row) const { return Filtered() ? shown_[row] : row; }
    bool Matches(const std::string& item) const;

    std::vector<std::string> items_;
    std::vector<char> checked_;
    QString filter_;
    // The items shown while there is a filter, in list order.
    std::vector<std::size_t> shown_;
    std::vector<std::string> queued_;
    QElapsedTimer sincePublish_;
};

}  // namespace lexoscope::ui
