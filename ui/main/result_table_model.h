#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "core/buffers.h"
#include "core/codepage.h"

namespace lexoscope::ui {

// Shows the result table of the analysis as two columns, group and count.
// The rows stay in the analysis's buffer; call Reload after it changed.
class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    ResultTableModel(const ResultTable& table, const CodePage& codePage, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetTitles(const QString& words, const QString& frequency);
    void Reload();

  private:
    const ResultTable* table_;
    const CodePage* codePage_;
    QStringList titles_;
};

}  // namespace lexoscope::ui
