#include "fetch/sitemap.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "fetch/url.h"

namespace lexoscope::fetch {

namespace {

// The sitemap protocol's limit for one file.
constexpr std::size_t kMaxEntries = 50000;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The gzip stream unpacked, cut at maxSize bytes: a small file that unpacks
// to gigabytes stops there, with no more memory than that taken. Members
// that follow one another are read in turn; a damaged stream gives what
// came before the damage.
std::string Gunzip(std::string_view packed, std::size_t maxSize) {
    std::string out;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return out;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), UINT_MAX));
    char buffer[64 * 1024];
    while (out.size() < maxSize) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = static_cast<uInt>(std::min(sizeof buffer, maxSize - out.size()));
        const int status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer,
                   static_cast<std::size_t>(reinterpret_cast<char*>(stream.next_out) - buffer));
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0 || inflateReset(&stream) != Z_OK) {
                break;
            }
        } else if (status != Z_OK) {
            break;
        }
    }
    inflateEnd(&stream);
    return out;
}

// What the parser's callbacks build: the open elements' local names and the
// text of the <loc> being read.
struct XmlState {
    SitemapEntries* entries = nullptr;
    xmlParserCtxtPtr parser = nullptr;
    std::vector<std::string> open;
    std::string loc;
};

void Add(std::string_view loc, std::vector<std::string>& to) {
    loc = Trim(loc);
    if (!loc.empty() && loc.size() <= kMaxUrlSize) {
        to.emplace_back(loc);
    }
}

void OnStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
             const xmlChar**, int, int, const xmlChar**) {
    auto& state = *static_cast<XmlState*>(context);
    state.open.emplace_back(reinterpret_cast<const char*>(localName));
    state.loc.clear();
}

void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto& state = *static_cast<XmlState*>(context);
    if (state.open.empty()) {
        return;
    }
    if (state.open.back() == "loc" && state.open.size() >= 2) {
        const std::string& parent = state.open[state.open.size() - 2];
        if (parent == "url") {
            Add(state.loc, state.entries->pages);
        } else if (parent == "sitemap") {
            Add(state.loc, state.entries->sitemaps);
        }
        if (state.entries->pages.size() + state.entries->sitemaps.size() >= kMaxEntries) {
            xmlStopParser(state.parser);
        }
    }
    state.open.pop_back();
    state.loc.clear();
}

void OnText(void* context, const xmlChar* text, int size) {
    auto& state = *static_cast<XmlState*>(context);
    if (!state.open.empty() && state.open.back() == "loc" && state.loc.size() <= kMaxUrlSize) {
        state.loc.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }
}

void IgnoreMessage(void*, const char*, ...) {}
void IgnoreError(void*, xmlErrorPtr) {}

struct ParserDeleter {
    void operator()(xmlParserCtxt* parser) const {
        xmlFreeDoc(parser->myDoc);
        xmlFreeParserCtxt(parser);
    }
};

// <loc> inside <url> is a page, inside <sitemap> a further sitemap; the
// names are matched without their namespace prefix. A push parser hands
// over each element as it is read, so a fault keeps all before it. No
// entity declaration is recorded and no DTD loaded: only the five
// predefined entities and character references are read, and nested
// entity definitions cost nothing.
void ReadXml(std::string_view text, SitemapEntries& entries) {
    // libxml2's global tables, set up once before any thread parses.
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = OnStart;
    handler.endElementNs = OnEnd;
    handler.characters = OnText;
    handler.cdataBlock = OnText;
    handler.warning = IgnoreMessage;
    handler.error = IgnoreMessage;
    handler.fatalError = IgnoreMessage;
    handler.serror = IgnoreError;
    XmlState state;
    state.entries = &entries;
    const std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(
        xmlCreatePushParserCtxt(&handler, &state, nullptr, 0, nullptr));
    if (!parser) {
        return;
    }
    state.parser = parser.get();
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; at < text.size(); at += kChunk) {
        const std::size_t size = std::min(kChunk, text.size() - at);
        const bool last = at + size == text.size();
        if (xmlParseChunk(parser.get(), text.data() + at, static_cast<int>(size), last ? 1 : 0) !=
                0 ||
            parser->disableSAX != 0) {
            break;
        }
    }
}

// One URL a line; lines that are no http or https URL are passed over.
void ReadPlainText(std::string_view text, SitemapEntries& entries) {
    while (!text.empty() && entries.pages.size() < kMaxEntries) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (StartsWithNoCase(line, "http://") || StartsWithNoCase(line, "https://")) {
            Add(line, entries.pages);
        }
    }
}

}  // namespace

SitemapEntries ReadSitemap(std::string_view bytes, std::size_t maxSize) {
    std::string unpacked;
    std::string_view text = bytes.substr(0, maxSize);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
        static_cast<unsigned char>(bytes[1]) == 0x8B) {
        unpacked = Gunzip(bytes, maxSize);
        text = unpacked;
    }
    std::string_view start = text;
    if (start.substr(0, 3) == "\xEF\xBB\xBF") {
        start.remove_prefix(3);
    }
    start = Trim(start);
    SitemapEntries entries;
    if (!start.empty() && start.front() == '<') {
        ReadXml(start, entries);
    } else {
        ReadPlainText(start, entries);
    }
    return entries;
}

}  // namespace lexoscope::fetch
