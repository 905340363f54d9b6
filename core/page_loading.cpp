/*
 * Takes a page from its path to lines of text: the bytes are read whole, cut at line breaks,
 * tested for a declared UTF-8 charset and, where the caller chooses to convert, decoded and
 * narrowed line by line. The functions share no state. A failed open or read throws with the
 * absolute path in the message, while text that cannot be decoded comes back as an empty value.
 */
#include "core/page_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/error.h"
#include "core/text.h"

namespace lexoscope {

namespace {

constexpr std::size_t kSniffedLines = 21;

// The error number is a parameter because FullPath calls getcwd, which can overwrite errno before
// strerror would read it.
[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
    throw Error("Cannot open file \"" + FullPath(path) + "\". " + std::strerror(error));
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::string directory(4096, '\0');
    // ERANGE means the buffer is too small, so it doubles (4096, 8192, ...) and the call is
    // repeated. After another failure the path is returned as given, so an error message can still
    // be built.
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) {
            return path;
        }
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    // The root directory already ends in a slash: "/" and "a.htm" give "/a.htm", not "//a.htm".
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory + path;
}

std::string ReadWholeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowOpenError(path, errno);
    }
    struct stat status {};
    std::string bytes;
    // The reported size only saves reallocations. The loop below reads until read returns 0, so a
    // wrong or zero size does no harm.
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char chunk[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved before close, which may set errno itself.
            const int error = errno;
            close(fd);
            ThrowOpenError(path, error);
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    close(fd);
    return bytes;
}

std::vector<std::string> SplitTextLines(std::string_view content) {
    content = content.substr(0, content.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        lines.emplace_back(content.substr(start, end - start));
        start = end;
        // CR and LF are each optional but tested in this order, so "a\r\nb" has one break, while
        // "a\n\rb" gives "a", "" and "b".
        if (start < content.size() && content[start] == '\r') {
            ++start;
        }
        if (start < content.size() && content[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    return SplitTextLines(ReadWholeFile(path));
}

bool SniffUtf8Charset(const CodePage& codePage, const std::vector<std::string>& lines) {
    const std::size_t count = std::min(lines.size(), kSniffedLines);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string upper = codePage.UpperLocale(lines[i]);
        if (PosOf("CHARSET", upper) > 0 && PosOf("UTF", upper) > 0) {
            return true;
        }
    }
    return false;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        }
        // Bit 0x20 of the lead picks the length: 0xC3 takes one more byte, 0xE2 two. A lead of
        // 0xF0 also takes two, so the last byte of a well-formed four-byte sequence is then read
        // as a lead, finds no continuation byte after it and fails the whole text.
        const std::size_t more = (lead & 0x20) != 0 ? 2 : 1;
        if (i + more >= bytes.size()) {  // the sequence is cut short
            return std::nullopt;
        }
        const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
        if (!IsContinuation(c1)) {
            return std::nullopt;
        }
        if (more == 1) {
            // For example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            text.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (c1 & 0x3F)));
        } else {
            const auto c2 = static_cast<unsigned char>(bytes[i + 2]);
            if (!IsContinuation(c2)) {
                return std::nullopt;
            }
            // For example E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            text.push_back(
                static_cast<char16_t>(((lead & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F)));
        }
        i += more + 1;
    }
    return text;
}

std::string Utf8LineToCodePage(const CodePage& codePage, std::string_view line) {
    const std::optional<std::u16string> text = DecodeUtf8(line);
    return text ? codePage.Narrow(*text) : std::string();
}

bool PassesExistenceTest(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const std::time_t modified = status.st_mtime;
    std::tm local{};
    if (localtime_r(&modified, &local) == nullptr) {
        return false;
    }
    // tm_year counts from 1900, so 80 is the first value accepted.
    const int year = local.tm_year + 1900;
    return year >= 1980 && year <= 2107;
}

}  // namespace lexoscope
