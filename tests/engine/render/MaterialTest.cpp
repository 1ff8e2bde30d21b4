/*
 * Checks the property store of a material: values are set and read by name or by the id that
 * Shader::PropertyId gives for that name, and each property holds one value of one kind. Reads
 * convert between related kinds and fall back to zero or null otherwise. Copies own their values
 * but share textures, and a destroyed material throws on access.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

using namespace engine;

TEST(MaterialTest, NamesAndPropertyIdsReachTheSameProperty) {
    Material fog(Shader::Find(Shader::kFog));
    ASSERT_NE(fog.shader(), nullptr);
    EXPECT_EQ(fog.shader()->name(), Shader::kFog);

    fog.SetFloat("_PixelSize", 0.0625f);
    // An id can be kept and used instead of the name; both reach the same entry, as the mixed
    // reads below show.
    const int tileScale = Shader::PropertyId("_TileScale");
    fog.SetVector(tileScale, {2, 3, 0, 0});
    EXPECT_EQ(fog.GetFloat(Shader::PropertyId("_PixelSize")), 0.0625f);
    EXPECT_EQ(fog.GetVector("_TileScale"), Vec4(2, 3, 0, 0));
    EXPECT_TRUE(fog.HasProperty("_PixelSize"));
    EXPECT_FALSE(fog.HasProperty("_FogStrength"));
    EXPECT_EQ(fog.GetFloat("_FogStrength"), 0.0f);  // unset reads zero
    EXPECT_EQ(fog.properties().size(), 2u);

    fog.SetFloat("_PixelSize", 0.125f);  // a second set replaces, not adds
    EXPECT_EQ(fog.GetFloat("_PixelSize"), 0.125f);
    EXPECT_EQ(fog.properties().size(), 2u);
}

TEST(MaterialTest, ACopyIsAnIndependentInstance) {
    auto shared = std::make_shared<Material>(Shader::Find(Shader::kReflection));
    auto texture = std::make_shared<Texture2D>(4, 4);
    shared->SetColor("_Tint", Color(0.9f, 0.9f, 1, 0.5f));
    shared->SetTexture("_MainTex", texture);

    Material copy(*shared);
    copy.SetColor("_Tint", Color::red());
    copy.SetInt("_Mode", 3);
    // The edits to the copy must not reach the original, which other users may hold through the
    // shared pointer.
    EXPECT_EQ(shared->GetColor("_Tint"), Color(0.9f, 0.9f, 1, 0.5f));
    EXPECT_FALSE(shared->HasProperty("_Mode"));
    EXPECT_EQ(copy.GetColor("_Tint"), Color::red());
    EXPECT_EQ(copy.shader(), shared->shader());
    EXPECT_EQ(copy.GetTexture("_MainTex"), texture);  // textures are shared assets
}

TEST(MaterialTest, NumbersAndVectorsReadAcrossTheirKindsOnly) {
    // A material without a shader still stores properties, so none is needed here.
    Material m;
    m.SetInt("_BubbleCount", 5);
    m.SetFloat("_FillLevel", 2.75f);
    m.SetFloat("_Huge", 1e20f);
    m.SetColor("_LiquidColor", Color(0.2f, 0.6f, 1, 0.8f));
    m.SetVector("_Velocity", {1, 2, 0, 0});
    m.SetTexture("_Mask", std::make_shared<Texture2D>(2, 2));

    EXPECT_EQ(m.GetFloat("_BubbleCount"), 5.0f);
    EXPECT_EQ(m.GetInt("_FillLevel"), 2);  // truncated
    // Converting a float beyond the range of int is undefined in C++, so the value has to be
    // limited before the cast.
    EXPECT_EQ(m.GetInt("_Huge"), std::numeric_limits<int>::max());  // saturated, never undefined
    EXPECT_EQ(m.GetVector("_LiquidColor"), Vec4(0.2f, 0.6f, 1, 0.8f));
    EXPECT_EQ(m.GetColor("_Velocity"), Color(1, 2, 0, 0));
    // A texture has no numeric reading and a number no texture, so these mismatches give 0 and
    // null instead of throwing.
    EXPECT_EQ(m.GetFloat("_Mask"), 0.0f);
    EXPECT_EQ(m.GetTexture("_FillLevel"), nullptr);

    // A kind change replaces the value.
    m.SetFloat("_Mask", 1.0f);
    // A property keeps only its latest kind: after the float is set, the old texture can no longer
    // be read.
    EXPECT_EQ(m.GetTexture("_Mask"), nullptr);
    EXPECT_EQ(m.GetFloat("_Mask"), 1.0f);
}

TEST(MaterialTest, ADestroyedMaterialThrowsInsteadOfReading) {
    Material m;
    m.SetFloat("_FillLevel", 0.5f);
    m.Destroy();
    EXPECT_TRUE(m.IsDestroyed());
    EXPECT_THROW(m.GetFloat("_FillLevel"), MissingReference);
    EXPECT_THROW(m.SetFloat("_FillLevel", 1), MissingReference);
    // Even a query that reads no value throws, so a stale material cannot pass for one that merely
    // lacks the property.
    EXPECT_THROW(m.HasProperty("_FillLevel"), MissingReference);
}

TEST(MaterialTest, AnIdNeverHandedOutIsRejected) {
    Material m;
    EXPECT_THROW(m.SetFloat(-1, 1.0f), std::out_of_range);
    // Writing needs an id that PropertyId has given out; a negative or unknown one throws before
    // anything is stored.
    EXPECT_THROW(m.SetFloat(1 << 30, 1.0f), std::out_of_range);
    EXPECT_EQ(m.GetFloat(1 << 30), 0.0f);  // reading one is harmless
}
