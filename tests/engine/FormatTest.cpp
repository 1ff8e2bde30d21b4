#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/LogCapture.h"

using namespace engine;

TEST(Format, FloatsUseSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{60.000004f, "60"}, {29.999998f, "30"}, {0.5f, "0.5"}, {-0.0f, "0"}, {1234567.0f, "1234567"}};
    for (const auto& c : cases) EXPECT_EQ(FormatG7(c.value), c.text) << c.value;
}

TEST(Format, CompositeIndicesAndBraces) {
    EXPECT_EQ(Format("(source:{0}) {1}", 0, "boom"), "(source:0) boom");
    EXPECT_EQ(Format("{1}-{0}-{1}", 1, 2), "2-1-2");
    EXPECT_EQ(Format("{{0}} {2}", 7), "{0} {2}");
    EXPECT_EQ(Format("{0} {1}", true, 2.5f), "True 2.5");
}

TEST(Guard, LogsTheStepTextAndMessageAtErrorLevel) {
    LogCapture capture;
    bool ok = Guard("Update_WeatherHandler() : Error, ", [] { throw std::runtime_error("no sky"); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update_WeatherHandler() : Error, no sky"));
    GuardSrc("SelectNGrab() : Error, (source:{0}) {1}", [] { throw std::runtime_error("x"); });
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SelectNGrab() : Error, (source:0) x"));
    EXPECT_TRUE(Guard("never", [] {}));
}
