// What a plug-in file is, read from its headers: the real libraries of
// this build, small Windows images made here, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "PluginImage.h"
#include "hostapi/PluginExports.h"
#include "os/RunFiles.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Builds small Windows images byte by byte and gives them, beside the libraries of this build, to
// ReadLibraryImage, which takes bytes, and CheckPluginLibrary, which takes a path. MakePe turns a
// PeShape into a well formed image by way of Put. The damage tests then cut that image short or
// overwrite one field of it, so their offsets depend on MakePe's layout. The order of the names
// below matters as well, because one test removes an export by its position.
const std::vector<std::string> kPluginExports = {
    hostapi::kOnLoadExport, hostapi::kOnUnLoadExport, hostapi::kOnStartExport,
    hostapi::kRunExport,    hostapi::kOnStopExport,   hostapi::kOnReceiveExport};

using simtest::ReadFile;

// Writes the low byte first, as PE headers need: 0x14C in two bytes becomes 4C 01. The string
// grows with zeros when the field lies past its end; otherwise its length stays the same.
void Put(std::string* image, std::size_t offset, std::uint64_t value, int bytes) {
  if (image->size() < offset + bytes) image->resize(offset + bytes, '\0');
  for (int i = 0; i < bytes; ++i) (*image)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The defaults describe a 32-bit DLL without exports. machine and wide are independent, so a
// 64-bit image needs both set.
struct PeShape {
  int machine = 0x14C;  // i386
  bool wide = false;    // PE32+
  bool dll = true;
  std::vector<std::string> exports;
};

// A Windows image as a linker lays one out: MS-DOS header, PE header,
// optional header with 16 data directories, one section holding the
// export directory, its name table and the names.
std::string MakePe(const PeShape& shape) {
  // The PE signature is at 0x40, the COFF header at 0x44 and the optional header at 0x58. The
  // tests below use these numbers directly.
  const std::size_t header = 0x40, coff = header + 4, optional = coff + 20;
  // Sixteen directories of 8 bytes take 128 bytes, after 96 bytes of fixed fields in PE32 or 112
  // in PE32+: 224 or 240.
  const std::size_t optional_size = shape.wide ? 240 : 224;
  const std::size_t sections = optional + optional_size;
  // The section starts at 0x200 in the file and at 0x1000 in memory, so RVA 0x1028 is found at
  // file offset 0x228.
  const std::uint32_t rva = 0x1000, raw = 0x200;
  std::string image(raw, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  Put(&image, 0x3C, header, 4);
  image.replace(header, 4, std::string("PE\0\0", 4));
  Put(&image, coff, static_cast<std::uint64_t>(shape.machine), 2);
  Put(&image, coff + 2, 1, 2);  // one section
  Put(&image, coff + 16, optional_size, 2);
  // 0x0002 marks an executable image and 0x2000 a DLL; without the second the file is a program.
  Put(&image, coff + 18, 0x0002 | (shape.dll ? 0x2000 : 0), 2);
  Put(&image, optional, shape.wide ? 0x20B : 0x10B, 2);
  Put(&image, optional + (shape.wide ? 108 : 92), 16, 4);
  const std::size_t directories = optional + (shape.wide ? 112 : 96);
  // The section: the export directory (40 bytes), the name RVAs, the names.
  std::string section(40, '\0');
  const std::uint32_t names_rva = rva + 40;
  Put(&section, 24, shape.exports.size(), 4);
  Put(&section, 32, names_rva, 4);
  // Room for the whole table of name RVAs is reserved first, so the names appended below come
  // after it.
  std::size_t name_at = 40 + 4 * shape.exports.size();
  section.resize(name_at, '\0');
  for (std::size_t i = 0; i < shape.exports.size(); ++i) {
    // The section's size before the append is where the name will start. With six exports the
    // first is at 40 + 24 = 64, which is RVA 0x1040.
    Put(&section, 40 + 4 * i, rva + section.size(), 4);
    section += shape.exports[i] + std::string(1, '\0');
  }
  // Without exports the directory entry stays zero, which is how an image says it has no export
  // directory.
  if (!shape.exports.empty()) {
    Put(&image, directories, rva, 4);
    Put(&image, directories + 4, section.size(), 4);
  }
  Put(&image, sections + 8, section.size(), 4);   // virtual size
  Put(&image, sections + 12, rva, 4);              // virtual address
  Put(&image, sections + 16, section.size(), 4);   // raw size
  Put(&image, sections + 20, raw, 4);              // raw pointer
  image.resize(raw, '\0');
  return image + section;
}

std::string WriteFixture(const std::string& folder, const std::string& name,
                         const std::string& bytes) {
  const std::string path = folder + "/" + name;
  std::string error;
  EXPECT_TRUE(sim::WritePrivateFile(path, bytes, &error)) << error;
  return path;
}

TEST(PluginImage, ReadsTheLibrariesOfThisBuild) {
  sim::LibraryImage image;
  std::string error;
  ASSERT_TRUE(sim::ReadLibraryImage(ReadFile(VEXA_PLUGIN_LIBRARY), &image, &error)) << error;
  EXPECT_EQ(sim::ImageFormat::kElf, image.format);
  // The plug-in is built for the same word size as this test, so the size of a pointer gives the
  // expected bits.
  EXPECT_EQ(static_cast<int>(sizeof(void*) * 8), image.bits);
  EXPECT_TRUE(image.library);
  for (const std::string& name : kPluginExports) EXPECT_EQ(1u, image.exports.count(name)) << name;
  EXPECT_TRUE(sim::CheckPluginLibrary(VEXA_PLUGIN_LIBRARY, sim::RunTarget::kLinux, &error))
      << error;
}

TEST(PluginImage, ReadsTheExportsOfAWindowsDll) {
  PeShape shape;
  shape.exports = kPluginExports;
  shape.exports.push_back("SomethingElse");
  sim::LibraryImage image;
  std::string error;
  ASSERT_TRUE(sim::ReadLibraryImage(MakePe(shape), &image, &error)) << error;
  EXPECT_EQ(sim::ImageFormat::kPe, image.format);
  EXPECT_EQ(32, image.bits);
  EXPECT_EQ(0x14C, image.machine);
  EXPECT_TRUE(image.library);
  // Compares the whole set, so a name read wrongly or an extra one fails as well as a missing one.
  EXPECT_EQ(std::set<std::string>(shape.exports.begin(), shape.exports.end()), image.exports);
  EXPECT_EQ("PE 32-bit i386 DLL", image.Describe());
}

// Each file is refused for the target with the reason it is not that
// target's plug-in; the good ones pass.
TEST(PluginImage, RefusesALibraryOfTheWrongKindWithTheReason) {
  const std::string folder = simtest::NewTempFolder("plugin-image");
  ASSERT_FALSE(folder.empty());
  PeShape plugin;
  plugin.exports = kPluginExports;
  PeShape without_run = plugin;
  // Position 3 is the Run export in kPluginExports; reordering that list would remove another
  // name.
  without_run.exports.erase(without_run.exports.begin() + 3);
  PeShape wide = plugin;
  wide.machine = 0x8664;
  wide.wide = true;
  PeShape program = plugin;
  program.dll = false;
  const std::string elf = ReadFile(VEXA_PLUGIN_LIBRARY);
  // says is a part of the expected message, not all of it. The ELF row stops before the word size,
  // which depends on the build.
  const struct {
    const char* name;
    std::string bytes;
    sim::RunTarget target;
    const char* says;  // "" = accepted
  } cases[] = {
      {"plugin.dll", MakePe(plugin), sim::RunTarget::kWindows, ""},
      {"plugin.dll", MakePe(plugin), sim::RunTarget::kLinux,
       "is a Windows DLL (PE 32-bit i386 DLL), not a Linux library: give --target windows"},
      {"plugin.so", elf, sim::RunTarget::kWindows, "is a Linux library (ELF "},
      {"norun.dll", MakePe(without_run), sim::RunTarget::kWindows,
       "does not export Run: a strategy plug-in exports OnLoad, OnUnLoad, OnStart, Run, OnStop, "
       "OnReceive"},
      {"none.dll", MakePe(PeShape()), sim::RunTarget::kWindows,
       "exports none of a strategy plug-in's entry points"},
      {"qrydll.so", ReadFile(VEXA_QRYDLL_LIBRARY), sim::RunTarget::kLinux,
       "exports none of a strategy plug-in's entry points"},
      {"wide.dll", MakePe(wide), sim::RunTarget::kWindows,
       "is a PE 64-bit x86-64 DLL; the Windows host loads a PE 32-bit i386 DLL"},
      {"program.exe", MakePe(program), sim::RunTarget::kWindows, "is a PE 32-bit i386 program"},
      {"notes.txt", "plain text\n", sim::RunTarget::kLinux,
       "is not a library of either target (it starts with neither the ELF nor the MZ signature)"},
      {"empty.dll", "", sim::RunTarget::kWindows, "is not a library of either target"},
      {"dos.exe", std::string("MZ") + std::string(0x40, '\0'), sim::RunTarget::kWindows,
       "no PE header"},
  };
  for (const auto& c : cases) {
    const std::string path = WriteFixture(folder, c.name, c.bytes);
    std::string error;
    const bool accepted = sim::CheckPluginLibrary(path, c.target, &error);
    if (*c.says == '\0') {
      EXPECT_TRUE(accepted) << c.name << ": " << error;
      continue;
    }
    EXPECT_FALSE(accepted) << c.name;
    EXPECT_NE(std::string::npos, error.find(c.says)) << c.name << ": " << error;
    // The message has to name the file as well as the reason.
    EXPECT_NE(std::string::npos, error.find(path)) << error;
  }
  std::string error;
  EXPECT_FALSE(sim::CheckPluginLibrary(folder + "/missing.so", sim::RunTarget::kLinux, &error));
}

// A file cut short anywhere is told apart, never read past its end
// (the sanitized build checks every read).
TEST(PluginImage, RefusesEveryTruncatedCopy) {
  PeShape plugin;
  plugin.exports = kPluginExports;
  for (const std::string& whole : {ReadFile(VEXA_PLUGIN_LIBRARY), MakePe(plugin)}) {
    // 0x227 is the longest fixed length below, so both files have to be longer for each cut to
    // shorten them.
    ASSERT_GT(whole.size(), 0x227u);
    // Many cuts fall on the borders of MakePe's headers: 0x40, 0x44 and 0x58 end just before the
    // next header starts, 0x200 drops the section, and 0x227 leaves the 40-byte export directory
    // one byte short.
    std::vector<std::size_t> lengths = {0, 1, 2, 4, 5, 16, 24, 52, 63, 64, 0x40, 0x44, 0x58, 0x98,
                                        0x100, 0x1FF, 0x200, 0x227};
    for (std::size_t n = 1; n < 64; ++n) lengths.push_back(whole.size() * n / 64);
    // In the made image the last byte is the zero that ends the last name, so even that loss has
    // to be noticed.
    lengths.push_back(whole.size() - 1);
    for (std::size_t length : lengths) {
      if (length >= whole.size()) continue;
      sim::LibraryImage image;
      std::string error;
      const bool read = sim::ReadLibraryImage(whole.substr(0, length), &image, &error);
      // What could be read before the cut never lists all the exports.
      if (read) {
        // A cut file may still be readable in part; it passes only if at least one plug-in export
        // is missing from the list.
        bool all = true;
        for (const std::string& name : kPluginExports) all = all && image.exports.count(name) != 0;
        EXPECT_FALSE(all) << "cut at " << length;
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

// Headers whose offsets and counts point anywhere are refused as damaged.
TEST(PluginImage, RefusesHeadersThatPointOutsideTheFile) {
  PeShape plugin;
  plugin.exports = kPluginExports;
  const std::string pe = MakePe(plugin);
  const std::string elf = ReadFile(VEXA_PLUGIN_LIBRARY);
  // Byte 4 of an ELF file is its class, and 2 means 64-bit. The header fields then sit at other
  // offsets, and the section table's offset is 8 bytes wide instead of 4.
  const bool wide_elf = elf.size() > 4 && elf[4] == 2;
  // 0x44 is the COFF header and 0x200 the export directory of MakePe's image. Values near the top
  // of 32 bits test the range checks: 0xFFFFFFF0 + 24 kept in 32 bits would wrap round to 8 and
  // seem to lie inside the file.
  const struct {
    const std::string* base;
    std::size_t offset;
    int bytes;
    std::uint64_t value;
    const char* says;
  } cases[] = {
      {&pe, 0x3C, 4, 0xFFFFFFF0u, "no PE header"},
      {&pe, 0x44 + 2, 2, 0xFFFF, "section table"},        // number of sections
      {&pe, 0x44 + 16, 2, 0xFFFF, "section table"},       // optional header size
      {&pe, 0x200 + 24, 4, 0xFFFFFFFFu, "export name table"},  // number of names
      {&pe, 0x200 + 32, 4, 0x7FFFFFFFu, "export name table"},
      {&pe, 0x200 + 40, 4, 0x7FFFFFFFu, "export names"},  // the first name
      {&elf, wide_elf ? 40u : 32u, wide_elf ? 8 : 4, 0xFFFFFFF0u, "section table"},
      {&elf, wide_elf ? 60u : 48u, 2, 0xFFFF, "section table"},  // number of sections
      {&elf, wide_elf ? 58u : 46u, 2, 7, "section table"},       // section header size
  };
  for (const auto& c : cases) {
    // Each case damages its own copy, so exactly one field is wrong and the message can be tied to
    // it.
    std::string bytes = *c.base;
    Put(&bytes, c.offset, c.value, c.bytes);
    sim::LibraryImage image;
    std::string error;
    EXPECT_FALSE(sim::ReadLibraryImage(bytes, &image, &error)) << "offset " << c.offset;
    EXPECT_NE(std::string::npos, error.find(c.says)) << "offset " << c.offset << ": " << error;
  }
}

}  // namespace
