#pragma once
// Sprites by name, from the atlases loaded or handed over so far. A name that no atlas holds
// gives a named placeholder (a plain quad at 16 ppu) and one warning, never an error or a null,
// so the game always shows something.
//
// Late binding: an atlas tag declared late-bound (AddLateBoundAtlas) is not loaded with the
// scene. The first time a sprite lookup misses while such a tag has not been asked for yet, the
// registry raises the atlas request once for that tag to every subscriber, with a callback that
// binds the atlas it is given (now or later). Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class SpriteRegistry {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using AtlasRequestHandler = std::function<void(const std::string& tag, const AtlasCallback& callback)>;
    using SubscriptionId = int;

    static SpriteRegistry& Global();

    // Binds the atlas: its sprites resolve by name. An atlas of the same name is replaced. When
    // two atlases hold a sprite name, the one bound first answers.
    void AddAtlas(std::shared_ptr<SpriteAtlas> atlas);
    std::shared_ptr<SpriteAtlas> GetAtlas(std::string_view name) const;
    const std::vector<std::shared_ptr<SpriteAtlas>>& atlases() const { return atlases_; }

    // Loads <GeneratedContentPath>/Atlases/<name>.json (and its PNG) once and binds it. A name that is not
    // a plain file name (empty, with a path separator, "." or "..") throws std::invalid_argument;
    // a missing or bad file throws std::runtime_error naming it.
    std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& name);
    // Loads every *.json of the folder (default <GeneratedContentPath>/Atlases) in file-name
    // order. A bad file (its image unreadable too) is logged as an error naming it and skipped,
    // so its sprites show placeholders. Returns how many atlases were bound.
    int LoadAllAtlases();
    int LoadAllAtlases(const std::filesystem::path& folder);

    // The sprite of that name; when no atlas has it (even after asking for the pending late-bound
    // atlases), the placeholder for the name. Never null.
    SpritePtr GetSprite(std::string_view name);
    // The sprite, or nullptr when no bound atlas has it. Raises nothing, warns nothing.
    SpritePtr FindSprite(std::string_view name) const;
    // The one placeholder kept for that name; the first call for a name logs the warning.
    SpritePtr Placeholder(const std::string& name);

    // ---- Late-bound atlases ----
    void AddLateBoundAtlas(std::string tag);
    SubscriptionId SubscribeAtlasRequested(AtlasRequestHandler handler);
    // Unknown ids are ignored.
    void UnsubscribeAtlasRequested(SubscriptionId id);
    // Raises the request for the tag to every subscriber now (tests, and the lookups above).
    // Returns false when nobody is subscribed; the tag then stays pending.
    bool RaiseAtlasRequested(const std::string& tag);
    bool WasAtlasRequested(const std::string& tag) const { return requestedTags_.contains(tag); }

    // Forgets every atlas, placeholder, late-bound tag and subscriber (tests, scene reload).
    void Clear();

private:
    bool RequestPendingAtlases();
    void Reindex();

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    std::vector<std::shared_ptr<SpriteAtlas>> atlases_;
    NameMap<SpritePtr> sprites_;
    NameMap<SpritePtr> placeholders_;
    std::vector<std::string> lateBoundTags_;
    std::unordered_set<std::string> requestedTags_;
    std::vector<std::pair<SubscriptionId, AtlasRequestHandler>> subscribers_;
    SubscriptionId nextId_ = 1;
};

}  // namespace engine
