#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "fetch/site_fetch.h"
#include "ui/dialogs/language.h"
#include "ui/main/settings.h"
#include "ui/main/user_dialogs.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace lexoscope::ui {

// The controls of the dialog by name, for the tests.
namespace site_reading_control {
inline constexpr const char* kDialog = "SiteReadingDialog";
inline constexpr const char* kUrlEdit = "SiteUrlEdit";
inline constexpr const char* kMaxPagesSpin = "MaxPagesSpin";
inline constexpr const char* kDepthSpin = "DepthSpin";
inline constexpr const char* kSitemapsCheck = "SitemapsCheck";
inline constexpr const char* kFolderEdit = "SaveFolderEdit";
inline constexpr const char* kFolderButton = "SaveFolderButton";
}  // namespace site_reading_control

// The folder a fetch of a URL saves into when none is chosen.
using DefaultFolderOf = std::function<std::string(const std::string& url)>;

// What to read of a site and where to save it, asked before the reading
// starts. OK takes only an http or https address; another is refused with
// a message through dialogs and the dialog stays open. An empty folder field
// shows the folder the fetch would make.
class SiteReadingDialog : public QDialog {
    Q_OBJECT
  public:
    SiteReadingDialog(const SiteReadingChoice& choice, Language language, UserDialogs& dialogs,
                      DefaultFolderOf defaultFolder, QWidget* parent = nullptr);

    SiteReadingChoice Chosen() const;

    void accept() override;

  private:
    void ShowDefaultFolder();
    void ChooseFolder();

    Language language_;
    UserDialogs& dialogs_;
    DefaultFolderOf defaultFolder_;
    QLineEdit* url_ = nullptr;
    QSpinBox* maxPages_ = nullptr;
    QSpinBox* depth_ = nullptr;
    QCheckBox* sitemaps_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QToolButton* folderButton_ = nullptr;
};

// Whether text is an http or https address the fetch can start from.
bool IsSiteAddress(const std::string& text);

// The host of an address as the status line names it, with its port when
// not the scheme's own.
QString SiteHost(const std::string& url);

// The fetch the choice asks for, the rest of the request at its defaults.
fetch::FetchRequest SiteFetchRequest(const SiteReadingChoice& choice);

}  // namespace lexoscope::ui
