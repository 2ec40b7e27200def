// Exit statuses of the host program.
#ifndef STANDINS_HOST_PROGRAM_HOSTEXITCODES_H_
#define STANDINS_HOST_PROGRAM_HOSTEXITCODES_H_

namespace host {

constexpr int kExitOk = 0;
// The configuration is wrong or its check found a fault (the messages name
// file and line), or the working directory or event-log file cannot be used.
constexpr int kExitConfig = 1;
// The command line is wrong.
constexpr int kExitUsage = 2;
// The plug-in library or one of its exports is missing.
constexpr int kExitPlugin = 3;
// The run completed, but the plug-in misused the host's objects or left
// message objects behind (see the report at the end).
constexpr int kExitPluginMisuse = 4;
// The run completed, but entries of the event log could not be written to
// its file (a full disk): the file misses them (the last line says how
// many).
constexpr int kExitEventLogLost = 5;

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_HOSTEXITCODES_H_
