#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "core/reading/buffers.h"
#include "core/text/codepage.h"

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
    // What the rows hold: code page bytes (a classic run) or UTF-8 (a
    // Unicode run). Set with the run that fills the table, before Reload.
    void SetRowsUtf8(bool utf8) { rowsUtf8_ = utf8; }
    bool RowsUtf8() const { return rowsUtf8_; }
    void Reload();

  private:
    const ResultTable* table_;
    const CodePage* codePage_;
    bool rowsUtf8_ = false;
    QStringList titles_;
};

}  // namespace lexoscope::ui
