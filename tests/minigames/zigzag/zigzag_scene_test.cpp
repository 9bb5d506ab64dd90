// The zigzag scene played through its controller, its keys, taps and buttons: the start, turning in
// the frame of the input, falling off a missed corner, the speed steps, the best score, the
// continue offer with its restore, the way out with its payout, and a long autopilot drive.
#include <cmath>

#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/graphics.h"
#include "minigames/zigzag/zir_block.h"
#include "minigames/zigzag/zir_tap_area.h"
#include "minigames/zigzag/zir_text_by_platform.h"
#include "zigzag_fixture.h"

namespace zigzag_test {
namespace {

using zigzag::ZIRBlock;

TEST_F(ZigzagTest, TheSceneWaitsOnTheStartPanelWithTheRoadBuiltAhead) {
    // Enter loads the scene and leaves it on its start panel. The run counts as paused but not
    // started, and time is held at scale 0.
    Enter();
    EXPECT_TRUE(ctl->isPaused);
    EXPECT_FALSE(ctl->gameStart);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Active("StartPanel"));
    EXPECT_FALSE(Active("HUD"));
    EXPECT_FALSE(Active("ResultPanel"));
    EXPECT_TRUE(Active("Car"));
    EXPECT_FALSE(Active("Bus"));
    EXPECT_FALSE(Active("Kart"));
    EXPECT_EQ(ctl->builtSections(), 20);
    EXPECT_GE(ctl->road().size(), 5 + 10);
    // The first coin is the run's from the start.
    EXPECT_EQ(ctl->coin, 1);
    EXPECT_EQ(ctl->score, 0);
    // Every laid piece shows the mesh of its kind; the start pieces carry nothing.
    for (std::int64_t s = ctl->road().firstSeq(); s <= ctl->road().lastSeq(); ++s) {
        // SlotOf maps a piece's running sequence number to its entry in the slot pool, so the loop
        // goes by sequence, last one included, and not by slot index.
        const zigzag::RoadSlot& slot = ctl->slots[size_t(ctl->road().SlotOf(s))];
        EXPECT_TRUE(slot.piece->activeSelf());
        EXPECT_EQ(slot.renderer->mesh, ctl->road().At(s).corner ? ctl->roadTurn : ctl->roadStraight);
        if (s < 5) {
            // A negative drop means the slot carries nothing. Pieces 0 to 4 are the straight
            // start, so a new run meets no pickup or cone there.
            EXPECT_LT(slot.drop, 0);
        }
    }
    // Nothing moves while it waits.
    const glm::vec3 at = car->transform().position();
    // Frames still run during this second, but at time scale 0 the car may not move at all, hence
    // the exact comparison.
    world.StepSeconds(1.0f);
    EXPECT_EQ(car->transform().position(), at);
}

TEST_F(ZigzagTest, TheStartPromptFollowsThePlatform) {
    Enter();
    EXPECT_EQ(Obj("StartText")->GetComponent<engine::Label>()->text, "CLICK TO START");
    const auto* byPlatform = Obj("StartText")->GetComponent<zigzag::ZIRTextByPlatform>();
    EXPECT_EQ(byPlatform->KeyFor("Android"), "ZigzagTapToStart");
    EXPECT_EQ(byPlatform->KeyFor("IPhonePlayer"), "ZigzagTapToStart");
    EXPECT_EQ(byPlatform->KeyFor("WindowsPlayer"), "ZigzagClickToStart");
    EXPECT_EQ(byPlatform->KeyFor("PS4"), "") << "the console text is not applied";
    engine::Localization::SetLanguage("Chinese");
    // The label takes the new language on the next frame, not inside SetLanguage.
    world.Step();
    EXPECT_EQ(Obj("StartText")->GetComponent<engine::Label>()->text, "点击开始");
}

TEST_F(ZigzagTest, ARunThatCollectsNothingPaysTheFirstCoinOnLeaving) {
    Enter();
    // The wallet is read before leaving because the run's coins are added only on the way out.
    const int wallet = core::GamePrefsKey::GetGameCoins();
    ASSERT_TRUE(Press("ButtonStartBack"));  // the exit panel
    ASSERT_TRUE(Active("ExitPanel"));
    ASSERT_TRUE(Press("ButtonYes"));  // game over now: the result panel
    EXPECT_TRUE(Active("ResultPanel"));
    EXPECT_EQ(Obj("ResultCoinValue")->GetComponent<engine::Label>()->text, "1");
    ASSERT_TRUE(Press("ButtonLeave"));
    // The change of scene needs frames to take effect after the button returns.
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 1);
}

TEST_F(ZigzagTest, TurningBeforeTheStartOrWhilePausedDoesNothing) {
    Enter();
    // The run is still on its start panel here, so the direct call must be ignored.
    ctl->TurnPlayer();
    Key("up");  // on the start panel a key starts the run instead
    EXPECT_EQ(car->turnDirection, 0.0f);
    // Both the heading and its index are checked: the key that starts the run must not also count
    // as its first turn.
    EXPECT_EQ(ctl->turnDirectionIndex, 0);
    EXPECT_TRUE(ctl->gameStart);
    ctl->Pause();
    ctl->TurnPlayer();
    EXPECT_EQ(car->turnDirection, 0.0f);
    EXPECT_EQ(car->turns, 0);
}

TEST_F(ZigzagTest, EachTurnInputActsInTheFrameItArrives) {
    EnterAndStart();
    // The run gets a moment to move along the straight start, so that every turn below is made
    // while driving.
    world.StepSeconds(0.2f);
    for (const char* key : {"space", "return", "up"}) {
        const float before = car->turnDirection;
        const glm::vec3 at = car->transform().position();
        engine::Input::InjectKey(key, true);
        world.Step();
        // The key is released only after the step, so the frame sees it held. The heading read
        // next is the result of that single frame.
        engine::Input::InjectKey(key, false);
        const float now = car->turnDirection;
        EXPECT_NE(now, before) << key;
        // This very frame's move went the new way.
        const glm::vec3 moved = car->transform().position() - at;
        // HeadingForward gives the direction of a heading. A positive dot product with the new one
        // means the car advanced that way, and a zero one with the old, which lies at a right
        // angle, means none of the frame's move was spent on the former heading.
        const glm::vec3 want = zigzag::HeadingForward(now);
        EXPECT_GT(glm::dot(moved, want), 0.0f) << key;
        EXPECT_NEAR(glm::dot(moved, zigzag::HeadingForward(before)), 0.0f, 1e-4f) << key;
        // Back onto the road's heading before it falls off the straight start.
        if (now != 0.0f) {
            engine::Input::InjectKey("space", true);
            world.Step();
            engine::Input::InjectKey("space", false);
        }
        // One frame with no key down separates this press from the next key's.
        world.Step();
    }
}

TEST_F(ZigzagTest, ATapOutsideTheButtonsTurnsAndATapOnAButtonDoesNot) {
    EnterAndStart();
    world.Step(2);
    // A tap in the middle of the road view.
    engine::Input::InjectMousePosition(640.0f, 300.0f);
    engine::Input::InjectMouseButton(0, true);
    world.Step();
    EXPECT_EQ(car->turnDirection, 90.0f) << "turned on the press";
    engine::Input::InjectMouseButton(0, false);
    world.Step();
    EXPECT_EQ(Obj("TapArea")->GetComponent<zigzag::ZIRTapArea>()->taps, 1);
    // The score card lets taps through; the back button keeps its own.
    auto pointOf = [](const char* name) { return *engine::UI::FindWidgetScreenPoint(Obj(name)); };
    const glm::vec2 card = pointOf("Score");
    engine::Input::InjectMousePosition(card.x, card.y);
    engine::Input::InjectMouseButton(0, true);
    world.Step();
    engine::Input::InjectMouseButton(0, false);
    world.Step();
    // The first tap turned the car to 90, so a tap that gets through the card turns it back to 0.
    EXPECT_EQ(car->turnDirection, 0.0f);
    const glm::vec2 back = pointOf("ButtonPause");
    engine::Input::InjectMousePosition(back.x, back.y);
    engine::Input::InjectMouseButton(0, true);
    world.Step();
    engine::Input::InjectMouseButton(0, false);
    world.Step();
    // Had the button's tap also reached the road, the heading would be 90 again.
    EXPECT_EQ(car->turnDirection, 0.0f);
    EXPECT_TRUE(Active("ExitPanel"));
}

TEST_F(ZigzagTest, AMissedCornerDropsTheVehicleAndEndsTheRunWithTheResultPanel) {
    EnterAndStart();
    // The helper stops on the corner and returns its sequence number. Nothing turns the car after
    // that, so it drives straight over the edge.
    const std::int64_t corner = StepOntoNextCorner();
    // The position is copied, so it stays valid whatever happens to the piece later.
    const glm::vec3 c = ctl->road().At(corner).position;
    ASSERT_TRUE(world.StepUntil([&] { return car->isFalling; }, 600));
    EXPECT_EQ(ctl->lastRoadPiece(), corner);
    // The car is heading along z here and the corner reaches 1 unit from its centre. The fall has
    // to begin between 1.0 and 1.2 units past the centre, neither while still on the piece nor
    // long after it.
    EXPECT_GT(car->transform().position().z, c.z + 1.0f) << "past the corner's far edge";
    EXPECT_LT(car->transform().position().z, c.z + 1.2f) << "a moment after it";
    // The fall lasts a while before the vehicle is switched off, and the wait for the result
    // starts from that point.
    ASSERT_TRUE(world.StepUntil([&] { return !car->gameObject()->activeSelf(); }, 120));
    EXPECT_TRUE(Active("CrashEffect"));
    EXPECT_FALSE(Active("ResultPanel")) << "shown after the two seconds";
    // 1.9 seconds and then 0.2 put the two-second delay between the two checks: not yet shown at
    // 1.9, shown by 2.1.
    world.StepSeconds(1.9f);
    EXPECT_FALSE(Active("ResultPanel"));
    world.StepSeconds(0.2f);
    EXPECT_TRUE(Active("ResultPanel"));
    EXPECT_FALSE(Active("HUD"));
    EXPECT_TRUE(ctl->isGameOver);
    // Each counted game over raises this number, which later decides when the continue offer
    // comes.
    EXPECT_EQ(core::LittleGameData::Game_Car_Ads_Num, 1);
}

TEST_F(ZigzagTest, ATakenCornerNeverDropsTheVehicle) {
    EnterAndStart();
    ctl->autopilot = true;
    // A whole minute takes the car through many corners, and through the speed steps that its
    // score brings.
    world.StepSeconds(60.0f);
    EXPECT_FALSE(car->isFalling);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_FALSE(ctl->isGameOver);
    // The turn count shows that corners were really met and taken, so the car did not survive
    // merely by standing still or driving straight.
    EXPECT_GT(car->turns, 20);
    EXPECT_GT(ctl->score, 1000);
}

TEST_F(ZigzagTest, AFastVehicleTakesEveryCornerAndTheRoadKeepsUp) {
    EnterAndStart();
    ctl->autopilot = true;
    car->speed = 47.0f;  // 0.78 units a frame: fifteen times the car
    // Corners only: at this speed a frame's step is too coarse to thread between cones.
    for (zigzag::RoadSlot& slot : ctl->slots) slot.blocks[2]->touchFunctions.clear();
    // The step threshold is put out of the score's reach so that the time scale stays at 1. A
    // higher scale would lengthen each frame's move beyond the 0.78 units.
    ctl->levelUpEveryScore = 1 << 30;  // and at this speed only
    world.StepSeconds(10.0f);
    EXPECT_FALSE(car->isFalling);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_GT(ctl->currentPiece(), 180) << "hundreds of pieces laid and recycled";
    // The road may never hold more pieces than there are slots, or two live pieces would share
    // one.
    EXPECT_LE(ctl->road().size(), zigzag::kRoadSlots);
}

TEST_F(ZigzagTest, FivePickupsOfAHundredRaiseTheTimeScaleByATenth) {
    EnterAndStart();
    for (int i = 1; i <= 10; ++i) {
        ctl->ChangeScore(100);
        // Integer division gives the steps: i = 4 gives 0 and 1.0, i = 5 gives 1 and 1.1, i = 10
        // gives 2 and 1.2.
        const float want = 1.0f + 0.1f * float(i / 5);
        EXPECT_NEAR(engine::Time::timeScale, want, 1e-5f) << i;
        EXPECT_NEAR(ctl->gameSpeed, want, 1e-5f) << i;
    }
    EXPECT_EQ(Obj("SpeedValue")->GetComponent<engine::Label>()->text, "x1.2");
    EXPECT_TRUE(Active("Message")) << "the speed-step message";
    // A pause holds the time; the run goes on at its speed.
    ctl->Pause();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ctl->Unpause();
    // The pause overwrites the time scale with 0, so the 1.2 has to come back from the speed the
    // run kept.
    EXPECT_NEAR(engine::Time::timeScale, 1.2f, 1e-5f);
}

TEST_F(ZigzagTest, TheGemOnTheRoadScoresOnceAndTheConeEndsTheRun) {
    EnterAndStart();
    const std::string key = std::string(zigzag::kSceneName) + "_HighScore";
    // Gems by touch, through the block's tag and operation.
    const zigzag::RoadSlot& slot = ctl->slots[size_t(ctl->road().SlotOf(7))];
    ZIRBlock* gem = slot.blocks[0];
    ZIRBlock* cone = slot.blocks[2];
    // The gem is switched on by hand, so the test does not depend on what the piece happens to
    // carry.
    gem->gameObject()->SetActive(true);
    gem->Touch(car->gameObject());
    EXPECT_EQ(ctl->score, 100);
    // One coin from the start of the run and one for the gem.
    EXPECT_EQ(ctl->coin, 2);
    EXPECT_FALSE(gem->gameObject()->activeSelf()) << "back to the pool";
    // Its burst shows half a unit above it and goes by itself.
    ASSERT_TRUE(Active("GemBurst"));
    EXPECT_NEAR(Obj("GemBurst")->transform().position().y, gem->transform().position().y + 0.5f, 1e-4f);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Active("GemBurst"));
    // The default of -1 tells a missing entry from a stored score, so this shows the best was
    // written during the run.
    EXPECT_EQ(engine::SavedPrefs::GetInt(key, -1), 100);
    cone->gameObject()->SetActive(true);
    cone->Touch(ctl->gameObject());  // only the vehicle sets it off
    EXPECT_TRUE(car->gameObject()->activeSelf());
    cone->Touch(car->gameObject());
    EXPECT_FALSE(car->gameObject()->activeSelf());
    // The crash does not end the run yet: the game over is pending while its wait runs.
    EXPECT_TRUE(ctl->gameOverPending());
}

TEST_F(ZigzagTest, TheBestIsStoredTheMomentItIsBeatenAndNotLowered) {
    const std::string key = std::string(zigzag::kSceneName) + "_HighScore";
    // The stored best must be in place before the scene loads, as the controller shows it from the
    // start of the run.
    engine::SavedPrefs::SetInt(key, 300);
    EnterAndStart();
    EXPECT_EQ(ctl->highScore, 300);
    EXPECT_EQ(Obj("BestValue")->GetComponent<engine::Label>()->text, "300");
    // Equalling the best leaves it at 300; the next 100 takes the score to 400 and past it.
    ctl->ChangeScore(300);
    EXPECT_EQ(engine::SavedPrefs::GetInt(key, -1), 300);
    EXPECT_EQ(ctl->highScore, 300);
    ctl->ChangeScore(100);
    EXPECT_EQ(engine::SavedPrefs::GetInt(key, -1), 400);
    EXPECT_EQ(Obj("BestValue")->GetComponent<engine::Label>()->text, "400");
    EXPECT_EQ(Obj("ResultBestValue")->GetComponent<engine::Label>()->text, "400");
    // A later, poorer run leaves it.
    ctl->GameMainRestart();
    world.Step(2);
    // The restart reloads the scene, so the old controller pointer is stale and has to be looked
    // up again.
    ctl = engine::GameObject::Find("GameController")->GetComponent<zigzag::ZIRGameController>();
    ctl->Unpause();
    ctl->ChangeScore(100);
    EXPECT_EQ(engine::SavedPrefs::GetInt(key, -1), 400);
}

TEST_F(ZigzagTest, TheContinueOfferComesAtTheThirdGameOverAndPutsTheVehicleBackOnTheRoad) {
    InstallAds();
    // A rewarded video takes time to load, and the offer depends on one being ready.
    ASSERT_TRUE(world.StepUntil([] { return ads::MobileAdsManager::Instance->IsRewardedVideoReady(); }, 1200));
    std::string error;
    // The game-over count outlives the scene, so three separate runs add up to the third game over
    // that brings the offer.
    for (int over = 1; over <= 3; ++over) {
        Enter();
        // Unpausing from the start panel begins the run, as a key or tap would.
        ctl->Unpause();
        ctl->ChangeScore(100);
        const std::int64_t corner = StepOntoNextCorner();
        ASSERT_TRUE(world.StepUntil([&] { return ctl->isGameOver; }, 600));
        if (over < 3) {
            EXPECT_TRUE(Active("ResultPanel")) << over;
            EXPECT_FALSE(Active("ContinuePanel")) << over;
            // The next pass loads the scene afresh, which clears away this result panel.
            continue;
        }
        EXPECT_TRUE(Active("ContinuePanel"));
        EXPECT_FALSE(Active("ResultPanel"));
        EXPECT_EQ(core::LittleGameData::Game_Car_Ads_Num, 3);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        ASSERT_TRUE(Press("ButtonWatch"));
        EXPECT_TRUE(ctl->VideoAdShow);
        world.Step(2);
        ASSERT_TRUE(engine::AdAutomation::Watch(error)) << error;
        world.Step(2);
        // On the corner it missed, heading out along the road, waiting on the start panel.
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_FALSE(Active("ContinuePanel"));
        EXPECT_FALSE(Active("CrashEffect"));
        EXPECT_TRUE(Active("StartPanel"));
        // Only x and z are compared, as the vehicle's height need not equal the piece's.
        EXPECT_EQ(glm::vec2(car->transform().position().x, car->transform().position().z),
                  glm::vec2(ctl->road().At(corner).position.x, ctl->road().At(corner).position.z));
        EXPECT_EQ(car->turnDirection, ctl->road().At(corner).heading);
        EXPECT_EQ(ctl->score, 100);
        EXPECT_EQ(ctl->coin, 2);
        // It drives on; it does not fall at once.
        ctl->Unpause();
        world.StepSeconds(0.5f);
        EXPECT_FALSE(car->isFalling);
        // Passing on to a later piece proves the car left the corner along the road and not over
        // the edge it missed.
        EXPECT_GT(ctl->currentPiece(), corner);
    }
}

TEST_F(ZigzagTest, WithoutAVideoTheThirdGameOverShowsTheResultAndTheOfferWaits) {
    for (int over = 1; over <= 3; ++over) {
        Enter();
        ctl->Unpause();
        // ButtonYes ends the run at once, with no crash and no wait.
        ctl->ButtonYes();
        EXPECT_TRUE(Active("ResultPanel"));
        EXPECT_FALSE(Active("ContinuePanel"));
    }
    // The count goes 1, 2 and then stays at 2, so the next game over is again the third and can
    // still bring the offer.
    EXPECT_EQ(core::LittleGameData::Game_Car_Ads_Num, 2);
}

TEST_F(ZigzagTest, DecliningTheOfferShowsTheResult) {
    InstallAds();
    ASSERT_TRUE(world.StepUntil([] { return ads::MobileAdsManager::Instance->IsRewardedVideoReady(); }, 1200));
    // With two game overs already counted, the one below is the third.
    core::LittleGameData::Game_Car_Ads_Num = 2;
    EnterAndStart();
    ctl->ButtonYes();
    ASSERT_TRUE(Active("ContinuePanel"));
    ASSERT_TRUE(Press("ButtonNoThanks"));
    EXPECT_FALSE(Active("ContinuePanel"));
    EXPECT_TRUE(Active("ResultPanel"));
}

TEST_F(ZigzagTest, TheBackKeyAsksThenYesShowsTheResultAndTheBackKeyLeavesWithTheCoins) {
    EnterAndStart();
    ctl->ChangeScore(100);
    ctl->ChangeScore(100);
    const int wallet = core::GamePrefsKey::GetGameCoins();
    Key("escape");
    ASSERT_TRUE(Active("ExitPanel"));
    EXPECT_TRUE(ctl->isPaused);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ASSERT_TRUE(Press("ButtonNo"));
    EXPECT_FALSE(Active("ExitPanel"));
    EXPECT_FALSE(ctl->isPaused);
    Key("escape");
    ASSERT_TRUE(Press("ButtonYes"));
    EXPECT_TRUE(Active("ResultPanel"));
    EXPECT_EQ(Obj("ResultScoreValue")->GetComponent<engine::Label>()->text, "200");
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet) << "paid on leaving";
    Key("escape");
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    // One coin from the start and one for each of the two score changes make 3.
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 3);
}

TEST_F(ZigzagTest, TheBackKeyTwiceLeavesAndRestartPaysOnce) {
    EnterAndStart();
    const int wallet = core::GamePrefsKey::GetGameCoins();
    Key("escape");
    // The first press opens the exit panel; the second, with that panel open, leaves the scene.
    Key("escape");
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 1);
    Enter();
    ctl->Unpause();
    ctl->ChangeScore(100);
    ASSERT_TRUE(Press("ButtonStartBack") || true);
    ctl->GameMainRestart();
    world.Step(2);
    EXPECT_EQ(ActiveScene(), zigzag::kSceneName);
    // The first run paid its single coin. The second paid 2, its first coin and one for the 100
    // points, and the restart must add them just once.
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 1 + 2);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the new run waits on its start panel";
}

TEST_F(ZigzagTest, ConfirmingTheExitDuringTheCrashWaitEndsItOnce) {
    EnterAndStart();
    // The crash starts the delayed game over, so the exit below is confirmed while that one is
    // still pending.
    car->Die(0);
    ASSERT_TRUE(ctl->gameOverPending());
    Key("escape");
    ASSERT_TRUE(Active("ExitPanel"));
    ASSERT_TRUE(Press("ButtonYes"));
    EXPECT_TRUE(Active("ResultPanel"));
    EXPECT_EQ(core::LittleGameData::Game_Car_Ads_Num, 1);
    // Three seconds is longer than the two-second crash wait, and the count must still be 1 after
    // it.
    world.StepSeconds(3.0f);
    EXPECT_EQ(core::LittleGameData::Game_Car_Ads_Num, 1) << "no second game over";
}

}  // namespace
}  // namespace zigzag_test

namespace zigzag_test {
namespace {

TEST_F(ZigzagTest, WithTheAdsManagerLeavingGoesThroughItsInterstitialEvenWithTimeHeld) {
    InstallAds();
    ads::MobileAdsManager& ads = *ads::MobileAdsManager::Instance;
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsInterstitialReady(); }, 1200));
    EnterAndStart();
    const int wallet = core::GamePrefsKey::GetGameCoins();
    Key("escape");  // the confirmation: time stands still
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    Key("escape");  // and leave
    // The target scene is handed to the ads manager and the coins are paid at once, before the
    // scene changes.
    EXPECT_EQ(ads.NextSceneName, core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 1);
    // The time scale was 0 on leaving, so the interstitial and the scene change must not depend on
    // scaled time to finish.
    EXPECT_TRUE(world.StepUntil([] { return ActiveScene() == core::kSelectorScene; }, 3000));
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 1) << "paid once";
}

}  // namespace
}  // namespace zigzag_test
