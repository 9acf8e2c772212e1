/*
 * Numbers review requests and uses the numbers to sort later launches into valid and invalid.
 */
#include "platform/sdk/LocalStoreReview.h"

namespace wp {

void LocalStoreReview::RequestReviewInfo(std::function<void(const RequestResult&)> done) {
    ++requests_;
    RequestResult result{requestError_, nullptr};
    if (requestError_ == ErrorCode::NoError)
        result.info = std::make_shared<ReviewInfo>(ReviewInfo{requests_});
    context_.mainThread.Post([result, done = std::move(done)] {
        if (done)
            done(result);
    });
}

void LocalStoreReview::LaunchReview(const ReviewInfo& info, std::function<void()> done) {
    // Numbers start at 1: after three requests, 3 counts as a launch, while 0 and 4 count as
    // invalid. `done` is posted either way.
    if (info.requestNumber <= 0 || info.requestNumber > requests_)
        ++invalidLaunches_;
    else
        ++launches_;
    context_.mainThread.Post([done = std::move(done)] {
        if (done)
            done();
    });
}

}  // namespace wp
