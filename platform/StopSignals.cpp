#include "platform/StopSignals.h"

#include <csignal>

namespace wp {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
    received = signal;
}

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns so that the loop can look
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void StopSignals::Install() {
    Handle(&OnStopSignal);
}

void StopSignals::Reset() {
    Handle(SIG_DFL);
    received = 0;
}

bool StopSignals::Requested() {
    return received != 0;
}

int StopSignals::Signal() {
    return received;
}

}  // namespace wp
