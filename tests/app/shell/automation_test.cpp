#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/automation.h"
#include "app/scene_list.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "engine/flow/static_ops.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"

using namespace engine;
using nlohmann::json;

namespace {
class Counter : public Component {
    WT_COMPONENT(Counter)
public:
    int count = 0;
    std::string text = "Coins: 0";
    int clicks = 0;
    void Add(int n) { count += n; }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++clicks;
    }
    static void Reflect(TypeBuilder<Counter>& t) {
        t.Op("Add", &Counter::Add).Field("count", &Counter::count).Field("text", &Counter::text);
        t.Get("clicks", [](const Counter& c) { return c.clicks; });
    }
};

class TestHost : public app::AutomationHost {
public:
    void RunFrame(const std::function<void()>& inject) override {
        Input::BeginFrame(frameSeconds());
        if (inject) inject();
        Runtime::Step(frameSeconds());
    }
    float frameSeconds() const override { return 0.1f; }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no renderer in headless mode";
        return false;
    }
    std::optional<glm::vec2> ScreenPointOf(GameObject*) override { return glm::vec2(10, 20); }
    bool PressButton(GameObject*, std::string& error) override {
        error = "not a button";
        return false;
    }
    glm::vec2 screenSize() const override { return {1280, 720}; }
};

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        SceneManager::Register("A", [] {
            auto* root = GameObject::Create("Canvas");
            GameObject::Create("Label", root)->AddComponent<Counter>();
        });
        SceneManager::Register("B", [] { GameObject::Create("Other"); });
        SceneManager::LoadScene(0);
        world.Step();
    }
    json Run(const std::string& line) {
        std::string out = driver.Execute(line);
        return json::parse(out);
    }
    engine::testing::TestWorld world{0.1f};
    TestHost host;
    app::ScriptDriver driver{host};
};
}  // namespace

TEST(SplitArgs, QuotesGroupBlanks) {
    std::vector<std::string> out;
    std::string err;
    ASSERT_TRUE(app::SplitArgs(R"x(call GamePrefsKey.GetPlayerTag "Boar Black(AI)"  x)x", out, err));
    EXPECT_EQ(out, (std::vector<std::string>{"call", "GamePrefsKey.GetPlayerTag", "Boar Black(AI)", "x"}));
    ASSERT_TRUE(app::SplitArgs(R"(kv set k string "say \"hi\"")", out, err));
    EXPECT_EQ(out.back(), "say \"hi\"");
    ASSERT_TRUE(app::SplitArgs(R"(kv set k string "")", out, err));
    EXPECT_EQ(out.back(), "");
    EXPECT_FALSE(app::SplitArgs(R"(tap "open)", out, err));
}

TEST_F(AutomationTest, SceneTimeAndLoads) {
    EXPECT_EQ(Run("scene")["scene"], "A");
    float t0 = Time::time;
    EXPECT_EQ(Run("wait 1")["frames"], 10);
    EXPECT_NEAR(Time::time - t0, 1.0f, 1e-4);
    EXPECT_EQ(Run("load B")["scene"], "B");
    EXPECT_FALSE(Run("load Nowhere")["ok"]);
    EXPECT_TRUE(Run("frames 3")["ok"]);
}

TEST_F(AutomationTest, FindGetSetSendAndPaths) {
    json f = Run("find Canvas/Label");
    ASSERT_TRUE(f["ok"]) << f;
    EXPECT_EQ(f["object"]["path"], "Canvas/Label");
    EXPECT_EQ(f["object"]["text"], "Coins: 0");
    EXPECT_EQ(f["object"]["fields"]["Counter"]["count"], 0);
    EXPECT_EQ(Run("find @Counter")["object"]["name"], "Label");
    EXPECT_EQ(Run("send Label Add 5")["received"], true);
    EXPECT_EQ(Run("get Label Counter.count")["result"], 5);
    EXPECT_EQ(Run("set Label Counter.count 9")["result"], 9);
    EXPECT_FALSE(Run("set Label Counter.count nine")["ok"]);
    EXPECT_FALSE(Run("set Label Counter.clicks 3")["ok"]);  // read-only
    EXPECT_FALSE(Run("get Label Nope.count")["ok"]);
    EXPECT_FALSE(Run("find Nobody")["ok"]);
    // An inactive object is still found, and reported inactive.
    GameObject::Find("Canvas")->SetActive(false);
    json g = Run("find Label");
    EXPECT_EQ(g["object"]["active"], false);
    EXPECT_TRUE(Run("expect active Label == false")["ok"]);
}

TEST_F(AutomationTest, TapInjectsOnePressAndRelease) {
    EXPECT_TRUE(Run("tap 100 200")["ok"]);
    EXPECT_EQ(Run("get Label Counter.clicks")["result"], 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Run("tap Label")["x"], 10);
    EXPECT_EQ(Run("get Label Counter.clicks")["result"], 2);
    EXPECT_FALSE(Run("key nokey tap")["ok"]);
    EXPECT_TRUE(Run("key escape tap")["ok"]);
}

TEST_F(AutomationTest, StoreAndStaticCalls) {
    EXPECT_TRUE(Run("kv set Coins int 200")["ok"]);
    json g = Run("kv get Coins");
    EXPECT_EQ(g["value"], 200);
    EXPECT_EQ(g["type"], "int");
    EXPECT_TRUE(Run("kv set Town string \"Oak Glen\"")["ok"]);
    EXPECT_EQ(Run("kv get Town")["value"], "Oak Glen");
    EXPECT_FALSE(Run("kv set Coins int lots")["ok"]);
    EXPECT_TRUE(Run("kv del Coins")["ok"]);
    EXPECT_TRUE(Run("kv get Coins")["value"].is_null());

    StaticOps::RegisterInt("Wallet.Add", [](int n) { return Value(SavedPrefs::GetInt("Coins", 0) + n); });
    EXPECT_EQ(Run("call Wallet.Add -300")["result"], -300);
    EXPECT_FALSE(Run("call Wallet.Add")["ok"]);
    EXPECT_FALSE(Run("call Wallet.Add x")["ok"]);
    EXPECT_FALSE(Run("call Nobody.Nothing")["ok"]);
}

TEST_F(AutomationTest, ExpectationsAndErrors) {
    EXPECT_TRUE(Run("expect scene == A")["ok"]);
    EXPECT_TRUE(Run("expect text Label contains Coins")["ok"]);
    EXPECT_TRUE(Run("expect get Label Counter.count < 10")["ok"]);
    EXPECT_TRUE(Run("expect kv Missing == \"\"")["ok"]);
    EXPECT_FALSE(Run("bogus")["ok"]);
    EXPECT_FALSE(Run("wait")["ok"]);
    EXPECT_FALSE(Run("screenshot x.png")["ok"]);
    EXPECT_EQ(driver.exitCode(), 0);
    EXPECT_TRUE(driver.Execute("# a comment").empty());
    EXPECT_FALSE(Run("expect scene == B")["ok"]);
    EXPECT_EQ(driver.exitCode(), 1);
    EXPECT_TRUE(driver.quitRequested());
}

TEST_F(AutomationTest, AnExpectationAboutSomethingMissingFails) {
    for (const char* line :
         {"expect text Nobody == x", "expect get Label Nope.x == 1", "expect get Nobody A.b == 1"}) {
        app::ScriptDriver fresh{host};
        EXPECT_FALSE(json::parse(fresh.Execute(line))["ok"]) << line;
        EXPECT_EQ(fresh.exitCode(), 1) << line;
        EXPECT_TRUE(fresh.quitRequested()) << line;
    }
}

TEST_F(AutomationTest, BadArgumentsAnswerAnErrorAndTheScriptGoesOn) {
    const int frameBefore = Time::frameCount;
    for (const char* line :
         {"expect", "expect oops == 1", "expect scene", "expect scene ~ A", "expect kv", "wait nan",
          "wait inf", "wait -inf", "wait 1e30", "wait -1", "frames -3", "frames 1e12", "frames many"}) {
        app::ScriptDriver fresh{host};
        json answer = json::parse(fresh.Execute(line));
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_NE(answer["error"].get<std::string>().find("usage"), std::string::npos)
            << line << ": " << answer.dump();
        EXPECT_EQ(fresh.exitCode(), 0) << line;
        EXPECT_FALSE(fresh.quitRequested()) << line;
    }
    EXPECT_EQ(Time::frameCount, frameBefore);  // none of them ran a frame
}

// docs/automation.md shows the command table as the driver has it; after adding or changing a
// command, run this test with WILDTOWN_UPDATE_DOCS=1 to rewrite the table in the docs.
TEST_F(AutomationTest, TheDocsShowTheCommandTable) {
    app::RegisterScenes();  // every scene's commands join the table as in the game
    app::ScriptDriver fresh{host};
    const std::string table = fresh.CommandTableMarkdown();
    const std::string path = WILDTOWN_SOURCE_DIR "/docs/automation.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    const std::string begin = "<!-- commands:begin -->\n", end = "<!-- commands:end -->";
    const size_t b = doc.find(begin), e = doc.find(end);
    ASSERT_TRUE(b != std::string::npos && e != std::string::npos && b < e) << "markers missing in " << path;
    const std::string shown = doc.substr(b + begin.size(), e - b - begin.size());
    if (shown != table && std::getenv("WILDTOWN_UPDATE_DOCS")) {
        doc.replace(b + begin.size(), e - b - begin.size(), table);
        std::ofstream(path) << doc;
        return;
    }
    EXPECT_EQ(shown, table) << "docs/automation.md is out of date: run this test with WILDTOWN_UPDATE_DOCS=1";
}
