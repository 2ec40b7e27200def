// The plug-in library loaded by path, with its six exports bound by name.
#ifndef STANDINS_HOST_PROGRAM_PLUGINLIBRARY_H_
#define STANDINS_HOST_PROGRAM_PLUGINLIBRARY_H_

#include <string>

#include "hostapi/PluginExports.h"
#include "platform/dynamic_library.h"

namespace host {

class PluginLibrary {
 public:
  PluginLibrary() = default;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;
  ~PluginLibrary() { Unload(); }

  // Loads `path` and binds the six exports.  Returns false with an error
  // that names the library and the missing export (the library is then
  // not kept loaded).
  bool Load(const std::string& path, std::string* error);

  // Releases the library; the bound functions are cleared.
  void Unload();

  bool loaded() const { return library_ != nullptr; }

  hostapi::OnLoadFunc on_load = nullptr;
  hostapi::OnUnLoadFunc on_unload = nullptr;
  hostapi::OnStartFunc on_start = nullptr;
  hostapi::RunFunc run = nullptr;
  hostapi::OnStopFunc on_stop = nullptr;
  hostapi::OnReceiveFunc on_receive = nullptr;

 private:
  platform::LibraryHandle library_ = nullptr;
};

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_PLUGINLIBRARY_H_
