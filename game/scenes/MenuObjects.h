// The pause menu with its settings and help pages, and the gear that opens the settings from the HUD: built
// the same way for every window, laid out by the game's layout like the other HUD controls.
#pragma once

namespace wp {

class RectTransform;
class Scene;

class MenuObjects {
public:
    // Builds the menu canvas in `scene`; returns the HUD gear for the layout to place.
    static RectTransform& Build(Scene& scene);
};

}  // namespace wp
