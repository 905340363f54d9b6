/*
 * Walks a folder and hands the names of matching files to scan.addItem, as paths relative to the
 * start folder. ScanDir prepares the root and ScanFolder recurses, taking files and subfolders
 * mixed, in byte order of their names. One vector of folder identities, shared by the whole
 * recursion, holds the chain of folders being scanned.
 */
#include "core/folder_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/text.h"

namespace lexoscope {

namespace {

struct Entry {
    std::string name;
    unsigned char type;
};

// An inode number is unique only within its device, so telling folders apart takes both.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

std::string WithSeparator(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The entries of a folder in byte order of their names, without "." and "..".
// Empty when the folder cannot be read.
std::vector<Entry> ReadEntries(const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            entries.push_back({std::string(name), entry->d_type});
        }
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool IsFolder(const std::string& path, unsigned char type) {
    if (type == DT_DIR) {
        return true;
    }
    // Some file systems report no type, and a link says only that it is one; stat follows it to
    // the target. A dangling link fails there and counts as a file.
    if (type != DT_UNKNOWN && type != DT_LNK) {
        return false;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IdOf(const std::string& path, FolderId& id) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    id = {status.st_dev, status.st_ino};
    return true;
}

// folder must end in a slash, and relative must be empty or end in one, since names are appended
// directly.
void ScanFolder(const std::string& folder, const std::string& relative, const FolderScan& scan,
                std::vector<FolderId>& path) {
    for (const Entry& entry : ReadEntries(folder)) {
        const std::string entryPath = folder + entry.name;
        if (IsFolder(entryPath, entry.type)) {
            FolderId id{};
            // Only the folders between the root and here block entry: a link to an ancestor is
            // skipped, which keeps the recursion finite, while a folder reached through two
            // siblings is scanned twice.
            if (scan.includeSubfolders() && IdOf(entryPath, id) &&
                std::find(path.begin(), path.end(), id) == path.end()) {
                path.push_back(id);
                ScanFolder(entryPath + "/", relative + entry.name + "/", scan, path);
                path.pop_back();
            }
            continue;
        }
        // Runs for files that the mask rejects, too.
        if (scan.beforeFileEntry) {
            scan.beforeFileEntry();
        }
        if (ExtensionMatches(entry.name, scan.mask())) {
            scan.addItem(relative + entry.name);
        }
    }
}

}  // namespace

bool ExtensionMatches(std::string_view fileName, std::string_view mask) {
    // A dot counts only after the last slash or colon. "a.b/c.Txt" gives "TXT", which is then
    // searched for inside the upper-cased mask, so "*.txt;*.htm" takes it.
    const std::size_t last = fileName.find_last_of("./:");
    std::string extension;
    if (last != std::string_view::npos && fileName[last] == '.') {
        extension = UpperAscii(fileName.substr(last));
    }
    if (extension.size() > 1) {
        extension.erase(0, 1);
    }
    return PosOf(extension, UpperAscii(mask)) > 0;
}

std::string FullItemPath(const std::string& folder, const std::string& item) {
    return WithSeparator(folder) + item;
}

void ScanDir(const std::string& folder, const FolderScan& scan) {
    const std::string root = WithSeparator(folder);
    std::vector<FolderId> path;
    FolderId id{};
    if (IdOf(root, id)) {
        path.push_back(id);
    }
    ScanFolder(root, "", scan, path);
}

}  // namespace lexoscope
