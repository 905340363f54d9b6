/*
 * Finds which encoding a page's charset label stands for and which ICU converter decodes it. The
 * table keeps all labels of an encoding in one string; WebEncodingLabels splits those strings into
 * pairs, MakeLabelMap turns the pairs into a hash map, and WebEncodingOfLabel searches that map
 * with a trimmed, lower-case copy of the label. The names and labels handed out are views of
 * string literals, so they stay valid for the life of the program. The map is built at the first
 * lookup and only read afterwards.
 */
#include "core/reading/web_encodings.h"

#include <string>
#include <unordered_map>

namespace lexoscope {

namespace {

// A row that gives no third value decodes by Convert, the default. The rows with an empty
// converter name are marked Replacement or Unavailable, so decoding has to be looked at before
// converter is used.
struct Entry {
    WebEncoding encoding;
    // Lower case, with exactly one space between labels: a doubled space would yield an empty
    // label. Adjacent literals join without a separator, so a list broken over two source lines
    // needs the space at the end of the first piece.
    std::string_view labels;  // separated by spaces
};

// The labels of the web's encodings (the WHATWG Encoding Standard, "Names
// and labels"), each with the ICU converter that decodes it as a browser
// does: GBK by the GB18030 decoder, Big5 with the Hong Kong additions,
// EUC-KR as Windows' code page 949, the Latin-1 labels as windows-1252.
constexpr Entry kEntries[] = {
    {{"UTF-8", "UTF-8", WebDecoding::Unicode},
     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {{"IBM866", "ibm-866"}, "866 cp866 csibm866 ibm866"},
    {{"ISO-8859-2", "ISO-8859-2"},
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {{"ISO-8859-3", "ISO-8859-3"},
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {{"ISO-8859-4", "ISO-8859-4"},
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {{"ISO-8859-5", "ISO-8859-5"},
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988"},
    {{"ISO-8859-6", "ISO-8859-6"},
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {{"ISO-8859-7", "ISO-8859-7"},
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {{"ISO-8859-8", "ISO-8859-8"},
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual"},
    // Logical order: the same bytes and characters as ISO-8859-8.
    {{"ISO-8859-8-I", "ISO-8859-8"}, "csiso88598i iso-8859-8-i logical"},
    {{"ISO-8859-10", "ISO-8859-10"},
     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {{"ISO-8859-13", "ISO-8859-13"}, "iso-8859-13 iso8859-13 iso885913"},
    {{"ISO-8859-14", "ISO-8859-14"}, "iso-8859-14 iso8859-14 iso885914"},
    {{"ISO-8859-15", "ISO-8859-15"}, "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    // ICU's data has no ISO-8859-16 converter.
    {{"ISO-8859-16", "", WebDecoding::Unavailable}, "iso-8859-16"},
    {{"KOI8-R", "KOI8-R"}, "cskoi8r koi koi8 koi8-r koi8_r"},
    {{"KOI8-U", "KOI8-U"}, "koi8-ru koi8-u"},
    {{"macintosh", "macintosh"}, "csmacintosh mac macintosh x-mac-roman"},
    {{"windows-874", "windows-874"},
     "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {{"windows-1250", "windows-1250"}, "cp1250 windows-1250 x-cp1250"},
    {{"windows-1251", "windows-1251"}, "cp1251 windows-1251 x-cp1251"},
    // x-user-defined too: a page declaring it is read as windows-1252.
    {{"windows-1252", "windows-1252"},
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252 "
     "x-user-defined"},
    {{"windows-1253", "windows-1253"}, "cp1253 windows-1253 x-cp1253"},
    {{"windows-1254", "windows-1254"},
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254"},
    {{"windows-1255", "windows-1255"}, "cp1255 windows-1255 x-cp1255"},
    {{"windows-1256", "windows-1256"}, "cp1256 windows-1256 x-cp1256"},
    {{"windows-1257", "windows-1257"}, "cp1257 windows-1257 x-cp1257"},
    {{"windows-1258", "windows-1258"}, "cp1258 windows-1258 x-cp1258"},
    {{"x-mac-cyrillic", "x-mac-cyrillic"}, "x-mac-cyrillic x-mac-ukrainian"},
    {{"GBK", "GB18030"},
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {{"gb18030", "GB18030"}, "gb18030"},
    {{"Big5", "Big5-HKSCS"}, "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {{"EUC-JP", "EUC-JP"}, "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {{"ISO-2022-JP", "ISO-2022-JP"}, "csiso2022jp iso-2022-jp"},
    {{"Shift_JIS", "Shift_JIS"},
     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {{"EUC-KR", "windows-949"},
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949"},
    // Encodings browsers no longer decode, whose bytes could hide markup.
    {{"replacement", "", WebDecoding::Replacement},
     "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement"},
    {{"UTF-16BE", "UTF-16BE", WebDecoding::Unicode}, "unicodefffe utf-16be"},
    {{"UTF-16LE", "UTF-16LE", WebDecoding::Unicode},
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
};

using LabelMap = std::unordered_map<std::string_view, WebEncoding>;

LabelMap MakeLabelMap() {
    LabelMap map;
    for (const auto& [label, encoding] : WebEncodingLabels()) {
        // emplace keeps the entry already there, so a label listed twice would keep the encoding
        // of its earlier row.
        map.emplace(label, encoding);
    }
    return map;
}

// Takes no account of the locale, unlike isspace, and accepts char values below zero. The vertical
// tab does not count as a blank.
bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

// Pairs come in table order, and the vector is built anew at each call, which is why lookups go
// through the map instead.
std::vector<std::pair<std::string_view, WebEncoding>> WebEncodingLabels() {
    std::vector<std::pair<std::string_view, WebEncoding>> all;
    for (const Entry& entry : kEntries) {
        std::string_view labels = entry.labels;
        while (!labels.empty()) {
            // For "koi8-ru koi8-u" the space is at 7: "koi8-ru" is stored and 8 characters go. The
            // next search finds no space, so substr takes the rest and the remaining 6 characters
            // go. Without the npos case, npos + 1 would wrap to 0 and the loop would never end.
            const std::size_t space = labels.find(' ');
            all.emplace_back(labels.substr(0, space), entry.encoding);
            labels.remove_prefix(space == std::string_view::npos ? labels.size() : space + 1);
        }
    }
    return all;
}

// For example " Latin1\n" is trimmed to "Latin1", lowered to "latin1" and found as windows-1252.
std::optional<WebEncoding> WebEncodingOfLabel(std::string_view label) {
    // Initialised once even when several threads make the first call together; being const, it can
    // then be searched by them all without a lock.
    static const LabelMap map = MakeLabelMap();
    // The empty test comes first because front() and back() need at least one character; a label
    // of blanks alone ends up empty.
    while (!label.empty() && IsAsciiBlank(label.front())) {
        label.remove_prefix(1);
    }
    while (!label.empty() && IsAsciiBlank(label.back())) {
        label.remove_suffix(1);
    }
    std::string lower(label);
    for (char& c : lower) {
        // Only A to Z change, by the same offset: 'L' becomes 'l'. Bytes outside ASCII stay as
        // they are, so they match no label.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const auto found = map.find(lower);
    // An empty label ends here too, as the table holds none.
    if (found == map.end()) {
        return std::nullopt;
    }
    // The encoding is copied out, and its name and converter point into the table's literals, not
    // into the local string.
    return found->second;
}

}  // namespace lexoscope
