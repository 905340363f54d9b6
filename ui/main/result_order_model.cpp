/*
 * Shows a source table's rows in another order by translating row numbers, leaving the source
 * untouched. NextResultOrder works out the order a header click asks for, SetOrder stores an
 * order, and Arrange rebuilds two vectors: proxy row to source row and the inverse, both empty
 * when rows map to themselves. Word orders compare ranks that MakeRanks works out from collation
 * keys; least first compares counts. A reset of the source drops mapping, ranks and counts before
 * its rows go, then returns the order to the run's.
 */
#include "ui/main/result_order_model.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace lexoscope::ui {

ResultOrder NextResultOrder(ResultOrder current, int clickedColumn) {
    if (clickedColumn == 0) {
        switch (current) {
            case ResultOrder::WordsAscending:
                return ResultOrder::WordsDescending;
            case ResultOrder::WordsDescending:
                return ResultOrder::Run;
            default:
                return ResultOrder::WordsAscending;
        }
    }
    if (clickedColumn == 1)
        return current == ResultOrder::Run ? ResultOrder::LeastFirst : ResultOrder::Run;
    return current;
}

int IndicatorColumn(ResultOrder order) {
    return order == ResultOrder::WordsAscending || order == ResultOrder::WordsDescending ? 0 : 1;
}

Qt::SortOrder IndicatorDirection(ResultOrder order) {
    return order == ResultOrder::WordsAscending || order == ResultOrder::LeastFirst
               ? Qt::AscendingOrder
               : Qt::DescendingOrder;
}

ResultOrderModel::ResultOrderModel(QObject* parent) : QIdentityProxyModel(parent) {
    SetLanguage(Language::English);
}

void ResultOrderModel::setSourceModel(QAbstractItemModel* source) {
    // The two lambdas below have this as their context, so this call removes them too. A former
    // source would otherwise go on clearing the mapping of the new one.
    if (sourceModel() != nullptr)
        disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    toSource_.clear();
    fromSource_.clear();
    ranks_.clear();
    counts_.clear();
    if (source == nullptr)
        return;
    // Connected after the base class's own handlers: the view has been told
    // of the reset when the mapping goes.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        toSource_.clear();
        fromSource_.clear();
        // MakeRanks judges by size whether its ranks still fit, so a new table with as many rows
        // would be sorted by the old ranks if they stayed.
        ranks_.clear();
        counts_.clear();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // The mapping is empty by now, so setting order_ is enough and Arrange isn't needed.
        if (order_ == ResultOrder::Run)
            return;
        order_ = ResultOrder::Run;
        emit OrderChanged();
    });
}

// QIdentityProxyModel would take row for a source row and pass it through mapFromSource, giving
// another row than asked for once the table is sorted. Here the proxy's row goes into the index as
// it is.
QModelIndex ResultOrderModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

// With toSource_ {2, 0, 1}, proxy row 0 reads source row 2, and fromSource_ {1, 2, 0} leads source
// row 2 back to proxy row 0.
QModelIndex ResultOrderModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || sourceModel() == nullptr)
        return {};
    const int row = toSource_.empty() ? proxyIndex.row()
                                      : toSource_[static_cast<std::size_t>(proxyIndex.row())];
    return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex ResultOrderModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    const int row = fromSource_.empty() ? sourceIndex.row()
                                        : fromSource_[static_cast<std::size_t>(sourceIndex.row())];
    return createIndex(row, sourceIndex.column());
}

void ResultOrderModel::sort(int column, Qt::SortOrder order) {
    if (column == 0) {
        SetOrder(order == Qt::AscendingOrder ? ResultOrder::WordsAscending
                                             : ResultOrder::WordsDescending);
    } else if (column == 1 && order == Qt::AscendingOrder) {
        SetOrder(ResultOrder::LeastFirst);
    } else {
        SetOrder(ResultOrder::Run);
    }
}

void ResultOrderModel::SetOrder(ResultOrder order) {
    if (order == order_)
        return;
    order_ = order;
    Arrange();
    emit OrderChanged();
}

void ResultOrderModel::SetLanguage(Language language) {
    collator_ =
        QCollator(QLocale(language == Language::Russian ? QLocale::Russian : QLocale::English));
    // Ranks made with the former collator no longer hold. The run's order and least first don't
    // use them, so their mapping stays.
    ranks_.clear();
    if (order_ == ResultOrder::WordsAscending || order_ == ResultOrder::WordsDescending)
        Arrange();
}

void ResultOrderModel::MakeRanks() {
    const int rows = sourceModel()->rowCount();
    if (ranks_.size() == static_cast<std::size_t>(rows) && counts_.size() == ranks_.size())
        return;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(rows));
    counts_.clear();
    counts_.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        keys.push_back(collator_.sortKey(sourceModel()->index(row, 0).data().toString()));
        counts_.push_back(sourceModel()->index(row, 1).data().toLongLong());
    }
    std::vector<int> byKey(static_cast<std::size_t>(rows));
    std::iota(byKey.begin(), byKey.end(), 0);
    const auto key = [&keys](int row) -> const QCollatorSortKey& {
        return keys[static_cast<std::size_t>(row)];
    };
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return key(a).compare(key(b)) < 0; });
    ranks_.assign(static_cast<std::size_t>(rows), 0);
    // Texts b, a, b sort to byKey {1, 0, 2}; row 1 keeps rank 0, row 0 gets 1, and row 2, equal to
    // row 0, gets 1 as well: ranks_ {1, 0, 1}.
    for (std::size_t i = 1; i < byKey.size(); ++i) {
        const bool equal = key(byKey[i - 1]).compare(key(byKey[i])) == 0;
        ranks_[static_cast<std::size_t>(byKey[i])] =
            ranks_[static_cast<std::size_t>(byKey[i - 1])] + (equal ? 0 : 1);
    }
}

void ResultOrderModel::Arrange() {
    // The views keep their selection in persistent indexes made on this signal.
    emit layoutAboutToBeChanged();
    // Taken through the old mapping before it is cleared: the source row is what stays the same
    // for a selected row while its proxy row changes.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        sources.append(mapToSource(index));
    const int rows = sourceModel() != nullptr ? sourceModel()->rowCount() : 0;
    toSource_.clear();
    fromSource_.clear();
    if (order_ != ResultOrder::Run && rows > 1) {
        MakeRanks();
        toSource_.resize(static_cast<std::size_t>(rows));
        std::iota(toSource_.begin(), toSource_.end(), 0);
        const auto rank = [this](int row) { return ranks_[static_cast<std::size_t>(row)]; };
        switch (order_) {
            case ResultOrder::WordsAscending:
                std::stable_sort(toSource_.begin(), toSource_.end(),
                                 [&](int a, int b) { return rank(a) < rank(b); });
                break;
            case ResultOrder::WordsDescending:
                // The comparison is turned round rather than the ascending result reversed, since
                // a reversal would put equal words in the opposite of the run's order.
                std::stable_sort(toSource_.begin(), toSource_.end(),
                                 [&](int a, int b) { return rank(a) > rank(b); });
                break;
            default:
                // Counts 5, 2, 2 reverse to source rows 2, 1, 0. The stable sort then keeps row 2
                // ahead of row 1, their counts being equal.
                std::reverse(toSource_.begin(), toSource_.end());
                std::stable_sort(toSource_.begin(), toSource_.end(), [this](int a, int b) {
                    return counts_[static_cast<std::size_t>(a)] <
                           counts_[static_cast<std::size_t>(b)];
                });
                break;
        }
        fromSource_.resize(toSource_.size());
        for (std::size_t row = 0; row < toSource_.size(); ++row)
            fromSource_[static_cast<std::size_t>(toSource_[row])] = static_cast<int>(row);
    }
    QModelIndexList moved;
    moved.reserve(sources.size());
    for (const QModelIndex& source : sources)
        moved.append(mapFromSource(source));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged();
}

}  // namespace lexoscope::ui
