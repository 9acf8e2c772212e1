// The QA commands on a data directory: list the analytics events and the pending notifications, show the save
// record, show or change the remote values the local remote-configuration service will serve.
// Each returns an exit code: 0 success, 1 nothing to show or the file cannot be used, 2 bad arguments
// (unknown key, bad value). Records go to `out`, one JSON object a line; problems to `err`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace wp::inspect {

// Every recorded event, or only those named `name` when it is not empty.
int Events(const std::string& dataDir, const std::string& name, std::ostream& out, std::ostream& err);
int Notifications(const std::string& dataDir, std::ostream& out, std::ostream& err);
// `words`: "show", "set KEY VALUE" or "unset KEY".
int RemoteConfig(const std::string& dataDir, const std::vector<std::string>& words, std::ostream& out,
                 std::ostream& err);
int SaveShow(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace wp::inspect
