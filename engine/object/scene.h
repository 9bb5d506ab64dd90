// Scenes, the scene list and object templates.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {

class GameObject;
class Transform;

class Scene {
    friend struct Runtime;
    friend class GameObject;

public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Root objects in order.
    const std::vector<GameObject*>& roots() const;
    size_t objectCount() const { return objects_.size() - holes_; }
    // Objects in creation order. An entry is null where an object left the scene this frame (the
    // holes close at the end of the frame): skip nulls when iterating.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Engine internals: ownership moves between scenes. Remove is O(1): it leaves a hole and
    // keeps a destroyed object's memory until Compact, which closes every hole in one pass (so
    // a burst of removals costs time linear in the scene, once).
    void Add(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Remove(GameObject* obj);
    // Hands a removed object over to be freed at the next Compact.
    void Bury(std::unique_ptr<GameObject> obj);
    void Compact();

private:
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<GameObject*> roots_;
    mutable bool rootsDirty_ = false;  // roots_ may still list objects that left
    size_t holes_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
};

struct AsyncOperation {
    float progress = 0;  // rises to 0.9 while loading, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;  // false holds the load at 0.9
    int sceneIndex = -1;
};

struct SceneManager {
    using Builder = std::function<void()>;

    // The scene list: the first registered scene has build index 0.
    static void Register(std::string name, Builder builder);
    static bool Exists(std::string_view name);
    static int IndexOf(std::string_view name);  // -1 when unknown
    static int sceneCountInBuildSettings();
    static const std::string& NameOf(int index);
    static std::vector<std::string> SceneNames();

    // Takes effect at the end of this frame. Unknown names log an error and do nothing.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Progress rises over a few frames; with allowSceneActivation false it holds at 0.9.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    // Counts completed loads: tells whether a load happened since some earlier point.
    static int loadCount();
    // Called after each load with the new scene.
    static int SubscribeSceneLoaded(std::function<void(Scene&)> fn);
    static void Unsubscribe(int id);
};

// Object templates by name (the game's packaged resources): a builder that makes the object.
namespace Templates {
using Builder = std::function<GameObject*()>;
void Register(std::string name, Builder builder);
bool Exists(std::string_view name);
std::vector<std::string> Names();
// Builds the template, places it and only then wakes it up. Unknown names: error, null.
GameObject* Instantiate(std::string_view name, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
void Clear();
}  // namespace Templates

}  // namespace engine
