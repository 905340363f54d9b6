#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/main/store_file.h"

namespace lexoscope::ui {

// Names of the values kept under the program's key.
namespace setting {
inline constexpr const char* kDisplayName = "DisplayName";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kSiteUrl = "SiteURL";
inline constexpr const char* kDir = "Dir";
inline constexpr const char* kMask = "Mask";
inline constexpr const char* kSubDir = "SubDir";
inline constexpr const char* kKeywords = "Keywords";
inline constexpr const char* kLanguage = "Language";
// The code page of the analysis, such as "windows-1251"; absent by default.
inline constexpr const char* kCodePage = "CodePage";
// Boolean: read pages as Unicode; absent (as in older stores) means off.
inline constexpr const char* kUnicode = "Unicode";
// The counting options, each absent (or 0, or empty) when off: the share of
// pages in percent from which a fragment is left out as repeated, the phrase
// length (2 or 3), the split by field, and the stop words ("auto" or
// language codes set apart by commas).
inline constexpr const char* kDropRepeated = "DropRepeated";
inline constexpr const char* kPhrases = "Phrases";
inline constexpr const char* kByField = "ByField";
inline constexpr const char* kStopWords = "StopWords";
// Boolean: count only each page's main content (in the Unicode reading).
inline constexpr const char* kMainContent = "MainContent";
// The last site read and its limits, each absent until a site is read: the
// address, the most pages, the link depth (negative: any), sitemaps followed
// (boolean) and the folder chosen for the pages (empty: a new one in the
// cache).
inline constexpr const char* kReadSiteUrl = "ReadSiteURL";
inline constexpr const char* kReadSitePages = "ReadSitePages";
inline constexpr const char* kReadSiteDepth = "ReadSiteDepth";
inline constexpr const char* kReadSiteSitemaps = "ReadSiteSitemaps";
inline constexpr const char* kReadSiteFolder = "ReadSiteFolder";
// The folders opened last, most recent first, at most ten: texts ended by
// zero bytes (hex(7)); absent means none.
inline constexpr const char* kRecentFolders = "RecentFolders";
}  // namespace setting

// An accessor of the program's key in the per-user settings file
// $XDG_CONFIG_HOME/Stillbrook/Lexoscope.conf. Each accessor reads the file
// afresh when it opens the key and replaces the file atomically at each
// write, so nothing is cached between accesses. A file that cannot be read
// or parsed is never written: the key then counts as not opened, reads find
// nothing and writes fail.
//
// Errors are lexoscope::Error with the messages the user sees:
// "Invalid data type for '%s'", "Failed to get data for '%s'",
// "Failed to set data for '%s'", each followed by the cause and the file
// when the file is what failed. The file is read only when it is a regular
// file of at most 64 MiB.
class SettingsStore {
  public:
    static QString FilePath();

    // Opens the key, creating the file and its folder when missing.
    // Returns false when the key cannot be opened.
    bool OpenKey();
    void CloseKey();

    bool ValueExists(std::string_view name) const;

    // Empty when the value has no data (or there is none); text up to the
    // first zero byte for REG_SZ and REG_EXPAND_SZ, which is never expanded.
    std::string ReadString(std::string_view name) const;
    std::int32_t ReadInteger(std::string_view name) const;
    // The texts of a REG_MULTI_SZ value, up to the first empty one; none when
    // the value has no data.
    std::vector<std::string> ReadStringList(std::string_view name) const;
    bool ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

    void WriteString(std::string_view name, const std::string& text);
    void WriteInteger(std::string_view name, std::int32_t value);
    // Texts with a zero byte inside cannot be stored and throw.
    void WriteStringList(std::string_view name, const std::vector<std::string>& texts);
    void WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

  private:
    // Throws the message with the name, followed by the cause when known.
    [[noreturn]] static void Fail(const char* format, std::string_view name,
                                  std::string_view cause = {});
    const StoredValue* Find(std::string_view name) const;
    void WriteValue(std::string_view name, std::uint32_t type, std::string data);

    bool open_ = false;
    std::vector<StoredValue> values_;
    std::string problem_;  // why the key could not be opened or written
};

}  // namespace lexoscope::ui
