#include "program/HostSystem.h"

#include <signal.h>
#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t g_stop_requested = 0;

// C linkage ignores namespaces: the name is unique across the programs
// that link this file.
extern "C" void OnHostStopSignal(int) { g_stop_requested = 1; }

}  // namespace

bool IsAbsoluteFilePath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnHostStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_stop_requested != 0; }

}  // namespace host
