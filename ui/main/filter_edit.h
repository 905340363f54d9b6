#pragma once

#include <QLineEdit>
#include <functional>

namespace lexoscope::ui {

namespace control_name {
// Added to the design: the file list's filter box.
inline constexpr const char* kFileFilterEdit = "FileFilterEdit";
}  // namespace control_name

// A filter box: Esc is handed to onEscape, which tells whether it took the
// key; a key it leaves goes on to the window (a dialog closes).
class FilterEdit : public QLineEdit {
  public:
    FilterEdit(std::function<bool()> onEscape, QWidget* parent)
        : QLineEdit(parent), onEscape_(std::move(onEscape)) {
        setClearButtonEnabled(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<bool()> onEscape_;
};

}  // namespace lexoscope::ui
