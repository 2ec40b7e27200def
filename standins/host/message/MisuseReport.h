// Counts the plug-in's bad uses of the host's objects (values put before a
// request was started, reads past the last row, null names, foreign
// pointers ...) and keeps their descriptions for the report at unload.
// Thread-safe: every scheme thread reports into the same object.
#ifndef STANDINS_HOST_MESSAGE_MISUSEREPORT_H_
#define STANDINS_HOST_MESSAGE_MISUSEREPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/mutex.h"

namespace host {

class MisuseReport {
 public:
  // Receives each description as it is reported (the first kMaxKept ones).
  using Listener = std::function<void(const std::string& description)>;

  // Descriptions kept (and passed to the listener); later ones are counted.
  static constexpr int kMaxKept = 100;

  MisuseReport() = default;
  MisuseReport(const MisuseReport&) = delete;
  MisuseReport& operator=(const MisuseReport&) = delete;

  // Installs the listener.  REQUIRES: no report is in progress.
  void SetListener(Listener listener);

  // Records one bad use: "<operation>: <what was wrong>".
  void Report(const std::string& operation, const std::string& problem);

  int count() const;
  // The kept descriptions, oldest first.
  std::vector<std::string> descriptions() const;

 private:
  mutable platform::Mutex mutex_;
  int count_ = 0;
  std::vector<std::string> descriptions_;
  Listener listener_;
};

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_MISUSEREPORT_H_
