/*
 * Checks how objects and components are searched for in a scene, by type, tag, layer, path and
 * parent or child relation. Most tests start from the same small tree, which holds an active
 * branch, an inactive branch and a root awaiting destruction, so each search shows how it treats
 * all three. The later tests rearrange the tree and check sibling order and activity, and the last
 * covers layer names and masks, which are global state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Item : Component {
    std::string label;
    explicit Item(std::string l = "") : label(std::move(l)) {}
};
// Derived from Item, so a search for Item also returns these, while a search for Special skips
// plain items.
struct Special : Item {
    using Item::Item;
};

// Turns found components into labels, keeping the order, so that matchers can compare search order
// directly.
std::vector<std::string> Labels(const std::vector<Item*>& items) {
    std::vector<std::string> out;
    for (auto* i : items) out.push_back(i->label);
    return out;
}

// r1 { a, b(inactive) { c } }, r2 { d }, r3(pending destroy)
struct Tree {
    TestWorld world;
    SceneObject *r1, *a, *b, *c, *r2, *d, *r3;
    Tree() {
        Scene& s = world.scene();
        r1 = &s.CreateObject("r1");
        r1->AddComponent<Item>("r1");
        a = &r1->CreateChild("a");
        a->AddComponent<Item>("a");
        b = &r1->CreateChild("b");
        b->AddComponent<Special>("b");
        c = &b->CreateChild("c");
        c->AddComponent<Item>("c");
        // Only b is switched off. Its child c keeps its own flag and is inactive merely because of
        // its parent.
        b->SetActive(false);
        r2 = &s.CreateObject("r2");
        d = &r2->CreateChild("d");
        d->AddComponent<Item>("d");
        r3 = &s.CreateObject("r3");
        r3->AddComponent<Item>("r3");
        // Destruction is deferred, and no test using the tree steps a frame, so r3 stays pending
        // throughout.
        Destroy(*r3);
    }
};

TEST(Find, FindAllIsDepthFirstRootsInOrderWithoutPendingDestroy) {
    Tree t;
    EXPECT_THAT(Labels(t.world.scene().FindAll<Item>()), ElementsAre("r1", "a", "d"));
    // The flag adds b and c but not r3. The child c comes before d because r1's whole subtree is
    // walked before r2.
    EXPECT_THAT(Labels(t.world.scene().FindAll<Item>(true)), ElementsAre("r1", "a", "b", "c", "d"));
    EXPECT_EQ(t.world.scene().FindFirst<Special>(), nullptr);
    EXPECT_EQ(t.world.scene().FindFirst<Special>(true)->label, "b");
    EXPECT_EQ(t.world.scene().FindFirst<Item>()->label, "r1");
}

TEST(Find, PrototypesAreNeverFound) {
    Template proto("P", [](SceneObject& root) { root.AddComponent<Special>("proto"); });
    TestWorld world;
    // Asks for the prototype first, so that there is one to overlook even when inactive objects
    // are included.
    proto.prototype();
    EXPECT_EQ(world.scene().FindFirst<Special>(true), nullptr);
}

TEST(Find, TagsFindActiveOnlyLayersIncludeInactive) {
    Tree t;
    t.a->SetTag("Guy");
    // Tagged like a and d, but c is inactive through b, so the tag searches leave it out while the
    // layer search below returns it.
    t.c->SetTag("Guy");
    t.d->SetTag("Guy");
    EXPECT_TRUE(t.a->CompareTag("Guy"));
    EXPECT_EQ(t.r1->tag(), "Untagged");
    EXPECT_EQ(t.world.scene().FindWithTag("Guy"), t.a);
    EXPECT_THAT(t.world.scene().FindAllWithTag("Guy"), ElementsAre(t.a, t.d));
    EXPECT_EQ(t.world.scene().FindWithTag("Nobody"), nullptr);
    t.c->SetLayer(6);
    t.d->SetLayer(6);
    EXPECT_THAT(t.world.scene().FindOnLayer(6), ElementsAre(t.c, t.d));
    // Layers run from 0 to 31, one for each bit of a 32-bit mask.
    EXPECT_THROW(t.d->SetLayer(32), std::out_of_range);
}

TEST(Find, ComponentsInChildrenAndParent) {
    Tree t;
    EXPECT_EQ(t.r1->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(t.r1->GetComponentInChildren<Special>(true)->label, "b");
    EXPECT_EQ(t.r1->GetComponentInChildren<Item>()->label, "r1");  // self first
    EXPECT_THAT(Labels(t.r1->GetComponentsInChildren<Item>()), ElementsAre("r1", "a"));
    EXPECT_THAT(Labels(t.r1->GetComponentsInChildren<Item>(true)), ElementsAre("r1", "a", "b", "c"));
    t.r1->SetTag("NotificationText");
    t.a->SetTag("NotificationText");
    // The tag argument excludes: r1 and a carry it and are passed over, which leaves b as the
    // first match.
    EXPECT_EQ(t.r1->GetComponentInChildren<Item>(true, "NotificationText")->label, "b");
    EXPECT_EQ(t.c->GetComponentInParent<Item>(true)->label, "c");
    EXPECT_EQ(t.a->GetComponentInParent<Special>(), nullptr);
    SceneObject& e = t.a->CreateChild("e");
    // The object e has no Item of its own, so the search moves up to a.
    EXPECT_EQ(e.GetComponentInParent<Item>()->label, "a");
}

TEST(Find, ChildrenByIndexNameAndPathAndSiblingOrder) {
    Tree t;
    EXPECT_EQ(t.r1->childCount(), 2);
    EXPECT_EQ(&t.r1->GetChild(1), t.b);
    EXPECT_THROW(t.r1->GetChild(2), std::out_of_range);
    EXPECT_EQ(t.r1->FindChild("b/c"), t.c);
    // Each part of a path goes down one level. The object c is a grandchild, so its bare name does
    // not match from r1.
    EXPECT_EQ(t.r1->FindChild("c"), nullptr);
    EXPECT_EQ(t.r1->FindChild("b/x"), nullptr);
    EXPECT_EQ(t.world.scene().FindRoot("r1/b/c"), t.c);
    EXPECT_EQ(t.world.scene().FindRoot("r3"), nullptr);
    EXPECT_EQ(t.r1->FirstChild(), t.a);
    EXPECT_EQ(t.r1->LastChild(), t.b);
    EXPECT_THAT(t.r1->ActiveChildren(), ElementsAre(t.a));
    EXPECT_EQ(&t.c->root(), t.r1);
    EXPECT_EQ(t.c->parent(), t.b);
    t.b->SetAsFirstSibling();
    EXPECT_EQ(t.b->GetSiblingIndex(), 0);
    EXPECT_EQ(&t.r1->GetChild(0), t.b);
    // An index past the end is clamped: with two children, 99 becomes 1.
    t.b->SetSiblingIndex(99);
    EXPECT_EQ(t.b->GetSiblingIndex(), 1);
    EXPECT_EQ(&t.r1->transform().GetChild(0), &t.a->transform());
    EXPECT_EQ(t.r1->transform().Find("b/c"), &t.c->transform());
    // Roots have sibling indexes as well, counted among the roots of the scene.
    EXPECT_EQ(t.r2->GetSiblingIndex(), 1);
}

TEST(Find, ReparentingMovesActivityAndRejectsCycles) {
    Tree t;
    EXPECT_FALSE(t.c->activeInHierarchy());
    // Leaving the inactive b is enough to make c active; its own flag was on all along.
    t.c->SetParent(t.r2);
    EXPECT_TRUE(t.c->activeInHierarchy());
    EXPECT_EQ(t.r2->childCount(), 2);
    // Here a is a child of r1, so this move would make r1 its own ancestor.
    EXPECT_THROW(t.r1->SetParent(t.a), std::invalid_argument);
    t.a->SetParent(nullptr);
    EXPECT_EQ(t.a->parent(), nullptr);
    // An object that loses its parent goes to the end of the roots.
    EXPECT_EQ(&t.world.scene().GetRoot(t.world.scene().rootCount() - 1), t.a);
}

TEST(Layers, NamesMasksAndContains) {
    // Names are shared by the whole process, so they are reset before the test and again after it.
    Layers::Reset();
    Layers::SetName(6, "Buildings");
    Layers::SetName(8, "Interactibles");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Buildings"), 6);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Interactibles");
    // An unnamed layer in range gives an empty name, while a number outside the range throws. An
    // unknown name gives -1.
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_THROW(Layers::LayerToName(40), std::out_of_range);
    LayerMask m = LayerMask::FromNames({"Interactibles", "Buildings", "Unknown"});
    // Bits 6 and 8 give 64 + 256 = 320. The unknown name adds nothing.
    EXPECT_EQ(m.value, (1u << 6) | (1u << 8));
    EXPECT_TRUE(m.Contains(6));
    EXPECT_FALSE(m.Contains(0));
    // Numbers outside 0 to 31 are answered with false and do not throw, so the -1 of a failed name
    // lookup can be passed straight in.
    EXPECT_FALSE(m.Contains(-1));
    EXPECT_FALSE(m.Contains(32));
    Layers::Reset();
}

}  // namespace
