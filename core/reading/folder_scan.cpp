/*
 * Walks a folder tree depth first and passes the matching file names to the callbacks of a
 * FolderScan. ScanDir fixes the root path and records the root's identity, then ScanFolder reads
 * one folder at a time and calls itself for subfolders. A folder's entries are read and sorted,
 * and its handle closed, before the first of them is handled, so deep trees do not pile up open
 * directories. The set of entered folders is shared by the whole recursion and keeps links from
 * causing loops.
 */
#include "core/reading/folder_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include "core/text/text.h"

namespace lexoscope {

namespace {

// The type is the hint readdir gives; it may be unknown or name a link, which IsFolder settles.
struct Entry {
    std::string name;
    unsigned char type;
};

// The defaulted comparison gives the ordering std::set needs: device first, then inode.
struct FolderId {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FolderId&) const = default;
};

std::string WithSeparator(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The entries of a folder in byte order of their names, without "." and "..".
// Empty, and the error number set, when the folder cannot be read.
std::vector<Entry> ReadEntries(const std::string& folder, int& error) {
    std::vector<Entry> entries;
    error = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        error = errno;
        return entries;
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart. Entries read before a failure are still returned, so ScanFolder can
        // report the folder and list them too.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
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

// A link or an unknown type costs a stat, which follows links. When that fails, as for a dangling
// link, the entry is treated as a file.
bool IsFolder(const std::string& path, unsigned char type) {
    if (type == DT_DIR) {
        return true;
    }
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

void ScanFolder(const std::string& folder, const std::string& relative, const FolderScan& scan,
                std::set<FolderId>& entered) {
    int error = 0;
    const std::vector<Entry> entries = ReadEntries(folder, error);
    if (error != 0 && scan.skippedFolder) {
        scan.skippedFolder(relative, error);
    }
    for (const Entry& entry : entries) {
        const std::string entryPath = folder + entry.name;
        if (IsFolder(entryPath, entry.type)) {
            FolderId id{};
            if (scan.includeSubfolders()) {
                if (!IdOf(entryPath, id)) {
                    // Saved at once, since building the path or running the callback could change
                    // errno.
                    const int statError = errno;
                    if (scan.skippedFolder) {
                        scan.skippedFolder(relative + entry.name + "/", statError);
                    }
                } else if (entered.insert(id).second) {
                    // The folder's id went into the set before this descent, so a link back to it
                    // from below is not entered again.
                    ScanFolder(entryPath + "/", relative + entry.name + "/", scan, entered);
                }
            }
            continue;
        }
        if (scan.beforeFileEntry) {
            scan.beforeFileEntry();
        }
        if (ExtensionMatches(entry.name, scan.mask())) {
            scan.addItem(relative + entry.name);
        }
    }
}

}  // namespace

// "page.HTM" gives "HTM", which occurs in "HTML XML", so it matches. A dot before the last '/' or
// ':' starts no extension.
bool ExtensionMatches(std::string_view fileName, std::string_view mask) {
    const std::size_t last = fileName.find_last_of("./:");
    std::string extension;
    if (last != std::string_view::npos && fileName[last] == '.') {
        extension = UpperAscii(fileName.substr(last));
    }
    if (extension.size() > 1) {
        extension.erase(0, 1);
    }
    return FindOneBased(extension, UpperAscii(mask)) > 0;
}

std::string FullItemPath(const std::string& folder, const std::string& item) {
    return WithSeparator(folder) + item;
}

void ScanDir(const std::string& folder, const FolderScan& scan) {
    const std::string root = WithSeparator(folder);
    std::set<FolderId> entered;
    FolderId id{};
    // If the root has no readable identity the scan still goes on, and ReadEntries reports the
    // error.
    if (IdOf(root, id)) {
        entered.insert(id);
    }
    ScanFolder(root, "", scan, entered);
}

}  // namespace lexoscope
