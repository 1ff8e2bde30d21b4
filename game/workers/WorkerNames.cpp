/*
 * Reads the name table and checks it strictly before handing it out. Shared calls Load once, Load
 * fetches the text from the content folder, and FromJsonText parses and checks it. The first
 * failed check throws, so a caller gets a full table or none.
 */
#include "game/workers/WorkerNames.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"

namespace {

// Sizes and ranges are in bytes, so an accented letter in UTF-8 fails. "Ada" passes at the lower
// limit of 3; "Al" and "ADA" do not.
bool IsWellFormed(const std::string& name) {
    if (name.size() < 3 || name.size() > 8) return false;
    if (name[0] < 'A' || name[0] > 'Z') return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < 'a' || name[i] > 'z') return false;
    return true;
}

}  // namespace

std::vector<std::string> WorkerNames::FromJsonText(std::string_view text, const std::string& file) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line reports as a ContentError.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw engine::ContentError(file, "", "not a JSON object");
    const auto list = j.find("Names");
    if (list == j.end() || !list->is_array()) throw engine::ContentError(file, "Names", "expected an array of names");
    if (list->size() != static_cast<std::size_t>(kCount))
        throw engine::ContentError(file, "Names",
                                   "holds " + std::to_string(list->size()) + " names, not " + std::to_string(kCount));
    std::vector<std::string> names;
    names.reserve(list->size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = "Names[" + std::to_string(i) + "]";
        const nlohmann::json& v = (*list)[i];
        if (!v.is_string()) throw engine::ContentError(file, field, "expected a name");
        const std::string name = v.get<std::string>();
        if (!IsWellFormed(name))
            throw engine::ContentError(file, field, "'" + name + "' is not 3 to 8 letters with a capital first");
        if (!seen.insert(name).second) throw engine::ContentError(file, field, "'" + name + "' is listed twice");
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> WorkerNames::Load(const engine::Content& content) {
    const std::string file = (content.Root() / std::string(kFile)).string();
    const std::optional<std::string> text = content.Text(kFile);
    if (!text) throw engine::ContentError(file, "", "the file is missing");
    return FromJsonText(*text, file);
}

const std::vector<std::string>& WorkerNames::Shared() {
    // Built on the first call. If Load throws, the static stays uninitialised and the next call
    // tries again.
    static const std::vector<std::string> names = Load(engine::Content::Shared());
    return names;
}
