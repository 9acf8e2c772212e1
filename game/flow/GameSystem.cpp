/*
 * Runs one level from dealing to result. The first frame sets up the stage and starts the
 * memorizing phase; from then on OnFrame turns a tap into a card flip, has each completed pair
 * judged and ends the level through Complete or Fail. Both raise Status::isDisplayedResult, which
 * stops further taps, and schedule their whole sequence at once as delays counted from that
 * moment. Reset stops the tweens and puts the stage back without dealing again.
 */
#include "game/flow/GameSystem.h"

#include <algorithm>
#include <cstdio>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/AppConfig.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/GameCanvas.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TinyAudio.h"
#include "game/services/Vibration.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Finger.h"
#include "game/stage/Friend.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace wp {

Ref<GameSystem> GameSystem::instance;

void GameSystem::OnCreated() {
    if (!instance)
        instance = Ref<GameSystem>(this);
    AppConfig::Init(engine(), Status::SceneName::Game);
}

void GameSystem::OnBeforeFirstFrame() {
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->UpdateRemoteConfig();
    dramaCamera->Init();
    // The order matters: this empties the card list, so it must come before Generate deals, and
    // the player can be fetched only after that.
    cardManager->Init();
    levelGenerator = Ref<LevelGenerator>(GetComponent<LevelGenerator>());
    levelGenerator->Generate(*cardManager);
    player = Ref<Player>(levelGenerator->GetPlayer());
    gameCanvas->Init(*cardManager);
    player->Init(*lifeManager);
    friend_->Init();
    // Wins on hard levels do not raise achievedLevel, so the tutorial returns until a normal level
    // has been won.
    if (SaveDataManager::saveData->achievedLevel == 0)
        ShowTutorial();
    cardManager->MemoryCards();
}

void GameSystem::OnFrame() {
    if (Status::isCheckingAnswer || Status::isDisplayedResult || Status::isMemorizing)
        return;
    const Pointer& pointer = engine().pointer;
    if (!pointer.wentDown || !puzzleCamera)
        return;
    ray = puzzleCamera->ScreenPointToRay(pointer.position);
    if (!Physics::Raycast(engine(), ray, kTapReach, hit))
        return;
    SceneObject& hitObject = hit.collider->sceneObject();
    if (!hitObject.CompareTag("Card"))
        return;
    targetCard = Ref<Card>(hitObject.GetComponent<Card>());
    // An opened card stays open until it has turned back down, so one card cannot serve as both
    // halves of a pair.
    if (!targetCard || targetCard->isOpen)
        return;
    if (!cardManager->FlipCard(*targetCard))
        return;
    // Blocks taps while the pair is played out. The cards release it themselves: the second one
    // after the shake of a wrong pair, the first one when a right pair leaves its meeting point.
    Status::isCheckingAnswer = true;
    if (cardManager->CheckMatching()) {
        cardManager->Match();
        player->PutOn(targetCard->clothesType, targetCard->id);
        // With RC_EnableOpenAll the level ends when every dealt pair is matched; otherwise the
        // player object decides.
        bool complete = Status::RC_EnableOpenAll ? cardManager->CheckComplete() : player->CheckComplete();
        if (complete)
            Complete();
    } else {
        cardManager->Mismatch();
        player->Cry();
        if (!player->CheckAlive())
            Fail();
    }
}

void GameSystem::Complete() {
    const Parameters& p = Parameters::Entity();
    Status::isDisplayedResult = true;
    // The time until the last garment reaches the avatar: turn, flight to the meeting point,
    // pulse, flight to the figure. With 0.3, 0.4, 0.2 and 0.5 seconds d is 1.4, and the later
    // steps add to it.
    float d = p.cardFlipTime + p.cardMoveToUnionTime + p.cardUnionTime + p.cardMoveToPlayerTime;
    player->LookAtFriend(d);
    friend_->LookAtPlayer(d);
    d += p.completeMoveCameraDelayTime;
    door->Open(d);
    dramaCamera->CompleteMove(d);
    CallLater(&GameSystem::HidePuzzleCamera, d);

    // Progress is updated and saved now, while the sequence above is still waiting to play, so
    // leaving during the celebration does not lose it.
    SaveData& save = *SaveDataManager::saveData;
    if (save.isHardLevel) {
        save.isHardLevel = false;
        save.achievedHardLevel = math::AddSaturated(save.achievedHardLevel, 1);
    } else {
        // A fixed bound: levels past the first hundred report no progress event.
        if (save.achievedLevel < 100 && AnalyticsManager::instance)
            AnalyticsManager::instance->SendEvent(GetProgresEventName());
        // Logged before GetRandomLevel may run below, so that the draw already avoids this entry.
        SetPlayedLevelLog(levelGenerator->achievedLevel);
        // Tests the count before this win is added: the review is asked for at 4, 30, 60 and so
        // on, thus on the win that makes 4 into 5.
        if (save.achievedLevel != 0 && (save.achievedLevel == 4 || save.achievedLevel % 30 == 0))
            RequestReview();
        save.achievedLevel = math::AddSaturated(save.achievedLevel, 1);
        // Tests the raised count: with lastLevelNumber 50 a random level is first drawn when the
        // count reaches 50.
        if (save.achievedLevel > LevelData::lastLevelNumber - 1)
            save.randomLevel = GetRandomLevel();
    }
    SaveDataManager::Save(engine());

    d += p.completeConfettieDelayTime;
    CallLater(&GameSystem::PlayConfettiPaticle, d);
    completeCanvas =
        Ref<CompleteCanvas>(engine().Instantiate(completeCanvasTemplate, {}, Quaternion::Identity()));
    // d now includes the confetti delay, so the result screen is given the same moment as the
    // confetti.
    completeCanvas->ShowCompleteUI(dramaCamera->GetCamera(), d);
}

void GameSystem::Fail() {
    const Parameters& p = Parameters::Entity();
    Status::isDisplayedResult = true;
    // With f = 0.3, i = 0.2 and t = 0.5 the friend gets 0.5, when the wrong pair starts to shake,
    // and the door 1.3; the avatar, camera and sound follow FailMoveCameraDelayTime later.
    const float f = p.cardFlipTime, i = p.cardIncorrectWaitTime, t = p.cardIncorrectTime;
    friend_->GoIn(f + i);
    door->Open(f + i + (t + f));
    float d = 2 * f + i + t + p.FailMoveCameraDelayTime;
    player->RunAway(d);
    dramaCamera->FailMove(d);
    CallLater(&GameSystem::HidePuzzleCamera, d);
    // Heard as the avatar runs off.
    engine().tweens.DelayedCall(d, [] { TinyAudio::PlaySE(TinyAudio::SE::Fail); });
    failCanvas = Ref<FailCanvas>(engine().Instantiate(failCanvasTemplate, {}, Quaternion::Identity()));
    failCanvas->ShowFailUI(dramaCamera->GetCamera(), d);
}

void GameSystem::Reset() {
    // Comes first, since a tween still running would go on moving what is put back below; the
    // pending fail sound is dropped with them.
    engine().tweens.KillAll();
    ShowPuzzleCamera();
    dramaCamera->Reset();
    if (failCanvas)
        failCanvas->Remove();
    door->Reset();
    player->Reset();
    friend_->Reset();
    Status::isDisplayedResult = false;
}

int GameSystem::GetRandomLevel() {
    const Parameters& p = Parameters::Entity();
    const auto& log = SaveDataManager::saveData->achievedLevelLog;
    auto logged = [&](int level) { return std::find(log.begin(), log.end(), level) != log.end(); };
    Random& random = engine().random;
    int a = random.Range(p.startRandomLevelRange, LevelData::lastLevelNumber);
    int tries = 0;
    while (logged(a)) {
        a = random.Range(p.startRandomLevelRange, LevelData::lastLevelNumber);
        ++tries;
        // Bounds the search even if every level in the range is logged. With a loop count of 3 the
        // fourth redraw gives up and returns the range's start, which may itself be in the log.
        if (tries > p.gettingRandomLevelLoopCount)
            return p.startRandomLevelRange;
    }
    return a;
}

// Called before the count is raised, hence the added 1: the first win, with 0 stored, reports
// achieved_level_001.
std::string GameSystem::GetProgresEventName() const {
    char number[16];
    std::snprintf(number, sizeof number, "%03d",
                  math::AddSaturated(SaveDataManager::saveData->achievedLevel, 1));
    return std::string("achieved_level_") + number;
}

void GameSystem::SetPlayedLevelLog(int levelNumber) {
    auto& log = SaveDataManager::saveData->achievedLevelLog;
    log.push_back(levelNumber);
    // Keeps the ten latest levels; the oldest is at the front and becomes free to be drawn again.
    if (log.size() > 10)
        log.erase(log.begin());
}

void GameSystem::RequestReview() {
    RequestReviewAndroid();
}

// Asks the store for review information and, if it comes without error, launches the review flow. Both steps
// complete on the main thread; the sequence needs nothing of this controller, so it may outlive the scene.
void GameSystem::RequestReviewAndroid() {
    std::shared_ptr<StoreReviewService> review = engine().services.storeReview;
    if (!review)
        return;
    // The callback holds its own shared pointer, which keeps the service alive until the answer
    // arrives.
    review->RequestReviewInfo([review](const StoreReviewService::RequestResult& result) {
        if (result.error != StoreReviewService::ErrorCode::NoError || !result.info)
            return;
        review->LaunchReview(*result.info, [] {});
    });
}

void GameSystem::ShowTutorial() {
    Finger& finger =
        engine().Instantiate(tutorialFingerTemplate, {0.5f, -1, -2.8f}, Quaternion::Euler(0, 0, 10));
    finger.Show();
}

void GameSystem::PlayConfettiPaticle() {
    Vibration::Success(engine());
    TinyAudio::PlaySE(TinyAudio::SE::Complete);
    // Reduced motion leaves out the falling paper; the fanfare and the vibration stay.
    if (!confettiParticleTemplate || engine().settings.reducedMotion)
        return;
    ParticleEffect& confetti =
        engine().Instantiate(confettiParticleTemplate, {0.85f, 0.75f, 0}, Quaternion::Euler(-90, 0, 0));
    confetti.Play();
}

void GameSystem::ShowPuzzleCamera() {
    if (puzzleCamera)
        puzzleCamera->sceneObject().SetActive(true);
}

// Complete and Fail delay this to the moment the drama camera's move begins; Reset undoes it
// through ShowPuzzleCamera.
void GameSystem::HidePuzzleCamera() {
    if (puzzleCamera)
        puzzleCamera->sceneObject().SetActive(false);
}

}  // namespace wp
