// The store's in-app review service: ask whether a review can be shown, then show the store's review flow.
#pragma once

#include <functional>
#include <memory>

namespace wp {

class StoreReviewService {
public:
    enum class ErrorCode { NoError = 0, ApiNotAvailable, NetworkError, StoreNotFound, Internal };

    // What the request hands back for the launch; opaque to the game.
    struct ReviewInfo {
        int requestNumber = 0;
    };
    struct RequestResult {
        ErrorCode error = ErrorCode::NoError;
        std::shared_ptr<const ReviewInfo> info;  // set only without error
    };

    virtual ~StoreReviewService() = default;
    // `done` runs later on the main thread.
    virtual void RequestReviewInfo(std::function<void(const RequestResult&)> done) = 0;
    // Shows the review flow; `done` runs later on the main thread once it has been dismissed.
    virtual void LaunchReview(const ReviewInfo& info, std::function<void()> done) = 0;
};

}  // namespace wp
