// The titles of the host's event log per host handle, read from its file
// (each line "<time>\t<handle>\t<task>\t<type>\t<title>\t<message>").
#ifndef TESTS_WINDOWS_EVENTLOGTITLES_H_
#define TESTS_WINDOWS_EVENTLOGTITLES_H_

#include <map>
#include <string>

namespace wintest {

// Per host handle, how often each title (GBK, as written) occurs.
using EventTitles = std::map<int, std::map<std::string, int>>;

// Reads the file `path`; a missing file gives no titles.
EventTitles ReadEventTitles(const std::string& path);

// How often `title` occurs for `handle`.
int CountOf(const EventTitles& titles, int handle, const std::string& title);

}  // namespace wintest

#endif  // TESTS_WINDOWS_EVENTLOGTITLES_H_
