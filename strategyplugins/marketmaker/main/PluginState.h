// The plug-in's process-wide state that every task shares: the host's
// service interface, stored by OnLoad and read by every scheme start.
// Safe to read from any thread.
#ifndef STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINSTATE_H_
#define STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINSTATE_H_

#include "hostapi/IServiceInterface.h"

// The service interface OnLoad stored; null until then.  Never released by
// the plug-in.
hostapi::IServiceInterface* PluginServiceInterface();

// Stores `service` (not owned; may be null).
void SetPluginServiceInterface(hostapi::IServiceInterface* service);

#endif  // STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINSTATE_H_
