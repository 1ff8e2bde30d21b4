/*
 * Looks shaders up by name, turns property names into integer ids, and reads global values back by
 * either key. The shader, id and global tables are reached through static calls, not through an
 * object the test makes, so what one test registers or sets can outlast it. Test-specific names
 * such as _ShaderTestA keep the cases apart.
 */
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

TEST(ShaderTest, FindsTheBuiltInShadersAndWarnsForAnUnknownName) {
    for (std::string_view name : {Shader::kSpriteUnlit, Shader::kSpriteLit, Shader::kFog, Shader::kLiquid,
                                  Shader::kReflection, Shader::kText}) {
        const Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
        EXPECT_EQ(Shader::Find(name), s);  // one instance per name
    }
    // Ties the literal name to the constant: both must lead to the same object, not to two equal
    // ones.
    EXPECT_EQ(Shader::Find("Custom/JigglyBlobbySprite"), Shader::Find(Shader::kLiquid));

    LogCapture log;
    EXPECT_EQ(Shader::Find("Custom/Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shader not found: Custom/Nope"));

    const Shader* added = Shader::Register("Custom/Backend Extra");
    EXPECT_EQ(Shader::Find("Custom/Backend Extra"), added);
    // Registering a taken name hands back the existing shader, so pointers already held still
    // match.
    EXPECT_EQ(Shader::Register("Custom/Backend Extra"), added);
    EXPECT_THROW(Shader::Register(""), std::invalid_argument);
}

TEST(ShaderTest, PropertyIdsAreStableAndNamedBack) {
    const int a = Shader::PropertyId("_ShaderTestA");
    const int b = Shader::PropertyId("_ShaderTestB");
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0);
    EXPECT_EQ(Shader::PropertyId("_ShaderTestA"), a);
    EXPECT_EQ(Shader::PropertyName(b), "_ShaderTestB");
    EXPECT_THROW(Shader::PropertyName(-3), std::out_of_range);
}

TEST(ShaderTest, GlobalsAreSharedByNameAndIdAndReadZeroUntilSet) {
    EXPECT_EQ(Shader::GetGlobalTexture("_ShaderTestUnsetTex"), nullptr);
    EXPECT_EQ(Shader::GetGlobalVector("_ShaderTestUnsetVec"), Vec4());
    EXPECT_EQ(Shader::GetGlobalFloat("_ShaderTestUnsetFloat"), 0.0f);

    // The water mask: a one-channel texture and the vectors that place it.
    auto mask = std::make_shared<Texture2D>(256, 144, TextureFormat::R8);
    mask->SetFilterMode(FilterMode::Point);
    mask->SetPixel(3, 4, Color(1, 0, 0, 1));
    mask->Apply();
    Shader::SetGlobalTexture("_WaterMaskTex", mask);
    // Set by id here and read by name below, while the texture goes the other way round, so both
    // keys must reach the same slot.
    Shader::SetGlobalVector(Shader::PropertyId("_WaterMaskOrigin"), {-8, -4.5f, 0, 0});
    Shader::SetGlobalFloat("_ShaderTestStrength", 0.25f);

    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyId("_WaterMaskTex")), mask);
    EXPECT_EQ(Shader::GetGlobalTexture("_WaterMaskTex")->GetPixel(3, 4).r, 1.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_WaterMaskOrigin"), Vec4(-8, -4.5f, 0, 0));
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyId("_ShaderTestStrength")), 0.25f);

    // Setting null brings the slot back to what an unset texture reads as.
    Shader::SetGlobalTexture("_WaterMaskTex", nullptr);
    EXPECT_EQ(Shader::GetGlobalTexture("_WaterMaskTex"), nullptr);
    EXPECT_THROW(Shader::SetGlobalFloat(-1, 0), std::out_of_range);
}
