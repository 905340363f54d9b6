#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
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

    // The save dialog offering the file types of nameFilters ("Name (*.ext)",
    // the first chosen at first): the file to write, or nothing when the user
    // cancels. A name typed without a suffix gets the chosen type's.
    virtual std::optional<QString> ChooseSaveFile(QWidget* owner,
                                                  const QStringList& nameFilters) = 0;

    // Runs a window modal until it closes.
    virtual void RunModal(QDialog& dialog) = 0;
};

// Runs a built dialog until it is answered and returns its result code
// (QDialog::Accepted or Rejected).
using DialogRunner = std::function<int(QDialog& dialog)>;

// The real dialogs of the desktop. Without a runner each waits for the user
// in an event loop of its own. A test passes a runner that inspects the
// dialog as built, fills it in and answers it in place, with no loop at all.
std::unique_ptr<UserDialogs> MakeDesktopDialogs(DialogRunner run = {});

}  // namespace lexoscope::ui
