/*
 * Reads resident memory from Linux's /proc; a file that cannot be opened yields no lines, hence 0.
 */
#include "platform/ResidentMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace wp {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace wp
