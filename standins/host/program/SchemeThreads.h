// Runs the schemes' cycle loops side by side, one thread per loop.
#ifndef STANDINS_HOST_PROGRAM_SCHEMETHREADS_H_
#define STANDINS_HOST_PROGRAM_SCHEMETHREADS_H_

#include <functional>
#include <vector>

namespace host {

// Runs every job on a thread of its own and returns when all have ended.
// A job that cannot get a thread runs on the calling thread afterwards.
void RunConcurrently(const std::vector<std::function<void()>>& jobs);

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_SCHEMETHREADS_H_
