// The pause menu of the game scene: Resume, Settings, How to play and Quit, with the settings page and the
// illustrated help page behind it. While it shows, the game clock stands still.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class RectTransform;
class SceneObject;
class Text;

class PauseMenu : public Component {
public:
    enum class Panel { None, Pause, Settings, Help };
    // Every page part at full size, so that a short window can have the pages shrunk as a whole.
    struct Part {
        Ref<RectTransform> rect;
        Vector2 position, size;
    };
    struct Words {
        Ref<Text> text;
        float fontSize;
    };

    // The menu of the running game scene; none in the shop.
    static Ref<PauseMenu> instance;

    // Set by the scene: the pages, and the value labels of the settings page.
    Ref<SceneObject> pausePanel, settingsPanel, helpPanel;
    Ref<Text> effectsValue, musicValue, volumeValue, vibrationValue, motionValue, languageValue;
    // The settings and help pages in two columns, for a window too short to show their one column at a good
    // size (a phone on its side): where each page and its parts go then, at full size.
    std::vector<Part> widePages;

    // Shows `panel` (the pause page unless said otherwise) and holds the game clock.
    void Open(Panel panel = Panel::Pause);
    // One step back: from the settings or help page to the pause page, from the pause page to the game.
    void Back();
    // Back to the game: the clock runs again.
    void Close();
    Panel panel() const { return panel_; }
    bool shown() const { return panel_ != Panel::None; }
    // The page showing now; null when closed.
    SceneObject* activePanel() const;

    // The buttons. (The pause button's handler shares its name with the application-pause hook, which stays
    // the base's.)
    using Component::OnPause;
    void OnPause() { Open(); }
    void OnGear() { Open(Panel::Settings); }
    void OnResume() { Close(); }
    void OnSettings() { Show(Panel::Settings); }
    void OnHowToPlay() { Show(Panel::Help); }
    void OnBack() { Back(); }
    void OnQuit();
    void OnEffects();
    void OnMusic();
    void OnVolume();
    void OnVibration();
    void OnMotion();
    void OnLanguage();

protected:
    // Registers the menu; it starts closed.
    void OnCreated() override;
    // Lets go of the clock if the scene goes while the menu shows.
    void OnDestroyed() override;
    // Runs every frame, also while the clock is held: the page shrinks to fit a short window.
    void OnFrame() override;

private:
    void Show(Panel panel);
    // Writes the settings page's values in the current language.
    void Refresh();
    // Keeps the settings: in the file, and in what plays now.
    void Store();

    void Fit();

    Panel panel_ = Panel::None;
    std::vector<Part> parts_;
    std::vector<Words> words_;
    float scale_ = 1;    // the pages' scale now
    bool wide_ = false;  // the page stands in two columns
};

}  // namespace wp
