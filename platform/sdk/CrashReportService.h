// The crash-report service's log: lines that travel with the next crash report.
#pragma once

#include <string>

namespace wp {

class CrashReportService {
public:
    virtual ~CrashReportService() = default;
    virtual void LogLine(const std::string& message) = 0;
};

}  // namespace wp
