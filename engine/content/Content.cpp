/*
 * Loads content folders on demand and returns the cached records on later calls. Load answers from
 * folders_ when it can; otherwise it builds a temporary ContentLoad, queues the asked folder
 * through Need, then calls Run and Commit in that order. Run calls each queued folder's loader,
 * which gets the ContentLoad as its context and can queue more folders and add reference slots.
 * Folders enter the cache last, so an exception before Commit leaves folders_ as it was.
 */
#include "engine/content/Content.h"

#include <deque>
#include <stdexcept>

#include "engine/platform/App.h"
#include "engine/platform/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Content names come from code, but they become paths: keep them inside the content folder.
void CheckRelativeName(std::string_view name, const char* what) {
    if (name.empty()) throw std::invalid_argument(std::string(what) + " name is empty");
    const fs::path p{std::string(name)};
    if (p.is_absolute())
        throw std::invalid_argument(std::string(what) + " '" + std::string(name) + "' must be relative");
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused, even though that path
    // would end up inside the folder.
    for (const fs::path& part : p)
        if (part == "..")
            throw std::invalid_argument(std::string(what) + " '" + std::string(name) +
                                        "' leaves the content folder");
}

}  // namespace

// One load: reads the asked folder and every folder its references need, then resolves and
// checks everything before the Content keeps any of it.
class ContentLoad final : public detail::LoadContext {
public:
    explicit ContentLoad(Content& content) : content_(content) {}

    // Queues a folder unless the cache or this load already has it. requested_ keeps its entry
    // after the folder is read, so circular references end: with A naming B and B naming A, the
    // second request for A returns without queuing. A known folder must still match in type,
    // because its records are later cast to that type.
    void Need(const std::string& folder, std::type_index type, const std::string& typeName,
              detail::FolderLoader loader, const std::string& file, const std::string& field) override {
        if (const auto it = content_.folders_.find(folder); it != content_.folders_.end()) {
            CheckType(*it->second, type, typeName, file, field);
            return;
        }
        if (const auto it = requested_.find(folder); it != requested_.end()) {
            if (it->second.type != type)
                throw ContentError(
                    file, field,
                    "folder '" + folder + "' is read as " + it->second.typeName + ", not " + typeName);
            return;  // read already, being read, or waiting to be read in this load
        }
        CheckRelativeName(folder, "content folder");
        const Pending p{folder, type, typeName, loader};
        requested_.emplace(folder, p);
        pending_.push_back(p);
    }

    void AddSlot(std::shared_ptr<detail::RefSlot> slot) override { slots_.push_back(std::move(slot)); }

    void Run() {
        const fs::path root = content_.Root();
        while (!pending_.empty()) {
            // Copied because pop_front destroys the queue's element, while the loader still needs
            // the folder name.
            const Pending p = pending_.front();
            pending_.pop_front();
            loaded_.emplace(p.folder, p.loader(root / p.folder, p.folder, *this));
        }
        // Waiting for the empty queue lets a slot reach a folder that was queued after the one
        // holding the reference.
        for (const auto& slot : slots_) Resolve(*slot);
    }

    void Commit() {
        // Moving the unique_ptr leaves the folder object where it is, so the targets set by
        // Resolve stay valid.
        for (auto& [name, folder] : loaded_) content_.folders_.emplace(name, std::move(folder));
        loaded_.clear();
    }

private:
    struct Pending {
        std::string folder;
        std::type_index type;
        std::string typeName;
        detail::FolderLoader loader;
    };

    static void CheckType(const detail::FolderBase& f, std::type_index type, const std::string& typeName,
                          const std::string& file, const std::string& field) {
        if (f.type != type)
            throw ContentError(file, field,
                               "folder '" + f.folder + "' is read as " + f.typeName + ", not " + typeName);
    }

    // Checks both maps because a reference may reach a folder read in this load or one cached
    // earlier.
    const detail::FolderBase* FindFolder(const std::string& folder) const {
        if (const auto it = loaded_.find(folder); it != loaded_.end()) return it->second.get();
        if (const auto it = content_.folders_.find(folder); it != content_.folders_.end())
            return it->second.get();
        return nullptr;
    }

    void Resolve(detail::RefSlot& slot) const {
        const detail::FolderBase* f = FindFolder(slot.folder);
        if (!f) throw ContentError(slot.file, slot.field, "folder '" + slot.folder + "' was not loaded");
        // Both indexes map a key to a position in records: if byName holds "sword" at 2, the slot
        // gets records[2].
        const auto& index = slot.byId ? f->byId : f->byName;
        const auto it = index.find(slot.key);
        if (it == index.end())
            throw ContentError(slot.file, slot.field,
                               std::string(slot.byId ? "no record with Id '" : "no record named '") +
                                   slot.key + "' in folder '" + slot.folder + "'");
        slot.target = f->records[it->second];
    }

    Content& content_;
    std::deque<Pending> pending_;
    std::map<std::string, Pending> requested_;
    std::map<std::string, std::unique_ptr<detail::FolderBase>> loaded_;
    std::vector<std::shared_ptr<detail::RefSlot>> slots_;
};

Content& Content::Shared() {
    static Content content;
    return content;
}

fs::path Content::Root() const { return root_ ? *root_ : fs::path(App::AssetsPath()); }

const detail::FolderBase& Content::Load(const std::string& folder, std::type_index type,
                                        const std::string& typeName, detail::FolderLoader loader) {
    if (const auto it = folders_.find(folder); it != folders_.end()) {
        if (it->second->type != type)
            throw ContentError((Root() / folder).string(), "",
                               "folder is loaded as " + it->second->typeName + ", not " + typeName);
        return *it->second;
    }
    CheckRelativeName(folder, "content folder");
    ContentLoad load(*this);
    // No record asked for this folder, so errors name the folder's own path and no field.
    load.Need(folder, type, typeName, loader, (Root() / folder).string(), "");
    load.Run();  // throws before anything is kept
    load.Commit();
    return *folders_.at(folder);
}

// Reads the file on each call; unlike record folders, text is not cached here.
std::optional<std::string> Content::Text(std::string_view name) const {
    CheckRelativeName(name, "text asset");
    return Files::ReadAllText(Root() / fs::path(std::string(name)));
}

// Destroys the cached folders, so the next Load of a name reads its files again.
void Content::Clear() { folders_.clear(); }

}  // namespace engine
