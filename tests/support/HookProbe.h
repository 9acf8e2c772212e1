// A component that records the hooks the engine calls on it, in order, into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace wp::test {

// Appends one string per call to a vector passed in by its creator, made of the label, a colon and
// the event ("a:paused"), so probes sharing that vector leave one interleaved order to compare.
// Scheduled ticks go through the component's own timers and land in the same list.
class HookProbe : public Component {
public:
    HookProbe(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Tick() { journal_.push_back(label_ + ":tick"); }
    void ScheduleTick(float seconds) { CallLater(&HookProbe::Tick, seconds); }
    void ScheduleTicks(float first, float every) { CallRepeating(&HookProbe::Tick, first, every); }

protected:
    void OnCreated() override { journal_.push_back(label_ + ":created"); }
    void OnBeforeFirstFrame() override { journal_.push_back(label_ + ":first-frame"); }
    void OnFrame() override {
        if (recordFrames) journal_.push_back(label_ + ":frame");
    }
    void OnPause(bool p) override { journal_.push_back(label_ + (p ? ":paused" : ":resumed")); }
    void OnFocus(bool f) override { journal_.push_back(label_ + (f ? ":focused" : ":unfocused")); }
    void OnDestroyed() override { journal_.push_back(label_ + ":destroyed"); }

public:
    bool recordFrames = true;

private:
    // Held by reference, so the vector must outlive the probe: even OnDestroyed still writes to
    // it.
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace wp::test
