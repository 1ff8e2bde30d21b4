// Saving and loading a large farm: 200 x 200 cells with crops and 100 workers. Each benchmark
// times the whole pipeline and reports the share of each stage, Brotli's in particular.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "game/save/SaveEncryption.h"
#include "game/save/SaveFileFormat.h"
#include "game/save/SaveSerializer.h"

namespace {

using R = SaveRecords;
using Clock = std::chrono::steady_clock;

// Builds one large synthetic save record and times each stage of turning it into encrypted bytes
// and back. Farm() holds the record that both benchmarks read. Saving runs serialization,
// compression and encryption in that order; loading starts from a finished file image and undoes
// them in reverse. Both directions use this same key, which the load needs in order to decrypt
// what was encoded. Nothing touches the disk, so the figures are processing time alone.
const std::vector<std::uint8_t>& BenchKey() {
    static const std::vector<std::uint8_t> key(32, 0x42);
    return key;
}

R::SaveObject LargeFarm() {
    constexpr int side = 200;
    // The fixed seed gives the same sequence of draws in each run, which keeps the payload
    // comparable. Adding, removing or reordering a draw shifts the values after it and with them
    // the compressed size.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const char* crops[] = {"Wheat", "Barley", "Oats", "Romaine", "Kale", "Cabbage", "Radicchio"};
    R::SaveObject o;
    o.playerSetFarmName = std::string("Benchmark Acres");
    o.savePlayTime = 123456.5;
    o.saveGoldAmount = 987654;
    o.hasSavedBounds = true;
    o.saveCurrentBounds = engine::Box3i({-side / 2, -side / 2, 0}, {side, side, 1});
    // The eight lists from here to the fertiliser run in parallel: the loop below adds one entry
    // to each per cell, 40,000 in all, and cell (x, y) of the loop lands at index x * 200 + y.
    auto& filled = o.saveFilledTilesList.emplace();
    auto& cropIndex = o.saveCropTilesList.emplace();
    auto& marked = o.saveMarkedTiles.emplace();
    auto& regrowth = o.saveRegrowthDataTiles.emplace();
    auto& produced = o.saveProducerCountTiles.emplace();
    auto& plants = o.savePlantDatasList.emplace();
    auto& tiles = o.saveTileDatasList.emplace();
    auto& fertiliser = o.saveFertilizerInfo.emplace();
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            // Centres the farm on the origin: loop values 0 to 199 become cells -100 to 99.
            const engine::Vec2i cell{x - side / 2, y - side / 2};
            R::SavePlantInfo plant;
            plant.p_Name = std::string(crops[rng() % 7]);
            plant.plntd = true;
            plant.p_G = unit(rng);
            plant.p_T = unit(rng) * 5.0f;
            plant.p_S = 1.0f;
            // About one plant in ten carries a weed, and only those make the extra growth draw.
            if (rng() % 10 == 0) {
                plant.w_Name = std::string("Dandelion");
                plant.w_G = unit(rng);
            }
            plant.w_T = 2.0f;
            plant.w_S = 1.0f;
            plant.regrowths = static_cast<std::int32_t>(rng() % 3);
            plant.produces = static_cast<std::int32_t>(rng() % 5);
            plants.push_back(plant);
            filled.push_back(1);
            // Read after the push, so the stored number counts from 1: the first cell gets 1 and
            // the last 40,000.
            cropIndex.push_back(static_cast<std::int32_t>(plants.size()));
            marked.push_back(rng() % 8 == 0);
            regrowth.push_back(plant.regrowths);
            produced.push_back(plant.produces);
            tiles.push_back({cell, 1, -1, -1, unit(rng) * 30.0f, static_cast<std::int32_t>(rng() % 3), false});
            fertiliser.push_back({cell, static_cast<std::int32_t>(rng() % 4), static_cast<std::int32_t>(rng() % 6)});
        }
    }
    auto& guys = o.saveLittleGuysList.emplace();
    for (int i = 0; i < 100; ++i) {
        R::SaveLittleGuyInfo guy;
        guy.guyName = "Worker " + std::to_string(i);
        // Cycles through types 2 to 8: worker 0 gets 2, worker 6 gets 8 and worker 7 gets 2 again.
        guy.type = i % 7 + 2;
        guy.pos = {unit(rng) * side, unit(rng) * side, 0.0f};
        guy.f_W = guy.f_H = true;
        guy.expVal = static_cast<std::int32_t>(rng() % 1000);
        guy.CurLvl = static_cast<std::int32_t>(rng() % 10);
        guys.push_back(guy);
    }
    auto& buildings = o.saveBuildingInfoDatasList.emplace();
    for (int i = 0; i < 200; ++i) {
        R::SaveBuildingInfo b;
        b.tilePos = {i % side, i / side};
        b.b_Name = std::string(i % 2 ? "Keg" : "Sprinkler");
        b.internalItemID = std::string("");
        buildings.push_back(b);
    }
    auto& inventory = o.saveInventoryInfoList.emplace();
    for (int i = 0; i < 60; ++i) inventory.push_back({"item_" + std::to_string(i), static_cast<std::int32_t>(rng() % 500)});
    return o;
}

// The record is built on the first call and then shared, so a benchmark must call this before its
// loop to keep the building out of the timing.
const R::SaveObject& Farm() {
    static const R::SaveObject farm = LargeFarm();
    return farm;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SaveLargeFarm(benchmark::State& state) {
    const auto& farm = Farm();
    // Totals over all iterations, kept in clock ticks and turned into milliseconds only for the
    // counters.
    Clock::duration pack{}, brotli{}, crypto{};
    std::size_t payload = 0, file = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Each time stamp closes one stage and opens the next, so the three stages add up to t3 -
        // t0 with no gap between them.
        const auto bytes = SaveSerializer::Encode(farm);
        const auto t1 = Clock::now();
        const auto compressed = SaveEncryption::Compress(bytes);
        const auto t2 = Clock::now();
        SaveEncryption::Iv iv;
        SaveEncryption::Hmac hmac;
        const auto encrypted = SaveEncryption::Encrypt(compressed, BenchKey(), iv, hmac);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(encrypted.data());
        pack += t1 - t0;
        brotli += t2 - t1;
        crypto += t3 - t2;
        payload = bytes.size();
        // No file is assembled here; its size is the bytes ahead of the ciphertext plus the
        // ciphertext.
        file = SaveFileFormat::CiphertextOffset + encrypted.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["msgpack_ms"] = Ms(pack) / n;
    state.counters["brotli_ms"] = Ms(brotli) / n;
    state.counters["aes_hmac_ms"] = Ms(crypto) / n;
    // A ratio of totals, so it needs no division by n. Totals of 20, 70 and 10 ms for the three
    // stages would give 0.7.
    state.counters["brotli_share"] = Ms(brotli) / Ms(pack + brotli + crypto);
    state.counters["payload_bytes"] = static_cast<double>(payload);
    state.counters["file_bytes"] = static_cast<double>(file);
}
BENCHMARK(BM_SaveLargeFarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLargeFarm(benchmark::State& state) {
    // Encoded once outside the loop. The span below only views these bytes, so the vector has to
    // outlive it.
    const auto fileBytes = SaveFileFormat::Encode(Farm(), BenchKey());
    const auto fileSpan = std::span<const std::uint8_t>(fileBytes);
    Clock::duration pack{}, brotli{}, crypto{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Cuts the file into its parts without copying: the first 16 bytes are the IV, the 32 at
        // HmacOffset the HMAC, and the rest from CiphertextOffset the ciphertext.
        const auto compressed =
            SaveEncryption::Decrypt(fileSpan.subspan(SaveFileFormat::CiphertextOffset), BenchKey(), fileSpan.first(16),
                                    fileSpan.subspan(SaveFileFormat::HmacOffset, 32));
        const auto t1 = Clock::now();
        const auto bytes = SaveEncryption::Decompress(compressed);
        const auto t2 = Clock::now();
        const auto record = SaveSerializer::Decode(bytes);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(record->saveGoldAmount);
        // The stages ran in the reverse order of a save, so the first interval belongs to the
        // decryption and the last to the decoding.
        crypto += t1 - t0;
        brotli += t2 - t1;
        pack += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["aes_hmac_ms"] = Ms(crypto) / n;
    state.counters["brotli_ms"] = Ms(brotli) / n;
    state.counters["msgpack_ms"] = Ms(pack) / n;
    state.counters["brotli_share"] = Ms(brotli) / Ms(pack + brotli + crypto);
    state.counters["file_bytes"] = static_cast<double>(fileBytes.size());
}
BENCHMARK(BM_LoadLargeFarm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
