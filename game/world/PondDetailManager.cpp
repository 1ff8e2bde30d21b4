#include "game/world/PondDetailManager.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

engine::Ref<PondDetailManager> PondDetailManager::instance_;

PondDetailManager* PondDetailManager::Instance() {
    if (PondDetailManager* p = instance_.Get()) return p;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    PondDetailManager* p = w->scene().FindFirst<PondDetailManager>();
    instance_ = engine::Ref<PondDetailManager>(p);
    return p;
}

void PondDetailManager::OnCreated() { instance_ = engine::Ref<PondDetailManager>(this); }

std::shared_ptr<PondDetailManager::Pond> PondDetailManager::FindConnectedPondTile(engine::Vec3i cell) const {
    for (const auto& pond : allPonds)
        for (const InternalPondTile& t : pond->allTilesWithinPond)
            if (t.tilePos == cell) return pond;
    return nullptr;
}

void PondDetailManager::CreateNewPond(engine::Vec3i cell) {
    allPonds.push_back(std::make_shared<Pond>(Pond{{InternalPondTile{cell, {}}}}));
}

void PondDetailManager::CheckPondTile(engine::Vec3i cell) {
    const engine::Vec3i sides[] = {{cell.x - 1, cell.y, cell.z},
                                   {cell.x + 1, cell.y, cell.z},
                                   {cell.x, cell.y + 1, cell.z},
                                   {cell.x, cell.y - 1, cell.z}};
    std::shared_ptr<Pond> primary;
    for (const engine::Vec3i side : sides) {
        std::shared_ptr<Pond> found = FindConnectedPondTile(side);
        if (!found || found == primary) continue;
        if (!primary) {
            primary = std::move(found);
            continue;
        }
        auto& into = primary->allTilesWithinPond;
        into.insert(into.end(), found->allTilesWithinPond.begin(), found->allTilesWithinPond.end());
        std::erase(allPonds, found);
    }
    if (!primary) {
        CreateNewPond(cell);  // a lone cell stays bare
        return;
    }
    primary->allTilesWithinPond.push_back(InternalPondTile{cell, {}});
    // Decorating the joined cell comes with the routine queue.
}

void PondDetailManager::RemovePondTile(engine::Vec3i cell) {
    const std::shared_ptr<Pond> pond = FindConnectedPondTile(cell);
    if (!pond) {
        engine::Log::Warning("No pond found containing tile {0}, nothing to remove.", cell);
        return;
    }
    auto& records = pond->allTilesWithinPond;
    const auto record = std::find_if(records.begin(), records.end(), [&](const InternalPondTile& t) { return t.tilePos == cell; });
    for (PondObject& o : record->allObjectsWithin) {
        if (!o.ob) continue;
        o.ob->SetActive(false);
        allNoLongerUsedObjects.push_back(o.ob);
        std::erase(allSpawnedObjects, o.ob);
    }
    records.erase(record);
    if (records.empty()) {
        std::erase(allPonds, pond);
        return;
    }
    auto groups = SplitIntoConnectedGroups(std::move(records));
    pond->allTilesWithinPond = std::move(groups.front());
    for (std::size_t g = 1; g < groups.size(); ++g) allPonds.push_back(std::make_shared<Pond>(Pond{std::move(groups[g])}));
}

std::vector<std::vector<PondDetailManager::InternalPondTile>> PondDetailManager::SplitIntoConnectedGroups(
    std::vector<InternalPondTile> records) {
    std::unordered_map<engine::Vec3i, std::size_t> at;  // a later record at a cell replaces an earlier one
    for (std::size_t i = 0; i < records.size(); ++i) at[records[i].tilePos] = i;
    std::unordered_set<engine::Vec3i> visited;
    std::vector<std::vector<InternalPondTile>> groups;
    std::deque<engine::Vec3i> queue;
    for (const InternalPondTile& start : records) {
        if (!visited.insert(start.tilePos).second) continue;
        std::vector<InternalPondTile>& group = groups.emplace_back();
        queue.push_back(start.tilePos);
        while (!queue.empty()) {
            const engine::Vec3i c = queue.front();
            queue.pop_front();
            group.push_back(records[at.at(c)]);
            const engine::Vec3i next[] = {{c.x + 1, c.y, c.z}, {c.x - 1, c.y, c.z}, {c.x, c.y + 1, c.z}, {c.x, c.y - 1, c.z}};
            for (const engine::Vec3i n : next)
                if (at.contains(n) && visited.insert(n).second) queue.push_back(n);
        }
    }
    return groups;
}
