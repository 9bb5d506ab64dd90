// The small scene-flow pieces: the back button (EscapeEvent) with its two modes, the exit
// dialog on the hub, LoadingRotation's restart, and the hub's buttons to the other scenes.
#include <gtest/gtest.h>

#include "boot_fixture.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/confirm_dialog.h"
#include "core/boot/escape_event.h"
#include "core/boot/loading_rotation.h"
#include "engine/ui/controls.h"

namespace boot_test {
namespace {

using core::EscapeEvent;

class SceneFlowTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        core::RegisterBootScenes();
        hub::RegisterHubScene();  // the chain ends on the hub
        engine::SceneManager::Register("Back", [this] {
            escape = engine::GameObject::Create("BackButton")->AddComponent<EscapeEvent>();
            escape->sceneName = sceneName;
            escape->leaveTheApplication = leave;
            if (withDialog) {
                engine::GameObject* holder = engine::GameObject::Create(EscapeEvent::kExitDialogName);
                auto* dialog = holder->AddComponent<core::ConfirmDialog>();
                engine::GameObject* panel = engine::GameObject::Create("Panel", holder);
                panel->SetActive(false);
                dialog->panel = panel;
            }
        });
        engine::SceneManager::Register("Target", [] {});
    }

    static engine::Button* ButtonNamed(const char* name) {
        engine::GameObject* obj = engine::GameObject::Find(name);
        return obj ? obj->GetComponent<engine::Button>() : nullptr;
    }

    EscapeEvent* escape = nullptr;
    std::string sceneName;
    bool leave = false;
    bool withDialog = false;
};

TEST_F(SceneFlowTest, EscapeLoadsItsSceneAsynchronously) {
    sceneName = "Target";
    Enter("Back");
    escape->OnEscapeClick();
    world.Step();
    EXPECT_EQ(ActiveScene(), "Back") << "an asynchronous load takes a few frames";
    EXPECT_GE(FramesUntilScene("Target", 30), 1);
}

TEST_F(SceneFlowTest, EscapeWithNothingToDoDoesNothing) {
    struct Case {
        const char* name;
        bool leave;
        bool withDialog;
    };
    const Case cases[] = {{"empty scene name", false, false}, {"no exit dialog", true, false}};
    for (const Case& c : cases) {
        leave = c.leave;
        withDialog = c.withDialog;
        Enter("Back");
        escape->OnEscapeClick();
        world.Step(30);
        EXPECT_EQ(ActiveScene(), "Back") << c.name;
        EXPECT_FALSE(engine::Application::isQuitting) << c.name;
    }
}

TEST_F(SceneFlowTest, EscapeThatLeavesShowsTheExitDialog) {
    leave = true;
    withDialog = true;
    sceneName = "Target";  // not used when leaving
    Enter("Back");
    auto* dialog = engine::FindObjectOfType<core::ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    escape->OnEscapeClick();
    EXPECT_TRUE(dialog->IsShown());
    world.Step(30);
    EXPECT_EQ(ActiveScene(), "Back");
}

TEST_F(SceneFlowTest, LoadingRotationRestartsFromTheFirstSceneAfterTwoSeconds) {
    engine::SceneManager::Register(
        "Restart", [] { engine::GameObject::Create("Spinner")->AddComponent<core::LoadingRotation>(); });
    Enter("Restart");
    world.StepSeconds(1.9f);
    EXPECT_EQ(ActiveScene(), "Restart");
    const int frames = FramesUntilScene(core::kLogoScene, 30);
    EXPECT_GE(frames, 6) << "2 s, then an asynchronous load";
    EXPECT_LE(frames, 16);
}

}  // namespace
}  // namespace boot_test
