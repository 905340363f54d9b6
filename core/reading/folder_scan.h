#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lexoscope {

// The extensions listed when nobody chose others.
inline constexpr const char* kDefaultMask = "html xml";

// Whether a file name's extension occurs in the mask, a to z compared without
// regard to case. The mask is free text, not split into words.
bool ExtensionMatches(std::string_view fileName, std::string_view mask);

// The full path of a list item: the folder, "/" unless it ends in one, the item.
std::string FullItemPath(const std::string& folder, const std::string& item);

struct FolderScan {
    // Read at every folder entry met, so a change during the scan counts.
    std::function<bool()> includeSubfolders;
    // Read at every file entry.
    std::function<std::string()> mask;
    // Called before every file entry (the desktop program handles pending events).
    std::function<void()> beforeFileEntry;
    // Receives each matching file as a path relative to the scanned folder.
    std::function<void(const std::string&)> addItem;
    // Optional: told of each folder that cannot be read, as a path relative
    // to the scanned folder ("" for the scanned folder itself), with the
    // system's error number.
    std::function<void(const std::string&, int)> skippedFolder = {};
};

// Lists the matching files of folder (and of its subfolders when asked), the
// entries of each folder in byte order of their names, a subfolder's files at
// the place of its entry. A folder that cannot be read contributes nothing.
// Each folder (device and inode) is entered once per scan, through the first
// path that reaches it, so links can neither loop nor multiply the listing.
void ScanDir(const std::string& folder, const FolderScan& scan);

}  // namespace lexoscope
