#include "core/reading/unicode_decoding.h"

#include <unicode/ucnv.h>

#include <memory>
#include <optional>

#include "core/reading/web_encodings.h"
#include "core/text/unicode_text.h"

namespace lexoscope {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

// Empty when ICU cannot convert the bytes (malformed input only ever
// becomes U+FFFD, so this is a converter that cannot decode at all).
std::optional<std::string> ConvertToUtf8(UConverter* converter, std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string from = ucnv_getName(converter, &status);
    // At most three bytes of UTF-8 per byte of input, plus the terminator;
    // the one-shot call is retried with the size it asks for.
    std::string out(bytes.size() * 3 + 4, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = U_ZERO_ERROR;
        const int32_t length =
            ucnv_convert("UTF-8", from.c_str(), out.data(), static_cast<int32_t>(out.size()),
                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length) + 1, '\0');
            continue;
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::nullopt;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where mark (lower case) occurs in text from `from` on, any ASCII case.
std::size_t FindNoCase(std::string_view text, std::string_view mark, std::size_t from) {
    for (std::size_t i = from; i + mark.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < mark.size() && AsciiLower(text[i + k]) == mark[k]) {
            ++k;
        }
        if (k == mark.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// The value after attribute (at the index just past its name): blanks, '=',
// blanks, an optional quote and blanks, then name characters.
std::string ValueAfter(std::string_view text, std::size_t at) {
    auto skipBlanks = [&] {
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') {
            ++at;
        }
    };
    skipBlanks();
    if (at >= text.size() || text[at] != '=') {
        return {};
    }
    ++at;
    skipBlanks();
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        ++at;
        skipBlanks();
    }
    const std::size_t start = at;
    while (at < text.size() && IsNameCharacter(text[at])) {
        ++at;
    }
    return std::string(text.substr(start, at - start));
}

// The first encoding named by a web label: a script's "charset = x" or a
// label browsers refuse (utf-7, an EBCDIC code page) names nothing, and a
// later meta tag may.
std::optional<WebEncoding> DeclaredEncoding(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kDeclarationReach);
    if (FindNoCase(head.substr(0, 5), "<?xml", 0) == 0) {
        const std::size_t end = head.find("?>");
        const std::string_view prolog = head.substr(0, end);
        if (const std::size_t at = FindNoCase(prolog, "encoding", 0);
            at != std::string_view::npos) {
            if (auto encoding = WebEncodingOfLabel(ValueAfter(prolog, at + 8))) {
                return encoding;
            }
        }
    }
    // <meta charset="x"> and content="text/html; charset=x" alike.
    for (std::size_t at = FindNoCase(head, "charset", 0); at != std::string_view::npos;
         at = FindNoCase(head, "charset", at + 1)) {
        if (auto encoding = WebEncodingOfLabel(ValueAfter(head, at + 7))) {
            return encoding;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string DeclaredCharset(std::string_view bytes) {
    const std::optional<WebEncoding> encoding = DeclaredEncoding(bytes);
    return encoding ? std::string(encoding->name) : std::string();
}

DecodedPage DecodePage(std::string_view bytes, const CodePage& codePage) {
    DecodedPage page;
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    std::string_view rest = bytes;
    std::string bomCharset;
    if (startsWith("\xEF\xBB\xBF")) {
        bomCharset = "UTF-8";
        rest.remove_prefix(3);
    } else if (startsWith("\xFF\xFE")) {
        bomCharset = "UTF-16LE";
        rest.remove_prefix(2);
    } else if (startsWith("\xFE\xFF")) {
        bomCharset = "UTF-16BE";
        rest.remove_prefix(2);
    }
    if (!bomCharset.empty()) {
        page.source = UnicodeSource::ByteOrderMark;
        page.charset = bomCharset;
        if (bomCharset == "UTF-8" && IsValidUtf8(rest)) {
            page.text.assign(rest);
        } else {
            page.text =
                ConvertToUtf8(OpenConverter(bomCharset).get(), rest).value_or(std::string());
        }
    } else if (IsValidUtf8(bytes)) {
        page.source = UnicodeSource::Utf8;
        page.charset = "UTF-8";
        page.text.assign(bytes);
    } else if (const std::optional<WebEncoding> declared = DeclaredEncoding(bytes)) {
        // A declared UTF-8 or UTF-16 is belied by the bytes (no mark, not
        // UTF-8) and passed over, as is an encoding ICU cannot decode.
        if (declared->decoding == WebDecoding::Replacement) {
            page.source = UnicodeSource::DeclaredCharset;
            page.charset = declared->name;
            page.text = "\xEF\xBF\xBD";  // the page is not empty: "" is UTF-8
        } else if (declared->decoding == WebDecoding::Convert) {
            if (Converter converter = OpenConverter(declared->converter)) {
                if (std::optional<std::string> text = ConvertToUtf8(converter.get(), bytes)) {
                    page.source = UnicodeSource::DeclaredCharset;
                    page.charset = declared->name;
                    page.text = std::move(*text);
                }
            }
        }
    }
    if (page.charset.empty()) {
        page.source = UnicodeSource::CodePage;
        page.charset = codePage.Name();
        page.text = codePage.ToUtf8(bytes);
    }
    if (const std::size_t nul = page.text.find('\0'); nul != std::string::npos) {
        page.text.resize(nul);
    }
    return page;
}

}  // namespace lexoscope
