// Libraries loaded at run time and their symbols, looked up by name.
#ifndef PLATFORM_DYNAMIC_LIBRARY_H_
#define PLATFORM_DYNAMIC_LIBRARY_H_

#include <string>

namespace platform {

// Opaque handle of a loaded library; nullptr means none.
using LibraryHandle = void*;

// Returns the file name of the shared library with the given base name on
// this target: "qrydll" gives "libqrydll.so" on POSIX, "qrydll.dll" on
// Windows.
std::string SharedLibraryFileName(const std::string& base_name);

// Loads the library `file_name` through the normal library search path (or
// from the path, when it holds a directory).  Returns nullptr on failure;
// LastLibraryError() then tells why.
LibraryHandle LoadLibraryFile(const std::string& file_name);

// Returns the handle of `file_name` when that library is already loaded in
// the process, without loading it; nullptr otherwise.  A bare file name
// matches the library wherever it was loaded from, as on Windows.
LibraryHandle FindLoadedLibrary(const std::string& file_name);

// Returns the address of the exported symbol `name`, or nullptr.
void* FindLibrarySymbol(LibraryHandle library, const char* name);

// Releases a handle returned by LoadLibraryFile or FindLoadedLibrary.
void UnloadLibrary(LibraryHandle library);

// The system's text for the last failed load or lookup of this thread.
std::string LastLibraryError();

}  // namespace platform

#endif  // PLATFORM_DYNAMIC_LIBRARY_H_
