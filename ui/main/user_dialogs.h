#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// What the save dialog is asked for.
struct SaveRequest {
    // The file types ("Name (*.ext)"), the first chosen at first.
    QStringList nameFilters{};
    // The folder the table was made of and the name suggested there, without
    // a suffix: the chosen type's is added. Empty: none.
    QString folder{};
    QString suggestedName{};
    // The language of the interface: Qt's own texts of the dialog follow it.
    Language language = Language::English;
};

// Everything of the main window that waits for the user in a modal loop.
// Tests put their own answers in its place, so nothing blocks.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A message box with the error icon and one OK button.
    virtual void ShowError(QWidget* owner, const QString& caption, const QString& text) = 0;

    // The folder chooser: the chosen folder, or nothing when the user cancels.
    // It offers the recent folders (most recent first) to go to at once.
    virtual std::optional<std::string> ChooseFolder(
        const QString& title, const std::string& initialFolder,
        const std::vector<std::string>& recentFolders = {}) = 0;

    // The save dialog offering the request's file types: the file to write,
    // or nothing when the user cancels. A name typed without a suffix gets the
    // chosen type's. At its first use, and whenever the request names another
    // folder than at the last file saved, it suggests the request's name in
    // the request's folder; else it starts with the file saved last. The type
    // chosen last stays chosen.
    virtual std::optional<QString> ChooseSaveFile(QWidget* owner, const SaveRequest& request) = 0;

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
