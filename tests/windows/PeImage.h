// The export and import tables of a Windows image (.dll, .exe), as the
// mingw objdump prints them ("objdump -p").
#ifndef TESTS_WINDOWS_PEIMAGE_H_
#define TESTS_WINDOWS_PEIMAGE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace wintest {

struct PeImage {
  // The names of the export name table, as stored.
  std::set<std::string> exports;
  // Per imported DLL (its name as stored), the names imported from it.
  std::map<std::string, std::vector<std::string>> imports;
};

// Reads the tables from the text "objdump -p" printed.
PeImage ParseObjdumpTables(const std::string& text);

// Runs `objdump` -p on `image`.  Returns false with a message when the
// program fails or prints no image header.
bool ReadPeImage(const std::string& objdump, const std::string& image, PeImage* tables,
                 std::string* error);

// True for a name as a 32-bit compiler decorates it for __stdcall or
// __cdecl: a leading underscore or an "@N" suffix.
bool IsDecoratedName(const std::string& name);

// True for a DLL of Windows itself, whatever the case of its name.
bool IsWindowsSystemDll(const std::string& dll);

// The DLLs that IsWindowsSystemDll accepts, upper case.
const std::set<std::string>& WindowsSystemDlls();

}  // namespace wintest

#endif  // TESTS_WINDOWS_PEIMAGE_H_
