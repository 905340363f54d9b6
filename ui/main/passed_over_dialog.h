#pragma once

#include <QDialog>
#include <vector>

#include "ui/main/progress_texts.h"

namespace lexoscope::ui {

// The controls of the dialog by name, for the tests.
namespace passed_over_control {
inline constexpr const char* kDialog = "PassedOverDialog";
inline constexpr const char* kList = "PassedOverList";
inline constexpr const char* kCloseButton = "CloseButton";
}  // namespace passed_over_control

// Lists what the last run or scan passed over: the path and the reason of
// each, in the order met.
class PassedOverDialog : public QDialog {
    Q_OBJECT
  public:
    PassedOverDialog(const std::vector<PassedOverItem>& items, Language language,
                     QWidget* parent = nullptr);
};

}  // namespace lexoscope::ui
