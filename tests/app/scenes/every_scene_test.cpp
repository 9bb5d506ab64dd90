// Every registered scene builds headless without a single warning or error in the log (a
// missing text, template, sprite or bound operation shows up here), and its first frames run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene_list.h"
#include "core/art/game_sprites.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"

namespace {

std::vector<std::string> RegisteredScenes() {
    engine::testing::TestWorld world;
    app::RegisterScenes();
    return engine::SceneManager::SceneNames();
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, BuildsWithoutWarningsOrErrors) {
    engine::testing::TestWorld world;
    std::unique_ptr<engine::Renderer> renderer = engine::CreateNullRenderer();
    app::RegisterScenes();
    core::RegisterGameSprites(renderer.get());
    engine::Log::Clear();
    ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam()));
    world.Step(3);  // built at the end of the first frame, then two frames of play
    std::string problems;
    for (const engine::LogLine& line : engine::Log::Recent(200))
        if (line.level != engine::LogLevel::Info)
            problems += std::string(engine::Log::LevelName(line.level)) + ": " + line.text + "\n";
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning) + engine::Log::Count(engine::LogLevel::Error), 0u)
        << "scene " << GetParam() << " logged:\n"
        << problems;
    EXPECT_GT(engine::SceneManager::GetActiveScene().objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryScene, ::testing::ValuesIn(RegisteredScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
