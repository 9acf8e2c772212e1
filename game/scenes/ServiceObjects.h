// The service managers' objects that every scene carries (the first copy survives scene loads, later copies
// remove themselves), built the same way by each scene's set-up.
#pragma once

namespace wp {

class Scene;

class ServiceObjects {
public:
    static void Build(Scene& scene);
};

}  // namespace wp
