/*
 * Tests the outside door to the game state: operations that are looked up by name, take their
 * arguments as strings and end up in GamePrefsKey, and the "prefs" command, which answers with a
 * JSON picture of the whole state. Calls go through the helpers in testsupport, and the results
 * are compared with GamePrefsKey and SavedPrefs directly. RegisterStateAutomation has to run
 * before an operation can be found, so the fixture does it for each test. The last test covers the
 * PlayerInfo component, reached by message name and by field name.
 */
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/state/player_data.h"
#include "core/state/player_info.h"
#include "core/state/state_automation.h"
#include "engine/flow/static_ops.h"
#include "engine/object/game_object.h"
#include "state_fixture.h"
#include "support/static_ops_calls.h"

namespace {

using core::GamePrefsKey;
using engine::SavedPrefs;
using nlohmann::json;

class StateAutomationTest : public state_test::StateTest {
protected:
    // Registration follows the base SetUp, so that it builds on statics that have just been reset.
    void SetUp() override {
        StateTest::SetUp();
        core::RegisterStateAutomation();
    }

    // Calls "GamePrefsKey.<op>" as the driver does; fails the test on an error.
    engine::Value Call(const std::string& op, std::vector<std::string> args = {}) {
        return testsupport::CallOp("GamePrefsKey." + op, args);
    }
    // For calls that are expected to fail: returns the error text, which must not be empty.
    std::string CallError(const std::string& op, std::vector<std::string> args) {
        return testsupport::CallOpError("GamePrefsKey." + op, args);
    }
    json Prefs() { return testsupport::RunCommand("prefs"); }
};

TEST_F(StateAutomationTest, EveryOperationIsRegistered) {
    // The last five entries are run-time fields, not functions; they are registered under the same
    // prefix and are read or set through one name. A new operation needs a line here to be
    // covered.
    const char* ops[] = {"GetGameCoins",
                         "AddGameCoins",
                         "GetTownName",
                         "SetTownName",
                         "SaveIsSound",
                         "GetIsSound",
                         "SaveIsMusic",
                         "GetIsMusic",
                         "SetGameCurrentLevelData",
                         "GetGameCurrentLevelData",
                         "SetGameCurrentExpData",
                         "GetGameCurrentExpData",
                         "SetTaskIsFinshed",
                         "GetTaskIsFinshed",
                         "SetTaskIsReward",
                         "GetTaskIsReward",
                         "SetMapIsUnLock",
                         "GetMapIsUnLock",
                         "SetGuideIsEatFood",
                         "GetGuideIsEatFood",
                         "ChangeCurrentExp",
                         "SavePlayerIsBuy",
                         "getPlayerIsBuy",
                         "GetPlayerName",
                         "GetPetBigName",
                         "GetPlayerTag",
                         "GetLocalizationPlayerName",
                         "GetLocalizationPlayerDescription",
                         "GetTaskInfoString",
                         "IsMouseOverUI",
                         "CurrentSelectPlayerTag",
                         "CurrentSelectPlayerSmallTag",
                         "CurrentVistSceneGameModel",
                         "ads_show_count",
                         "ads_show_max"};
    // Find gives null for an unknown name, and the name is printed so that a failure tells which
    // one is absent.
    for (const char* op : ops)
        EXPECT_NE(engine::StaticOps::Find(std::string("GamePrefsKey.") + op), nullptr) << op;
}

TEST_F(StateAutomationTest, OperationsTakeStringArguments) {
    EXPECT_EQ(Call("GetGameCoins").AsInt(), 200);
    Call("AddGameCoins", {"-50"});
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 150);
    Call("SetTownName", {"Elm Ford"});
    EXPECT_EQ(Call("GetTownName").AsString(), "Elm Ford");
    // Switches accept words as well as digits: "false" here and "0" for the music, "true" and "1"
    // for ownership below.
    Call("SaveIsSound", {"false"});
    EXPECT_EQ(Call("GetIsSound").AsBool(), false);
    Call("SaveIsMusic", {"0"});
    EXPECT_FALSE(GamePrefsKey::GetIsMusic());

    // The level comes first because the task key is built from it: level 3 and slot 1 give
    // TaskFinished31.
    Call("SetGameCurrentLevelData", {"3"});
    Call("SetTaskIsFinshed", {"1"});
    EXPECT_TRUE(SavedPrefs::HasKey("TaskFinished31"));
    EXPECT_EQ(Call("GetTaskIsFinshed", {"1"}).AsBool(), true);
    Call("SetTaskIsReward", {"2"});
    EXPECT_EQ(Call("GetTaskIsReward", {"2"}).AsBool(), true);
    Call("ChangeCurrentExp");
    // One point does not complete level 3, so the experience stays at 1 and is not put back to 0.
    EXPECT_EQ(Call("GetGameCurrentExpData").AsInt(), 1);
    Call("SetMapIsUnLock", {"6"});
    EXPECT_EQ(Call("GetMapIsUnLock", {"6"}).AsBool(), true);
    Call("SetGuideIsEatFood");
    EXPECT_EQ(Call("GetGuideIsEatFood").AsBool(), true);

    // The number of arguments picks the form: two are a name and a flag, three are family, small
    // tag and flag. "3","1" is index 3 * 4 + 1 = 13, "Tiger Bengala".
    Call("SavePlayerIsBuy", {"Fox Black", "true"});
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Fox Black"));
    Call("SavePlayerIsBuy", {"3", "1", "1"});
    EXPECT_EQ(Call("getPlayerIsBuy", {"Tiger Bengala"}).AsBool(), true);
    // The pair 2,0 is index 8, "Fox Black", which was bought by name above.
    EXPECT_EQ(Call("getPlayerIsBuy", {"2", "0"}).AsBool(), true);

    EXPECT_EQ(Call("GetPlayerName", {"13"}).AsString(), "Tiger Bengala");
    EXPECT_EQ(Call("GetPetBigName", {"7"}).AsString(), "Boar");
    EXPECT_EQ(Call("GetPlayerTag", {"Boar Black(AI)"}).AsInt(), 1);
    EXPECT_EQ(Call("GetLocalizationPlayerName", {"Wolf White"}).AsString(), "PlayerName20");
    EXPECT_EQ(Call("GetLocalizationPlayerDescription", {"Boar Black"}).AsString(), "PlayerExplanation1");
    EXPECT_EQ(Call("GetTaskInfoString", {"11", "5"}).AsString(), "Not Data.");
    EXPECT_EQ(Call("IsMouseOverUI").AsBool(), false);

    // With an argument a field operation sets the field and answers with the new value; without
    // one it only reads.
    EXPECT_EQ(Call("CurrentSelectPlayerTag", {"4"}).AsInt(), 4);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 4);
    EXPECT_EQ(Call("CurrentSelectPlayerTag").AsInt(), 4);
    Call("CurrentVistSceneGameModel", {"2"});
    EXPECT_EQ(GamePrefsKey::CurrentVistSceneGameModel, core::VistSceneGameModel::Adventure);
}

TEST_F(StateAutomationTest, BadArgumentsAreReportedNotApplied) {
    struct Case {
        const char* op;
        std::vector<std::string> args;
    };
    // The rows cover text that is no number or switch, too few and too many arguments, and a model
    // number beyond the last enumerator. With three arguments SavePlayerIsBuy expects numbers
    // first, so "x" fails there although it would do as a name.
    const Case cases[] = {
        {"AddGameCoins", {"lots"}},
        {"AddGameCoins", {}},
        {"SaveIsSound", {"maybe"}},
        {"SavePlayerIsBuy", {"Fox Black"}},
        {"SavePlayerIsBuy", {"x", "1", "1"}},
        {"SavePlayerIsBuy", {"Fox Black", "perhaps"}},
        {"getPlayerIsBuy", {"a", "b", "c"}},
        {"GetTaskInfoString", {"1"}},
        {"GetTaskInfoString", {"1", "far"}},
        {"CurrentVistSceneGameModel", {"9"}},
        {"CurrentSelectPlayerTag", {"1", "2"}},
    };
    for (const Case& c : cases) EXPECT_NE(CallError(c.op, c.args), "") << c.op;
    // An operation must check its arguments before it changes anything; a single early write would
    // leave a key behind.
    EXPECT_TRUE(SavedPrefs::Store().Keys().empty());
    EXPECT_EQ(GamePrefsKey::CurrentVistSceneGameModel, core::VistSceneGameModel::Default);
}

TEST_F(StateAutomationTest, PrefsCommandAnswersTheWholeState) {
    json fresh = Prefs();
    // The whole object is compared, so an added or missing member fails too. Level 0 lists two
    // tasks. Houses 0 to 4 are present although the store holds no unlock entry for them.
    EXPECT_EQ(fresh, json::parse(R"({"coins":200,"townName":"Oak Glen","sound":true,"music":true,
        "level":0,"exp":0,"owned":[],
        "tasks":[{"slot":0,"finished":false,"rewarded":false},{"slot":1,"finished":false,"rewarded":false}],
        "houses":[0,1,2,3,4],"guideIsEatFood":false})"));

    GamePrefsKey::AddGameCoins(55);
    // The quotes in the name check that the answer is escaped properly as JSON.
    GamePrefsKey::SetTownName("Birch \"Bay\"");
    GamePrefsKey::SaveIsMusic(false);
    // Set before the task flags, which otherwise would be stored for level 0 and be absent from
    // the answer for level 4.
    GamePrefsKey::SetGameCurrentLevelData(4);
    GamePrefsKey::SetGameCurrentExpData(1);
    GamePrefsKey::SetTaskIsFinshed(0);
    GamePrefsKey::SetTaskIsReward(0);
    GamePrefsKey::SetTaskIsFinshed(2);
    GamePrefsKey::SetMapIsUnLock(6);
    GamePrefsKey::SetGuideIsEatFood();
    GamePrefsKey::SavePlayerIsBuy("Boar Black", true);
    GamePrefsKey::SavePlayerIsBuy(4, 0, true);
    // Stores a 0 under the key; the animal must not be listed as owned just because the key
    // exists.
    GamePrefsKey::SavePlayerIsBuy("Fox Black", false);

    json j = Prefs();
    EXPECT_EQ(j["coins"], 255);
    EXPECT_EQ(j["townName"], "Birch \"Bay\"");
    EXPECT_EQ(j["sound"], true);
    EXPECT_EQ(j["music"], false);
    EXPECT_EQ(j["level"], 4);
    EXPECT_EQ(j["exp"], 1);
    // The pair 4,0 is index 4 * 4 + 0 = 16, "Wolf Black".
    EXPECT_EQ(j["owned"], json::parse(R"(["Boar Black","Wolf Black"])"));
    EXPECT_EQ(j["tasks"], json::parse(R"([{"slot":0,"finished":true,"rewarded":true},
        {"slot":1,"finished":false,"rewarded":false},{"slot":2,"finished":true,"rewarded":false}])"));
    // Only house 6 was unlocked by a stored flag, so it joins the five open ones and 5 stays out.
    EXPECT_EQ(j["houses"], json::parse("[0,1,2,3,4,6]"));
    EXPECT_EQ(j["guideIsEatFood"], true);

    // The command takes no arguments, so one extra word has to produce an error text.
    std::string error;
    (*engine::StaticOps::FindCommand("prefs"))({"extra"}, error);
    EXPECT_NE(error, "");
}

TEST_F(StateAutomationTest, PlayerInfoDefaultsAndOperationsByName) {
    engine::GameObject* animal = engine::GameObject::Create("Fox Black");
    auto* info = animal->AddComponent<core::PlayerInfo>();
    // The PlayerTag field and GetPlayerTag() are separate values: the field starts at 0 and the
    // getter at -1. The name starts as "Player" and is not taken from the game object.
    EXPECT_EQ(info->PlayerTag, 0);
    EXPECT_EQ(info->GetPlayerName(), "Player");
    EXPECT_EQ(info->GetPlayerPrice(), 100);
    EXPECT_EQ(info->TransposerVec, glm::vec3(0.0f));
    EXPECT_EQ(info->ComposerVec, glm::vec3(0.0f));
    EXPECT_FALSE(info->IsSelect());
    EXPECT_EQ(info->GetPlayerTag(), -1);

    // Methods are called by their text name, so renaming one without its registration would make
    // SendMessage fail here.
    EXPECT_TRUE(animal->SendMessage("SetIsSelect", true));
    EXPECT_TRUE(animal->SendMessage("SetPlayerTag", 8));
    EXPECT_TRUE(info->IsSelect());
    EXPECT_EQ(info->GetPlayerTag(), 8);
    EXPECT_TRUE(animal->SendMessage("InitPlayerData"));

    const engine::TypeInfo& type = core::PlayerInfo::StaticType();
    EXPECT_EQ(type.name(), "PlayerInfo");
    const engine::FieldInfo* name = type.FindField("PlayerName");
    ASSERT_NE(name, nullptr);
    // The value set through the field table must be the same one that the ordinary getter returns.
    ASSERT_TRUE(name->set(*info, engine::Value("Fox Black")));
    EXPECT_EQ(info->GetPlayerName(), "Fox Black");
    ASSERT_NE(type.FindField("isSelect"), nullptr);
    EXPECT_EQ(type.FindField("isSelect")->get(*info).AsBool(), true);

    core::PlayerData data;
    EXPECT_EQ(data.life, 100.0f);
    EXPECT_EQ(data.playertag, 0);
    EXPECT_EQ(data.MoveTime + data.RunTime + data.SwimTime + data.AdventureTime, 0.0f);
    EXPECT_EQ(data.JumpCount + data.EatCount + data.SearchCount + data.DivingCount + data.CrashedCount, 0);
}

}  // namespace
