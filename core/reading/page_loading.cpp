/*
 * Reads page files and turns their bytes into lines or UTF-16 text, and tests whether a path names
 * an acceptable file. ReadTextLines joins ReadWholeFile, which can stop at a NUL, with
 * SplitTextLines; Utf8LineToCodePage joins DecodeUtf8 with the code page's narrowing. Failures to
 * open or read a file are thrown, while malformed UTF-8 and a failed existence test are told by
 * the return value. The functions keep no state between calls.
 */
#include "core/reading/page_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/text/error.h"
#include "core/text/text.h"

namespace lexoscope {

namespace {

constexpr std::size_t kSniffedLines = 21;

// The top two bits must be 10, so bytes 0x80 to 0xBF qualify.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
// Reading may stop early, so a huge (or sparse) file reserves no more than this.
constexpr std::size_t kMaxReserveWhenCut = std::size_t{16} << 20;

}  // namespace

// substr shortens itself at the end of the input, so bytes shorter than a mark do not match it,
// and empty input is EightBit.
PageEncoding DetectByteOrderMark(std::string_view bytes) {
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (startsWith("\xFF\xFE")) {
        return PageEncoding::Utf16LittleEndian;
    }
    if (startsWith("\xFE\xFF")) {
        return PageEncoding::Utf16BigEndian;
    }
    if (startsWith("\xEF\xBB\xBF")) {
        return PageEncoding::Utf8;
    }
    return PageEncoding::EightBit;
}

std::u16string DecodeUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        text[i] = littleEndian ? static_cast<char16_t>(first | (second << 8))
                               : static_cast<char16_t>((first << 8) | second);
    }
    return text;
}

std::string ReadWholeFile(const std::string& path, NulRule nulRule) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw CannotOpenFile(path, std::strerror(errno));
    }
    struct stat status {};
    std::string bytes;
    // The size only guides the reservation. If it is unknown or zero, the loop below still reads
    // until the end.
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        // One chunk more: the read that finds the end needs room too.
        bytes.reserve((nulRule == NulRule::Keep ? size : std::min(size, kMaxReserveWhenCut)) +
                      kChunk);
    }
    std::size_t scanned = 0;  // no NUL before this
    bool cutAtNul = nulRule == NulRule::EndsText;
    // With EndsEightBitText the cut depends on the byte-order mark, so the choice waits until
    // enough bytes are there.
    bool decided = nulRule != NulRule::EndsEightBitText;
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kChunk);
        const ssize_t count = read(fd, bytes.data() + before, kChunk);
        // Drops the unused part of the chunk. A failed read counts as zero bytes, so a retry after
        // EINTR starts from the same length.
        bytes.resize(before + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, because close may change errno.
            const int error = errno;
            close(fd);
            throw CannotOpenFile(path, std::strerror(error));
        }
        // The longest mark has three bytes. A read may deliver fewer, so the decision waits for
        // three bytes or for the end of a shorter file.
        if (!decided && (bytes.size() >= 3 || count == 0)) {
            decided = true;
            cutAtNul = DetectByteOrderMark(bytes) == PageEncoding::EightBit;
        }
        if (cutAtNul) {
            // Bytes already searched are not searched again. While the decision was pending this
            // start stayed 0, so the bytes read before it are covered too.
            const std::size_t nul = std::string_view(bytes).find('\0', scanned);
            if (nul != std::string_view::npos) {
                bytes.resize(nul);
                break;
            }
            scanned = bytes.size();
        }
        if (count == 0) {
            break;
        }
    }
    close(fd);
    return bytes;
}

std::vector<std::string> SplitTextLines(std::string_view content) {
    std::vector<std::string> lines;
    // Copied into strings, because the views point into the content, which ReadTextLines holds
    // only as a temporary.
    ForEachTextLine(content, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    return SplitTextLines(ReadWholeFile(path, NulRule::EndsText));
}

bool SniffUtf8Charset(const CodePage& codePage, const std::vector<std::string>& lines) {
    const std::size_t count = std::min(lines.size(), kSniffedLines);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string upper = codePage.UpperLocale(lines[i]);
        if (FindOneBased("CHARSET", upper) > 0 && FindOneBased("UTF", upper) > 0) {
            return true;
        }
    }
    return false;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    // Each byte yields at most one code unit, so the text does not outgrow this.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        }
        // Bit 0x20 of the lead byte separates the two lengths: 0xC3 lacks it and takes one more
        // byte, 0xE2 has it and takes two.
        const std::size_t more = (lead & 0x20) != 0 ? 2 : 1;
        // i + more is the index of the last byte needed, so it must lie within the input before
        // the bytes are read.
        if (i + more >= bytes.size()) {  // the sequence is cut short
            return std::nullopt;
        }
        const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
        if (!IsContinuation(c1)) {
            return std::nullopt;
        }
        if (more == 1) {
            // C3 A9 gives (3 << 6) | 0x29, which is 0xE9.
            text.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (c1 & 0x3F)));
        } else {
            const auto c2 = static_cast<unsigned char>(bytes[i + 2]);
            if (!IsContinuation(c2)) {
                return std::nullopt;
            }
            // E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is 0x20AC.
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

ExistenceCheck CheckExistence(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        // ENOTDIR means that a part of the path before its last name is no folder, so nothing can
        // exist under that name.
        const bool missing = error == ENOENT || error == ENOTDIR;
        return {missing ? ExistenceFailure::Missing : ExistenceFailure::Unreadable, error};
    }
    if (!S_ISREG(status.st_mode)) {
        return {ExistenceFailure::NotRegularFile, 0};
    }
    const std::time_t modified = status.st_mtime;
    std::tm local{};
    if (localtime_r(&modified, &local) == nullptr) {
        // Too far from now for a calendar year: on the side it lies.
        return {modified < 0 ? ExistenceFailure::DatedBefore1980 : ExistenceFailure::DatedAfter2107,
                0};
    }
    // tm_year counts from 1900, so 80 stands for 1980. As the year is local, a file dated at
    // midnight UTC on 1 January 1980 fails in a time zone west of Greenwich.
    const int year = local.tm_year + 1900;
    if (year < 1980) {
        return {ExistenceFailure::DatedBefore1980, 0};
    }
    if (year > 2107) {
        return {ExistenceFailure::DatedAfter2107, 0};
    }
    return {};
}

bool PassesExistenceTest(const std::string& path) {
    return CheckExistence(path).failure == ExistenceFailure::None;
}

}  // namespace lexoscope
