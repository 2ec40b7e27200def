#include "PluginImage.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "hostapi/PluginExports.h"

namespace sim {
namespace {

// ELF (System V ABI)
constexpr std::uint32_t kElfClass32 = 1;
constexpr std::uint32_t kElfClass64 = 2;
constexpr std::uint32_t kElfLittleEndian = 1;
constexpr std::uint32_t kElfSharedObject = 3;  // ET_DYN
constexpr std::uint32_t kElfDynamicSymbols = 11;  // SHT_DYNSYM
constexpr std::uint32_t kElfGlobal = 1;
constexpr std::uint32_t kElfWeak = 2;
constexpr int kElfI386 = 3;
constexpr int kElfArm = 40;
constexpr int kElfX8664 = 62;
constexpr int kElfAarch64 = 183;

// PE/COFF
constexpr std::uint64_t kPeHeaderOffsetField = 0x3C;
constexpr std::uint32_t kPeDllFlag = 0x2000;  // IMAGE_FILE_DLL
constexpr std::uint32_t kPe32Magic = 0x10B;
constexpr std::uint32_t kPe32PlusMagic = 0x20B;
constexpr int kPeI386 = 0x14C;
constexpr int kPeX8664 = 0x8664;
constexpr int kPeArm64 = 0xAA64;
constexpr std::uint64_t kPeSectionHeaderSize = 40;

// Limits past which a header is taken for damaged rather than followed.
constexpr std::uint32_t kMaxNames = 1u << 20;
constexpr std::size_t kMaxNameLength = 4096;

const char* const kPluginExports[] = {
    hostapi::kOnLoadExport, hostapi::kOnUnLoadExport, hostapi::kOnStartExport,
    hostapi::kRunExport,    hostapi::kOnStopExport,   hostapi::kOnReceiveExport};

// The Linux host is a program of this build, for this machine.
constexpr int kNativeBits = static_cast<int>(sizeof(void*) * 8);
#if defined(__x86_64__)
constexpr int kNativeElfMachine = kElfX8664;
#elif defined(__i386__)
constexpr int kNativeElfMachine = kElfI386;
#elif defined(__aarch64__)
constexpr int kNativeElfMachine = kElfAarch64;
#elif defined(__arm__)
constexpr int kNativeElfMachine = kElfArm;
#else
constexpr int kNativeElfMachine = 0;  // not checked
#endif
// vexa-host.exe is a 32-bit program.
constexpr int kWindowsHostBits = 32;
constexpr int kWindowsHostMachine = kPeI386;

// Little-endian reads within the file; false past its end.
class Bytes {
 public:
  explicit Bytes(const std::string& data) : data_(data) {}
  std::uint64_t size() const { return data_.size(); }
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  bool Read(std::uint64_t offset, int length, std::uint64_t* value) const {
    if (!Has(offset, static_cast<std::uint64_t>(length))) return false;
    std::uint64_t v = 0;
    for (int i = length - 1; i >= 0; --i) {
      v = (v << 8) | static_cast<unsigned char>(data_[static_cast<std::size_t>(offset) + i]);
    }
    *value = v;
    return true;
  }
  bool U16(std::uint64_t offset, std::uint32_t* value) const { return Narrow(offset, 2, value); }
  bool U32(std::uint64_t offset, std::uint32_t* value) const { return Narrow(offset, 4, value); }
  // A NUL-terminated name starting at `offset`.
  bool Name(std::uint64_t offset, std::string* name) const {
    if (offset >= data_.size()) return false;
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t end = data_.find('\0', start);
    if (end == std::string::npos || end - start > kMaxNameLength) return false;
    *name = data_.substr(start, end - start);
    return true;
  }

 private:
  bool Narrow(std::uint64_t offset, int length, std::uint32_t* value) const {
    std::uint64_t v = 0;
    if (!Read(offset, length, &v)) return false;
    *value = static_cast<std::uint32_t>(v);
    return true;
  }
  const std::string& data_;
};

std::string MachineName(ImageFormat format, int machine) {
  if (format == ImageFormat::kElf) {
    switch (machine) {
      case kElfI386: return "i386";
      case kElfArm: return "ARM";
      case kElfX8664: return "x86-64";
      case kElfAarch64: return "AArch64";
    }
  } else if (format == ImageFormat::kPe) {
    switch (machine) {
      case kPeI386: return "i386";
      case kPeX8664: return "x86-64";
      case kPeArm64: return "ARM64";
    }
  }
  return "machine " + std::to_string(machine);
}

bool Damaged(const char* what, std::string* error) {
  *error = std::string("its ") + what + " lies outside the file or is damaged";
  return false;
}

bool ReadElf(const Bytes& bytes, LibraryImage* image, std::string* error) {
  image->format = ImageFormat::kElf;
  std::uint64_t elf_class = 0, data = 0;
  if (!bytes.Read(4, 1, &elf_class) || !bytes.Read(5, 1, &data)) return Damaged("header", error);
  if (elf_class != kElfClass32 && elf_class != kElfClass64) return Damaged("class", error);
  const bool wide = elf_class == kElfClass64;
  image->bits = wide ? 64 : 32;
  if (data != kElfLittleEndian) {
    *error = "it is a big-endian image";
    return false;
  }
  std::uint32_t type = 0, machine = 0, section_size = 0, sections = 0;
  std::uint64_t section_table = 0;
  if (!bytes.U16(16, &type) || !bytes.U16(18, &machine) ||
      !bytes.Read(wide ? 40 : 32, wide ? 8 : 4, &section_table) ||
      !bytes.U16(wide ? 58 : 46, &section_size) || !bytes.U16(wide ? 60 : 48, &sections)) {
    return Damaged("header", error);
  }
  image->machine = static_cast<int>(machine);
  image->library = type == kElfSharedObject;
  const std::uint32_t expected_section_size = wide ? 64 : 40;
  if (sections == 0) return true;  // no section table: nothing to list
  if (section_size != expected_section_size ||
      !bytes.Has(section_table, static_cast<std::uint64_t>(sections) * section_size)) {
    return Damaged("section table", error);
  }
  auto section_field = [&](std::uint32_t index, int offset32, int offset64, std::uint64_t* value) {
    const std::uint64_t base = section_table + static_cast<std::uint64_t>(index) * section_size;
    return bytes.Read(base + (wide ? offset64 : offset32), wide ? 8 : 4, value);
  };
  for (std::uint32_t s = 0; s < sections; ++s) {
    std::uint32_t section_type = 0;
    if (!bytes.U32(section_table + static_cast<std::uint64_t>(s) * section_size + 4, &section_type)) {
      return Damaged("section table", error);
    }
    if (section_type != kElfDynamicSymbols) continue;
    std::uint64_t offset = 0, size = 0, link = 0, entry_size = 0;
    std::uint32_t link32 = 0;
    if (!section_field(s, 16, 24, &offset) || !section_field(s, 20, 32, &size) ||
        !bytes.U32(section_table + static_cast<std::uint64_t>(s) * section_size + (wide ? 40 : 24),
                   &link32) ||
        !section_field(s, 36, 56, &entry_size)) {
      return Damaged("section table", error);
    }
    link = link32;
    const std::uint64_t symbol_size = wide ? 24 : 16;
    std::uint64_t strings = 0, strings_size = 0;
    if (entry_size != symbol_size || !bytes.Has(offset, size) || link >= sections ||
        !section_field(static_cast<std::uint32_t>(link), 16, 24, &strings) ||
        !section_field(static_cast<std::uint32_t>(link), 20, 32, &strings_size) ||
        !bytes.Has(strings, strings_size)) {
      return Damaged("dynamic symbol table", error);
    }
    for (std::uint64_t symbol = offset; symbol + symbol_size <= offset + size;
         symbol += symbol_size) {
      std::uint32_t name = 0, section_index = 0;
      std::uint64_t info = 0;
      if (!bytes.U32(symbol, &name) || !bytes.Read(symbol + (wide ? 4 : 12), 1, &info) ||
          !bytes.U16(symbol + (wide ? 6 : 14), &section_index)) {
        return Damaged("dynamic symbol table", error);
      }
      const std::uint64_t binding = info >> 4;
      if (section_index == 0 || (binding != kElfGlobal && binding != kElfWeak)) continue;
      std::string text;
      if (name >= strings_size || !bytes.Name(strings + name, &text)) {
        return Damaged("dynamic symbol names", error);
      }
      image->exports.insert(text);
    }
  }
  return true;
}

bool ReadPe(const Bytes& bytes, LibraryImage* image, std::string* error) {
  std::uint32_t header = 0;
  if (!bytes.U32(kPeHeaderOffsetField, &header) || !bytes.Has(header, 24)) {
    *error = "it has an MS-DOS header but no PE header";
    return false;
  }
  std::uint32_t signature = 0;
  bytes.U32(header, &signature);
  if (signature != 0x00004550) {  // "PE\0\0"
    *error = "it has an MS-DOS header but no PE header";
    return false;
  }
  image->format = ImageFormat::kPe;
  std::uint32_t machine = 0, sections = 0, optional_size = 0, flags = 0, magic = 0;
  const std::uint64_t coff = static_cast<std::uint64_t>(header) + 4;
  const std::uint64_t optional = coff + 20;
  if (!bytes.U16(coff, &machine) || !bytes.U16(coff + 2, &sections) ||
      !bytes.U16(coff + 16, &optional_size) || !bytes.U16(coff + 18, &flags) ||
      !bytes.U16(optional, &magic)) {
    return Damaged("header", error);
  }
  image->machine = static_cast<int>(machine);
  image->library = (flags & kPeDllFlag) != 0;
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return Damaged("optional header", error);
  const bool wide = magic == kPe32PlusMagic;
  image->bits = wide ? 64 : 32;
  std::uint32_t directories = 0, export_rva = 0;
  const std::uint64_t directory_table = optional + (wide ? 112 : 96);
  if (!bytes.U32(optional + (wide ? 108 : 92), &directories)) {
    return Damaged("optional header", error);
  }
  if (directories == 0) return true;
  if (directory_table + 8 > optional + optional_size || !bytes.U32(directory_table, &export_rva)) {
    return Damaged("data directories", error);
  }
  if (export_rva == 0) return true;  // exports nothing
  const std::uint64_t section_table = optional + optional_size;
  if (!bytes.Has(section_table, static_cast<std::uint64_t>(sections) * kPeSectionHeaderSize)) {
    return Damaged("section table", error);
  }
  auto file_offset = [&](std::uint32_t rva, std::uint64_t* offset) {
    for (std::uint32_t s = 0; s < sections; ++s) {
      const std::uint64_t entry = section_table + s * kPeSectionHeaderSize;
      std::uint32_t virtual_size = 0, address = 0, raw_size = 0, raw = 0;
      bytes.U32(entry + 8, &virtual_size);
      bytes.U32(entry + 12, &address);
      bytes.U32(entry + 16, &raw_size);
      bytes.U32(entry + 20, &raw);
      const std::uint64_t extent = virtual_size > raw_size ? virtual_size : raw_size;
      if (rva >= address && rva - address < extent) {
        *offset = static_cast<std::uint64_t>(raw) + (rva - address);
        return *offset < bytes.size();
      }
    }
    return false;
  };
  std::uint64_t directory = 0;
  std::uint32_t names = 0, name_table_rva = 0;
  std::uint64_t name_table = 0;
  if (!file_offset(export_rva, &directory) || !bytes.U32(directory + 24, &names) ||
      !bytes.U32(directory + 32, &name_table_rva)) {
    return Damaged("export directory", error);
  }
  if (names == 0) return true;
  if (names > kMaxNames || !file_offset(name_table_rva, &name_table) ||
      !bytes.Has(name_table, static_cast<std::uint64_t>(names) * 4)) {
    return Damaged("export name table", error);
  }
  for (std::uint32_t n = 0; n < names; ++n) {
    std::uint32_t name_rva = 0;
    std::uint64_t offset = 0;
    std::string name;
    if (!bytes.U32(name_table + static_cast<std::uint64_t>(n) * 4, &name_rva) ||
        !file_offset(name_rva, &offset) || !bytes.Name(offset, &name)) {
      return Damaged("export names", error);
    }
    image->exports.insert(name);
  }
  return true;
}

std::string ExpectedWindowsImage() {
  LibraryImage expected;
  expected.format = ImageFormat::kPe;
  expected.bits = kWindowsHostBits;
  expected.machine = kWindowsHostMachine;
  expected.library = true;
  return expected.Describe();
}

std::string ExpectedLinuxImage() {
  LibraryImage expected;
  expected.format = ImageFormat::kElf;
  expected.bits = kNativeBits;
  expected.machine = kNativeElfMachine;
  expected.library = true;
  return expected.Describe();
}

// "an ELF ..." / "a PE ...".
std::string WithArticle(const std::string& description) {
  return (description.compare(0, 3, "ELF") == 0 ? "an " : "a ") + description;
}

}  // namespace

const char* TargetName(RunTarget target) {
  return target == RunTarget::kWindows ? "Windows" : "Linux";
}

std::string LibraryImage::Describe() const {
  if (format == ImageFormat::kUnknown) return "no ELF or PE image";
  const bool elf = format == ImageFormat::kElf;
  std::string text = elf ? "ELF" : "PE";
  if (bits != 0) text += " " + std::to_string(bits) + "-bit";
  if (machine != 0) text += " " + MachineName(format, machine);
  if (elf) return text + (library ? " shared object" : " program");
  return text + (library ? " DLL" : " program");
}

bool ReadLibraryImage(const std::string& data, LibraryImage* image, std::string* error) {
  *image = LibraryImage();
  const Bytes bytes(data);
  if (data.compare(0, 4, "\x7f" "ELF") == 0) return ReadElf(bytes, image, error);
  if (data.compare(0, 2, "MZ") == 0) return ReadPe(bytes, image, error);
  *error = "it starts with neither the ELF nor the MZ signature";
  return false;
}

bool CheckPluginLibrary(const std::string& path, RunTarget target, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    *error = "cannot read the plug-in library " + path;
    return false;
  }
  LibraryImage image;
  std::string why;
  const bool readable = ReadLibraryImage(data, &image, &why);
  const bool windows = target == RunTarget::kWindows;
  const std::string wanted = windows ? ExpectedWindowsImage() : ExpectedLinuxImage();
  const std::string prefix = "the plug-in library " + path + " ";
  if (image.format == ImageFormat::kUnknown) {
    *error = prefix + "is not a library of either target (" + why + "); the " +
             TargetName(target) + " host loads " + WithArticle(wanted);
    return false;
  }
  if (windows && image.format == ImageFormat::kElf) {
    *error = prefix + "is a Linux library (" + image.Describe() +
             "), not a Windows DLL: vexa-host.exe under Wine loads " + WithArticle(wanted) +
             " (scripts/build-windows.sh builds build-win32/strategyplugins/marketmaker/"
             "vexaautomarketserver.dll)";
    return false;
  }
  if (!windows && image.format == ImageFormat::kPe) {
    *error = prefix + "is a Windows DLL (" + image.Describe() +
             "), not a Linux library: give --target windows to rehearse it with vexa-host.exe "
             "under Wine";
    return false;
  }
  if (!readable) {
    *error = prefix + "is a damaged " + image.Describe() + ": " + why;
    return false;
  }
  const int bits = windows ? kWindowsHostBits : kNativeBits;
  const int machine = windows ? kWindowsHostMachine : kNativeElfMachine;
  if (image.bits != bits || (machine != 0 && image.machine != machine) || !image.library) {
    *error = prefix + "is " + WithArticle(image.Describe()) + "; the " + TargetName(target) +
             " host loads " + WithArticle(wanted);
    return false;
  }
  std::vector<std::string> missing;
  for (const char* name : kPluginExports) {
    if (image.exports.count(name) == 0) missing.push_back(name);
  }
  if (!missing.empty()) {
    std::string names, all;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    for (const char* name : kPluginExports) all += (all.empty() ? "" : ", ") + std::string(name);
    *error = prefix + (missing.size() == std::size(kPluginExports)
                           ? "exports none of a strategy plug-in's entry points (" + all + ")"
                           : "does not export " + names + ": a strategy plug-in exports " + all);
    return false;
  }
  return true;
}

}  // namespace sim
