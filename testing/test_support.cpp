/*
 * Helpers that give tests awkward input and turn results into strings they can compare. Text goes
 * from UTF-8 through UTF-16 to a code page opened on first use and then shared, while raw bytes
 * and group details become readable lines. Two helpers act outside memory: one moves the process
 * to another folder while an object lives, the other leaves a socket entry on disk.
 */
#include "testing/test_support.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <stdexcept>

namespace lexoscope::testing {

namespace fs = std::filesystem;

// The local static opens the page on the first call; the reference stays valid until the program
// ends.
const CodePage& Cp1251() {
    static const CodePage page = CodePage::Open("windows-1251");
    return page;
}

const CodePage& Cp1252() {
    static const CodePage page = CodePage::Open("windows-1252");
    return page;
}

// The lead byte alone decides how many bytes are read, so the input must be complete, well-formed
// UTF-8 without four-byte characters. For example D0 9F gives (0x10 << 6) | 0x1F = 0x041F.
std::string Ru(const std::string& utf8) {
    std::u16string wide;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            wide.push_back(lead);
            i += 1;
        } else if (lead < 0xE0) {
            wide.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F)));
            i += 2;
        } else {
            wide.push_back(static_cast<char16_t>(
                ((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F)));
            i += 3;
        }
    }
    return Cp1251().Narrow(wide);
}

std::string Printable(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown = "'";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F &&
            std::string_view("\\\"'#;[]$").find(c) == std::string_view::npos) {
            shown += c;
        } else {
            // A backslash itself becomes \x5C, so an escape cannot be confused with literal text.
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        }
    }
    return shown + "'";
}

std::string Printable(const std::vector<std::string>& items) {
    std::string shown = "{";
    for (const std::string& item : items) {
        shown += (shown.size() > 1 ? ", " : "") + Printable(item);
    }
    return shown + "}";
}

CurrentDirectory::CurrentDirectory(const std::string& path) : previous_(fs::current_path()) {
    fs::current_path(path);
}

CurrentDirectory::~CurrentDirectory() {
    fs::current_path(previous_);
}

std::string MakeUnopenableFile(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("cannot make a socket");
    }
    // The size check above leaves room for the terminating zero copied here.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Closing the descriptor does not remove the bound entry from the file system.
    close(fd);
    if (bound != 0) {
        throw std::runtime_error("cannot bind a socket");
    }
    return path;
}

// Members and pages keep the group's order, so a reordering changes the string. Example: "x 3: x=2
// y=1 | 5=3".
std::string DescribeGroup(const GroupDetail& group, bool withFields) {
    std::string text = group.head;
    text.append(" ").append(std::to_string(group.count)).append(":");
    for (const GroupMember& member : group.members) {
        text.append(" ").append(member.spelling).append("=").append(std::to_string(member.count));
    }
    text.append(" |");
    for (const PageCount& page : group.pages) {
        text.append(" ")
            .append(std::to_string(page.page))
            .append("=")
            .append(std::to_string(page.count));
    }
    if (withFields) {
        text.append(" |");
        for (std::size_t field = 0; field < kPageFieldCount; ++field) {
            text.append(" ")
                .append(kPageFieldNames[field])
                .append("=")
                .append(std::to_string(group.fields[field]));
        }
    }
    return text;
}

}  // namespace lexoscope::testing
