// A fresh runtime, an empty in-memory store, no hub hooks and the run-time fields at their
// start values, for every test of the game state.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"

namespace state_test {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetStatics(); }
    void TearDown() override { engine::ResetStatics(); }

    engine::testing::TestWorld world_;
};

}  // namespace state_test
