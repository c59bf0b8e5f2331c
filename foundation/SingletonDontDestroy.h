#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/TypeName.h"
#include "platform/EngineHost.h"
#include "platform/Log.h"

// Base of every manager: one T per run, reached from anywhere through T::Instance(), which finds
// it in the scene or makes it, and refuses to hand one out once T's instance has been destroyed.
//
// The state is kept per T. A run is one loaded scene; when a newer scene is loaded in the same
// process (tests, a scenario restarting the game on the same store) T's state starts afresh, as
// it would in a new process.
template <class T>
class SingletonDontDestroy : public platform::Component {
public:
    static T* Instance() {
        platform::Scene* scene = platform::Scene::Loaded();
        if (scene == nullptr) return nullptr;
        State& s = StateFor(*scene);
        if (s.applicationIsQuitting) {
            platform::Debug::LogWarning(
                std::string("[Singleton] Instance '")
                    .append(TypeName<T>())
                    .append("' already destroyed on application quit. Won't create again - returning null."));
            return nullptr;
        }
        // Recursive: making T runs its Awake, which may read Instance() again.
        std::lock_guard<std::recursive_mutex> guard(s._lock);
        if (T* live = s._instance.get()) return live;
        s._instance = FindInScene(*scene);
        if (scene->Count<T>() >= 2) {
            platform::Debug::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening "
                "the scene might fix it.");
            return s._instance.get();
        }
        if (!s._instance) {
            platform::SceneObject& holder = scene->CreateObject({});
            T& created = holder.AddComponent<T>();
            s._instance = platform::RefTo(created);
            holder.SetName(std::string("[singleton]").append(TypeName<T>()));
            holder.DontDestroyOnLoad();
        }
        return s._instance.get();
    }

protected:
    SingletonDontDestroy() = default;

    // Only a manager of the loaded scene ends T's run there. An older engine torn down after a
    // newer one was made (a test's own engine next to its fixture's) must leave the newer
    // scene's state alone: taking its scene over would clear the flag and let T be made again.
    void OnDestroy() final {
        if (&scene() == platform::Scene::Loaded()) StateFor(scene()).applicationIsQuitting = true;
    }

private:
    struct State {
        std::uint64_t sceneSerial = 0;
        platform::Ref<T> _instance;
        std::recursive_mutex _lock;
        bool applicationIsQuitting = false;
    };

    static State& StateFor(platform::Scene& scene) {
        static State state;
        if (state.sceneSerial != scene.serial()) {
            std::lock_guard<std::recursive_mutex> guard(state._lock);
            state.sceneSerial = scene.serial();
            state._instance.reset();
            state.applicationIsQuitting = false;
        }
        return state;
    }

    static platform::Ref<T> FindInScene(platform::Scene& scene) {
        return platform::RefOrNone(scene.FindFirstActive<T>());
    }
};
