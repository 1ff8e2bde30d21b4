/*
 * Exercises a keyframed curve that interpolates between neighbouring keys with cubic Hermite
 * segments. Keys are sorted by time on entry, whether they come from the constructor, one at a
 * time or from JSON, and evaluation outside their span holds the nearest end value. Malformed keys
 * are refused with std::invalid_argument, and for JSON the message says which key or field is at
 * fault.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace engine;

TEST(Curve, ClampsOutsideItsKeysAndPassesThroughThem) {
    // A key lists time, value, arriving tangent and leaving tangent, in that order.
    const Curve c({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 10.0f, 0.0f, 0.0f}});
    EXPECT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 10.0f);
    EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Curve({{2.0f, 7.0f, 0, 0}}).Evaluate(-5.0f), 7.0f);
    EXPECT_EQ(Curve({{2.0f, 7.0f, 0, 0}}).Evaluate(5.0f), 7.0f);
}

TEST(Curve, InterpolatesWithHermiteTangentsScaledByTheSegmentLength) {
    // Flat tangents: an ease in and out.
    const Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents the blend is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    // Slope-1 tangents on a slope-1 segment: a straight line.
    const Curve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.25f);
    // A 2-second segment: the tangent is per second, so it weighs twice.
    const Curve bump({{0, 0, 0, 2}, {2, 0, 0, 0}});
    // The leaving tangent's weight at the midpoint is 0.125, times slope 2, times length 2, which
    // gives 0.5.
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 0.5f);
    // Three keys, evaluated on the right segment, given out of order.
    const Curve tri({{3, 0, -0.5f, -0.5f}, {0, 0, 1, 1}, {1, 1, 0, 0}});
    EXPECT_EQ(tri.keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(tri.Evaluate(2.0f), 0.625f);  // 0.5 from the values, 0.125 from the arriving slope
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent fed into the Hermite sum would give infinity or NaN, so such a segment
    // is a step that jumps at the right key.
    const Curve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    // A NaN time has no place in a sorted key list.
    EXPECT_THROW(Curve({{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}}), std::invalid_argument);
    Curve c;
    c.AddKey({1, 2, 0, 0});
    c.AddKey({0, 0, 0, 0});
    EXPECT_EQ(c.keys().front().time, 0.0f);
}

TEST(Curve, ReadsKeysFromJson) {
    const auto arrayForm = nlohmann::json::parse(R"([{"time": 0, "value": 0, "outTangent": 2},
                                                      {"time": 2, "value": 0}])");
    const Curve a = Curve::FromJson(arrayForm);
    ASSERT_EQ(a.keys().size(), 2u);
    // Tangents missing from the JSON default to 0.
    EXPECT_EQ(a.keys()[0], (Keyframe{0, 0, 0, 2}));
    EXPECT_FLOAT_EQ(a.Evaluate(1.0f), 0.5f);
    const auto objectForm = nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]})");
    EXPECT_EQ(Curve::FromJson(objectForm).Evaluate(5.0f), 3.0f);
}

TEST(Curve, BadJsonNamesTheKeyAndField) {
    // Returns the text of the std::invalid_argument; an exception of another type escapes and
    // fails the test.
    auto message = [](const char* text) {
        try {
            Curve::FromJson(nlohmann::json::parse(text));
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message(R"([{"time": 0, "value": 0}, {"time": 1}])").find("key 1 lacks the field 'value'"),
              std::string::npos);
    EXPECT_NE(message(R"([{"time": "soon", "value": 0}])").find("'time' is not a number"), std::string::npos);
    // 1e300 is a valid double, so the parser accepts it and the narrowing to float has to catch
    // it.
    EXPECT_NE(message(R"([{"time": 0, "value": 1e300}])").find("'value' is out of the float range"),
              std::string::npos);
    EXPECT_NE(message(R"({"frames": []})").find("'keys'"), std::string::npos);
    EXPECT_NE(message(R"(5)").find("not an array"), std::string::npos);
    EXPECT_NE(message(R"([3])").find("key 0 is not an object"), std::string::npos);
}
