// Serves a folder on 127.0.0.1 for the fetch benchmark: every file as it is,
// and at "/" a page that links them all. Prints the port, then serves until
// it is ended or a time bound (SECONDS, default an hour) passes.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_site_server.h"

namespace {

namespace fs = std::filesystem;

std::string Escaped(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lexoscope-site-server FOLDER [SECONDS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 3600;
    std::vector<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".html" || extension == ".htm")) {
            pages.push_back(fs::relative(entry.path(), folder).generic_string());
        }
    }
    std::string index = "<!DOCTYPE html><html><head><title>Pages</title></head><body>\n";
    for (const std::string& page : pages) {
        index += "<a href=\"/" + Escaped(page) + "\">" + "page" + "</a>\n";
    }
    index += "</body></html>\n";

    lexoscope::testing::TestSiteServer server(folder);
    server.Page("/", lexoscope::testing::SiteReply{200, "text/html", index});
    server.Start();
    std::cout << server.Port() << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}
