/*
 * Runs the river from creation to teardown. OnCreated prepares the sprite lookup and the search
 * box; OnSceneStart turns the scene's children into records, makes the in-water copies and maps
 * the shore; the frame methods then work from those. In-water records form the tail of
 * allRiverObjects and cycle through unplaced, waiting hidden, and playing, with the shore map
 * supplying their spots. OnLateFrame passes the sway job buffers that this object owns, so
 * OnDestroyed has to finish the job before it frees them.
 */
#include "game/world/RiverDetailManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "game/world/PlantShakeManager.h"

using engine::Vec3;

engine::Ref<RiverDetailManager> RiverDetailManager::instance;

// A search that finds nothing stores nothing, so the next call searches again. Without a current
// world there is no scene to search and the answer is nullptr.
RiverDetailManager* RiverDetailManager::Instance() {
    if (RiverDetailManager* r = instance.Get()) return r;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    RiverDetailManager* r = w->scene().FindFirst<RiverDetailManager>();
    if (r) instance = engine::Ref<RiverDetailManager>(r);
    return r;
}

void RiverDetailManager::OnCreated() {
    instance = engine::Ref<RiverDetailManager>(this);
    engine::Guard("Issue with riverDetail dictionary building", [&] {
        // A sprite in both lists keeps its first kind.
        for (const engine::SpritePtr& s : allSwayableSprites) spriteTypeHolder.try_emplace(s, RiverDetailType::Swayable);
        for (const engine::SpritePtr& s : allStationarySprites)
            spriteTypeHolder.try_emplace(s, RiverDetailType::Stationary);
    });
    // The default corners (-70, -29) and (71, -17) give the centre (0.5, -23) and the half size
    // (70.5, 6).
    const engine::Vec2 centre = (bottomLeft + topRight) * 0.5f;
    const engine::Vec2 half = (topRight - bottomLeft) * 0.5f;
    baseWaterBounds.center = Vec3(centre.x, centre.y, 0.0f);
    baseWaterBounds.extents = Vec3(half.x, half.y, 0.0f);
}

// StepInWaterObject reads the Animator to tell when a shown object is done; without one it would
// hide the object on the very next step. The first bad template ends the check.
void RiverDetailManager::CheckInWaterPrefabs() const {
    const std::string who = "RiverDetailManager '" + object().name() + "': ";
    if (inWaterPrefabs.empty()) throw std::runtime_error(who + "needs at least one in-water template");
    for (const engine::Template& t : inWaterPrefabs) {
        if (!t.IsValid()) throw std::runtime_error(who + "an in-water template is empty");
        if (!t.GetComponent<engine::Animator>())
            throw std::runtime_error(who + "the in-water template '" + t.name() + "' has no Animator");
    }
}

void RiverDetailManager::OnSceneStart() {
    managerHeight = transform().position().y;

    // The leading children are not details: one per template of either list, and one more.
    const int first = static_cast<int>(aboveWaterPrefabs.size() + inWaterPrefabs.size()) + 1;
    // Counted before the in-water copies are added under this object, so the loop never meets
    // them. With two above-water and three in-water templates, first is 6 and children 0 to 5 are
    // skipped.
    const int children = transform().childCount();
    for (int i = first; i < children; ++i) {
        engine::Transform& child = transform().GetChild(i);
        auto* renderer = child.object().GetComponent<engine::SpriteRenderer>();
        if (!renderer) continue;
        const auto kind = spriteTypeHolder.find(renderer->sprite());
        if (kind == spriteTypeHolder.end()) continue;
        RiverObject record;
        record.transformRef = engine::Ref<engine::Transform>(child);
        record.obRef = engine::Ref<engine::SceneObject>(child.object());
        record.spriteRendererRef = engine::Ref<engine::SpriteRenderer>(*renderer);
        record.typeHolder = kind->second;
        if (kind->second == RiverDetailType::Swayable) {
            if (std::find(reedSprites.begin(), reedSprites.end(), renderer->sprite()) != reedSprites.end()) {
                record.reedOb = true;
                // Mirrors about 55 of 100 reeds, which varies neighbours that share a sprite.
                if (engine::Random::value() >= 0.45f) renderer->SetFlipX(!renderer->flipX());
            }
            if (std::find(swayableTransforms.begin(), swayableTransforms.end(), record.transformRef) ==
                swayableTransforms.end())
                swayableTransforms.push_back(record.transformRef);
        }
        // Each list holds its own copy, so a later change to one record does not show in the
        // other.
        allRiverObjects.push_back(record);
        spawnedWaterObs.push_back(record);
    }

    // Has to be taken after the last scene detail and before the first copy, because
    // InWaterObjects starts its view here.
    firstInWater_ = allRiverObjects.size();
    if (!inWaterPrefabs.empty()) {
        for (int i = 0; i < kInWaterObjects; ++i) {
            const engine::Template& prefab =
                inWaterPrefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(inWaterPrefabs.size())))];
            engine::SceneObject& copy = scene().Instantiate(prefab, &object());
            RiverObject record;
            record.inWaterOb = true;
            record.animRef = engine::Ref<engine::Animator>(copy.GetComponent<engine::Animator>());
            record.transformRef = engine::Ref<engine::Transform>(copy.transform());
            record.obRef = engine::Ref<engine::SceneObject>(copy);
            record.spriteRendererRef = engine::Ref<engine::SpriteRenderer>(copy.GetComponent<engine::SpriteRenderer>());
            if (copy.activeSelf()) copy.SetActive(false);
            allRiverObjects.push_back(record);
        }
    }

    // The column map is built from the shore cells, so the scan must come first; it is skipped if
    // an earlier caller already ran it.
    RiverShoreChecked();
    shoreMaxYByX = CreateShoreMaxYDictionary(shoreTilePositions);
}

void RiverDetailManager::RiverShoreChecked() {
    if (!ranShoreCheck) RiverTileShoreCheck();
}

void RiverDetailManager::RiverTileShoreCheck() {
    if (const engine::Tilemap* map = riverWaterTilemap.Get()) {
        const engine::Box3i bounds = map->cellBounds();
        // One flag for the whole scan; the extra row past the top closes every run.
        bool inWater = false;
        for (int x = bounds.xMin(); x < bounds.xMax(); ++x) {
            for (int y = bounds.yMin(); y <= bounds.yMax(); ++y) {
                const bool tile = map->HasTile(engine::Vec3i(x, y, 0));
                if (tile && !inWater) {
                    inWater = true;
                } else if (!tile && inWater) {
                    // y is the first empty row above the run, so the shore lies one below: tiles
                    // in rows -25 to -20 of column 3 add (3, -20, 0) when y reaches -19. A gap in
                    // a column lets a second run add a second cell.
                    shoreTilePositions.emplace_back(x, y - 1, 0);
                    inWater = false;
                }
            }
        }
    }
    // Set even without a tilemap, which leaves the shore empty. Scanning again directly would
    // append the same cells twice.
    ranShoreCheck = true;
}

// Cells (3, -26) and (3, -20) leave column 3 at -20 in either order. A column without shore cells
// gets no entry.
std::map<int, int> RiverDetailManager::CreateShoreMaxYDictionary(std::span<const engine::Vec3i> cells) {
    std::map<int, int> map;
    for (const engine::Vec3i c : cells) {
        const auto [it, fresh] = map.try_emplace(c.x, c.y);
        if (!fresh && c.y > it->second) it->second = c.y;
    }
    return map;
}

namespace {

// Unplaced records are ignored, so a record searching for a spot does not block itself. With d at
// 2.5, a distance of 2.4 is refused and exactly 2.5 passes.
bool KeepsAway(Vec3 candidate, std::span<const RiverDetailManager::RiverObject> avoid, float d) {
    for (const RiverDetailManager::RiverObject& r : avoid) {
        if (!r.currentlyPlaced) continue;
        const engine::Transform* t = r.transformRef.Get();
        if (t && Vec3::Distance(t->position(), candidate) < d) return false;
    }
    return true;
}

// The centre has not been tested against the shore or the other records, so callers must check
// `succeeded` before using it.
Vec3 Failed(const engine::Bounds& box, bool& succeeded, bool warn = true) {
    succeeded = false;
    if (warn) engine::Log::Warning("Failed to find a suitable random position avoiding transforms.");
    return box.center;
}

}  // namespace

Vec3 RiverDetailManager::GetRandomPositionInBoundsAvoidingTransforms(const engine::Bounds& box,
                                                                     std::span<const RiverObject> avoid,
                                                                     const std::map<int, int>& columns, bool& succeeded,
                                                                     float d, int n, bool warn) {
    succeeded = true;
    for (int attempt = 0; attempt < n; ++attempt) {
        const float x = engine::Random::Range(box.center.x - box.extents.x, box.center.x + box.extents.x);
        // Rounds down because x can be negative: -12.3 belongs to column -13, while a bare cast
        // would give -12. If that column's shore row is -20, the candidate is (-12.5, -20.5), half
        // a unit under the shore cell's lower edge. A column without shore still uses up a try.
        const int c = static_cast<int>(std::floor(x));
        const auto column = columns.find(c);
        if (column == columns.end()) continue;
        const Vec3 candidate(static_cast<float>(c) + 0.5f, static_cast<float>(column->second) - 0.5f, 0.0f);
        if (KeepsAway(candidate, avoid, d)) return candidate;
    }
    return Failed(box, succeeded, warn);
}

Vec3 RiverDetailManager::GetRandomPositionInBoundsAvoidingTransforms(const engine::Bounds& box,
                                                                     std::span<const RiverObject> avoid, bool& succeeded,
                                                                     float d, int n) {
    succeeded = true;
    const Vec3 lo = box.min(), hi = box.max();
    for (int attempt = 0; attempt < n; ++attempt) {
        const float x = engine::Random::Range(lo.x, hi.x);
        const float y = engine::Random::Range(lo.y, hi.y);
        const float z = engine::Random::Range(lo.z, hi.z);
        const Vec3 candidate(x, y, z);
        if (KeepsAway(candidate, avoid, d)) return candidate;
    }
    return Failed(box, succeeded);
}

std::span<const RiverDetailManager::RiverObject> RiverDetailManager::InWaterObjects() const {
    // The view points into the vector, so it must not be kept across anything that adds records.
    return std::span<const RiverObject>(allRiverObjects).subspan(std::min(firstInWater_, allRiverObjects.size()));
}

Manager* RiverDetailManager::CachedManager() {
    if (Manager* m = manager_.Get()) return m;
    Manager* m = Manager::Find();
    manager_ = engine::Ref<Manager>(m);
    return m;
}

void RiverDetailManager::OnFrame() {
    Manager* m = CachedManager();
    // Until the farm starts, the creek stays silent and the in-water timers stand still.
    if (!m || !m->started) return;
    if (!enabledCreekSound) {
        if (AudioManager* audio = AudioManager::instance()) audio->FadeAudioSources();
        if (engine::AudioSource* creek = riverAudioSource.Get()) creek->Play();
        enabledCreekSound = true;
    }
    FollowCamera();
    if (shoreTilesChanged) shoreMaxYByX = CreateShoreMaxYDictionary(shoreTilePositions);

    const float delta = engine::Time::delta();
    for (RiverObject& record : allRiverObjects)
        if (record.inWaterOb) StepInWaterObject(record, delta);
}

void RiverDetailManager::FollowCamera() {
    engine::Transform* follower = riverAudioOb.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (!follower || !camera) return;
    const Vec3 at = camera->transform().position();
    // With managerHeight at -23, y is held between -31 and -17 while x follows the camera freely.
    follower->SetPosition(Vec3(at.x, engine::Mathf::Clamp(at.y, managerHeight - 8.0f, managerHeight + 6.0f), 0.0f));
}

// Moves a record on by at most one stage per call. The timer runs only while the object is placed
// and hidden, and a spot counts as taken from placement until the clip ends.
void RiverDetailManager::StepInWaterObject(RiverObject& record, float delta) {
    engine::SceneObject* ob = record.obRef.Get();
    engine::Transform* t = record.transformRef.Get();
    if (!ob || !t) return;
    if (!record.currentlyPlaced) {
        bool found = false;
        // Thirty objects keeping apart do not all fit a short river: the ones left over warn
        // once and keep trying quietly.
        const Vec3 at = GetRandomPositionInBoundsAvoidingTransforms(baseWaterBounds, InWaterObjects(), shoreMaxYByX,
                                                                    found, kAvoidDistance, kSearchAttempts,
                                                                    !record.searchFailed);
        record.searchFailed = !found;
        if (!found) return;
        record.currentlyPlaced = true;
        t->SetPosition(at);
        // Happens in about 3 of 10 placements. The scale carries over to later rounds, so a second
        // hit turns the object back.
        if (engine::Random::value() <= 0.3f) t->SetLocalScale(t->localScale() * -1.0f);
        record.timer = engine::Random::Range(8.0f, 25.0f);
    } else if (!record.playingAnimation) {
        record.timer -= delta;
        if (record.timer <= 0.0f) {
            ob->SetActive(true);
            record.playingAnimation = true;
        }
    } else {
        const engine::Animator* animator = record.animRef.Get();
        // normalizedTime reaches 1 once the clip has played through. Clearing currentlyPlaced
        // releases the spot, and the next step searches for a new one.
        if (!animator || animator->GetCurrentStateInfo(0).normalizedTime >= 1.0f) {
            ob->SetActive(false);
            record.playingAnimation = false;
            record.currentlyPlaced = false;
        }
    }
}

void RiverDetailManager::OnLateFrame() {
    // Before the farm starts too: the reeds sway behind the main menu.
    const float now = engine::Time::time();
    // There is no catching up: at 144 frames a second, two frames take 13.9 ms, still under the
    // 16.7 ms interval, so the sway runs on every third.
    if (now - lastUpdateTime < updateInterval) return;
    lastUpdateTime = now;
    PlantShakeManager* shake = PlantShakeManager::instance.Get();
    if (!shake) shake = scene().FindFirst<PlantShakeManager>();
    if (!shake) return;
    shake->ExternalRiverShake(plantSwayHandle, swayJobRunning, swayableTransforms, transformAccessArray, positions, now,
                              engine::Time::delta());
}

void RiverDetailManager::OnDestroyed() {
    if (swayJobRunning) {
        plantSwayHandle.Complete();
        swayJobRunning = false;
    }
    if (transformAccessArray.IsCreated()) transformAccessArray.Dispose();
    if (positions.IsCreated()) positions.Dispose();
    // Another manager created later may hold the reference by now, and it must keep it.
    if (instance.Get() == this) instance.Reset();
}
