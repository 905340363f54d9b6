#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/runs/run_request.h"
#include "ui/dialogs/language.h"
#include "ui/main/settings_store.h"

namespace lexoscope::ui {

// The counting options of the options dialog, as stored.
struct AnalysisOptions {
    static constexpr int kDefaultShare = 50;
    int dropRepeatedShare = 0;  // percent of the checked pages; 0: off
    int phrases = 0;            // 2 or 3 words; 0: off
    bool byField = false;
    std::string stopWords{};   // "auto" or codes such as "de,en"; empty: off
    bool mainContent = false;  // only each page's main content; the run reads Unicode
    bool operator==(const AnalysisOptions&) const = default;

    // Puts the options into a run's request; the repeated fragments only
    // into a checked-files run's (RequestConflict::DropRepeatedWithoutChecked).
    // Throws Error for stop words that are not stored as they should be.
    void ApplyTo(RunRequest& request) const;
};

// What the site reading's dialog asks for, as stored.
struct SiteReadingChoice {
    static constexpr int kDefaultMaxPages = 10000;
    std::string url{};
    int maxPages = kDefaultMaxPages;
    std::optional<int> maxDepth{};  // none: any
    bool sitemaps = false;
    std::string saveFolder{};  // empty: a new folder in the cache
    bool operator==(const SiteReadingChoice&) const = default;
};

// The program's settings by meaning, over one opened key of the store. It
// reads the key once, when it is made; each setter writes the store at once.
// A reader gives nothing when the value is not stored. Errors are the
// store's.
class Settings {
  public:
    Settings();

    // Writes the program's name, version and site when they are missing.
    void DescribeProgram();

    std::optional<std::string> CodePage() const;

    std::optional<std::string> Folder() const;
    void SetFolder(const std::string& folder);

    std::optional<std::string> Mask() const;
    void SetMask(const std::string& mask);

    std::optional<bool> Subfolders() const;
    void SetSubfolders(bool on);

    std::optional<bool> Keywords() const;
    void SetKeywords(bool on);

    std::optional<bool> Unicode() const;
    void SetUnicode(bool on);

    // Each option off when its value is absent.
    AnalysisOptions StoredAnalysisOptions() const;
    void SetAnalysisOptions(const AnalysisOptions& options);

    // The defaults where a value is absent.
    SiteReadingChoice StoredSiteReading() const;
    void SetSiteReading(const SiteReadingChoice& choice);

    // The folders opened last, most recent first; none when not stored.
    std::vector<std::string> RecentFolders() const;
    // Puts folder first, once, and keeps the ten most recent.
    void RememberFolder(const std::string& folder);

    // Russian when no language is stored.
    Language InterfaceLanguage() const;
    void SetInterfaceLanguage(Language language);

  private:
    std::optional<std::string> OptionalString(const char* name) const;
    std::optional<bool> OptionalBool(const char* name) const;

    SettingsStore store_;
};

// The language as the secondary windows read it, from the store afresh.
Language ReadStoredLanguage();

}  // namespace lexoscope::ui
