// SDL keeps a little state between subsystems until SDL_Quit: end it once all tests ran.
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

class SdlEnvironment : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

}  // namespace
