// Windows: absolute paths, the stop signals of a console
// (Ctrl-C, Ctrl-Break, closing its window) through a control handler.
#include "program/HostSystem.h"

#include <windows.h>

namespace host {
namespace {

volatile LONG g_stop_requested = 0;

// Windows ends the process once the handler of a closing console returns,
// or at the latest some seconds after the event.  The handler gives the
// session this long to stop its schemes and unload the plug-in; the
// process ends sooner when the session is done.
constexpr DWORD kCloseGraceMs = 4000;

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      ::InterlockedExchange(&g_stop_requested, 1);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      ::InterlockedExchange(&g_stop_requested, 1);
      ::Sleep(kCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// "C:\..." (or "C:" with anything after it), "\\server\share\...", and a
// path from the root of the current drive ("\..." or "/...").
bool IsAbsoluteFilePath(const std::string& path) {
  if (path.empty()) return false;
  if (IsSeparator(path[0])) return true;
  return path.size() > 1 && IsDriveLetter(path[0]) && path[1] == ':';
}

void InstallStopHandlers() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool StopRequested() { return ::InterlockedCompareExchange(&g_stop_requested, 0, 0) != 0; }

}  // namespace host
