// The controller of one level attempt in the "Game" scene: deals the level, turns taps into card choices,
// judges pairs, and runs the completion and failure scenes.
#pragma once

#include <string>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/ParticleEffect.h"
#include "platform/Physics.h"
#include "platform/Ray.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace wp {

class Card;
class CardManager;
class CompleteCanvas;
class Door;
class DramaCamera;
class FailCanvas;
class Finger;
class Friend;
class GameCanvas;
class LevelGenerator;
class LifeManager;
class Player;

class GameSystem : public Component {
public:
    // The live controller; read empty once its scene is gone.
    static Ref<GameSystem> instance;

    // Set by the scene.
    Ref<DramaCamera> dramaCamera;
    Ref<Camera> puzzleCamera;  // taps are cast through it
    // The last press that passed the phase gate, and what it hit.
    Ray ray;
    RaycastHit hit;
    Ref<LevelGenerator> levelGenerator;  // found on this object before the first frame
    Ref<CardManager> cardManager;
    Ref<Card> targetCard;  // the card hit by the last tap
    Ref<Player> player;    // the avatar the level generator spawned
    Ref<LifeManager> lifeManager;
    Ref<Friend> friend_;  // the second character ("friend" is a keyword)
    Ref<Door> door;
    Template<Finger> tutorialFingerTemplate;
    Ref<GameCanvas> gameCanvas;
    Template<CompleteCanvas> completeCanvasTemplate;
    Ref<CompleteCanvas> completeCanvas;
    Template<FailCanvas> failCanvasTemplate;
    Ref<FailCanvas> failCanvas;
    Template<ParticleEffect> confettiParticleTemplate;

    // Maximum distance of the tap's ray cast, in world units.
    static constexpr float kTapReach = 6.0f;

    void Complete();
    void Fail();
    // Continues a failed level with one heart, after the extra-heart reward.
    void Reset();
    // A random catalogue index for play beyond the catalogue, avoiding the recently played levels.
    int GetRandomLevel();
    // "achieved_level_" and the 1-based number of the level being completed, at least three digits.
    std::string GetProgresEventName() const;
    void SetPlayedLevelLog(int levelNumber);
    void RequestReview();
    void ShowTutorial();
    void PlayConfettiPaticle();
    void ShowPuzzleCamera();
    void HidePuzzleCamera();

protected:
    // Registers the instance and runs the start-up configuration.
    void OnCreated() override;
    // Level start: remote values, deal, avatar, HUD, tutorial, memorizing phase.
    void OnBeforeFirstFrame() override;
    // Tap handling.
    void OnFrame() override;

private:
    void RequestReviewAndroid();
};

}  // namespace wp
