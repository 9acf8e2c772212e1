// How much memory this process holds, for the logs and reports that watch for growth.
#pragma once

namespace wp {

// Kilobytes of resident memory of this process; 0 where the system does not say (no /proc).
long ResidentKb();

}  // namespace wp
