// The store review service on the desktop: records what was requested and shown; can be told to fail
// requests.
#pragma once

#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/StoreReviewService.h"

namespace wp {

class LocalStoreReview : public StoreReviewService {
public:
    explicit LocalStoreReview(ServiceContext context) : context_(context) {}

    void RequestReviewInfo(std::function<void(const RequestResult&)> done) override;
    void LaunchReview(const ReviewInfo& info, std::function<void()> done) override;

    // The error every later request ends with (NoError: requests succeed).
    void SetRequestError(ErrorCode error) { requestError_ = error; }

    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // Launches given review information that no request handed out.
    int invalidLaunches() const { return invalidLaunches_; }

private:
    ServiceContext context_;
    ErrorCode requestError_ = ErrorCode::NoError;
    int requests_ = 0;
    int launches_ = 0;
    int invalidLaunches_ = 0;
};

}  // namespace wp
