#include "platform/Engine.h"

#include "platform/BoxCollider.h"

#include <algorithm>
#include <exception>

#include "platform/sdk/ServiceWorker.h"

namespace wp {

Engine::Engine(AppData data, Resources res)
    : appData(std::move(data)),
      resources(std::move(res)),
      active_(std::make_unique<Scene>(*this, "")),
      surviving_(std::make_unique<Scene>(*this, "(survives loads)")) {
    components_.reserve(1024);
    calls_.reserve(256);
    events_.reserve(64);
    applying_.reserve(64);
    pendingDestroy_.reserve(64);
    Seed(Random::kDefaultSeed);
    // A launched application comes up in the foreground: its first frame tells the components so, as a phone
    // does, rather than starting out focused and dropping that first notice as no change.
    SetFocused(true);
}

void Engine::Seed(std::uint64_t seed) {
    random.Seed(seed);
    // Any constant with low bits set puts the reminders on another stream than the game's, whatever the seed.
    constexpr std::uint64_t kReminderStream = 0x5bd1e9955bd1e995ULL;
    reminderRandom.Seed(seed, seed ^ kReminderStream);
}

Engine::~Engine() {
    // Destruction hooks run for everything still alive, so that owners release what they hold.
    DestroyScene(*active_);
    DestroyScene(*surviving_);
    components_.clear();
    colliders_.clear();
    starting_.clear();
    framing_.clear();
    // The services go before the queue they post to, so that their workers are joined while it still exists;
    // work they posted (it may hold the last reference to a service) is dropped unrun.
    services = Services{};
    mainThread.Discard();
}

template <class F>
void Engine::Guard(const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log.Error(std::string("uncaught exception in ") + hook + ": " + e.what());
    } catch (...) {
        log.Error(std::string("uncaught exception in ") + hook);
    }
}

// --- objects -------------------------------------------------------------------------------------------

SceneObject& Engine::NewRoot(std::string name) {
    active_->roots_.push_back(SceneObject::New(*this, std::move(name), nullptr));
    return *active_->roots_.back();
}

SceneObject& Engine::CreateObject(std::string name) {
    SceneObject& o = NewRoot(std::move(name));
    if (!building_)
        o.awake_ = true;
    return o;
}

void Engine::Register(Component& c) {
    c.order_ = nextOrder_++;
    ++activity_;
    components_.push_back(&c);
    if (IsComponentOfType<BoxCollider>(c))
        colliders_.push_back(static_cast<BoxCollider*>(&c));
    if (c.object_->awake_ && c.object_->activeInHierarchy())
        RunCreated(c);
}

void Engine::RunCreated(Component& c) {
    if (c.created_ || !c.IsAlive())
        return;
    c.created_ = true;
    starting_.push_back(&c);
    Guard("OnCreated", [&] { c.OnCreated(); });
}

void Engine::MarkAwake(SceneObject& o) {
    o.awake_ = true;
    for (auto& ch : o.children_)
        MarkAwake(*ch);
}

// Components of the active part of the subtree whose creation hook has not run yet.
void Engine::CollectUncreated(SceneObject& o, std::vector<Component*>& out) {
    if (!o.activeSelf())
        return;  // their hooks wait for activation
    for (auto& c : o.components_)
        if (!c->created_)
            out.push_back(c.get());
    for (auto& ch : o.children_)
        CollectUncreated(*ch, out);
}

void Engine::Awaken(SceneObject& root) {
    MarkAwake(root);
    if (root.activeInHierarchy())
        CreateUncreated(root);
}

void Engine::OnActivated(SceneObject& object) {
    if (object.awake_ && object.activeInHierarchy())
        CreateUncreated(object);
}

void Engine::CreateUncreated(SceneObject& object) {
    Scratch<Component*> pass(passComponents_);
    std::vector<Component*>& list = pass.list;
    CollectUncreated(object, list);
    std::sort(list.begin(), list.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : list)
        if (c->object_->activeInHierarchy())
            RunCreated(*c);
}

void Engine::MarkDestroyed(SceneObject& object) {
    object.MarkDestroyed();
    object.activeInHierarchy_ = false;
    for (auto& c : object.components_)
        c->MarkDestroyed();
    for (auto& ch : object.children_)
        MarkDestroyed(*ch);
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyed())
        return;
    ++activity_;
    MarkDestroyed(object);
    pendingDestroy_.push_back(&object);
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    if (object.parent_)
        return;  // only a root object can outlive its scene
    auto& roots = active_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end())
        return;
    surviving_->roots_.push_back(std::move(*it));
    roots.erase(it);
}

SceneObject* Engine::Find(std::string_view name) const {
    if (SceneObject* o = active_->Find(name))
        return o;
    return surviving_->Find(name);
}

void Engine::RunDestroyedHooks(SceneObject& object) {
    Scratch<Component*> pass(passComponents_);
    Scratch<SceneObject*> walk(passObjects_);
    std::vector<Component*>& list = pass.list;
    std::vector<SceneObject*>& stack = walk.list;
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            list.push_back(c.get());
        for (auto& ch : o->children_)
            stack.push_back(ch.get());
    }
    std::sort(list.begin(), list.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : list) {
        if (!c->created_ || c->destroyedHookRun_)
            continue;
        c->destroyedHookRun_ = true;
        Guard("OnDestroyed", [&] { c->OnDestroyed(); });
    }
}

void Engine::RemoveDestroyed() {
    if (pendingDestroy_.empty())
        return;
    // Hooks may destroy more objects; take them in the same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
        RunDestroyedHooks(*pendingDestroy_[i]);
    std::vector<SceneObject*> doomed;
    doomed.swap(pendingDestroy_);
    auto isDoomed = [&](SceneObject* o) {
        return std::find(doomed.begin(), doomed.end(), o) != doomed.end();
    };
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(colliders_, [](BoxCollider* c) { return !c->IsAlive(); });
    std::erase_if(starting_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(framing_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(calls_, [](const ScheduledCall& s) { return !s.life->alive; });
    for (SceneObject* o : doomed) {
        bool underDoomed = false;
        for (SceneObject* p = o->parent_; p; p = p->parent_)
            if (isDoomed(p))
                underDoomed = true;
        if (underDoomed)
            continue;
        auto eraseFrom = [o](std::vector<std::unique_ptr<SceneObject>>& v) {
            auto it = std::find_if(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
            if (it == v.end())
                return false;
            v.erase(it);
            return true;
        };
        if (o->parent_)
            eraseFrom(o->parent_->children_);
        else if (!eraseFrom(active_->roots_))
            eraseFrom(surviving_->roots_);
    }
}

void Engine::DestroyScene(Scene& scene) {
    for (auto& r : scene.roots_)
        MarkDestroyed(*r);
    for (auto& r : scene.roots_)
        RunDestroyedHooks(*r);
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(colliders_, [](BoxCollider* c) { return !c->IsAlive(); });
    std::erase_if(starting_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(framing_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(calls_, [](const ScheduledCall& s) { return !s.life->alive; });
    // Objects of this scene that were destroyed earlier in the frame go with it.
    std::erase_if(pendingDestroy_, [&](SceneObject* o) {
        while (o->parent_)
            o = o->parent_;
        return std::any_of(scene.roots_.begin(), scene.roots_.end(), [o](auto& p) { return p.get() == o; });
    });
    scene.roots_.clear();
}

// --- scenes --------------------------------------------------------------------------------------------

void Engine::LoadSceneNow(const std::string& name) {
    auto it = scenes.builders_.find(name);
    if (it == scenes.builders_.end()) {
        log.Error("unknown scene \"" + name + "\"");
        return;
    }
    ++activity_;
    RemoveDestroyed();
    DestroyScene(*active_);
    active_ = std::make_unique<Scene>(*this, name);
    building_ = true;
    Guard("scene set-up", [&] { it->second(*active_); });
    building_ = false;
    Scratch<Component*> pass(passComponents_);
    std::vector<Component*>& list = pass.list;
    for (auto& r : active_->roots_) {
        MarkAwake(*r);
        CollectUncreated(*r, list);
    }
    std::sort(list.begin(), list.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : list)
        if (c->object_->activeInHierarchy())
            RunCreated(*c);
}

void Engine::ApplySceneLoad() {
    if (!scenes.pending_)
        return;
    std::string name = std::move(*scenes.pending_);
    scenes.pending_.reset();
    LoadSceneNow(name);
}

// --- events --------------------------------------------------------------------------------------------

void Engine::PointerDown(Vector2 p) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Down, p, false});
}
void Engine::PointerUp(Vector2 p) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Up, p, false});
}
void Engine::PointerMove(Vector2 p) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Move, p, false});
}
void Engine::SetPaused(bool paused) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Pause, {}, paused});
}
void Engine::SetFocused(bool focused) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Focus, {}, focused});
}

void Engine::KeyDown(Keyboard::Key key) {
    ++activity_;
    events_.push_back({InputEvent::Kind::Key, {}, false, key});
}

void Engine::HoldClock(const void* holder, bool held) {
    ++activity_;
    auto it = std::find(holders_.begin(), holders_.end(), holder);
    if (held && it == holders_.end())
        holders_.push_back(holder);
    else if (!held && it != holders_.end())
        holders_.erase(it);
}

void Engine::ApplyEvents() {
    pointer.wentDown = false;
    pointer.wentUp = false;
    keyboard.pressed.clear();
    if (events_.empty())
        return;
    ++activity_;
    applying_.swap(events_);
    for (const InputEvent& e : applying_) {
        switch (e.kind) {
            case InputEvent::Kind::Key:
                keyboard.pressed.push_back(e.key);
                break;
            case InputEvent::Kind::Down:
                // A held game takes no presses of its own; the widgets over it are pressed by the host.
                if (clockHeld())
                    break;
                pointer.wentDown = true;
                pointer.isDown = true;
                pointer.position = e.position;
                break;
            case InputEvent::Kind::Up:
                pointer.wentUp = true;
                pointer.isDown = false;
                pointer.position = e.position;
                break;
            case InputEvent::Kind::Move:
                pointer.position = e.position;
                break;
            case InputEvent::Kind::Pause:
            case InputEvent::Kind::Focus: {
                bool pause = e.kind == InputEvent::Kind::Pause;
                bool& state = pause ? paused_ : focused_;
                if (state == e.flag)
                    break;
                state = e.flag;
                for (std::size_t i = 0; i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (!c->IsAlive() || !c->created_)
                        continue;
                    if (pause)
                        Guard("OnPause", [&] { c->OnPause(e.flag); });
                    else
                        Guard("OnFocus", [&] { c->OnFocus(e.flag); });
                }
                break;
            }
        }
    }
    applying_.clear();
}

// --- the frame -----------------------------------------------------------------------------------------

void Engine::Frame(double deltaTime) {
#if defined(WP_SINGLE_THREADED)
    // Without threads the services' background jobs run here, between frames, before their answers are read.
    if (ServiceWorker::RunPendingJobs())
        ++activity_;
#endif
    if (!mainThread.empty())
        ++activity_;
    mainThread.Drain(log);
    ApplyEvents();
    if (deltaTime < 0)
        deltaTime = 0;
    clock.realTime += deltaTime;
    if (paused_) {
        // A paused application runs no frames, as on a phone: its clock stands still and no hook runs. Only
        // its events get through, the services it is covered by go on, and a scene load asked for before the
        // pause is finished, so that the next scene waits under the cover for its first frame.
        services.Tick(clock.realTime);
        ApplySceneLoad();
        return;
    }
    // A held clock (the pause menu) lets frames run but no game time pass.
    if (clockHeld())
        deltaTime = 0;
    clock.deltaTime = static_cast<float>(deltaTime);
    clock.time += deltaTime;
    ++clock.frameCount;
    RunFirstFrameHooks();
    RunFrameHooks();
    RunDueCalls();
    services.Tick(clock.realTime);
    tweens.Advance(static_cast<float>(deltaTime));
    RemoveDestroyed();
    ApplySceneLoad();
}

void Engine::RunFirstFrameHooks() {
    if (starting_.empty())
        return;
    // Components made by these hooks join the same pass, as they would in creation order.
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* c = starting_[i];
        if (!c->IsAlive() || c->started_ || !c->enabled)
            continue;
        if (!c->object_->activeInHierarchy())
            continue;
        c->started_ = true;
        ++activity_;
        // Every-frame hooks keep creation order, whenever each component started.
        auto at = std::upper_bound(framing_.begin(), framing_.end(), c,
                                   [](Component* a, Component* b) { return a->order_ < b->order_; });
        framing_.insert(at, c);
        Guard("OnBeforeFirstFrame", [&] { c->OnBeforeFirstFrame(); });
    }
    // Inactive or disabled ones stay waiting.
    std::erase_if(starting_, [](Component* c) { return c->started_ || !c->IsAlive(); });
}

void Engine::RunFrameHooks() {
    // Components started during this pass (made by a hook) wait for the next frame.
    const std::size_t n = framing_.size();
    bool unused = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = framing_[i];
        if (!c->IsAlive() || !c->enabled || !c->object_->activeInHierarchy())
            continue;
        Guard("OnFrame", [&] { c->OnFrame(); });
        unused |= c->frameHookUnused_;
    }
    if (unused)
        std::erase_if(framing_, [](Component* c) { return c->frameHookUnused_; });
}

void Engine::RunDueCalls() {
    const double now = clock.time + Clock::kEpsilon;
    const std::uint64_t limit = nextCallSeq_;  // calls scheduled while firing wait for a later frame
    for (;;) {
        std::size_t best = calls_.size();
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const ScheduledCall& s = calls_[i];
            if (s.seq >= limit || s.due > now || !s.life->alive)
                continue;
            if (best == calls_.size() || s.due < calls_[best].due ||
                (s.due == calls_[best].due && s.seq < calls_[best].seq))
                best = i;
        }
        if (best == calls_.size())
            return;
        ScheduledCall call = calls_[best];
        if (call.every < 0)
            calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(best));
        else
            calls_[best].due += std::max(call.every, 1e-4f);
        ++activity_;
        Guard("delayed call", [&] { (call.target->*call.op)(); });
    }
}

double Engine::NextCallDue() const {
    double best = -1;
    for (const ScheduledCall& s : calls_)
        if (s.life->alive && (best < 0 || s.due < best))
            best = s.due;
    return best;
}

double Engine::NextDue() const {
    double best = -1;
    auto take = [&best](double due) {
        if (due >= 0 && (best < 0 || due < best))
            best = due;
    };
    // Calls and tweens fall on the game clock, which keeps its distance to the real one while it runs and
    // brings nothing due while it is paused.
    if (!paused_ && !clockHeld()) {
        const double offset = clock.realTime - clock.time;
        for (double due : {NextCallDue(), tweens.NextEventTime()})
            if (due >= 0)
                take(due + offset);
    }
    for (const auto& service : services.ticking)
        if (service)
            take(service->NextDue());
    return best;
}

// --- Component's delayed calls ---------------------------------------------------------------------------

void Component::ScheduleCall(Operation op, float first, float every) {
    Engine& e = engine();
    ++e.activity_;
    e.calls_.push_back({this, lifetime(), op, e.clock.time + first, every, e.nextCallSeq_++});
}

void Component::CancelScheduled(Operation op) {
    std::erase_if(engine().calls_,
                  [&](const Engine::ScheduledCall& s) { return s.target == this && s.op == op; });
}

bool Component::IsScheduled(Operation op) const {
    for (const auto& s : engine().calls_)
        if (s.target == this && s.op == op && s.life->alive)
            return true;
    return false;
}

}  // namespace wp
