// The service managers live on objects that outlast scene loads, one copy each. Every scene builds them
// anew; the first copy registers itself and is kept across loads, and each later one destroys its object.
#pragma once

#include "platform/Engine.h"
#include "platform/Ref.h"

namespace wp {

// True for the copy that is now `instance`; false for a later copy, whose object is destroyed.
template <class T>
bool KeepFirstCopy(T& self, Ref<T>& instance) {
    if (instance) {
        self.engine().Destroy(self.sceneObject());
        return false;
    }
    instance = Ref<T>(&self);
    self.engine().KeepAcrossLoads(self.sceneObject());
    return true;
}

}  // namespace wp
