/*
 * Reads a page's links, canonical URL and robots rules in one pass over its tokens. The pass only
 * gathers hrefs as written, because a <base> further down also holds for the links before it; they
 * are resolved after the last token. Resolving may go through a LinkCache that the caller keeps
 * from page to page. The key to it names only the part of the base that can change the result, so
 * pages of one folder share entries.
 */
#include "fetch/page_links.h"

#include <unordered_set>

#include "core/html/ascii.h"
#include "core/html/html_elements.h"
#include "core/html/html_tokenizer.h"

namespace lexoscope::fetch {

namespace {

using html::AsciiLower;
using html::IsAsciiSpace;
using html::Token;
using html::Tokenizer;

// More links than this on one page are passed over.
constexpr std::size_t kMaxLinks = 100000;

// Folds ASCII letters only; other bytes must be equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether the list, cut at any of the separators, holds the word (without
// case).
bool ListHas(std::string_view list, std::string_view separators, std::string_view word) {
    while (!list.empty()) {
        const std::size_t end = list.find_first_of(separators);
        // Pieces are trimmed before they are compared: "noindex, follow" cut at "," gives
        // "noindex" and "follow". Two separators in a row give an empty piece, which is no match
        // for a word.
        if (EqualsNoCase(html::TrimAsciiSpace(list.substr(0, end)), word)) {
            return true;
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return false;
}

// Whether the base's file name and query cannot matter to the href. A character not listed here,
// such as a space or a non-ASCII letter, gives false, which costs shared cache entries but not
// correctness.
bool StartsAsPath(std::string_view href) {
    if (href.empty()) {
        return false;
    }
    const char c = href.front();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '~' || c == '%' || c == '-';
}

// Serves one page and one call of Run, which moves the result out. The product token is held as a
// view, so it must outlive the reader.
class LinkReader {
  public:
    LinkReader(std::string_view page, const Url& pageUrl, std::string_view productToken,
               LinkCache* cache)
        : tokenizer_(page), base_(pageUrl), productToken_(productToken), cache_(cache) {}

    PageLinks Run() {
        for (const Token* token = &tokenizer_.Next(); token->kind != Token::Kind::End;
             token = &tokenizer_.Next()) {
            if (token->kind == Token::Kind::StartTag) {
                // May switch the tokenizer's mode, so it has to run before the next token is read.
                OnStartTag(*token);
            } else if (token->kind == Token::Kind::EndTag && foreignDepth_ > 0 &&
                       (token->text == "svg" || token->text == "math")) {
                --foreignDepth_;
            }
            // CDATA sections exist only in SVG and MathML; in HTML the same characters are a
            // comment. Set after each token, as the depth may just have changed.
            tokenizer_.AllowCdata(foreignDepth_ > 0);
        }
        // The first <base> holds for the links before it too.
        if (!canonical_.empty()) {
            if (const auto canonical = ParseUrl(canonical_, &base_)) {
                result_.canonical = canonical->Text();
            }
        }
        // With nofollow the hrefs gathered are left unresolved and the links stay empty.
        if (!result_.nofollow) {
            // Hrefs that differ as written can resolve to one URL, as "a.html" and "./a.html" do,
            // so the resolved text is checked again here.
            std::unordered_set<std::string> seen;
            // A reference that starts as a path does resolves against the
            // base's folder alone; any other (empty, a query, a fragment, one
            // the parser trims first) against all of it.
            const std::string whole = base_.Text();
            // Cuts the path after its last slash: "/docs/a.html" gives "/docs/", the same for each
            // page in that folder.
            const std::string folder = base_.scheme + "://" + base_.HostKey() +
                                       base_.path.substr(0, base_.path.rfind('/') + 1);
            for (const std::string& href : hrefs_) {
                auto url = cache_ != nullptr
                               ? cache_->Resolve(href, base_, StartsAsPath(href) ? folder : whole)
                               : ParseUrl(href, &base_);
                // An href that does not parse is skipped. The text is stored before the URL is
                // moved away, and the limit counts distinct links only.
                if (url && seen.insert(url->Text()).second) {
                    result_.links.push_back(std::move(*url));
                    if (result_.links.size() == kMaxLinks) {
                        break;
                    }
                }
            }
        }
        return std::move(result_);
    }

  private:
    void OnStartTag(const Token& token) {
        const std::string_view name = token.text;
        // A self-closing <svg/> has no end tag to lower the depth again, so it is not counted.
        if ((name == "svg" || name == "math") && !token.selfClosing) {
            ++foreignDepth_;
        }
        const std::string_view* href = token.Find("href");
        if (name == "a" || name == "area") {
            if (href != nullptr && hrefsSeen_.emplace(*href).second) {
                hrefs_.emplace_back(*href);
            }
        } else if (name == "base") {
            if (href != nullptr && !sawBase_) {
                // Set even when the href does not parse: the first <base> with an href is the one
                // that counts, and a later one does not step in.
                sawBase_ = true;
                if (auto base = ParseUrl(*href, &base_)) {
                    base_ = std::move(*base);
                }
            }
        } else if (name == "link") {
            const std::string_view* rel = token.Find("rel");
            // The first canonical link with a href that is not empty stands. It is kept as written
            // until Run knows the base.
            if (href != nullptr && rel != nullptr && canonical_.empty() &&
                ListHas(*rel, " \t\n\f\r", "canonical")) {
                canonical_.assign(*href);
            }
        } else if (name == "meta") {
            OnMeta(token);
        }
        // Inside SVG or MathML the content of these is markup.
        if (foreignDepth_ == 0) {
            const Tokenizer::Content content = html::HtmlElement(name).content;
            if (content != Tokenizer::Content::Data) {
                // Without this, an <a href> in a script's string would be read as a link. The name
                // tells the tokenizer which end tag closes the content.
                tokenizer_.SwitchTo(content, name);
            }
        }
    }

    // Rules for all robots and for this crawler add up over all the tags. A flag is only ever
    // turned on: "noindex, follow" sets noindex, and its "follow" does not undo an earlier
    // nofollow.
    void OnMeta(const Token& token) {
        const std::string_view* name = token.Find("name");
        const std::string_view* content = token.Find("content");
        if (name == nullptr || content == nullptr) {
            return;
        }
        const std::string_view who = html::TrimAsciiSpace(*name);
        if (!EqualsNoCase(who, "robots") && !EqualsNoCase(who, productToken_)) {
            return;
        }
        const bool none = ListHas(*content, ",", "none");
        result_.noindex = result_.noindex || none || ListHas(*content, ",", "noindex");
        result_.nofollow = result_.nofollow || none || ListHas(*content, ",", "nofollow");
    }

    Tokenizer tokenizer_;
    // The page's URL until a <base> replaces it.
    Url base_;
    std::string_view productToken_;
    LinkCache* cache_;
    bool sawBase_ = false;
    // How many <svg> and <math> elements are open.
    int foreignDepth_ = 0;
    // The hrefs of <a> and <area> as written, each once, in page order.
    std::vector<std::string> hrefs_;
    // Spares storing and resolving an href that the page repeats in the same form.
    std::unordered_set<std::string> hrefsSeen_;
    std::string canonical_;
    PageLinks result_;
};

}  // namespace

std::optional<Url> LinkCache::Resolve(std::string_view href, const Url& base,
                                      std::string_view baseKey) {
    // The fragment is dropped from every URL, so links to the parts of one
    // page are one link.
    href = href.substr(0, href.find('#'));
    // The key is built in a member so that its memory serves the next call too. The line break
    // keeps base and href apart.
    key_.assign(baseKey);
    key_ += '\n';
    key_ += href;
    if (const auto found = resolved_.find(key_); found != resolved_.end()) {
        // A copy, which the caller may move from without harm to the entry. An href that did not
        // parse is remembered too, as an empty optional.
        return found->second;
    }
    // Emptied as a whole when full, so no order of use has to be kept.
    if (resolved_.size() >= kMaxEntries) {
        resolved_.clear();
    }
    return resolved_.emplace(key_, ParseUrl(href, &base)).first->second;
}

// A cache may be passed on from page to page, whatever their folders, as the base is part of each
// key. Without one, each href goes to the URL parser.
PageLinks ReadPageLinks(std::string_view utf8Page, const Url& pageUrl,
                        std::string_view productToken, LinkCache* cache) {
    return LinkReader(utf8Page, pageUrl, productToken, cache).Run();
}

}  // namespace lexoscope::fetch
