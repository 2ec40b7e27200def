// The host API library `openapi`: the three functions a plug-in imports from
// its host.  The plug-in links against the host's library and never defines
// them.  All texts are NUL-terminated and in code page 936 (GBK).
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_OPENAPI_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_OPENAPI_H_

#include "hostapi/HostCall.h"

// The library that implements these functions defines OPENAPI_BUILDING.
#if defined(OPENAPI_BUILDING)
#define OPENAPI_API VEXA_HOST_EXPORT
#else
#define OPENAPI_API VEXA_HOST_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Fetches the scheme parameter document of the task `hostHandle`.  Returns 0
// and points *text at the document, or a non-zero failure code (*text may
// then hold an explanation, or be null).  Whatever the result, the caller
// passes `text` to PvFree exactly once.
OPENAPI_API int VEXA_HOST_CALL PvGetSchemaParameter(int hostHandle, char** text);

// Releases the text filled by PvGetSchemaParameter and sets *text to null.
// A null `text` or *text does nothing.
OPENAPI_API void VEXA_HOST_CALL PvFree(char** text);

// Shows one entry in the operator's event log of the task `hostHandle`.
// eventType: '1' success or progress, '2' warning, '3' failure.  A null
// title or message reads as empty.  Returns 0, or non-zero when the host
// could not take the entry.
OPENAPI_API int VEXA_HOST_CALL PvWriteEventLog(int hostHandle, char eventType,
                                               const char* title,
                                               const char* message);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_OPENAPI_H_
