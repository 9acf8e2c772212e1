// The engine context of one running game: clock, input, scenes, objects and their hooks, delayed calls,
// tweens, random generator, log, data directory, resources and services. Nothing here is global: every
// component reaches its engine through its scene object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppData.h"
#include "platform/Catalogue.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Keyboard.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/ObjectMemory.h"
#include "platform/Pointer.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/sdk/Services.h"
#include "platform/tween/Tweens.h"

namespace wp {

class BoxCollider;

class Engine {
    // First, so that it goes last: every scene object and component is back in it before it is released.
    ObjectMemory objectMemory_;

public:
    Engine(AppData appData, Resources resources);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Seeds both generators from one seed, each on a stream of its own.
    void Seed(std::uint64_t seed);

    Clock clock;
    Pointer pointer;
    Keyboard keyboard;
    Screen screen;
    Random random;          // the shared generator: the dealing, the random levels, the praise words
    Random reminderRandom;  // the reminders' rows, apart so that a focus change never moves the game's draws
    Log log;
    AppData appData;
    Resources resources;
    Tweens tweens{&clock, &log};
    Scenes scenes;
    MainThreadQueue mainThread;
    Services services;
    Settings settings;    // the player's choices, loaded by the host at start-up
    Catalogue catalogue;  // the texts a player reads, in the chosen language

    // --- objects ---------------------------------------------------------------------------------------
    // A new root object in the current scene; it joins the hook cycle at once unless a scene is being built.
    SceneObject& CreateObject(std::string name);
    // Makes a copy of a template at a world position and rotation, runs its creation hooks, returns its T.
    template <class T>
    T& Instantiate(const Template<T>& tmpl, Vector3 position, Quaternion rotation) {
        SceneObject& root = NewRoot(tmpl.name());
        T& made = tmpl.Build(root);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
        if (!building_)
            Awaken(root);
        return made;
    }
    // Marks the object and its subtree destroyed now (references read empty at once); it is removed,
    // with its destruction hooks, at the end of the frame.
    void Destroy(SceneObject& object);
    // Moves a root object out of the current scene so that it survives scene loads.
    void KeepAcrossLoads(SceneObject& object);
    Scene* activeScene() const { return active_.get(); }
    // Every box collider alive, in creation order: what a ray cast looks at instead of walking the scene.
    const std::vector<BoxCollider*>& colliders() const { return colliders_; }
    // Searches the current scene, then the objects that survive loads.
    SceneObject* Find(std::string_view name) const;
    const Scene& surviving() const { return *surviving_; }

    // --- application events (queued; applied at the start of the next frame) ---------------------------
    void PointerDown(Vector2 position);
    void PointerUp(Vector2 position);
    void PointerMove(Vector2 position);
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void KeyDown(Keyboard::Key key);

    // Holds the game clock still, at once: frames go on (hooks run, so that a menu can be used), but no time
    // passes for delayed calls, tweens and services, and the pointer does not reach the game. The pause menu
    // holds it, and so can anything else that covers the game; each holder lets go of its own hold.
    void HoldClock(const void* holder, bool held);
    bool clockHeld() const { return !holders_.empty(); }
    // Asks the host to end the run after this frame (the pause menu's Quit).
    void RequestQuit() { quitRequested_ = true; }
    // Whether the host ends the run when asked: a window does, a browser page cannot close itself (set by the
    // host before the first scene, so that the game offers no Quit that does nothing).
    bool quitAvailable = true;
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

    // --- the frame -------------------------------------------------------------------------------------
    // Loads `name` at once (outside a frame): used by hosts for the first scene.
    void LoadSceneNow(const std::string& name);
    // One frame of `deltaTime` seconds: events in, first-frame hooks, every-frame hooks, due delayed calls,
    // tweens, removal of destroyed objects, a requested scene load. Drawing is the back end's, afterwards.
    // While paused only events are applied, the services tick on the real clock and a requested scene load
    // is finished: no hooks run and the game clock stands still.
    void Frame(double deltaTime);
    // The earliest game time at which a delayed call is due, or a negative value when none is pending.
    double NextCallDue() const;
    // The earliest real time (Clock::realTime) at which a frame can do more than let values move along their
    // curves: a delayed call, a tween starting or ending, a service notice. Negative when nothing is due. A
    // host that sleeps through frames wakes for this.
    double NextDue() const;
    // Grows whenever the engine does more than let time pass: a component made or started, a delayed call
    // scheduled or run, an object destroyed, a scene loaded, an application event or posted work applied. A
    // host that skips frames skips only after a frame in which it stood still.
    std::uint64_t activity() const { return activity_; }

private:
    friend class Component;
    friend class SceneObject;

    struct ScheduledCall {
        Component* target;
        std::shared_ptr<const Lifetime> life;
        Component::Operation op;
        double due;
        float every;  // negative: once
        std::uint64_t seq;
    };
    struct InputEvent {
        enum class Kind { Down, Up, Move, Pause, Focus, Key } kind;
        Vector2 position;
        bool flag;
        Keyboard::Key key = Keyboard::Key::Escape;
    };

    SceneObject& NewRoot(std::string name);
    void Register(Component& c);
    void Awaken(SceneObject& root);
    static void MarkAwake(SceneObject& o);
    static void CollectUncreated(SceneObject& o, std::vector<Component*>& out);
    void RunCreated(Component& c);
    // Runs the creation hooks of the components below `object` that have not had them, in creation order.
    void CreateUncreated(SceneObject& object);
    void OnActivated(SceneObject& object);
    void ApplyEvents();
    void RunFirstFrameHooks();
    void RunFrameHooks();
    void RunDueCalls();
    void RemoveDestroyed();
    void ApplySceneLoad();
    void DestroyScene(Scene& scene);
    void RunDestroyedHooks(SceneObject& object);
    void MarkDestroyed(SceneObject& object);
    template <class F>
    void Guard(const char* hook, F&& f);
    // A list for one pass over a subtree, taken from `home` and given back (emptied, its room kept) at the
    // end, so that scene loads and teardowns reuse the same room; a pass run from a hook inside another
    // finds `home` taken and grows a list of its own.
    template <class T>
    struct Scratch {
        explicit Scratch(std::vector<T>& h) : home(h), list(std::move(h)) { list.clear(); }
        ~Scratch() {
            list.clear();
            home = std::move(list);
        }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        std::vector<T>& home;
        std::vector<T> list;
    };

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> surviving_;
    bool building_ = false;
    bool paused_ = false;
    std::vector<const void*> holders_;  // who holds the clock still
    bool quitRequested_ = false;
    bool focused_ = false;  // until the first frame delivers the launch's focus
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextCallSeq_ = 0;
    std::uint64_t activity_ = 0;
    std::vector<Component*> components_;   // creation order
    std::vector<BoxCollider*> colliders_;  // creation order
    std::vector<Component*> starting_;     // created, first-frame hook not yet run
    std::vector<Component*> framing_;  // started and not known to lack an every-frame hook; creation order
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<ScheduledCall> calls_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> applying_;
    std::vector<Component*> passComponents_;  // room for Scratch lists
    std::vector<SceneObject*> passObjects_;
};

}  // namespace wp
