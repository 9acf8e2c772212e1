// A value, or the one line that says why there is none: how a loader or parser hands its outcome to the
// caller. An operation that only succeeds or fails returns std::optional<std::string> instead: the reason, or
// nothing on success. No third way (an out-parameter for the error, a string that is empty on success).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace wp {

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as with std::optional
    static Result Failure(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Why there is no value; empty when there is one.
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace wp
