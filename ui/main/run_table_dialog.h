#pragma once

#include <QDialog>

#include "core/reading/buffer_text.h"
#include "core/tables/group_details.h"
#include "ui/dialogs/language.h"

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace lexoscope::ui {

// The controls of the run table dialog by name, for the tests.
namespace run_table_control {
inline constexpr const char* kPhrasesDialog = "PhrasesDialog";
inline constexpr const char* kFieldCountsDialog = "FieldCountsDialog";
inline constexpr const char* kTitleLabel = "RunTableTitle";
inline constexpr const char* kTableView = "RunTableView";
inline constexpr const char* kButtons = "RunTableButtons";
inline constexpr const char* kFilterEdit = "RunTableFilter";
}  // namespace run_table_control

// The tables a run keeps besides the word table, when it was asked for them.
enum class RunTable { Phrases, FieldCounts };

// Whether the run behind details has that table to show.
bool HasRunTable(const GroupDetails& details, RunTable table);

// One of those tables, read-only: the rows as the run left them until a
// column's title is clicked, which sorts by it (numbers as numbers). Ctrl+C
// copies the selected rows as tab-separated lines, Esc closes it. The texts
// are those of the saved HTML report, in the interface's language.
//
// Rows are as high as the word table's. A filter box above them (Ctrl+F)
// keeps the rows whose first column, the phrase or the group, contains its
// text without regard to case; Esc in it empties it first.
class RunTableDialog : public QDialog {
    Q_OBJECT
  public:
    // details must have the table (HasRunTable); texts tells how its texts
    // are held.
    RunTableDialog(RunTable table, const GroupDetails& details, const BufferText& texts,
                   Language language, QWidget* parent = nullptr);

    // The selected rows in the order shown, cells set apart by tabs, each
    // line ended by a line feed: what Ctrl+C copies.
    QString SelectedRowsText() const;

  private:
    QLabel* title_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* filter_ = nullptr;
};

}  // namespace lexoscope::ui
