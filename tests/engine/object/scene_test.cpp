#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/flow/coroutine.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
class Marker : public Component {
    WT_COMPONENT(Marker)
public:
    int setting = 0;
    int awakeSetting = -1;
    void Awake() override { awakeSetting = setting; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("First",
                               [] { GameObject::Create("InFirst")->AddComponent<Marker>()->setting = 1; });
        SceneManager::Register("Second",
                               [] { GameObject::Create("InSecond")->AddComponent<Marker>()->setting = 2; });
        SceneManager::LoadScene(0);
        world.Step();
    }
    engine::testing::TestWorld world;
};
}  // namespace

TEST_F(SceneTest, SyncLoadTakesEffectAtEndOfFrame) {
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    auto* m = GameObject::Find("InFirst")->GetComponent<Marker>();
    EXPECT_EQ(m->awakeSetting, 1);  // builder values are in place before Awake
    Ref<GameObject> old = GameObject::Find("InFirst");
    EXPECT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(old);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("InSecond"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = SceneManager::LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneTest, SurvivingObjectsOutliveLoadsAndStayFindable) {
    auto* keeper = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", keeper);
    KeepAcrossLoads(keeper);
    Ref<GameObject> ref = keeper;
    SceneManager::LoadScene("Second");
    world.Step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild")->transform().parent(), &keeper->transform());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsAndTemplatesWakeAfterPlacement) {
    world.StepSeconds(1.0f);
    EXPECT_GT(Time::timeSinceLevelLoad, 0.9f);
    SceneManager::LoadScene("Second");
    world.Step();
    EXPECT_LT(Time::timeSinceLevelLoad, 0.02f);

    struct Placed : Component {
        WT_COMPONENT(Placed)
    public:
        glm::vec3 seen{0};
        void Awake() override { seen = transform().position(); }
    };
    Templates::Register("Coin", [] {
        auto* go = GameObject::Create("Coin(Clone)");
        go->AddComponent<Placed>();
        return go;
    });
    GameObject* coin = Templates::Instantiate("Coin", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<Placed>()->seen, glm::vec3(1, 2, 3));
    EXPECT_EQ(Templates::Instantiate("Nothing"), nullptr);
}

TEST_F(SceneTest, DelayedDestroyOfASurvivorOutlivesALoad) {
    auto* keeper = GameObject::Create("Keeper");
    KeepAcrossLoads(keeper);
    Ref<GameObject> ref = keeper;
    Destroy(keeper, 0.5f);
    SceneManager::LoadScene("Second");
    world.Step();
    EXPECT_TRUE(ref);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(ref);
}

namespace {
int gDestroyed = 0;
struct Hooked : Component {
    WT_COMPONENT(Hooked)
public:
    void OnDestroy() override { ++gDestroyed; }
    Coroutine Forever() {
        for (;;) co_await NextFrame();
    }
};
}  // namespace

TEST_F(SceneTest, UnloadRunsEveryHookAndEndsSequences) {
    gDestroyed = 0;
    for (int i = 0; i < 50; ++i) {
        auto* parent = GameObject::Create("p");
        auto* h = GameObject::Create("c", parent)->AddComponent<Hooked>();
        h->StartCoroutine(h->Forever());
        parent->AddComponent<Hooked>();
    }
    EXPECT_EQ(Scheduler::TaskCount(), 50u);
    SceneManager::LoadScene("Second");
    world.Step();
    EXPECT_EQ(gDestroyed, 100);
    EXPECT_EQ(Scheduler::TaskCount(), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 1u);
}
