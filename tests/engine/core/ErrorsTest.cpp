/*
 * Checks that bad indexes and null pointers turn into exceptions with useful messages, and that a
 * guarded step turns such an exception into a log entry.
 */
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/LogCapture.h"

using namespace engine;

namespace {

TEST(CheckedAccess, AtThrowsOutOfRangeWithTheIndexAndSize) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(At(v, 0), 1);
    At(v, 2) = 30;  // a reference into the container
    EXPECT_EQ(v[2], 30);
    std::array<int, 2> a{7, 8};
    EXPECT_EQ(At(a, 1), 8);
    // Just below the range, just past it, and far beyond 32 bits. The last would become 0 if the
    // index were narrowed to a 32-bit int, and would then pass as valid.
    for (std::ptrdiff_t bad : {std::ptrdiff_t{-1}, std::ptrdiff_t{3}, std::ptrdiff_t{1} << 40}) {
        try {
            At(v, bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("(size 3)"), std::string::npos) << e.what();
        }
    }
    std::vector<int> empty;
    EXPECT_THROW(At(empty, 0), std::out_of_range);
}

TEST(CheckedAccess, DerefOfNullThrowsNullReferenceAGuardedStepCatches) {
    int x = 5;
    EXPECT_EQ(Deref(&x, "x"), 5);
    const int* none = nullptr;
    EXPECT_THROW(Deref(none, "item"), NullReference);
    LogCapture log;
    // Guard reports the throw by returning false. The logged line is the given prefix, the
    // exception text and the name passed to Deref.
    EXPECT_FALSE(Guard("HarvestCrop() : Error, ", [&] { (void)Deref(none, "linkedItem"); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "HarvestCrop() : Error, Object reference not set to an instance of an object: linkedItem"));
}

}  // namespace
