#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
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

    std::size_t Count() const { return items_.size(); }
    const std::string& Item(std::size_t row) const { return items_[row]; }
    bool IsChecked(std::size_t row) const { return checked_[row] != 0; }
    void SetAllChecked(bool checked);

  private:
    std::vector<std::string> items_;
    std::vector<char> checked_;
    std::vector<std::string> queued_;
    QElapsedTimer sincePublish_;
};

}  // namespace lexoscope::ui
