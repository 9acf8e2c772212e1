// What the local services do when something other than their own file lies in the data folder: a pipe, a file
// far larger than any they write, JSON nested far deeper than any record. Each is refused with one line and
// the service carries on as with no file; nothing blocks, nothing crashes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "tests/platform/sdk/ServiceTestContext.h"

namespace wp {
namespace {

using FetchStatus = RemoteConfigService::FetchStatus;

// Opens and closes the writing end of a pipe if a reader is still stuck on it after a while, so that a
// service that opens pipes blocks the test only that long (and then fails it) instead of for ever.
class PipeUnblocker {
public:
    explicit PipeUnblocker(std::filesystem::path pipe)
        : thread_([this, pipe = std::move(pipe)] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; }))
                  return;
              const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          }) {}
    ~PipeUnblocker() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

struct HostileFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* logged;  // part of the one line that refuses it
};

std::string Nested(const std::string& member, std::size_t depth) {
    std::string text = "{\"";
    text.append(member).append("\": ").append(depth, '[').append(depth, ']').append("}");
    return text;
}

std::vector<HostileFile> Cases(const std::string& member, std::size_t depth) {
    return {
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        {"a file of 2 MiB",
         [member](const std::filesystem::path& p) {
             std::ofstream(p) << "{\"" << member << "\": \"" << std::string(2 << 20, 'x') << "\"}";
         },
         "bytes, more than the"},
        {"JSON nested deep",
         [member, depth](const std::filesystem::path& p) { std::ofstream(p) << Nested(member, depth); },
         "more than 64 deep"},
    };
}

class HostileFilesTest : public ::testing::Test, protected test::ServiceTestContext {
protected:
    int LinesContaining(const std::string& text) {
        int n = 0;
        for (const std::string& line : log.LinesSince(0))
            n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(HostileFilesTest, NotificationStoreStartsEmptyAndSaysWhy) {
    for (const HostileFile& c : Cases("channels", 100000)) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file =
            dir.path() / ("n-" + std::string(c.name)) / LocalNotifications::kFileName;
        std::filesystem::create_directories(file.parent_path());
        c.make(file);
        const auto before = log.count();
        {
            PipeUnblocker unblocker(file);
            LocalNotifications notifications(file, context());
            EXPECT_TRUE(notifications.Pending().empty());
        }
        const auto lines = log.LinesSince(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST_F(HostileFilesTest, RemoteFetchFailsAndSaysWhy) {
    for (const HostileFile& c : Cases("ab_name", 100000)) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file =
            dir.path() / ("r-" + std::string(c.name)) / LocalRemoteConfig::kFileName;
        std::filesystem::create_directories(file.parent_path());
        c.make(file);
        const auto before = log.count();
        std::optional<FetchStatus> status;
        {
            PipeUnblocker unblocker(file);
            LocalRemoteConfig config(file, context());
            config.Fetch(0, [&](FetchStatus s) { status = s; });
            config.WaitIdle();
            mainThread.Drain(log);
            EXPECT_EQ(config.GetValue("ab_name").source(), ConfigValue::Source::Static);
        }
        EXPECT_EQ(status, FetchStatus::Failed);
        const auto lines = log.LinesSince(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace wp
