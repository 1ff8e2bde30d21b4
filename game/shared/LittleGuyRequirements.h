#pragma once
// One worker kind: its tint, its walking speed and carrying amount, and what the worker creator
// needs to make one. One file each in content/WorkerTypes, one per kind.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/math/Color.h"
#include "game/shared/GuyType.h"

namespace engine {
class Content;
}
struct Item;

struct LittleGuyRequirements {
    static constexpr std::string_view kFolder = "WorkerTypes";

    // The record name (its file name).
    std::string name;
    GuyType littleGuyType = GuyType::Undefined;
    engine::Color littleGuyColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The resource item the worker creator consumes for this kind; none for the kinds it never
    // makes (Undefined, Starter).
    engine::ContentRef<Item> itemTypeRequired;
    float timeToProduce = 15.0f;
    int resourceQuantityRequired = 0;
    int gearAmountRequired = 1;
    float walkSpeed = 1.0f;
    int carryAmount = 1;

    // The kinds the worker creator makes: every kind after Starter.
    static bool IsMadeKind(GuyType type) { return static_cast<int>(type) > static_cast<int>(GuyType::Starter); }

    // Reads one file. Walk speed above 0; carry amount, gear count and time at least 1; a made
    // kind names a resource item and needs at least one of it.
    static LittleGuyRequirements FromJson(engine::RecordReader& r);
    // Every record of the folder, one per kind, in kind order (index = GuyType value). A missing
    // or repeated kind throws ContentError naming the file.
    static std::vector<const LittleGuyRequirements*> LoadAll(engine::Content& content);
};
