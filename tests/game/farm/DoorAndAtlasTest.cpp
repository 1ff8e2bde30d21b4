// A building's door opening for workers, and the atlas loader answering a late atlas request.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/content/PackedAssetFile.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/AtlasLoadManager.h"
#include "game/farm/DoorFunctionality.h"
#include "game/scene/BuildingCatalogue.h"
#include "tests/engine/platform/TestTempDir.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The storage, made from its template, and a walker that can stand in its door's trigger.
struct Doorway {
    engine::TestWorld world;
    // Members are built in the order they are declared, so the world must stay first, and the
    // storage must come before the door that is looked up among its children.
    SceneObject& storage = world.scene().Instantiate(*BuildingCatalogue::FindTemplate("Storage"), Vec3(0.5f, 0.5f, 0.0f),
                                                     engine::Quaternion::identity());
    DoorFunctionality& door = *storage.GetComponentInChildren<DoorFunctionality>();
    SceneObject& walker = world.scene().CreateObject("Walker");

    // The tag is the only difference between a worker and any other walker here, so the tests can
    // compare the two.
    explicit Doorway(const char* tag) {
        walker.SetTag(tag);
        walker.AddComponent<engine::BoxCollider>().SetSize(Vec2(0.5f, 0.5f));
        walker.AddComponent<engine::Body>();
        // Parks the walker far from the storage at (0.5, 0.5), so that the door starts with nobody
        // in its trigger.
        walker.transform().SetPosition(Vec3(9.0f, 9.0f, 0.0f));
    }
    // Reads the second picture, so it may be asked only while the door has at least two.
    bool Open() const { return door.spriteRend->sprite() == door.doorSprites[1]; }
    // One physics step at a time (the test world's frames are shorter).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.StepFrames(2);
    }
};

TEST(Door, AWorkerOpensItForTheStepsItStaysAndItClosesAfter) {
    Doorway d("Guy");
    d.Steps(2);
    EXPECT_FALSE(d.Open());
    // Just below the storage's centre, which puts the walker inside the door's trigger.
    d.walker.transform().SetPosition(Vec3(0.5f, 0.3f, 0.0f));
    d.Steps(3);
    EXPECT_TRUE(d.Open());
    // A second stretch of steps shows that the door does not open only on entry and then fall shut
    // on an occupied doorway.
    d.Steps(3);
    EXPECT_TRUE(d.Open()) << "it stays open while the worker stands there";
    d.walker.transform().SetPosition(Vec3(9.0f, 9.0f, 0.0f));
    d.Steps(3);
    EXPECT_FALSE(d.Open());
}

TEST(Door, OtherThingsDoNotOpenItNorDoesADoorWithOnePicture) {
    Doorway animal("Animal");
    animal.walker.transform().SetPosition(Vec3(0.5f, 0.3f, 0.0f));
    // One step more than the worker needs to open the door from the same spot, so a closed door is
    // not a matter of waiting.
    animal.Steps(4);
    EXPECT_FALSE(animal.Open());

    Doorway worker("Guy");
    // Drops the open picture. The door must notice this before it switches, as index 1 no longer
    // exists.
    worker.door.doorSprites.resize(1);
    const engine::SpritePtr closed = worker.door.spriteRend->sprite();
    worker.walker.transform().SetPosition(Vec3(0.5f, 0.3f, 0.0f));
    worker.Steps(4);
    // Compared with the picture saved beforehand, because the open check would read past the
    // single one left.
    EXPECT_EQ(worker.door.spriteRend->sprite(), closed);
    EXPECT_FALSE(worker.door.open);
}

// ---------------------------------------------------------------- the atlas

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
    // Binary mode keeps the bytes of the picture unchanged, and the stream buffer iterators do not
    // skip whitespace. A file that cannot be opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AtlasRequest {
    engine::TestWorld world;
    engine::test::TestTempDir assets;
    AtlasLoadManager* loader = nullptr;
    std::vector<std::shared_ptr<engine::SpriteAtlas>> answers;

    AtlasRequest() {
        // The assets path and the sprite registry are shared by the whole process. Both are set
        // before the loader exists, so it looks in the temporary folder and no atlas from an
        // earlier test remains.
        engine::App::SetAssetsPath(assets.path().string());
        engine::SpriteRegistry::Global().Clear();
        loader = &world.scene().CreateObject("AtlasLoadManager").AddComponent<AtlasLoadManager>();
        loader->bundleName = "Farm";
    }
    ~AtlasRequest() {
        // Undoes the changes to shared state so that later tests do not inherit this test's folder
        // or atlases.
        engine::SpriteRegistry::Global().Clear();
        engine::App::SetAssetsPath("");
    }
    void Ask() {
        // The callback keeps a pointer to this object, so the object must stay in place while a
        // request is open.
        loader->RequestAtlas("Farm", [this](std::shared_ptr<engine::SpriteAtlas> a) { answers.push_back(std::move(a)); });
    }
    // Frames until `until` holds: the file is read on a worker thread.
    template <class F>
    void WaitFor(F until) {
        // Gives up after 2000 rounds of at least a millisecond each, so a lost answer fails the
        // check that follows instead of hanging the test.
        for (int i = 0; i < 2000 && !until(); ++i) {
            world.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(AtlasLoader, ASceneAtlasAnswersAtOnceWithoutAFile) {
    AtlasRequest r;
    r.loader->spriteAtlas = std::make_shared<engine::SpriteAtlas>("Farm");
    // Registers the name as an atlas to be supplied later, so that the registry's request for it
    // has something to raise.
    engine::SpriteRegistry::Global().AddLateBoundAtlas("Farm");
    EXPECT_TRUE(engine::SpriteRegistry::Global().RaiseAtlasRequested("Farm")) << "the loader listens while active";
    r.Ask();
    // There is no waiting in between: with the atlas already at hand the answer comes within the
    // request itself.
    ASSERT_EQ(r.answers.size(), 1u);
    EXPECT_EQ(r.answers[0], r.loader->spriteAtlas);
    EXPECT_FALSE(r.loader->bundle) << "no file was read";
}

TEST(AtlasLoader, AMissingFileIsLoggedAndLeavesTheRequestUnanswered) {
    AtlasRequest r;
    // Starts before the request, so the message is caught whenever the reading thread fails.
    engine::LogCapture log;
    const auto logged = [&] {
        for (const auto& e : log.Entries())
            if (e.text.find("Failed to load the packed asset file") != std::string::npos) return true;
        return false;
    };
    r.Ask();
    r.WaitFor(logged);
    EXPECT_TRUE(logged());
    EXPECT_TRUE(r.answers.empty());
}

TEST(AtlasLoader, ThePackedFileHandsOverItsAtlas) {
    AtlasRequest r;
    const std::filesystem::path atlases = std::filesystem::path(engine::App::GeneratedContentPath()) / "Atlases";
    // The packed file bears the loader's bundle name and holds two entries, the atlas description
    // and its picture, taken from the generated content.
    engine::PackedAssetFile::Write(r.assets / "Farm", {{"Farm", ReadBytes(atlases / "Farm.json")},
                                                        {"Farm.png", ReadBytes(atlases / "Farm.png")}});
    r.Ask();
    r.WaitFor([&] { return !r.answers.empty(); });
    ASSERT_EQ(r.answers.size(), 1u);
    // The callback may have run with an empty pointer, so the count of answers alone does not
    // prove that an atlas arrived.
    ASSERT_NE(r.answers[0], nullptr);
    EXPECT_NE(r.answers[0]->Find("storage"), nullptr);
    r.loader->object().SetActive(false);
    EXPECT_FALSE(engine::SpriteRegistry::Global().RaiseAtlasRequested("Farm")) << "an inactive loader no longer listens";
}

}  // namespace
