// The hub's pure rules: shop states, the board, rewards, the experience bar, the tap rule, the
// back key's order and the town-name check.
#include <gtest/gtest.h>

#include "hub/hub_rules.h"

namespace hub_test {
namespace {

using namespace hub;

TEST(HubRules, AnAnimalsStateComesFromTheLevelFirst) {
    struct Case {
        // storedLevel counts from zero, so an animal with unlock level 2 opens at stored level 1.
        int index, storedLevel;
        bool owned;
        AnimalState state;
    };
    // Animals 5 and 27 are tried on both sides of their unlock level, and owning one early does
    // not open it. Indices -1 and 28 fall just outside the 28 animals and stay Locked even when
    // owned.
    const Case cases[] = {
        {0, 0, true, AnimalState::Owned},      {4, 0, false, AnimalState::ForSale},  // unlock level 1
        {5, 0, false, AnimalState::Locked},    {5, 1, false, AnimalState::ForSale},  // unlock level 2
        {5, 0, true, AnimalState::Locked},  // won early: locked until its level
        {27, 13, false, AnimalState::ForSale}, {27, 12, true, AnimalState::Locked},
        {-1, 13, true, AnimalState::Locked},   {28, 13, true, AnimalState::Locked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateOf(c.index, c.storedLevel, c.owned), c.state) << c.index << " at " << c.storedLevel;
}

TEST(HubRules, EntryViews) {
    const ShopEntryView sale = ShopEntryFor(4, AnimalState::ForSale, "U", "B");
    EXPECT_TRUE(sale.buy && !sale.lock && !sale.labelBuy);
    EXPECT_EQ(sale.buyLabel, "500");
    const ShopEntryView locked = ShopEntryFor(7, AnimalState::Locked, "U", "B");
    EXPECT_TRUE(locked.lock && !locked.buy && locked.labelBuy);
    // The caller passes only the words; the rule puts the number in front.
    EXPECT_EQ(locked.labelBuyText, "9 U");
    EXPECT_EQ(ShopEntryFor(0, AnimalState::Owned, "U", "B").labelBuyText, "B");
    const HouseEntryView h = HouseEntryFor(6, AnimalState::Locked, "U");
    EXPECT_TRUE(h.lock && h.lockLabel && !h.buy && !h.unlock);
    EXPECT_EQ(h.lockText, "7 U");
    EXPECT_TRUE(HouseEntryFor(0, AnimalState::Owned, "U").unlock);
}

TEST(HubRules, TheBoardListsOpenTasksAndTheCardItsButtons) {
    // Level 0 has two tasks, as its 0/2 label below shows, so the last two false flags add no
    // slot.
    EXPECT_EQ(BoardSlots(0, {false, false, false, false}), (std::vector<int>{0, 1}));
    // Level 1 has three tasks. With the second done, the open ones keep their own numbers, 0 and
    // 2, instead of closing up.
    EXPECT_EQ(BoardSlots(1, {false, true, false, false}), (std::vector<int>{0, 2}));
    EXPECT_EQ(BoardSlots(13, {true, true, false, false}), (std::vector<int>{}));
    EXPECT_EQ(SlotsNamingAnimal(1, 4), (std::vector<int>{1, 2}));
    EXPECT_EQ(SlotsNamingAnimal(1, -1), (std::vector<int>{})) << "empty slots name no animal";
    // The flags are task done, then reward taken: get shows only between the two, and a taken card
    // has no buttons left.
    const CardButtons open = CardButtonsFor(false, false);
    EXPECT_TRUE(open.start && open.skip && !open.get);
    const CardButtons done = CardButtonsFor(true, false);
    EXPECT_TRUE(!done.start && !done.skip && done.get);
    const CardButtons taken = CardButtonsFor(true, true);
    EXPECT_TRUE(!taken.start && !taken.skip && !taken.get);
    EXPECT_STREQ(TaskSceneFor(1), "SceneRunner");
    EXPECT_STREQ(TaskSceneFor(4), "SceneVisit");
}

TEST(HubRules, RewardsLevelsAndExperience) {
    // The first argument picks the kind of reward and gives the second its meaning: animal index,
    // coin amount or map number.
    EXPECT_EQ(RewardViewFor(1, 4)->sprite, "Deer Albine");
    EXPECT_EQ(RewardViewFor(2, 50)->label, "50");
    EXPECT_EQ(RewardViewFor(2, 50)->sprite, "Coin");
    EXPECT_EQ(RewardViewFor(3, 5)->sprite, "Map5");
    EXPECT_EQ(RewardViewFor(3, 5)->label, "Map");
    EXPECT_FALSE(RewardViewFor(0, 1).has_value());
    // Button 13 shows at level 13 itself, so the bound is inclusive.
    for (int i = 0; i < 14; ++i) EXPECT_STREQ(LevelButtonSprite(i, 13), "LevelButtonShow");
    EXPECT_STREQ(LevelButtonSprite(1, 0), "LevelButtonHide");
    EXPECT_EQ(NewAnimalsAt(1), (std::vector<std::string>{"Deer Fawn", "Fox Black"}));
    EXPECT_EQ(ExpFor(1, 1).label, "1/3");
    EXPECT_NEAR(ExpFor(1, 1).value, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(ExpFor(0, 0).label, "0/2");
}

TEST(HubRules, TapsAndTheBackKeysOrder) {
    // The cut-off lies above 10 and no higher than 15, since 15 is already no tap.
    EXPECT_TRUE(IsTap(10));
    EXPECT_FALSE(IsTap(15));
    EXPECT_FALSE(IsTap(20));
    struct Case {
        OpenPanels open;
        HubBack step;
    };
    // Each row leaves the panels of lower priority open too, so it checks that the first open one
    // wins, not just that it is recognised.
    const Case cases[] = {
        {{true, true, true, true}, HubBack::MoreApp},
        {{false, true, true, true}, HubBack::RatePanel},
        {{false, false, true, true}, HubBack::Shop},
        {{false, false, false, true}, HubBack::MoreGames},
        {{}, HubBack::Quit},
    };
    for (const Case& c : cases) EXPECT_EQ(HubBackStep(c.open), c.step) << HubBackName(c.step);
}

}  // namespace
}  // namespace hub_test
