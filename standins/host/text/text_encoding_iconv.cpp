// iconv-based conversions (glibc).
#include "text/TextEncoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Owns one iconv descriptor.
class Converter {
 public:
  Converter(const std::string& from, const std::string& to)
      : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `input`.  With `lenient`, a bad sequence is skipped a
  // byte at a time and written as '?'; otherwise it fails the call.
  bool Run(const std::string& input, bool lenient, std::string* output) {
    output->clear();
    std::vector<char> in(input.begin(), input.end());
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char chunk[1024];
    while (in_left > 0) {
      char* out_ptr = chunk;
      std::size_t out_left = sizeof chunk;
      std::size_t rc = ::iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      output->append(chunk, sizeof chunk - out_left);
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      if (!lenient) return false;
      // EILSEQ or EINVAL (a sequence cut off at the end): skip one byte.
      output->push_back('?');
      ++in_ptr;
      --in_left;
      ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* out_ptr = chunk;
    std::size_t out_left = sizeof chunk;
    ::iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
    output->append(chunk, sizeof chunk - out_left);
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

bool ConvertTextStrict(const std::string& input, const std::string& from,
                       const std::string& to, std::string* output) {
  Converter converter(from, to);
  if (!converter.ok()) return false;
  return converter.Run(input, false, output);
}

std::string ConvertTextForDisplay(const std::string& input, const std::string& from,
                                  const std::string& to) {
  Converter converter(from, to);
  if (!converter.ok()) return input;
  std::string output;
  converter.Run(input, true, &output);
  return output;
}

std::string TerminalEncoding() {
  // Reads the locale's character set without changing the process's
  // locale for anything but LC_CTYPE, and restores it afterwards.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = previous != nullptr ? previous : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* name = ::nl_langinfo(CODESET);
    if (name != nullptr) codeset = name;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII") {
    return kUtf8Encoding;
  }
  return codeset;
}

}  // namespace host
