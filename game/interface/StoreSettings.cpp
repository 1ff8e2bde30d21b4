/*
 * Reads the store settings from JSON text and replaces whatever is missing or malformed with a
 * harmless default. Load fetches the text and hands it to FromJsonText, which reads each field
 * through Flag or Address, so one bad field does not spoil the others. The second page's address
 * also passes through WithQuery.
 */
#include "game/interface/StoreSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace {

// An absent field is silently false; only a value of the wrong type gets a warning.
bool Flag(const nlohmann::json& j, const char* field, const std::string& file) {
    const auto it = j.find(field);
    if (it == j.end()) return false;
    if (!it->is_boolean()) {
        engine::Log::Warning("{0}: {1} is not true or false; it reads as false", file, field);
        return false;
    }
    return it->get<bool>();
}

// An empty result stands for no page, whether the field is absent, not a string or refused as an
// address.
std::string Address(const nlohmann::json& j, const char* field, const std::string& file) {
    const auto it = j.find(field);
    if (it == j.end()) return {};
    if (!it->is_string()) {
        engine::Log::Warning("{0}: {1} is not a text; that store page opens nothing", file, field);
        return {};
    }
    std::string address = it->get<std::string>();
    if (!engine::App::IsWebAddress(address)) {
        engine::Log::Warning("{0}: {1} is not an http or https address; that store page opens nothing", file, field);
        return {};
    }
    return address;
}

}  // namespace

// Adding "q=2" to "page?x=1#top" gives "page?x=1&q=2#top"; the fragment has to stay last, or the
// query would become part of it.
std::string StoreSettings::WithQuery(std::string_view address, std::string_view query) {
    const std::size_t hash = address.find('#');
    const std::string_view body = address.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : address.substr(hash);
    std::string out(body);
    if (body.find('?') == std::string_view::npos) {
        // An address already ending in '?' or '&' gets no second separator.
        out += '?';
    } else if (!body.ends_with('?') && !body.ends_with('&')) {
        out += '&';
    }
    out += query;
    out += fragment;
    return out;
}

StoreSettings StoreSettings::FromJsonText(std::string_view text, const std::string& file) {
    StoreSettings s;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("{0}: not a JSON object; no store build and no store pages", file);
        return s;
    }
    s.STEAM_BUILD = Flag(j, "STEAM_BUILD", file);
    s.EPICGAMES_BUILD = Flag(j, "EPICGAMES_BUILD", file);
    s.firstStorePage = Address(j, "firstStorePage", file);
    const std::string second = Address(j, "secondStorePage", file);
    // An empty address stays empty; adding the query would turn it into a non-empty text.
    if (!second.empty()) s.secondStorePage = WithQuery(second, kDemoQuery);
    return s;
}

StoreSettings StoreSettings::Load(const engine::Content& content) {
    const std::string file = (content.Root() / std::string(kFile)).string();
    const std::optional<std::string> text = content.Text(kFile);
    if (!text) {
        engine::Log::Warning("{0} is missing: no store build and no store pages", file);
        return {};
    }
    return FromJsonText(*text, file);
}
