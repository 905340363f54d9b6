#pragma once

#include <QCollator>
#include <QIdentityProxyModel>
#include <vector>

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The orders the word table can be shown in. The run's order is the table's
// own (most frequent first); the others are views of it.
enum class ResultOrder { Run, WordsAscending, WordsDescending, LeastFirst };

// What a click on the header's column title turns the order into: "Words"
// goes A to Z, Z to A, then back to the run's order; "Frequency" switches
// between the run's order and least first.
ResultOrder NextResultOrder(ResultOrder current, int clickedColumn);

// The column and direction of the header's sort indicator for an order: the
// run's order is shown as frequency, most first.
int IndicatorColumn(ResultOrder order);
Qt::SortOrder IndicatorDirection(ResultOrder order);

// The word table in the order chosen, over the model of the run's rows. Only
// the view changes: the buffers, and so saving, keep the run's order. A reset
// of the source (a new run) brings the run's order back.
//
// Words are ordered by the collation of the interface's language (Qt's,
// backed by ICU). The group texts are keyed and ranked once per table and
// language, so that a sort compares numbers, not strings made on the way.
// Equal words keep the run's order. Least first is the run's order reversed
// where counts are equal too: counts rise, and equal counts, which the run
// puts Z first, come A first.
class ResultOrderModel : public QIdentityProxyModel {
    Q_OBJECT
  public:
    explicit ResultOrderModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    // Column 0 sorts by words, column 1 by count (descending: the run's
    // order); a column below 0 is the run's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    ResultOrder Order() const { return order_; }
    void SetOrder(ResultOrder order);
    // Words collate by the rules of this language from now on.
    void SetLanguage(Language language);

  signals:
    // The order changed: chosen, or back to the run's with a new table.
    void OrderChanged();

  private:
    void Arrange();
    void MakeRanks();

    ResultOrder order_ = ResultOrder::Run;
    QCollator collator_;
    // Empty while the rows show in the run's order.
    std::vector<int> toSource_;
    std::vector<int> fromSource_;
    // Each row's place among the group texts collated (equal texts share
    // it) and its count, made when first needed for this table.
    std::vector<int> ranks_;
    std::vector<long long> counts_;
};

}  // namespace lexoscope::ui
