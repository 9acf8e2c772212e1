// A signal to the level report: it stops its workers, removes its scratch folder and exits as stopped, rather
// than leaving workers playing into a folder nobody will read.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/TempFolder.h"
#include "tools/bots/Simulate.h"

namespace wp::bots {
namespace {

namespace fs = std::filesystem;

std::set<fs::path> ScratchFolders() {
    std::set<fs::path> found;
    std::error_code ec;
    for (const char* root : {"/dev/shm", "/tmp"})
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind("wardrobe-pairs-sim-", 0) == 0)
                found.insert(it->path());
    return found;
}

// The children of `parent` (its workers), from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t pid; in >> pid;)
        children.push_back(pid);
    return children;
}

bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Whether any of `processes` has a file open inside `folder`.
bool OpenedBy(const std::vector<pid_t>& processes, const fs::path& folder) {
    const std::string inside = folder.string() + "/";
    for (pid_t pid : processes) {
        std::error_code ec;
        for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code link;
            if (fs::read_symlink(it->path(), link).string().rfind(inside, 0) == 0)
                return true;
        }
    }
    return false;
}

template <class F>
bool Within(std::chrono::seconds limit, F done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(SimulationSignalTest, SigtermStopsTheWorkersAndRemovesTheScratchFolder) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempFolder out;
        const auto before = ScratchFolders();
        const pid_t report = fork();
        ASSERT_GE(report, 0);
        if (report == 0) {
            Simulation::Options o;
            o.firstLevel = 1;
            o.lastLevel = 100;
            o.runs = 2000;  // far longer than the test waits
            o.jobs = 2;
            o.out = out.path();
            std::ostringstream sink;
            _exit(Simulation::Run(o, sink, sink));
        }
        std::vector<pid_t> workers;
        ASSERT_TRUE(Within(std::chrono::seconds(20), [&] {
            workers = ChildrenOf(report);
            return workers.size() == 2;
        })) << "the workers started";
        // Other reports may run beside this test (the suite runs in parallel) and make folders of the same
        // name: the report's own is the one its workers have files open in.
        std::set<fs::path> made;
        EXPECT_TRUE(Within(std::chrono::seconds(20), [&] {
            made.clear();
            for (const fs::path& p : ScratchFolders())
                if (!before.count(p) && OpenedBy(workers, p))
                    made.insert(p);
            return !made.empty();
        })) << "the workers play in a scratch folder";
        EXPECT_EQ(made.size(), 1u);

        ::kill(report, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(report, &status, 0), report);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without cleaning up";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        }
        for (pid_t w : workers)
            EXPECT_TRUE(Within(std::chrono::seconds(5), [&] { return Gone(w); })) << "worker " << w;
        for (const fs::path& p : made)
            EXPECT_FALSE(fs::exists(p)) << p;
    }
}

}  // namespace
}  // namespace wp::bots
