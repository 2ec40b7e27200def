/*
 * Loads a plug-in library and resolves its exports into public function pointers that the session
 * calls directly. After Load succeeds all of them are set; after a failure or Unload all are null,
 * so callers must not use them then.
 */
#include "program/PluginLibrary.h"

namespace host {
namespace {

// Writes `func` only when the symbol is found. The cast does not check the signature, so Func must
// match what the library really exports.
template <typename Func>
bool Bind(platform::LibraryHandle library, const char* name, const std::string& path,
          Func* func, std::string* error) {
  void* symbol = platform::FindLibrarySymbol(library, name);
  if (symbol == nullptr) {
    *error = "the plug-in library '" + path + "' does not export '" + name + "'";
    return false;
  }
  *func = reinterpret_cast<Func>(symbol);
  return true;
}

}  // namespace

bool PluginLibrary::Load(const std::string& path, std::string* error) {
  Unload();
  platform::LibraryHandle library = platform::LoadLibraryFile(path);
  if (library == nullptr) {
    *error = "cannot load the plug-in library '" + path + "': " +
             platform::LastLibraryError();
    return false;
  }
  // Stored before binding so that the Unload on failure releases the library and clears the
  // pointers already bound. The || chain stops at the first missing export, which is the one the
  // error names.
  library_ = library;
  if (!Bind(library, hostapi::kOnLoadExport, path, &on_load, error) ||
      !Bind(library, hostapi::kOnUnLoadExport, path, &on_unload, error) ||
      !Bind(library, hostapi::kOnStartExport, path, &on_start, error) ||
      !Bind(library, hostapi::kRunExport, path, &run, error) ||
      !Bind(library, hostapi::kOnStopExport, path, &on_stop, error) ||
      !Bind(library, hostapi::kOnReceiveExport, path, &on_receive, error)) {
    Unload();
    return false;
  }
  return true;
}

// May be called repeatedly: without a library it only clears the pointers again.
void PluginLibrary::Unload() {
  if (library_ != nullptr) platform::UnloadLibrary(library_);
  library_ = nullptr;
  on_load = nullptr;
  on_unload = nullptr;
  on_start = nullptr;
  run = nullptr;
  on_stop = nullptr;
  on_receive = nullptr;
}

}  // namespace host
