/*
 * Gives each page a file name made from its URL and writes it under one folder, next to a
 * tab-separated list of what became of the URLs. The SavedSite constructor checks or makes the
 * folder and opens the list that List appends to. Save takes its first choice of name from
 * SavedName and turns to names made from a hash of the URL when WriteNewFile reports that one as
 * taken. SavedBytes is a separate step for the caller to run first, since Save writes the bytes as
 * given.
 */
#include "fetch/saved_site.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/reading/web_encodings.h"
#include "core/text/error.h"
#include "fetch/site_fetch.h"

namespace lexoscope::fetch {

namespace {

// The longest segment kept whole. A longer one becomes its first 103 bytes, a "~" and 16 hash
// digits, which is 120 again; the file's extension comes on top.
constexpr std::size_t kMaxSegment = 120;
constexpr std::size_t kMaxName = 2000;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = Lower(c);
    }
    return lowered;
}

// FNV-1a: the same name for the same URL on every run and machine.
std::string HashName(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        // The cast keeps a byte above 127 from being sign-extended into the high bits, and the
        // unsigned product wraps at 64 bits as the hash needs.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(16, '0');
    // Digits are filled from the right, so a small hash keeps its leading zeros and the name has
    // 16 characters whatever the value.
    for (int i = 15; i >= 0; --i) {
        name[static_cast<std::size_t>(i)] = kHex[hash & 15];
        hash >>= 4;
    }
    return name;
}

std::string_view Extension(PageKind kind) {
    return kind == PageKind::Xml ? ".xml" : ".html";
}

// A segment of the URL's path as a file or folder name: its escaped form,
// which holds no "/" and no NUL, cut short with a hash when it is long.
std::string SegmentName(std::string_view segment) {
    if (segment.size() <= kMaxSegment) {
        return std::string(segment);
    }
    return std::string(segment.substr(0, kMaxSegment - 17)) + "~" + HashName(segment);
}

// Only the tail of text is lowered, so end must be in lower case already. The size is compared
// first because the subtraction would wrap on a shorter text.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && Lowered(text.substr(text.size() - end.size())) == end;
}

// Makes each folder of the path in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 so
// that the leading slash of an absolute path does not yield an empty part. A part that exists
// already is passed over.
void MakeFolders(const std::string& path) {
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            throw Error("Cannot create folder \"" + FullPath(part) + "\". " + std::strerror(errno));
        }
        if (slash == std::string::npos) {
            break;
        }
        at = slash + 1;
    }
}

// A folder that cannot be opened counts as not empty, so the constructor refuses it.
bool IsEmptyFolder(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool empty = true;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

// Writes a new file; false when its name is taken or a folder on its way is
// a file.
bool WriteNewFile(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        struct stat status {};
        const std::string parent = path.substr(0, slash);
        if (stat(parent.c_str(), &status) == 0) {
            // Happens when /a.html was saved as a page and /a.html/b now needs a folder of that
            // name. False lets Save choose another name.
            if (!S_ISDIR(status.st_mode)) {
                return false;
            }
        } else {
            try {
                MakeFolders(parent);
            } catch (const Error&) {
                if (errno == ENOTDIR || errno == EEXIST) {
                    return false;
                }
                throw;
            }
        }
    }
    // O_EXCL makes the check and the creation one step, so a page saved earlier is not
    // overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST || errno == EISDIR || errno == ENOTDIR) {
            return false;
        }
        throw CannotCreateFile(path, std::strerror(errno));
    }
    std::size_t written = 0;
    // write may take fewer bytes than it is offered, so the loop goes on from where it stopped. A
    // call interrupted by a signal is simply repeated.
    while (written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // errno is kept before close and unlink can change it. The file is removed so that
            // half a page does not stay behind under a page's name.
            const int error = errno;
            close(fd);
            unlink(path.c_str());
            throw CannotCreateFile(path, std::strerror(error));
        }
        written += static_cast<std::size_t>(count);
    }
    // close can report a write error that the system held back, so the page counts as saved only
    // once it succeeds.
    if (close(fd) != 0) {
        throw CannotCreateFile(path, std::strerror(errno));
    }
    return true;
}

std::string Cleaned(std::string_view value) {
    std::string cleaned(value);
    for (char& c : cleaned) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return cleaned;
}

}  // namespace

std::string SavedBytes(std::string_view body, std::string_view headerCharset,
                       std::string* recorded) {
    const auto keep = [&] {
        if (recorded != nullptr) {
            recorded->clear();
        }
        return std::string(body);
    };
    // A mark in the body outranks the header, so nothing is put before it.
    if (headerCharset.empty() || body.starts_with("\xEF\xBB\xBF") || body.starts_with("\xFF\xFE") ||
        body.starts_with("\xFE\xFF")) {
        return keep();
    }
    const std::optional<WebEncoding> encoding = WebEncodingOfLabel(headerCharset);
    if (!encoding) {
        return keep();
    }
    if (recorded != nullptr) {
        *recorded = encoding->name;
    }
    std::string start;
    if (encoding->name == "UTF-8") {
        start = "\xEF\xBB\xBF";
    } else if (encoding->name == "UTF-16LE") {
        start = "\xFF\xFE";
    } else if (encoding->name == "UTF-16BE") {
        start = "\xFE\xFF";
    } else {
        start = "<meta charset=\"" + std::string(encoding->name) + "\">";
    }
    // The body is not converted: a UTF-8 page grows by three bytes and a UTF-16 page by two.
    return start + std::string(body);
}

// Port 8080 of Example.org with the path /Docs/Intro.HTML gives "example.org_8080/Docs/Intro.html"
// for an HTML page: the host is lowered, the path keeps its case and the extension is written
// anew.
std::string SavedName(const Url& url, PageKind kind) {
    std::string name = Lowered(url.host);
    if (url.port != (url.scheme == "https" ? 443 : 80)) {
        name += '_';
        name += std::to_string(url.port);
    }
    std::string_view path = url.path;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so last is the whole path. In
    // either case folders is empty or ends in a slash, which is why the find in the loop below
    // succeeds.
    std::string_view last = path.substr(path.rfind('/') + 1);
    std::string_view folders = path.substr(0, path.size() - last.size());
    std::size_t at = 0;
    while (at < folders.size()) {
        const std::size_t slash = folders.find('/', at);
        const std::string_view segment = folders.substr(at, slash - at);
        // Empty segments are dropped, so /a//b and /a/b get the same name.
        if (!segment.empty()) {
            name += '/';
            name += SegmentName(segment);
        }
        at = slash + 1;
    }
    const std::string_view extension = Extension(kind);
    std::string stem = last.empty() ? "index" : std::string(last);
    if (EndsWith(stem, extension)) {
        stem.resize(stem.size() - extension.size());
    }
    // hasQuery is tested rather than the text, so a bare "?" also gets a hash. It joins the stem
    // before SegmentName, whose own hash therefore covers it when a long stem is cut.
    if (url.hasQuery) {
        stem += '~';
        stem += HashName(url.query).substr(0, 12);
    }
    name += '/';
    name += SegmentName(stem);
    name += extension;
    if (name.size() > kMaxName) {
        name =
            name.substr(0, name.find('/')) + "/~" + HashName(url.Text()) + std::string(extension);
    }
    return name;
}

SavedSite::SavedSite(const std::string& folder) : folder_(folder) {
    // Trailing slashes go because names are joined on with one; the root folder keeps its own.
    while (folder_.size() > 1 && folder_.back() == '/') {
        folder_.pop_back();
    }
    struct stat status {};
    if (stat(folder_.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            throw Error("Cannot save the site in \"" + FullPath(folder_) + "\": not a folder");
        }
        if (!IsEmptyFolder(folder_)) {
            throw Error("Cannot save the site in \"" + FullPath(folder_) +
                        "\": the folder is not empty");
        }
    }
    MakeFolders(folder_);
    const std::string listPath = folder_ + "/" + kSiteListName;
    // "x" refuses a list that exists already, and "e" keeps the file from being inherited by
    // programs started later.
    list_ = std::fopen(listPath.c_str(), "wxe");
    if (list_ == nullptr) {
        throw CannotCreateFile(listPath, std::strerror(errno));
    }
    std::fputs("url\tstatus\tfile\tcontent type\tcharset\tcanonical\tnote\n", list_);
    std::fflush(list_);
}

SavedSite::~SavedSite() {
    if (list_ != nullptr) {
        std::fclose(list_);
    }
}

std::string SavedSite::Save(const Url& url, PageKind kind, std::string_view bytes) {
    std::string name = SavedName(url, kind);
    if (WriteNewFile(folder_ + "/" + name, bytes)) {
        return name;
    }
    // Taken by another URL's page (/a and /a.html), or a folder on the way is
    // a page: a name of its own by the whole URL.
    const std::string host = name.substr(0, name.find('/'));
    const std::string hashed = HashName(url.Text());
    // The first try is "~" and the hash, the next ones add "-1" up to "-99".
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = host;
        name += "/~";
        name += hashed;
        if (attempt > 0) {
            name += '-';
            name += std::to_string(attempt);
        }
        name += Extension(kind);
        if (WriteNewFile(folder_ + "/" + name, bytes)) {
            return name;
        }
    }
    throw CannotCreateFile(folder_ + "/" + name, std::strerror(EEXIST));
}

void SavedSite::List(std::string_view url, long status, std::string_view file,
                     std::string_view contentType, std::string_view charset,
                     std::string_view canonical, std::string_view note) {
    // A status of 0 leaves its field empty, as for a URL that was never requested.
    const std::string row = Cleaned(url) + "\t" + (status > 0 ? std::to_string(status) : "") +
                            "\t" + Cleaned(file) + "\t" + Cleaned(contentType) + "\t" +
                            Cleaned(charset) + "\t" + Cleaned(canonical) + "\t" + Cleaned(note) +
                            "\n";
    // Flushing each row keeps the list readable if the fetch ends early and reports a full disk at
    // the row it hits.
    if (std::fputs(row.c_str(), list_) < 0 || std::fflush(list_) != 0) {
        throw CannotCreateFile(folder_ + "/" + kSiteListName, std::strerror(errno));
    }
}

// Uses only the part of SavedName before the first slash, so the folder spells host and port as
// the tree inside it does. A relative XDG_CACHE_HOME is passed over. Nothing is created here.
std::string DefaultSaveFolder(const std::string& url) {
    const std::optional<Url> parsed = ParseUrl(url);
    std::string name = parsed ? SavedName(*parsed, PageKind::Html) : "site";
    name = name.substr(0, name.find('/'));
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        cache = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        cache = std::string(home) + "/.cache";
    } else {
        cache = "/tmp";
    }
    const std::string base = cache + "/lexoscope/sites/" + name;
    std::string folder = base;
    struct stat status {};
    for (int number = 2; stat(folder.c_str(), &status) == 0; ++number) {
        folder = base + "-" + std::to_string(number);
    }
    return folder;
}

}  // namespace lexoscope::fetch
