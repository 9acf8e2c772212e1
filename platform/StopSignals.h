// SIGINT and SIGTERM as a request to stop: the process notes the signal, and whoever runs a long loop (a play
// script, the level report's workers) checks it, ends its work and cleans up instead of dying mid-way.
#pragma once

namespace wp {

class StopSignals {
public:
    // Takes over SIGINT and SIGTERM for this process. Blocking calls such as waitpid return early (EINTR)
    // when one arrives.
    static void Install();
    // Gives both back to the system's default (a forked worker that its parent stops with SIGTERM).
    static void Reset();
    static bool Requested();
    // The signal that asked, 0 when none has.
    static int Signal();
    // What a program ending on that request exits with, as a shell reports a signal: 128 + its number.
    static int ExitCode() { return 128 + Signal(); }
};

}  // namespace wp
