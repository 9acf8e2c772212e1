/*
 * Plays out ads as a queue of timed notices. Load, show and close requests change the state flags
 * and file a callback with a due time through At or Soon; Tick then runs what is due, so the
 * game's callbacks run from Tick and not inside the request that caused them. A single Showing
 * record stands for the full-screen ad on screen: while it is set, further shows fail and no
 * rewarded video counts as available. The cover handler is the exception to the queue, being
 * called directly when a show begins.
 */
#include "platform/sdk/AdSimulator.h"

#include <algorithm>

#include "platform/Clock.h"

namespace wp {

namespace {

// Error codes of the simulator; the game only logs or ignores them.
constexpr int kNotInitialised = 1;
constexpr int kNoFill = 2;
constexpr int kNothingReady = 3;
constexpr int kAlreadyShowing = 4;
constexpr int kShowFailed = 5;

// Notices beyond this number stay queued for the next tick.
constexpr int kMaxNoticesPerTick = 1000;

// Copies the callback before calling it, so that a callback that registers new callbacks stays valid.
template <class Callback, class... Args>
void Invoke(const Callback& callback, const Args&... args) {
    if (Callback copy = callback)
        copy(args...);
}

}  // namespace

AdSimulator::AdSimulator(ServiceContext context, Timing timing) : context_(context), timing_(timing) {
    notices_.reserve(32);
}

double AdSimulator::Now() const {
    return context_.gameClock ? context_.gameClock->realTime : now_;
}

// The sequence number does two jobs: it orders notices with equal due times by when they were
// filed, and it is the handle by which CloseShowing finds the end notice again.
std::uint64_t AdSimulator::At(double due, std::function<void()> fire) {
    notices_.push_back({due, nextSeq_, std::move(fire)});
    return nextSeq_++;
}

void AdSimulator::Cover(bool covered) {
    if (cover_)
        cover_(covered);
}

// The outcome is copied into the notice here, so changing `showing_.outcome` afterwards has no
// effect on an end already scheduled; it has to be removed and scheduled anew, as CloseShowing
// does.
void AdSimulator::ScheduleEnd() {
    if (showing_.kind == Kind::Interstitial)
        endNotice_ = At(showing_.endsAt, [this] { EndInterstitial(); });
    else
        endNotice_ = At(showing_.endsAt, [this, outcome = showing_.outcome] { EndRewarded(outcome); });
}

bool AdSimulator::CloseShowing() {
    if (showing_.kind == Kind::None)
        return false;
    if (showing_.kind == Kind::RewardedVideo)
        showing_.outcome = RewardedOutcome::CloseEarly;
    // In place of the end scheduled at the show, which must not fire as well.
    std::erase_if(notices_, [this](const Notice& n) { return n.seq == endNotice_; });
    // Due at once, but still through the queue, so the closing callbacks run from Tick like those
    // of an ad that ran its full length.
    showing_.endsAt = Now();
    ScheduleEnd();
    return true;
}

void AdSimulator::Tick(double realTime) {
    now_ = realTime;
    // The margin lets a notice count as due when rounding has put its time a hair after this
    // tick's.
    const double now = realTime + Clock::kEpsilon;
    // Notices raised by these callbacks for now are delivered in this tick too, after the one running; the
    // bound stops a callback that keeps asking for more from holding the frame.
    for (int delivered = 0; delivered < kMaxNoticesPerTick; ++delivered) {
        // The search starts afresh each round because the callback just run may have added or
        // removed notices. Earliest due wins, then the lowest sequence number: (due 5, seq 7),
        // (due 4, seq 9), (due 4, seq 8) run as 8, 9, 7.
        auto due = notices_.end();
        for (auto it = notices_.begin(); it != notices_.end(); ++it) {
            if (it->due > now)
                continue;
            if (due == notices_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq))
                due = it;
        }
        if (due == notices_.end())
            return;
        // Taken out of the list before the call: the callback may file notices, and a growing
        // vector would move the very function that is running.
        std::function<void()> fire = std::move(due->fire);
        notices_.erase(due);
        fire();
    }
}

// Gives -1 when nothing is queued. A negative due time is reported as 0 so that it can't be
// mistaken for that.
double AdSimulator::NextDue() const {
    double best = -1;
    for (const Notice& n : notices_)
        if (best < 0 || n.due < best)
            best = n.due < 0 ? 0 : n.due;
    return best;
}

// The member pointer is resolved at delivery, so callbacks registered between the failure and the
// next tick are the ones that hear of it.
void AdSimulator::Fail(std::function<void(const AdError&)> Callbacks::*notice, int code,
                       const char* description) {
    Soon([this, notice, error = AdError{code, description}] { Invoke(callbacks_.*notice, error); });
}

void AdSimulator::Init(const std::string& appKey, const std::vector<AdFormat>& formats) {
    ++initCount_;
    if (initialised_)
        return;
    // Has to be set before the load below, which does nothing while the service is uninitialised.
    initialised_ = true;
    // Only whether a key came: the key itself is a secret of the build and is kept nowhere.
    appKeyGiven_ = !appKey.empty();
    if (!appKeyGiven_)
        context_.log.Warning("ads: initialised without an app key");
    formats_ = formats;
    // Only rewarded videos load by themselves; interstitials and banners wait for their own load
    // calls.
    if (std::find(formats.begin(), formats.end(), AdFormat::RewardedVideo) != formats.end())
        LoadRewardedVideo();
}

// --- rewarded video ----------------------------------------------------------------------------------------

bool AdSimulator::IsRewardedVideoAvailable() const {
    return initialised_ && rewardedOffered_ && rewardedLoaded_ && showing_.kind == Kind::None;
}

// Call this after changing anything IsRewardedVideoAvailable reads. It compares with the last
// announced value, so repeated calls without a change stay silent, while a quick change there and
// back gives two notices in order.
void AdSimulator::AnnounceAvailability() {
    const bool available = IsRewardedVideoAvailable();
    if (available == announcedAvailable_)
        return;
    announcedAvailable_ = available;
    Soon([this, available] { Invoke(callbacks_.rewardedVideoAvailabilityChanged, available); });
}

void AdSimulator::LoadRewardedVideo() {
    if (!initialised_ || rewardedLoaded_ || rewardedLoading_)
        return;
    rewardedLoading_ = true;
    // The availability switch does not hold up the load: a video loaded while switched off becomes
    // available as soon as the switch is turned on.
    At(Now() + timing_.loadSeconds, [this] {
        rewardedLoading_ = false;
        rewardedLoaded_ = true;
        AnnounceAvailability();
    });
}

void AdSimulator::SetRewardedAvailable(bool available) {
    rewardedOffered_ = available;
    AnnounceAvailability();
}

void AdSimulator::ShowRewardedVideo() {
    // Tested first because a showing ad also makes IsRewardedVideoAvailable false, which would
    // report the wrong error code.
    if (showing_.kind != Kind::None)
        return Fail(&Callbacks::rewardedVideoShowFailed, kAlreadyShowing, "another ad is showing");
    if (!IsRewardedVideoAvailable())
        return Fail(&Callbacks::rewardedVideoShowFailed, kNothingReady, "no rewarded video available");
    // The chosen outcome is used up by this show, even when it is ShowFails; a show refused above
    // leaves it for the next attempt.
    const RewardedOutcome outcome = nextOutcome_;
    nextOutcome_ = RewardedOutcome::Reward;
    rewardedLoaded_ = false;  // a video is shown once; the next one loads after this one
    if (outcome == RewardedOutcome::ShowFails) {
        Fail(&Callbacks::rewardedVideoShowFailed, kShowFailed, "the video could not be shown");
        AnnounceAvailability();
        LoadRewardedVideo();
        return;
    }
    const double now = Now();
    const double length =
        outcome == RewardedOutcome::CloseEarly ? timing_.closeEarlySeconds : timing_.rewardedSeconds;
    // Set before AnnounceAvailability and ScheduleEnd, which both read it. With the default timing
    // a video shown at 100.0 ends at 105.0, or at 102.0 for CloseEarly.
    showing_ = {Kind::RewardedVideo, now, now + length, outcome};
    ++rewardedShown_;
    Cover(true);
    AnnounceAvailability();
    Soon([this] {
        Invoke(callbacks_.rewardedVideoOpened);
        Invoke(callbacks_.rewardedVideoStarted);
    });
    Impression("rewarded_video");
    ScheduleEnd();
}

void AdSimulator::EndRewarded(RewardedOutcome outcome) {
    // Cleared before the callbacks, so that a closed handler can already show an interstitial.
    showing_ = {};
    Cover(false);
    const Placement placement{"DefaultRewardedVideo", "Virtual Item", 1};
    if (outcome != RewardedOutcome::CloseEarly)
        Invoke(callbacks_.rewardedVideoEnded);
    if (outcome == RewardedOutcome::Reward)
        Invoke(callbacks_.rewardedVideoRewarded, placement);
    Invoke(callbacks_.rewardedVideoClosed);
    // A notice of its own, so the reward arrives only after the closed callback has returned.
    if (outcome == RewardedOutcome::RewardAfterClose)
        Soon([this, placement] { Invoke(callbacks_.rewardedVideoRewarded, placement); });
    AnnounceAvailability();
    LoadRewardedVideo();
}

// --- interstitial ------------------------------------------------------------------------------------------

void AdSimulator::LoadInterstitial() {
    ++interstitialLoadRequests_;
    // Each request made while one is loaded is answered with a ready notice, whereas requests made
    // during a load share that load's single answer.
    if (interstitialLoaded_)
        return Soon([this] { Invoke(callbacks_.interstitialReady); });
    if (interstitialLoading_)
        return;
    interstitialLoading_ = true;
    At(Now() + timing_.loadSeconds, [this] {
        // Cleared before the callbacks, so a load-failed handler can ask for another load.
        // Initialisation and fill are checked now and not at the request, so an Init that comes
        // during the wait still lets the load succeed.
        interstitialLoading_ = false;
        if (!initialised_)
            return Invoke(callbacks_.interstitialLoadFailed, AdError{kNotInitialised, "not initialised"});
        if (!interstitialFill_)
            return Invoke(callbacks_.interstitialLoadFailed, AdError{kNoFill, "no fill"});
        interstitialLoaded_ = true;
        Invoke(callbacks_.interstitialReady);
    });
}

void AdSimulator::ShowInterstitial() {
    if (showing_.kind != Kind::None)
        return Fail(&Callbacks::interstitialShowFailed, kAlreadyShowing, "another ad is showing");
    if (!interstitialLoaded_)
        return Fail(&Callbacks::interstitialShowFailed, kNothingReady, "no interstitial ready");
    interstitialLoaded_ = false;
    const double now = Now();
    showing_ = {Kind::Interstitial, now, now + timing_.interstitialSeconds, RewardedOutcome::Reward};
    ++interstitialsShown_;
    Cover(true);
    // A loaded rewarded video is unavailable while the interstitial is up; EndInterstitial
    // announces it again.
    AnnounceAvailability();
    Soon([this] {
        Invoke(callbacks_.interstitialOpened);
        Invoke(callbacks_.interstitialShowSucceeded);
    });
    Impression("interstitial");
    ScheduleEnd();
}

// Unlike EndRewarded, this starts no new load: the game has to request the next interstitial.
void AdSimulator::EndInterstitial() {
    showing_ = {};
    Cover(false);
    Invoke(callbacks_.interstitialClosed);
    AnnounceAvailability();
}

// --- banner ------------------------------------------------------------------------------------------------

void AdSimulator::LoadBanner(BannerSize, BannerPosition) {
    ++bannerLoadRequests_;
    if (bannerLoading_)
        return;
    bannerLoading_ = true;
    At(Now() + timing_.loadSeconds, [this] {
        bannerLoading_ = false;
        if (!initialised_)
            return Invoke(callbacks_.bannerLoadFailed, AdError{kNotInitialised, "not initialised"});
        if (bannerFails_)
            return Invoke(callbacks_.bannerLoadFailed, AdError{kNoFill, "no fill"});
        // Only the first successful load counts as an impression; later reloads just repeat the
        // loaded notice.
        const bool first = !bannerLoaded_;
        bannerLoaded_ = true;
        bannerVisible_ = true;  // a loaded banner shows at once, as on the device
        Invoke(callbacks_.bannerLoaded);
        if (first)
            Impression("banner");
    });
}

// --- impressions -------------------------------------------------------------------------------------------

void AdSimulator::Impression(const char* adUnit) {
    // Revenue is fixed when the ad is shown, so a later SetImpressionRevenue does not alter a
    // queued notice. For "banner" the instance name is "local_banner".
    ImpressionData data{"local_network", adUnit, std::string("local_") + adUnit, revenue_};
    Soon([this, data] {
        // Points into the notice's own copy, which is gone after delivery; a handler that needs
        // the data later must copy it.
        const ImpressionData* pointer = &data;
        Invoke(callbacks_.impressionSucceeded, pointer);
    });
}

}  // namespace wp
