// The breaker's power-ups and small effects in the running scene: each power-up's effect and its
// end, the slow motion with the exit panel, leaving and restarting, the drop with its coin, and the
// pitched hit sound.
#include <cmath>

#include <glm/geometric.hpp>

#include "breaker_fixture.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/controls.h"
#include "minigames/breaker/hit_effects.h"
#include "minigames/breaker/power_ups.h"

namespace breaker_test {
namespace {

using breaker::ChangeSize;
using breaker::ChangeSpeed;
using breaker::GameState;
using breaker::PowerUpKind;

class PowerUpTest : public BreakerTest {
protected:
    // A power-up dropped right above the paddle, as a block would drop it.
    engine::GameObject* DropOnPaddle(PowerUpKind kind, float above = 0.0f) {
        glm::vec3 at = paddle->transform().position() + glm::vec3(0.0f, 0.0f, above);
        return engine::Templates::Instantiate(breaker::PowerUpTemplate(int(kind)), at, glm::quat(1, 0, 0, 0));
    }
    template <class T>
    T* Picked(engine::GameObject* go) {
        T* p = go->GetComponent<T>();
        return p && p->pickedUp ? p : nullptr;
    }
    // Keeps the ball out of the way of the test, high up and slow to come back.
    void ParkBall() {
        ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
        ball->SetVelocity({0.0f, 0.0f, 25.0f});
    }
};

TEST_F(PowerUpTest, GrowAndShrinkChangeThePaddleUntilTheSceneEnds) {
    EnterAndPlay();
    ParkBall();
    const float w = paddle->width();
    engine::GameObject* grow = DropOnPaddle(PowerUpKind::Grow);
    world.Step(3);
    ASSERT_TRUE(Picked<ChangeSize>(grow));
    EXPECT_NEAR(paddle->width(), w * 1.5f, 1e-3f);
    // Hidden once taken, still falling.
    EXPECT_FALSE(grow->GetComponentInChildren<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(grow->GetComponent<engine::Collider>()->enabled());
    const float z = grow->transform().position().z;
    world.Step(10);
    EXPECT_LT(grow->transform().position().z, z);

    // Shrinks never go below the minimal scale.
    for (int i = 0; i < 6; ++i) {
        DropOnPaddle(PowerUpKind::Shrink);
        world.Step(3);
    }
    EXPECT_NEAR(paddle->transform().localScale().x, 0.4f, 1e-4f);
    EXPECT_EQ(paddle->transform().localScale().y, 1.0f);
    EXPECT_NEAR(paddle->transform().localScale().z, 1.0f, 1e-4f);  // the shrink acts on x only

    // The size lasts until the scene ends: a new game has the normal paddle again.
    ctl->Restart();
    world.Step(2);
    EXPECT_NEAR(breaker::Paddle::instance->width(), w, 1e-4f);
}

TEST_F(PowerUpTest, APowerUpTouchedByABallOrABlockDoesNothing) {
    EnterAndPlay();
    // Falls onto the ball's path far from the paddle.
    engine::GameObject* p = engine::Templates::Instantiate(breaker::PowerUpTemplate(int(PowerUpKind::Grow)),
                                                           {10.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    ball->transform().SetPosition({10.0f, 0.0f, -4.0f});
    ball->SetVelocity({0.0f, 0.0f, 25.0f});
    world.Step(20);
    EXPECT_FALSE(p->GetComponent<ChangeSize>()->pickedUp);
    EXPECT_EQ(paddle->transform().localScale().x, 1.0f);
}

TEST_F(PowerUpTest, SlowMotionEasesDownHoldsAndEasesBackThenAllowsTheNext) {
    EnterAndPlay();
    ParkBall();
    engine::GameObject* slow = DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    auto* s = Picked<ChangeSpeed>(slow);
    ASSERT_TRUE(s);
    EXPECT_TRUE(ChangeSpeed::IsEffectAlreadyInProgress);
    world.StepSeconds(0.4f);
    EXPECT_GT(engine::Time::timeScale, 0.5f);
    EXPECT_LT(engine::Time::timeScale, 1.0f);
    world.StepSeconds(0.5f);  // past the slow-down
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    EXPECT_TRUE(Active("SlowBadge"));
    // A second one meanwhile does nothing (its sound still plays).
    engine::GameObject* second = DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    auto* s2 = Picked<ChangeSpeed>(second);
    ASSERT_TRUE(s2);
    EXPECT_FALSE(s2->running);
    world.StepSeconds(1.0f);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    world.StepSeconds(1.5f);  // the hold (2 s) and the speed-up (0.4 s) are over
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ChangeSpeed::IsEffectAlreadyInProgress);
    EXPECT_EQ(s->phase, 4);
    world.Step();
    EXPECT_FALSE(Active("SlowBadge"));
    // Now the next one works.
    engine::GameObject* third = DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    EXPECT_TRUE(Picked<ChangeSpeed>(third)->running);
}

TEST_F(PowerUpTest, SlowMotionNeverLiftsTheExitPanelsPause) {
    EnterAndPlay();
    ParkBall();
    DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    world.StepSeconds(0.3f);
    ctl->ButtonIsExitGame();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    world.StepSeconds(4.0f);  // longer than the whole effect
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(ChangeSpeed::IsEffectAlreadyInProgress);
    // "No" keeps the game held until the next press; then the effect goes on from where it was.
    ASSERT_TRUE(Obj("ButtonNo")->GetComponent<engine::Button>()->Click());
    world.StepSeconds(1.0f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Tap(ScreenOf({0.0f, 0.0f, 8.0f}));
    EXPECT_EQ(ctl->currentState, GameState::Playing);
    world.StepSeconds(0.8f);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    world.StepSeconds(3.0f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ChangeSpeed::IsEffectAlreadyInProgress);
}

TEST_F(PowerUpTest, SlowMotionIsUndoneByLeavingOrRestarting) {
    // Leaving mid-effect: the flag is cleared with the scene, and the selector runs at full speed.
    EnterAndPlay();
    ParkBall();
    DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    world.StepSeconds(1.0f);
    ASSERT_EQ(engine::Time::timeScale, 0.5f);
    ctl->ButtonIsExitGame();
    ASSERT_TRUE(Obj("ButtonYes")->GetComponent<engine::Button>()->Click());
    ctl->BackTOSelectGameScene();
    world.Step(2);
    ASSERT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_FALSE(ChangeSpeed::IsEffectAlreadyInProgress);

    // Restarting mid-effect: a fresh game at full speed in which slow motion works again.
    EnterAndPlay();
    ParkBall();
    DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    world.StepSeconds(1.0f);
    ctl->Restart();
    world.Step(2);
    ctl = breaker::GameBreakManager::instance.get();
    paddle = breaker::Paddle::instance.get();
    ball = engine::GameObject::Find("Ball")->GetComponent<breaker::Ball>();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ChangeSpeed::IsEffectAlreadyInProgress);
    Tap(ScreenOf({0.0f, 0.0f, 5.0f}));
    ParkBall();
    engine::GameObject* again = DropOnPaddle(PowerUpKind::SlowMotion);
    world.Step(3);
    EXPECT_TRUE(Picked<ChangeSpeed>(again)->running);
    world.StepSeconds(1.0f);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
}

TEST_F(PowerUpTest, AnExtraBallJoinsInAtOnceAndTheGameGoesOnUntilTheLastBall) {
    EnterAndPlay();
    ParkBall();
    engine::GameObject* drop = DropOnPaddle(PowerUpKind::ExtraBall, 3.0f);
    ASSERT_TRUE(world.StepUntil([&] { return Picked<breaker::ExtraBall>(drop) != nullptr; }, 60));
    world.Step();
    engine::GameObject* extra = engine::GameObject::Find("BallExtra");
    ASSERT_NE(extra, nullptr);
    auto* b = extra->GetComponent<breaker::Ball>();
    EXPECT_TRUE(b->hasBeenLaunched);
    EXPECT_NEAR(glm::length(b->velocity()), 25.0f, 0.5f);
    EXPECT_GT(b->velocity().z, 0.0f);
    EXPECT_EQ(ctl->BallsLeft(), 2);
    // Each extra ball has a colour of its own.
    EXPECT_NE(extra->GetComponentInChildren<engine::MeshRenderer>()->material.color, glm::vec4(1.0f));
    // Losing the first ball is not the end while the extra one plays.
    engine::Destroy(ball->gameObject());
    world.Step(2);
    EXPECT_EQ(ctl->currentState, GameState::Playing);
    engine::Destroy(extra);
    world.Step(2);
    EXPECT_EQ(ctl->currentState, GameState::Failed);
}

TEST_F(PowerUpTest, ADroppingBlockPaysOneCoinAtItsFirstContactAndDropsOnce) {
    EnterAndPlay();
    breaker::Block* dropper = nullptr;
    for (auto& r : ctl->allBlocks)
        if (r->GetComponent<breaker::DropPowerUpOnHit>()) dropper = r.get();
    ASSERT_NE(dropper, nullptr);
    // A real ball sent at it from below.
    const glm::vec3 at = dropper->transform().position();
    ball->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, -4.0f));
    ball->SetVelocity({0.0f, 0.0f, 25.0f});
    ASSERT_TRUE(world.StepUntil([&] { return dropper->hit; }, 120));
    EXPECT_EQ(ctl->coin, 1);
    EXPECT_EQ(ctl->score, 5);
    EXPECT_TRUE(dropper->GetComponent<breaker::DropPowerUpOnHit>()->dropped);
    int powerUps = 0;
    for (auto* p : engine::FindObjectsOfType<breaker::ChangeSize>()) powerUps += p != nullptr;
    for (auto* p : engine::FindObjectsOfType<ChangeSpeed>()) powerUps += p != nullptr;
    for (auto* p : engine::FindObjectsOfType<breaker::ExtraBall>()) powerUps += p != nullptr;
    EXPECT_EQ(powerUps, 1);
    // Another contact drops nothing more.
    dropper->GetComponent<breaker::DropPowerUpOnHit>()->OnCollisionEnter({});
    EXPECT_EQ(ctl->coin, 1);
}

TEST_F(PowerUpTest, TheHitSoundsRiseInPitchAndFollowTheTimeScale) {
    EnterAndPlay();
    auto* pitched = ctl->allBlocks[0]->GetComponent<breaker::PlaySoundOnHit_Pitch>();
    auto* source = ctl->allBlocks[0]->GetComponent<engine::AudioSource>();
    const float expected[] = {1.05f, 1.10f, 1.15f, 1.20f, 1.25f, 1.30f, 1.0f};
    for (float e : expected) {
        pitched->OnCollisionEnter({});
        EXPECT_NEAR(breaker::PlaySoundOnHit_Pitch::pitch, e, 1e-4f);
        EXPECT_NEAR(source->pitch, e, 1e-4f);
    }
    auto* wall = engine::GameObject::Find("WallLeft");
    engine::Time::timeScale = 0.5f;
    wall->GetComponent<breaker::PlaySoundOnHit_Simple>()->OnCollisionEnter({});
    EXPECT_EQ(wall->GetComponent<engine::AudioSource>()->pitch, 0.5f);
    engine::Time::timeScale = 1.0f;
}

TEST_F(PowerUpTest, TheCameraShakesBackToRestAndFlashesTwice) {
    Enter();
    engine::GameObject* cam = engine::GameObject::Find("Main Camera");
    auto* shaker = cam->GetComponent<breaker::ScreenShaker>();
    shaker->Shake({3.0f, 0.0f, 2.0f});
    world.Step(3);
    EXPECT_NE(cam->transform().position().x, 0.0f);
    world.StepSeconds(3.0f);
    EXPECT_NEAR(cam->transform().position().x, 0.0f, 1e-2f);
    EXPECT_NEAR(cam->transform().position().y, 58.0f, 1e-4f);

    auto* flash = cam->GetComponent<breaker::ScreenFlash>();
    auto* camera = cam->GetComponent<engine::Camera>();
    const glm::vec4 original = camera->backgroundColor;
    int changes = 0;
    bool lit = false;
    flash->Flash();
    for (int i = 0; i < 30; ++i) {
        const bool now = camera->backgroundColor == flash->FlashColor;
        if (now && !lit) ++changes;
        lit = now;
        world.Step();
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(camera->backgroundColor, original);
}

}  // namespace
}  // namespace breaker_test
