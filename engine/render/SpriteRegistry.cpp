/*
 * Resolves sprite names across the bound atlases through one flat index, sprites_, which AddAtlas
 * and Reindex fill. GetSprite tries the index, then asks subscribers for the late-bound atlases
 * not yet requested, tries again, and settles for a cached placeholder. Handlers answer through a
 * callback that ends in AddAtlas, either during the request or later.
 */
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace engine {

namespace {

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is passed so that the NUL counts as a forbidden character; without it the
    // string would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Atlases are compiled by the build from the art sources, so they live with the generated content.
std::filesystem::path AtlasFolder() { return std::filesystem::path(App::GeneratedContentPath()) / "Atlases"; }

}  // namespace

SpriteRegistry& SpriteRegistry::Global() {
    static SpriteRegistry registry;
    return registry;
}

void SpriteRegistry::AddAtlas(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) throw std::invalid_argument("SpriteRegistry::AddAtlas: null atlas");
    const auto same = std::find_if(atlases_.begin(), atlases_.end(),
                                   [&](const auto& a) { return a->name() == atlas->name(); });
    // The new atlas takes the old one's slot and so keeps its rank. The index is rebuilt in full
    // because a name the old atlas held may now belong to a later one.
    if (same != atlases_.end()) {
        *same = std::move(atlas);
        Reindex();
        return;
    }
    // emplace leaves an existing name alone, which is what makes the first bound atlas win.
    for (const SpritePtr& s : atlas->sprites()) sprites_.emplace(s->name(), s);
    atlases_.push_back(std::move(atlas));
}

void SpriteRegistry::Reindex() {
    sprites_.clear();
    for (const auto& a : atlases_)
        for (const SpritePtr& s : a->sprites()) sprites_.emplace(s->name(), s);
}

std::shared_ptr<SpriteAtlas> SpriteRegistry::GetAtlas(std::string_view name) const {
    for (const auto& a : atlases_)
        if (a->name() == name) return a;
    return nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteRegistry::LoadAtlas(const std::string& name) {
    if (!IsPlainFileName(name)) throw std::invalid_argument("Sprite atlas name '" + name + "' is not a plain name");
    if (auto existing = GetAtlas(name)) return existing;
    const std::filesystem::path file = AtlasFolder() / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error("Sprite atlas '" + name + "' not found: " + file.string());
    auto atlas = SpriteAtlas::LoadFromFile(file);
    AddAtlas(atlas);
    return atlas;
}

int SpriteRegistry::LoadAllAtlases() { return LoadAllAtlases(AtlasFolder()); }

// Sorting fixes the binding order, which decides who wins a shared sprite name. A missing folder
// just sets ec, so the loop is skipped and the result is 0.
int SpriteRegistry::LoadAllAtlases(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    // Byte order of the names, the same on every file system.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    int loaded = 0;
    for (const auto& file : files) {
        try {
            AddAtlas(SpriteAtlas::LoadFromFile(file));
            ++loaded;
        } catch (const std::exception& e) {
            Log::Error("{0}", e.what());
        }
    }
    return loaded;
}

SpritePtr SpriteRegistry::FindSprite(std::string_view name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

SpritePtr SpriteRegistry::GetSprite(std::string_view name) {
    if (SpritePtr s = FindSprite(name)) return s;
    // A handler may have bound its atlas during the call, so the name is looked up again. If the
    // answer comes later, this call returns the placeholder, and later calls find the real sprite
    // because the index is tried first.
    if (RequestPendingAtlases())
        if (SpritePtr s = FindSprite(name)) return s;
    return Placeholder(std::string(name));
}

SpritePtr SpriteRegistry::Placeholder(const std::string& name) {
    const auto it = placeholders_.find(name);
    if (it != placeholders_.end()) return it->second;
    Log::Warning("Sprite '{0}' was not found; a placeholder is drawn in its place", name);
    SpritePtr p = Sprite::Placeholder(name);
    placeholders_.emplace(name, p);
    return p;
}

void SpriteRegistry::AddLateBoundAtlas(std::string tag) {
    if (std::find(lateBoundTags_.begin(), lateBoundTags_.end(), tag) == lateBoundTags_.end())
        lateBoundTags_.push_back(std::move(tag));
}

SpriteRegistry::SubscriptionId SpriteRegistry::SubscribeAtlasRequested(AtlasRequestHandler handler) {
    if (!handler) throw std::invalid_argument("SpriteRegistry::SubscribeAtlasRequested: empty handler");
    const SubscriptionId id = nextId_++;
    subscribers_.emplace_back(id, std::move(handler));
    return id;
}

void SpriteRegistry::UnsubscribeAtlasRequested(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

bool SpriteRegistry::RaiseAtlasRequested(const std::string& tag) {
    if (subscribers_.empty()) return false;
    // Marked before the handlers run, so a sprite lookup inside a handler does not request the
    // same tag again.
    requestedTags_.insert(tag);
    // A handler may keep this callback, so tag is copied; the registry is held by plain pointer
    // and must outlive it.
    const AtlasCallback bind = [this, tag](std::shared_ptr<SpriteAtlas> atlas) {
        if (!atlas) {
            Log::Warning("The request for sprite atlas '{0}' was answered with no atlas", tag);
            return;
        }
        AddAtlas(std::move(atlas));
    };
    // A handler may unsubscribe (or subscribe) while it runs.
    const auto handlers = subscribers_;
    for (const auto& [id, handler] : handlers) handler(tag, bind);
    return true;
}

bool SpriteRegistry::RequestPendingAtlases() {
    bool raised = false;
    // Handlers may add tags and reallocate the vector, hence the index loop and the copied tag.
    for (std::size_t i = 0; i < lateBoundTags_.size(); ++i) {
        const std::string tag = lateBoundTags_[i];
        // The call stands left of || so that an earlier true does not skip it.
        if (!requestedTags_.contains(tag)) raised = RaiseAtlasRequested(tag) || raised;
    }
    return raised;
}

// nextId_ is kept, so an id from before Clear does not match a later subscriber.
void SpriteRegistry::Clear() {
    atlases_.clear();
    sprites_.clear();
    placeholders_.clear();
    lateBoundTags_.clear();
    requestedTags_.clear();
    subscribers_.clear();
}

}  // namespace engine
