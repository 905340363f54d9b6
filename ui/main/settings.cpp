/*
 * Maps the program's options to named values in the store, one opened key per Settings object.
 * Getters test whether a value exists before reading it, so absence becomes nullopt or a default,
 * while a value of the wrong type still throws from the store. Numbers read from the store are
 * brought into range on the way in, not on the way out. A group of options is written value by
 * value, each write replacing the whole file.
 */
#include "ui/main/settings.h"

#include <algorithm>

#include "core/text/error.h"
#include "core/words/stop_words.h"
#include "ui/dialogs/maker.h"

namespace lexoscope::ui {

Settings::Settings() {
    // The result is not looked at: if the key did not open, getters report every value as absent
    // and the first write throws with the reason kept by the store.
    store_.OpenKey();
}

// Existence is tested by name only, so a value already there stays as it is, whatever its text or
// type.
void Settings::DescribeProgram() {
    if (!store_.ValueExists(setting::kDisplayName))
        store_.WriteString(setting::kDisplayName, "Lexoscope");
    if (!store_.ValueExists(setting::kVersion))
        store_.WriteString(setting::kVersion, "1.0");
    if (!store_.ValueExists(setting::kSiteUrl))
        store_.WriteString(setting::kSiteUrl, kSiteUrl);
}

// The test separates an absent value from a stored empty text, since ReadString returns "" for
// both.
std::optional<std::string> Settings::OptionalString(const char* name) const {
    if (!store_.ValueExists(name))
        return std::nullopt;
    return store_.ReadString(name);
}

// The test has to come first: ReadBool goes through ReadInteger, which throws for an absent value.
std::optional<bool> Settings::OptionalBool(const char* name) const {
    if (!store_.ValueExists(name))
        return std::nullopt;
    return store_.ReadBool(name);
}

std::optional<std::string> Settings::CodePage() const {
    return OptionalString(setting::kCodePage);
}

std::optional<std::string> Settings::Folder() const {
    return OptionalString(setting::kDir);
}

void Settings::SetFolder(const std::string& folder) {
    store_.WriteString(setting::kDir, folder);
}

std::optional<std::string> Settings::Mask() const {
    return OptionalString(setting::kMask);
}

void Settings::SetMask(const std::string& mask) {
    store_.WriteString(setting::kMask, mask);
}

std::optional<bool> Settings::Subfolders() const {
    return OptionalBool(setting::kSubDir);
}

void Settings::SetSubfolders(bool on) {
    store_.WriteBool(setting::kSubDir, on);
}

std::optional<bool> Settings::Keywords() const {
    return OptionalBool(setting::kKeywords);
}

void Settings::SetKeywords(bool on) {
    store_.WriteBool(setting::kKeywords, on);
}

std::optional<bool> Settings::Unicode() const {
    return OptionalBool(setting::kUnicode);
}

void Settings::SetUnicode(bool on) {
    store_.WriteBool(setting::kUnicode, on);
}

std::vector<std::string> Settings::RecentFolders() const {
    return store_.ReadStringList(setting::kRecentFolders);
}

// Rebuilds the list with folder in front and its older entry left out: stored A, B, C with folder
// B becomes B, A, C.
void Settings::RememberFolder(const std::string& folder) {
    constexpr std::size_t kMostFolders = 10;
    // WriteStringList throws for an empty text, so an empty folder is turned away here and the
    // stored list stays.
    if (folder.empty())
        return;
    // The new folder takes one of the ten places, so with ten others stored the oldest of them
    // drops out.
    std::vector<std::string> folders{folder};
    // A value that cannot be read is replaced by the new list.
    std::vector<std::string> stored;
    try {
        stored = RecentFolders();
    } catch (const Error&) {
    }
    for (std::string& known : stored) {
        // Names are compared as exact text: "/a" and "/a/" are two entries.
        if (folders.size() < kMostFolders && known != folder)
            folders.push_back(std::move(known));
    }
    store_.WriteStringList(setting::kRecentFolders, folders);
}

// Russian stands in for absence only; a stored value that is not an integer throws.
Language Settings::InterfaceLanguage() const {
    if (!store_.ValueExists(setting::kLanguage))
        return Language::Russian;
    return LanguageFromStored(store_.ReadInteger(setting::kLanguage));
}

void Settings::SetInterfaceLanguage(Language language) {
    store_.WriteInteger(setting::kLanguage, StoredLanguageValue(language));
}

// Validate judges the request as it stands after the options are in, so what the run reads must be
// set before this call.
void AnalysisOptions::ApplyTo(RunRequest& request) const {
    request.dropRepeatedShare = dropRepeatedShare;
    request.phrases = phrases;
    request.byField = byField;
    // Empty text means off and skips the parser. If parsing throws, the three fields above are
    // already changed and mainContent is not.
    request.stopWords = stopWords.empty() ? StopWordChoice{} : ParseStopWordChoice(stopWords);
    request.mainContent = mainContent;
    // The options are chosen for the checked files; a single file leaves
    // out what its run cannot take.
    if (request.Validate() == RequestConflict::DropRepeatedWithoutChecked)
        request.dropRepeatedShare = 0;
}

AnalysisOptions Settings::StoredAnalysisOptions() const {
    constexpr int kWholeShare = 100;
    AnalysisOptions options;
    // Out-of-range shares go to the nearest bound: 150 becomes 100, and -5 becomes 0, which is
    // off.
    if (store_.ValueExists(setting::kDropRepeated))
        options.dropRepeatedShare =
            std::clamp(store_.ReadInteger(setting::kDropRepeated), 0, kWholeShare);
    if (store_.ValueExists(setting::kPhrases)) {
        const int phrases = store_.ReadInteger(setting::kPhrases);
        // Unlike the share, a wrong length is not moved to a neighbour: 1 or 4 turns phrases off.
        options.phrases = phrases == 2 || phrases == 3 ? phrases : 0;
    }
    options.byField = OptionalBool(setting::kByField).value_or(false);
    // The text is passed on unchecked; a malformed one shows up only when ApplyTo parses it.
    options.stopWords = OptionalString(setting::kStopWords).value_or("");
    options.mainContent = OptionalBool(setting::kMainContent).value_or(false);
    return options;
}

// Five separate writes: if one throws, those before it are already in the file.
void Settings::SetAnalysisOptions(const AnalysisOptions& options) {
    store_.WriteInteger(setting::kDropRepeated, options.dropRepeatedShare);
    store_.WriteInteger(setting::kPhrases, options.phrases);
    store_.WriteBool(setting::kByField, options.byField);
    store_.WriteString(setting::kStopWords, options.stopWords);
    store_.WriteBool(setting::kMainContent, options.mainContent);
}

SiteReadingChoice Settings::StoredSiteReading() const {
    SiteReadingChoice choice;
    choice.url = OptionalString(setting::kReadSiteUrl).value_or("");
    if (store_.ValueExists(setting::kReadSitePages)) {
        const int pages = store_.ReadInteger(setting::kReadSitePages);
        // A stored 0 or negative count gives the default of 10000 pages, not an unlimited or empty
        // reading.
        choice.maxPages = pages > 0 ? pages : SiteReadingChoice::kDefaultMaxPages;
    }
    if (store_.ValueExists(setting::kReadSiteDepth)) {
        const int depth = store_.ReadInteger(setting::kReadSiteDepth);
        // 0 is a real limit and is kept; a negative depth leaves maxDepth unset, meaning any
        // depth.
        if (depth >= 0)
            choice.maxDepth = depth;
    }
    choice.sitemaps = OptionalBool(setting::kReadSiteSitemaps).value_or(false);
    choice.saveFolder = OptionalString(setting::kReadSiteFolder).value_or("");
    return choice;
}

void Settings::SetSiteReading(const SiteReadingChoice& choice) {
    store_.WriteString(setting::kReadSiteUrl, choice.url);
    store_.WriteInteger(setting::kReadSitePages, choice.maxPages);
    // An unset depth is stored as -1, which StoredSiteReading turns back into an unset one.
    store_.WriteInteger(setting::kReadSiteDepth, choice.maxDepth.value_or(-1));
    store_.WriteBool(setting::kReadSiteSitemaps, choice.sitemaps);
    store_.WriteString(setting::kReadSiteFolder, choice.saveFolder);
}

// The temporary opens the key anew, so it sees what another Settings object has written since a
// longer-lived one loaded its values.
Language ReadStoredLanguage() {
    return Settings().InterfaceLanguage();
}

}  // namespace lexoscope::ui
