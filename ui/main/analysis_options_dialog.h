#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/runs/run_request.h"

#include "ui/dialogs/language.h"
#include "ui/main/settings.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QListWidget;
class QSpinBox;

namespace lexoscope::ui {

// The controls of the options dialog by name, for the tests.
namespace options_control {
inline constexpr const char* kDialog = "AnalysisOptionsDialog";
inline constexpr const char* kDropRepeatedCheck = "DropRepeatedCheck";
inline constexpr const char* kShareSpin = "DropRepeatedShare";
inline constexpr const char* kPhrasesCombo = "PhrasesCombo";
inline constexpr const char* kByFieldCheck = "ByFieldCheck";
inline constexpr const char* kMainContentCheck = "MainContentCheck";
inline constexpr const char* kStopWordsCombo = "StopWordsCombo";
inline constexpr const char* kLanguageList = "StopWordLanguages";
inline constexpr const char* kCodePageCombo = "CodePageCombo";
}  // namespace options_control

// The counting options: left-out repeated fragments and their share,
// phrases, the split by field, the stop words and the main content alone,
// each off at first, and the code page of the classic reading. Opened from
// the file list's pop-up menu and the options button; the caller stores what
// it was given back.
// The options go into request: an option the request's rules refuse with the
// others chosen (RunRequest::Validate) is turned off and cannot be chosen.
class AnalysisOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    AnalysisOptionsDialog(const AnalysisOptions& options, RunRequest request, Language language,
                          QWidget* parent = nullptr);

    AnalysisOptions Chosen() const;

    // The code page choice, stored apart from the options: none for "by the
    // system", whose page systemName is; then the code pages Open accepts.
    void SetCodePageChoice(const std::optional<std::string>& stored, const std::string& systemName);
    std::optional<std::string> ChosenCodePage() const;

  private:
    void EnableDependents();
    void RefuseWhatTheRulesForbid();
    // The rule the request breaks with these options, if any.
    std::optional<RequestConflict> ConflictWith(const AnalysisOptions& options) const;

    RunRequest request_;
    Language language_;
    bool refusing_ = false;

    QCheckBox* dropRepeated_ = nullptr;
    QSpinBox* share_ = nullptr;
    QComboBox* phrases_ = nullptr;
    QCheckBox* byField_ = nullptr;
    QCheckBox* mainContent_ = nullptr;
    QComboBox* stopWords_ = nullptr;
    QListWidget* languages_ = nullptr;
    QComboBox* codePage_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace lexoscope::ui
