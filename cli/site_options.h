#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "fetch/site_fetch.h"

namespace cli {

// The options that read a live site, as typed.
struct SiteOptions {
    std::string url;
    std::string save;
    std::string hosts;
    std::string maxPages;
    std::string depth;
    std::string userAgent;
    std::string connections;
    std::string delay;
    std::string maxPageSize;
    std::string timeout;
    bool sitemaps = false;
    bool countNoindex = false;

    CLI::Option* urlGiven = nullptr;
    std::vector<CLI::Option*> fetchOnly;  // those that mean nothing without --url

    bool AnyFetchOnlyGiven() const;
    // The request of the options given, the rest as FetchRequest has them;
    // throws UsageError for a value it cannot take.
    lexoscope::fetch::FetchRequest Request() const;
};

void AddSiteOptions(CLI::App& app, SiteOptions& site);

// The rule broken by a fetch-only option without --url.
extern const char* const kFetchOnlyWithoutUrl;

}  // namespace cli
