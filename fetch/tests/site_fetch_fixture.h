// Fetches from a TestSiteServer on 127.0.0.1 into a temporary folder and
// reads back what was saved: the files, the site list, the stopped pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fetch/site_fetch.h"
#include "testing/temp_dir.h"
#include "testing/test_site_server.h"

namespace lexoscope::fetch {

namespace fs = std::filesystem;
using testing::HostileBody;
using testing::SiteReply;
using testing::SiteRequest;
using testing::TestSiteServer;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline SiteReply Html(std::string body) {
    return SiteReply{200, "text/html", std::move(body)};
}

// A page of links, each <a href> as written.
inline std::string LinksPage(const std::vector<std::string>& hrefs, const std::string& head = {}) {
    std::string page = "<!DOCTYPE html><html><head><title>Links</title>" + head + "</head><body>\n";
    for (const std::string& href : hrefs) {
        page += "<p><a href=\"" + href + "\">a link</a></p>\n";
    }
    return page + "</body></html>\n";
}

// One row of lexoscope-site.tsv.
struct ListedUrl {
    std::string url, status, file, contentType, charset, canonical, note;
};

class SiteFetchTest : public ::testing::Test {
  protected:
    // A polite fetch of server's path into a new folder, with no delay and
    // timeouts that only the hostile pages reach.
    FetchRequest RequestFor(const TestSiteServer& server, const std::string& path) const {
        FetchRequest request;
        request.startUrl = server.Url(path);
        request.saveFolder = (fs::path(temp_.Path()) / "saved").string();
        request.delay = std::chrono::milliseconds(0);
        request.timeout = std::chrono::seconds(20);
        request.stallTimeout = std::chrono::seconds(10);
        return request;
    }

    FetchResult Fetch(const FetchRequest& request) {
        FetchObserver observer;
        observer.onPageStopped = [this](const std::string& line) { stopped_.push_back(line); };
        observer.onProgress = onProgress_;
        observer.cancel = &cancel_;
        return FetchSite(request, observer);
    }

    // The folder of the server's pages inside the saved folder.
    fs::path HostFolder(const FetchRequest& request, const TestSiteServer& server,
                        const std::string& host = "127.0.0.1") const {
        return fs::path(request.saveFolder) / (host + "_" + std::to_string(server.Port()));
    }

    static std::vector<ListedUrl> SiteList(const FetchRequest& request) {
        std::vector<ListedUrl> rows;
        std::istringstream lines(ReadBytes(fs::path(request.saveFolder) / kSiteListName));
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            std::string cell;
            while (std::getline(cells, cell, '\t')) {
                fields.push_back(cell);
            }
            if (fields.empty() || fields[0].rfind("http", 0) != 0) {
                continue;  // a heading
            }
            fields.resize(7);
            rows.push_back(
                {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
        }
        return rows;
    }

    static const ListedUrl* Listed(const std::vector<ListedUrl>& rows, const std::string& url) {
        for (const ListedUrl& row : rows) {
            if (row.url == url) {
                return &row;
            }
        }
        return nullptr;
    }
    // The row points into the list: a list that is gone with the statement
    // would leave it dangling.
    static const ListedUrl* Listed(std::vector<ListedUrl>&& rows, const std::string& url) = delete;

    // Every page file below folder (relative names), the site list left out.
    static std::vector<std::string> SavedFiles(const fs::path& folder) {
        std::vector<std::string> files;
        if (!fs::exists(folder)) {
            return files;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().filename() != kSiteListName) {
                files.push_back(fs::relative(entry.path(), folder).generic_string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Each target asked of the server at most once (robots.txt per host).
    static void ExpectEachTargetOnce(const TestSiteServer& server) {
        std::map<std::string, int> times;
        for (const SiteRequest& request : server.Log()) {
            ++times[request.host + " " + request.target];
        }
        for (const auto& [target, count] : times) {
            EXPECT_EQ(count, 1) << target << " was requested " << count << " times";
        }
    }

    static int TimesRequested(const TestSiteServer& server, const std::string& path) {
        int count = 0;
        for (const SiteRequest& request : server.Log()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    // A folder of its own below the test's folder, for one case.
    std::string Folder(const std::string& name) const {
        return (fs::path(temp_.Path()) / name).string();
    }

    std::string StoppedLines() const {
        std::string all;
        for (const std::string& line : stopped_) {
            all += line + "\n";
        }
        return all;
    }

    const lexoscope::testing::TempDir temp_{"lexoscope-fetch"};
    std::vector<std::string> stopped_;
    std::function<void(const FetchProgress&)> onProgress_;
    std::atomic<bool> cancel_{false};
};

}  // namespace lexoscope::fetch
