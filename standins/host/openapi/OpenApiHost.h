// The host side of the openapi stand-in.  The plug-in calls the three
// openapi functions (hostapi/openapi.h); the library answers them through
// callbacks that the host program installs at start with PvHostAttach and
// removes with PvHostDetach before it exits.  Without an attached host,
// every call fails with kPvNoHost.
#ifndef STANDINS_HOST_OPENAPI_OPENAPIHOST_H_
#define STANDINS_HOST_OPENAPI_OPENAPIHOST_H_

#include <cstddef>

#include "hostapi/openapi.h"

// Results of the openapi functions (0 is success).
constexpr int kPvNoHost = -910;          // no host program is attached
constexpr int kPvUnknownTask = -911;     // the host handle names no started task
constexpr int kPvBadArgument = -912;     // a required pointer is null
constexpr int kPvAlreadyAttached = -913; // PvHostAttach while a host is attached

struct PvHostCallbacks {
  // Passed back unchanged to both callbacks.
  void* context;
  // Finds the parameter document of the task `hostHandle`.  Returns 0 and
  // points *document at it, or a non-zero failure code and *document at an
  // explanation (or null).  The text must stay valid until PvHostDetach.
  int (*schemaParameter)(void* context, int hostHandle, const char** document,
                         std::size_t* length);
  // Takes one event-log entry; title and message are never null.  Returns
  // 0 or a non-zero failure code.
  int (*writeEventLog)(void* context, int hostHandle, char eventType,
                       const char* title, const char* message);
};

extern "C" {

// Installs the host's callbacks (copied).  Returns 0, kPvBadArgument when a
// callback is missing, or kPvAlreadyAttached.
OPENAPI_API int VEXA_HOST_CALL PvHostAttach(const PvHostCallbacks* callbacks);

// Removes the callbacks; waits for calls in progress to finish.
OPENAPI_API void VEXA_HOST_CALL PvHostDetach(void);

}  // extern "C"

#endif  // STANDINS_HOST_OPENAPI_OPENAPIHOST_H_
