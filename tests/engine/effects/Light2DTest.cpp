/*
 * Checks that a 2D light on a child object can be found from its parent and driven by property
 * name. The animation bindings turn a type name and a property path into an entry that locates the
 * component on an object and writes a float to it.
 */
#include "engine/effects/Light2D.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/TestWorld.h"

using namespace engine;

TEST(Light2DTest, FoundInChildrenAndDrivenByAnimationBindings) {
    TestWorld world;
    SceneObject& lamp = world.scene().CreateObject("Lamp");
    SceneObject& glow = lamp.CreateChild("Glow");
    Light2D& light = glow.AddComponent<Light2D>();
    light.pointLightInnerRadius = 0.5f;
    EXPECT_EQ(lamp.GetComponentInChildren<Light2D>(), &light);
    EXPECT_EQ(light.lightType, Light2DKind::Point);

    // Pairs each property name with the member it must reach, so a binding wired to the wrong
    // field shows up under its own name.
    const struct {
        const char* property;
        float Light2D::*field;
    } fields[] = {{"intensity", &Light2D::intensity},
                  {"pointLightInnerRadius", &Light2D::pointLightInnerRadius},
                  {"pointLightOuterRadius", &Light2D::pointLightOuterRadius}};
    for (const auto& f : fields) {
        const AnimationBindings::Property* p = AnimationBindings::Find("Light2D", f.property);
        ASSERT_NE(p, nullptr) << f.property;
        ASSERT_EQ(p->find(glow), &light);
        p->setFloat(light, 2.5f);
        EXPECT_EQ(light.*f.field, 2.5f) << f.property;
    }
    // A path may name a single colour channel. Only green changes, and the other three keep their
    // default of 1.
    AnimationBindings::Find("Light2D", "color.g")->setFloat(light, 0.25f);
    EXPECT_EQ(light.color, Color(1, 0.25f, 1, 1));
}
