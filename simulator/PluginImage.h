// What a plug-in library file is, read from its own headers before any
// program loads it: an ELF shared object (the Linux target) or a PE DLL
// (the Windows target), for which processor, and the names it exports.
// The host of each target loads only its own kind; a file of the other
// kind, or one without the plug-in's six exports, is refused with the
// reason before a run starts.  Any file may be given: a short, damaged or
// foreign file is told apart, never read past its end.
#ifndef SIMULATOR_PLUGINIMAGE_H_
#define SIMULATOR_PLUGINIMAGE_H_

#include <set>
#include <string>

namespace sim {

enum class RunTarget { kLinux, kWindows };

// "Linux" or "Windows".
const char* TargetName(RunTarget target);

enum class ImageFormat { kUnknown, kElf, kPe };

struct LibraryImage {
  ImageFormat format = ImageFormat::kUnknown;
  int bits = 0;              // 32 or 64
  int machine = 0;           // ELF e_machine, or PE Machine
  bool library = false;      // a shared object / DLL (not a program)
  std::set<std::string> exports;  // defined dynamic symbols / export names
  // "ELF 64-bit x86-64 shared object", "PE 32-bit i386 DLL", ...
  std::string Describe() const;
};

// Reads the headers of `bytes` (a whole file).  Returns false with the
// reason when they are not those of an ELF or PE image or are damaged;
// `image->format` tells what was recognised even then.
bool ReadLibraryImage(const std::string& bytes, LibraryImage* image, std::string* error);

// Checks that the file `path` is a plug-in library the host of `target`
// loads: the target's format and the host's processor (the simulator's
// own for Linux, 32-bit i386 for Windows), a library, with every export a
// strategy plug-in has.  Returns false with a message for the terminal.
bool CheckPluginLibrary(const std::string& path, RunTarget target, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_PLUGINIMAGE_H_
