#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

namespace lexoscope::ui {

// Everything of the main window that waits for the user in a modal loop.
// Tests put their own answers in its place, so nothing blocks.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A message box with the error icon and one OK button.
    virtual void ShowError(QWidget* owner, const QString& caption, const QString& text) = 0;

    // The folder chooser: the chosen folder, or nothing when the user cancels.
    virtual std::optional<std::string> ChooseFolder(const QString& title,
                                                    const std::string& initialFolder) = 0;

    // The save dialog: the file to write, or nothing when the user cancels.
    virtual std::optional<QString> ChooseSaveFile(QWidget* owner) = 0;

    // Runs a window modal until it closes.
    virtual void RunModal(QDialog& dialog) = 0;
};

// The real dialogs of the desktop.
std::unique_ptr<UserDialogs> MakeDesktopDialogs();

}  // namespace lexoscope::ui
