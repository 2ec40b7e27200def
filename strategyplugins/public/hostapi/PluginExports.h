// The six functions a strategy plug-in exports to its host, with C linkage
// and undecorated names (on 32-bit Windows the library's .def file or
// --kill-at removes the @N suffix of the standard convention).  The plug-in
// defines VEXA_PLUGIN_BUILDING and implements them; the host binds them by
// name through the function-pointer types below.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_PLUGINEXPORTS_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_PLUGINEXPORTS_H_

#include "hostapi/HostCall.h"

#if defined(VEXA_PLUGIN_BUILDING)
#define VEXA_PLUGIN_API VEXA_HOST_EXPORT
#else
#define VEXA_PLUGIN_API VEXA_HOST_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Called once after loading, with the host's service interface
// (hostapi::IServiceInterface*).
VEXA_PLUGIN_API void VEXA_HOST_CALL OnLoad(void* serviceInterface);
// Called once before unloading.
VEXA_PLUGIN_API void VEXA_HOST_CALL OnUnLoad(void);
// Starts one task.  Returns 0 and stores the scheme handle through
// `schemeHandleOut`, or a non-zero failure code (the handle is not written).
VEXA_PLUGIN_API int VEXA_HOST_CALL OnStart(int hostHandle, int schemeId,
                                           const char* taskName,
                                           const char* startParams,
                                           void** schemeHandleOut, int unused);
// Runs one cycle of the task `schemeHandle`.  Returns the cycle's result.
VEXA_PLUGIN_API int VEXA_HOST_CALL Run(int unused1, int unused2, void* schemeHandle);
// Stops the task `schemeHandle` (may be null); the handle is invalid after.
VEXA_PLUGIN_API void VEXA_HOST_CALL OnStop(int unused1, int unused2, void* schemeHandle);
// Hands a message to the task named `taskName`.  Returns 0.
VEXA_PLUGIN_API int VEXA_HOST_CALL OnReceive(int unused1, const char* taskName,
                                             const char* params, int unused2);

#ifdef __cplusplus
}  // extern "C"
#endif

namespace hostapi {

using OnLoadFunc = void(VEXA_HOST_CALL*)(void* serviceInterface);
using OnUnLoadFunc = void(VEXA_HOST_CALL*)(void);
using OnStartFunc = int(VEXA_HOST_CALL*)(int hostHandle, int schemeId,
                                         const char* taskName,
                                         const char* startParams,
                                         void** schemeHandleOut, int unused);
using RunFunc = int(VEXA_HOST_CALL*)(int unused1, int unused2, void* schemeHandle);
using OnStopFunc = void(VEXA_HOST_CALL*)(int unused1, int unused2, void* schemeHandle);
using OnReceiveFunc = int(VEXA_HOST_CALL*)(int unused1, const char* taskName,
                                           const char* params, int unused2);

// The export names, as the host looks them up.
constexpr const char kOnLoadExport[] = "OnLoad";
constexpr const char kOnUnLoadExport[] = "OnUnLoad";
constexpr const char kOnStartExport[] = "OnStart";
constexpr const char kRunExport[] = "Run";
constexpr const char kOnStopExport[] = "OnStop";
constexpr const char kOnReceiveExport[] = "OnReceive";

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_PLUGINEXPORTS_H_
