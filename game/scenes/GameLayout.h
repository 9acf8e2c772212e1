// Lays the game scene out from the window: the HUD along the top edge, the stage with the two figures and the
// door, the card table and the ad banner along the bottom each get a region of their own. Portrait windows
// stack the stage above the table; landscape ones put the stage beside it. The table camera's framing, the
// stage camera's pose, the hearts, the aids and the HUD controls are placed again whenever the window
// changes.
//
// The cards keep the positions and spacing the level layout gives them in the world: only the framing moves.
#pragma once

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace wp {

class CardManager;
class Engine;
class Friend;
class LifeManager;
class Player;
class Door;

class GameLayout : public Component {
public:
    // The pixels a finger needs on the smallest side of anything pressable.
    static constexpr float kFinger = 44;
    // The stacks of HUD controls along the top edge. Left, Center and Right run downwards in portrait and
    // inwards (from their edge towards the middle) in landscape, in the order the controls were added. Aids
    // (the buttons that play a video) stand in a row under the Right stack in portrait, right-aligned, and
    // continue the Right stack inwards in landscape. On a window too small to show the controls at a
    // finger's size in those arrangements (a tiny square or upright window), the HUD is drawn larger than the
    // rest of the interface; on a tiny square window it stands in two columns down the sides, the aids under
    // the Right stack, and the Center stack, the stage and the table share the room between them. A tiny
    // upright window keeps the stacks along the top, the aids continuing the Right stack downwards.
    enum class HudSlot { Left, Center, Right, Aids };

    // The regions of one window, in window pixels (origin top-left, y down).
    struct Regions {
        int width = 0, height = 0;
        float scale = 1;             // pixels per layout unit, the HUD's scale
        bool landscape = false;      // the stage beside the table rather than above it
        bool columns = false;        // the HUD down the sides (a tiny window)
        bool aidsDown = false;       // the aids down the right edge under the Right stack (tiny, upright)
        Rect middle;                 // with columns: the room between them under the Center stack
        Rect hud;                    // the band along the top that holds the HUD stacks
        float centreBottom = 0;      // the foot of the HUD's centre stack (upright windows)
        float foot = 0;              // the lowest foot of the controls but the aids (hidden behind a result)
        std::vector<Rect> controls;  // every HUD control placed, as it stands
        Rect stage;                  // where the figures stand
        Rect table;                  // where the cards lie
        Rect banner;                 // the ad strip along the bottom
    };

    // What the window shows, as rectangles in window pixels: for tools and tests that check the layout.
    struct Report {
        struct Item {
            std::string name;
            Rect rect;
            bool visible = true;
            bool pressable = false;
            std::string group;  // the canvas it belongs to ("GameCanvas", "FailCanvas", ...)
            int lines = 0;      // a text the back end has drawn: on how many lines; 0 otherwise
        };
        struct CardItem {
            int code = 0;
            Rect rect;
        };
        int width = 0, height = 0;
        std::vector<CardItem> cards;  // the cards drawn on the table
        std::vector<Item> widgets;    // every HUD control, label, dialog part, result-screen part; the banner
        // "avatar" and "friend"; while the table plays also "door" and "hearts" (the row of lives)
        std::vector<Item> characters;
    };

    // Set by the scene.
    Ref<Camera> tableCamera;
    Ref<Camera> stageCamera;
    Ref<CardManager> cardManager;
    Ref<LifeManager> lifeManager;  // its object holds the row of hearts
    Ref<Friend> friend_;
    Ref<Door> door;
    // Canvases drawn at the HUD's scale too where the HUD has a scale of its own (what fits the room there).
    std::vector<Ref<Canvas>> withHud;

    // Adds a control to a HUD stack; the layout places it from then on. `footprint` (layout units) is the
    // room it takes in its stack, its own size when not given: a slot that a button slides into takes the
    // button's.
    void AddHudControl(RectTransform& control, HudSlot slot, Vector2 footprint = {});

    // Frames and places everything for the current window now.
    void Apply();
    const Regions& regions() const { return regions_; }

    // The pixel rectangles of what `engine`'s current scene shows; `bannerShown` says whether an ad fills the
    // banner strip.
    static Report Describe(Engine& engine, bool bannerShown);

    // The design's framing, at which the portrait layout of a 720 x 1280 window looks as it was drawn: the
    // table camera's position and half height, the stage camera's position and field of view.
    static constexpr Vector3 kDesignTablePosition{0, -0.2f, -4.0f};
    static constexpr float kDesignTableHalfHeight = 3.4f;
    static constexpr Vector3 kDesignStagePosition{-0.18f, 0.67f, -2.47f};
    static constexpr float kStageFieldOfView = 70;
    // The stage camera's vertical field of view for a `width` x `height` window: the design's, widened on a
    // window narrower than the design's so that the end-of-level shot keeps the design's width and no
    // figure is cut at the sides.
    static float StageFieldOfView(int width, int height);

protected:
    // Runs after the controller dealt the level, so the first frame is already laid out.
    void OnBeforeFirstFrame() override { Apply(); }
    // Runs every frame: a window that changed shape is laid out again.
    void OnFrame() override;

private:
    struct Control {
        Ref<RectTransform> rect;
        HudSlot slot;
        Vector2 footprint;  // layout units
    };
    void PlaceHud(Regions& r);
    Rect TableBounds() const;  // the dealt cards' extent in world units (x, y of the lower-left corner)
    void FrameTable(const Regions& r, const Rect& bounds);
    struct StageFrame {
        Rect hearts;         // the row's room on screen
        float figureHeight;  // the avatar's, pixels
    };
    // Frames the figures and the door with room for a row of hearts `hearts` pixels large above them, or
    // beside them.
    StageFrame FrameStage(const Regions& r, Vector2 hearts, bool heartsBeside);
    float HeartRowScale(const Regions& r) const;  // the row's scale on the table's framing
    void PlaceHearts(float scale, const Rect& row);
    void HandOffPoints();
    Player* Avatar() const;
    // Window pixels to the table camera's world plane at z, and back.
    Vector3 TableWorldAt(Vector2 screen, float z) const;

    std::vector<Control> controls_;
    Regions regions_;
    int laidWidth_ = 0, laidHeight_ = 0;
    Ref<Player> laidAvatar_;
};

}  // namespace wp
