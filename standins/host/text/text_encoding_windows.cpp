// Windows conversions through UTF-16 (MultiByteToWideChar and
// WideCharToMultiByte).  Encodings are named as on Linux: "GBK" (code page
// 936), "UTF-8" (65001), and "CP<n>" for any other code page the system
// knows, e.g. "CP437".
#include "text/TextEncoding.h"

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace host {
namespace {

constexpr UINT kGbkCodePage = 936;
constexpr UINT kUtf8CodePage = 65001;
constexpr char kCodePagePrefix[] = "CP";
constexpr char kReplacement = '?';

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

// The code page named `name`, or 0 when the name or the code page is
// unknown.
UINT CodePageOf(const std::string& name) {
  if (SameName(name, kGbkEncoding) || SameName(name, "CP936")) return kGbkCodePage;
  if (SameName(name, kUtf8Encoding) || SameName(name, "UTF8")) return kUtf8CodePage;
  const std::size_t prefix = sizeof kCodePagePrefix - 1;
  if (name.size() <= prefix || !SameName(name.substr(0, prefix), kCodePagePrefix)) return 0;
  const std::string digits = name.substr(prefix);
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  errno = 0;
  const unsigned long number = std::strtoul(digits.c_str(), nullptr, 10);
  if (errno != 0 || number == 0 || number > 65535) return 0;
  const UINT code_page = static_cast<UINT>(number);
  return ::IsValidCodePage(code_page) ? code_page : 0;
}

// `bytes` of `code_page` as UTF-16; false when a sequence is invalid.
bool ToWide(UINT code_page, const char* bytes, int size, std::wstring* wide) {
  wide->clear();
  if (size == 0) return true;
  const int needed =
      ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
  if (needed <= 0) return false;
  wide->resize(static_cast<std::size_t>(needed));
  return ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, size, &(*wide)[0],
                               needed) == needed;
}

// UTF-16 `wide` in `code_page`; false when a character has no equivalent
// there (no best-fit look-alikes, no default character).
bool FromWide(UINT code_page, const wchar_t* wide, int size, std::string* bytes) {
  bytes->clear();
  if (size == 0) return true;
  // Code page 65001 refuses a default character and reports unpaired
  // surrogates by itself.
  const bool utf8 = code_page == kUtf8CodePage;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used_default_out = utf8 ? nullptr : &used_default;
  const int needed =
      ::WideCharToMultiByte(code_page, flags, wide, size, nullptr, 0, nullptr, used_default_out);
  if (needed <= 0 || used_default) return false;
  bytes->resize(static_cast<std::size_t>(needed));
  return ::WideCharToMultiByte(code_page, flags, wide, size, &(*bytes)[0], needed, nullptr,
                               used_default_out) == needed &&
         !used_default;
}

// The length of the character that begins at `at`: the form of a UTF-8
// lead byte, or a lead byte and its trail byte in a double-byte code page.
// A sequence cut off by the end is as long as what is left.
std::size_t CharacterLength(UINT code_page, const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (code_page == kUtf8CodePage) {
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    }
  } else if (::IsDBCSLeadByteEx(code_page, lead)) {
    length = 2;
  }
  return length <= text.size() - at ? length : text.size() - at;
}

// `input` as UTF-16, each character that is invalid in `code_page` (taken a
// byte at a time) written as '?'.
std::wstring ToWideForDisplay(UINT code_page, const std::string& input) {
  std::wstring wide;
  if (ToWide(code_page, input.data(), static_cast<int>(input.size()), &wide)) return wide;
  wide.clear();
  std::wstring piece;
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t length = CharacterLength(code_page, input, at);
    if (ToWide(code_page, input.data() + at, static_cast<int>(length), &piece)) {
      wide += piece;
      at += length;
    } else {
      wide += static_cast<wchar_t>(kReplacement);
      at += 1;
    }
  }
  return wide;
}

// UTF-16 `wide` in `code_page`, each character without an equivalent
// written as '?'.
std::string FromWideForDisplay(UINT code_page, const std::wstring& wide) {
  std::string output;
  if (FromWide(code_page, wide.data(), static_cast<int>(wide.size()), &output)) return output;
  output.clear();
  std::string piece;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t length = 1;
    if (at + 1 < wide.size() && IS_HIGH_SURROGATE(wide[at]) && IS_LOW_SURROGATE(wide[at + 1])) {
      length = 2;
    }
    if (FromWide(code_page, wide.data() + at, static_cast<int>(length), &piece)) {
      output += piece;
    } else {
      output += kReplacement;
    }
    at += length;
  }
  return output;
}

bool FitsInInt(const std::string& text) {
  return text.size() <= static_cast<std::size_t>(INT_MAX / 2);
}

}  // namespace

bool ConvertTextStrict(const std::string& input, const std::string& from,
                       const std::string& to, std::string* output) {
  const UINT from_page = CodePageOf(from);
  const UINT to_page = CodePageOf(to);
  if (from_page == 0 || to_page == 0 || !FitsInInt(input)) return false;
  std::wstring wide;
  if (!ToWide(from_page, input.data(), static_cast<int>(input.size()), &wide)) return false;
  return FromWide(to_page, wide.data(), static_cast<int>(wide.size()), output);
}

std::string ConvertTextForDisplay(const std::string& input, const std::string& from,
                                  const std::string& to) {
  const UINT from_page = CodePageOf(from);
  const UINT to_page = CodePageOf(to);
  if (from_page == 0 || to_page == 0 || !FitsInInt(input)) return input;
  return FromWideForDisplay(to_page, ToWideForDisplay(from_page, input));
}

// A console shows bytes in its output code page.  Output that goes to a
// file or a pipe is read later by the desk's own tools, which take a text
// file in the system's ANSI code page (936 on a Chinese Windows).
std::string TerminalEncoding() {
  UINT code_page = 0;
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode)) {
    code_page = ::GetConsoleOutputCP();
  }
  if (code_page == 0) code_page = ::GetACP();
  if (code_page == kGbkCodePage) return kGbkEncoding;
  if (code_page == kUtf8CodePage) return kUtf8Encoding;
  return kCodePagePrefix + std::to_string(code_page);
}

}  // namespace host
