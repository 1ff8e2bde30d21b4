/*
 * Checks the text helpers by exact output: float and double formatting, numbered placeholders, the
 * guards that turn a thrown exception into an error line, and logging from several threads. The
 * guard and thread tests read the log back through a LogCapture, which has to exist before the
 * lines are written.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/LogCapture.h"

using namespace engine;

// 60.000004f needs eight digits, so at seven it rounds to 60 and the trailing zeros go. Negative
// zero loses its sign.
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
    // Doubled braces become single ones, and an index with no argument, here {2}, stays as
    // written.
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

TEST(Format, ShortestRoundTripGivesTheShortestExactTextInFixedNotation) {
    struct Case {
        double value;
        bool asFloat;
        const char* text;
    } cases[] = {
        {0.1, true, "0.1"},
        {60.000004, true, "60.000004"},
        {2.5, true, "2.5"},
        {16777216.0, true, "16777216"},
        {0.1, false, "0.1"},
        {1.0 / 3.0, false, "0.3333333333333333"},
        {1e-7, false, "0.0000001"},  // fixed, not "1e-07"
        {1e20, false, "100000000000000000000"},
        {-0.0, false, "0"},
    };
    for (const auto& c : cases) {
        // The cast picks the float overload. Widened to double, 0.1f would need many more digits
        // than "0.1" to read back exactly.
        const std::string text = c.asFloat ? ShortestRoundTrip(static_cast<float>(c.value)) : ShortestRoundTrip(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        if (c.asFloat) EXPECT_EQ(std::stof(text), static_cast<float>(c.value));
        else EXPECT_EQ(std::stod(text), c.value);
    }
}

TEST(Log, LinesFromManyThreadsAllArriveWhole) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) Log::Info("worker {0} line {1}", t, i);
        });
    for (auto& th : threads) th.join();
    // Four threads of 500 lines make 2000. The joins come first, so no line is still on its way.
    EXPECT_EQ(capture.Count(LogLevel::Info), 2000);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "worker 3 line 499"));
}
