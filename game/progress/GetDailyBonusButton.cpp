/*
 * Grants the bonus in a single press, with the day stored in the save record as the guard against
 * a second grant. The coins are added before the label is updated, because the label counts to the
 * balance in that record.
 */
#include "game/progress/GetDailyBonusButton.h"

#include "game/progress/CoinCounterText.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/DailyBonusCanvas.h"
#include "game/progress/SaveDataManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TinyAudio.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace wp {

void GetDailyBonusButton::OnGetailyBonus() {
    // Once a day: a dialog left open across a collect elsewhere, or pressed twice, grants nothing more.
    if (!DailyBonus::IsAvailable(engine())) {
        if (dailyBonusCanvas)
            dailyBonusCanvas->Hide();
        return;
    }
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_GetDailyBonus");
    TinyAudio::PlaySE(TinyAudio::SE::GetCoin);
    if (CoinCounterText::instance)
        CoinCounterText::instance->PlayGettingParticle();
    // IsAvailable returned true above, so a save record is loaded here.
    SaveDataManager::saveData->coins = math::AddSaturated(SaveDataManager::saveData->coins, kBonusCoins);
    DailyBonus::MarkEarned(engine());
    if (CoinCounterText::instance)
        CoinCounterText::instance->UpdateText(true);
    // Comes after both changes, so the coins and the collected day are stored together.
    SaveDataManager::Save(engine());
    if (dailyBonusCanvas)
        dailyBonusCanvas->Hide();
}

}  // namespace wp
