#pragma once
// The store the build is for and its two store pages, read from content/Settings/Store.json so
// a packager sets them without touching the program:
//   {"STEAM_BUILD": false, "EPICGAMES_BUILD": false,
//    "firstStorePage": "https://...", "secondStorePage": "https://..."}
// An address that is not an http or https address, or holds control characters, is refused with
// a warning naming the file and the field and reads as empty (its button opens nothing). A
// missing or unreadable file reads as both flags clear and no addresses, with one warning.
#include <string>
#include <string_view>

namespace engine {
class Content;
}

struct StoreSettings {
    static constexpr std::string_view kFile = "Settings/Store.json";
    // Added to the second page's query: the visit came from this build.
    static constexpr std::string_view kDemoQuery = "utm_source=demo";

    bool STEAM_BUILD = false;
    bool EPICGAMES_BUILD = false;
    std::string firstStorePage;
    // With kDemoQuery added to its query.
    std::string secondStorePage;

    static StoreSettings Load(const engine::Content& content);
    // `file` names the file in warnings.
    static StoreSettings FromJsonText(std::string_view text, const std::string& file);
    // The address with `query` added to its query part, before any fragment.
    static std::string WithQuery(std::string_view address, std::string_view query);
};
