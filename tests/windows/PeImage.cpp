/*
 * Runs objdump on a Windows image and turns the text it prints into sets of exported and imported
 * names. ReadPeImage starts the program under a time limit and hands its output to
 * ParseObjdumpTables, a line scanner that remembers which table it is in. The name checks at the
 * end stand apart and need no objdump.
 */
#include "PeImage.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "BoundedRun.h"

namespace wintest {
namespace {

// The headings of objdump's tables.
const char kExportNamesHeading[] = "[Ordinal/Name Pointer] Table";
const char kImportDllPrefix[] = "DLL Name: ";
const char kImportColumnsPrefix[] = "vma:";
// What "objdump -p" prints for every PE image it reads.
const char kPeHeaderMark[] = "ImageBase";
constexpr int kObjdumpTimeoutMs = 30000;

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string LastWord(const std::string& line) {
  const std::string trimmed = Trim(line);
  const std::size_t blank = trimmed.find_last_of(" \t");
  return blank == std::string::npos ? trimmed : trimmed.substr(blank + 1);
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values other
// than EOF.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

PeImage ParseObjdumpTables(const std::string& text) {
  PeImage tables;
  enum class Table { kNone, kExportNames, kImportNames };
  Table table = Table::kNone;
  std::string dll;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trim(line);
    // A blank line closes the current table, so the text between tables is never taken for names.
    if (trimmed.empty()) {
      table = Table::kNone;
      continue;
    }
    if (trimmed.compare(0, sizeof kExportNamesHeading - 1, kExportNamesHeading) == 0) {
      table = Table::kExportNames;
      continue;
    }
    if (trimmed.compare(0, sizeof kImportDllPrefix - 1, kImportDllPrefix) == 0) {
      dll = Trim(trimmed.substr(sizeof kImportDllPrefix - 1));
      // The lookup alone creates the entry, so a DLL stays listed even when no names follow it.
      tables.imports[dll];
      table = Table::kImportNames;
      continue;
    }
    // Rows of the Export Address Table also start with '[', so the table state must be checked
    // too. In the name table "[   0] OnLoad" yields "OnLoad".
    if (table == Table::kExportNames && trimmed[0] == '[') {
      tables.exports.insert(LastWord(trimmed));
    } else if (table == Table::kImportNames &&
               trimmed.compare(0, sizeof kImportColumnsPrefix - 1, kImportColumnsPrefix) != 0) {
      tables.imports[dll].push_back(LastWord(trimmed));
    }
  }
  return tables;
}

bool ReadPeImage(const std::string& objdump, const std::string& image, PeImage* tables,
                 std::string* error) {
  sim::RunRequest request;
  request.argv = {objdump, "-p", image};
  request.timeout_ms = kObjdumpTimeoutMs;
  const sim::RunResult run = sim::RunBounded(request);
  // A successful exit is not enough: output without the header mark is refused too, and *tables
  // then stays untouched.
  if (!run.ok() || run.output.find(kPeHeaderMark) == std::string::npos) {
    *error = objdump + " -p " + image + ": " + run.Describe();
    return false;
  }
  *tables = ParseObjdumpTables(run.output);
  return true;
}

// An empty name counts as decorated, so a blank entry fails a check for plain names.
bool IsDecoratedName(const std::string& name) {
  return name.empty() || name[0] == '_' || name.find('@') != std::string::npos;
}

const std::set<std::string>& WindowsSystemDlls() {
  // What the plug-in and the stand-ins may need of Windows: the kernel and
  // the C runtime, the registry, sockets and adapters, and the shell.
  static const std::set<std::string> dlls = {
      "KERNEL32.DLL", "ADVAPI32.DLL", "MSVCRT.DLL", "WS2_32.DLL",
      "IPHLPAPI.DLL", "USER32.DLL",   "SHELL32.DLL",
  };
  return dlls;
}

bool IsWindowsSystemDll(const std::string& dll) {
  // The set holds upper-case names, so "kernel32.dll" is looked up as "KERNEL32.DLL".
  return WindowsSystemDlls().count(Upper(dll)) != 0;
}

}  // namespace wintest
