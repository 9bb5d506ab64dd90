// Destroys are applied in one batch at the end of the frame: whatever order and however many,
// the scene afterwards holds exactly the survivors in creation order, every handle to a destroyed
// object (or its components) reads null from the moment it is destroyed, even inside the destroy
// hooks of the same batch, and sequences of destroyed components never run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {
int gResumes = 0;

class Ticker : public Component {
    WT_COMPONENT(Ticker)
public:
    std::vector<Ref<GameObject>> watched;  // checked when this one is destroyed
    std::vector<bool> seenAlive;
    Coroutine Loop() {
        for (;;) {
            ++gResumes;
            co_await NextFrame();
        }
    }
    void OnDestroy() override {
        for (auto& r : watched) seenAlive.push_back(bool(r));
        if (seen) *seen = seenAlive;
    }
    std::vector<bool>* seen = nullptr;
};
}  // namespace

TEST(Removal, ABurstOfDestroysLeavesTheSurvivorsInOrderAndKillsHandlesAtOnce) {
    engine::testing::TestWorld world;
    std::vector<GameObject*> objs;
    std::vector<Ref<Ticker>> tickers;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("o" + std::to_string(i));
        auto* t = g->AddComponent<Ticker>();
        t->StartCoroutine(t->Loop());
        objs.push_back(g);
        tickers.emplace_back(t);
    }
    // A child under a destroyed parent goes with it.
    GameObject::Create("child", objs[9]);
    world.Step();

    // The last object destroyed checks, in its own destroy hook, the ones destroyed before it.
    std::vector<bool> seen;
    Ticker* last = objs[198]->GetComponent<Ticker>();
    last->seen = &seen;
    for (int i = 0; i < 198; i += 3) last->watched.emplace_back(objs[size_t(i)]);
    std::vector<Ref<GameObject>> destroyed;
    for (int i = 0; i < 200; i += 3) {  // o198, the checker, is destroyed last of the batch
        destroyed.emplace_back(objs[size_t(i)]);
        Destroy(objs[size_t(i)]);
    }
    world.Step();
    ASSERT_EQ(seen.size(), 66u);
    for (bool alive : seen) EXPECT_FALSE(alive);

    for (auto& r : destroyed) EXPECT_FALSE(r);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(bool(tickers[size_t(i)]), i % 3 != 0) << i;
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    Scene& scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene.objectCount(), 200u - 67u);
    int expectNext = 1;
    for (auto& o : scene.objects()) {
        ASSERT_TRUE(o);
        EXPECT_EQ(o->name, "o" + std::to_string(expectNext));
        expectNext += (expectNext % 3 == 1) ? 1 : 2;
    }
    EXPECT_EQ(scene.roots().size(), 200u - 67u);
    EXPECT_EQ(GameObject::Find("o2")->name, "o2");

    gResumes = 0;
    world.Step();
    EXPECT_EQ(gResumes, 200 - 67);  // only the survivors' sequences run
}

TEST(Removal, HandlesReadNullInsideTheSameBatch) {
    engine::testing::TestWorld world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* watcher = b->AddComponent<Ticker>();
    watcher->watched.emplace_back(a);
    std::vector<bool> seen;
    watcher->seen = &seen;
    world.Step();
    Destroy(a);
    Destroy(b);  // b's hook runs after a is gone
    world.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0]);
}
