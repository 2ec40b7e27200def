// Conversions between the system's code page 936 (GBK), the UTF-8 of the
// host's configuration files and the terminal's encoding.  Only the host's
// display and its configuration are converted; the plug-in's texts are
// stored and handed on as they are.
#ifndef STANDINS_HOST_TEXT_TEXTENCODING_H_
#define STANDINS_HOST_TEXT_TEXTENCODING_H_

#include <string>

namespace host {

constexpr const char kGbkEncoding[] = "GBK";
constexpr const char kUtf8Encoding[] = "UTF-8";

// Converts `input` from `from` to `to` exactly.  Returns false (output
// unspecified) when the encodings are unknown or a byte sequence is
// invalid or has no equivalent.
bool ConvertTextStrict(const std::string& input, const std::string& from,
                       const std::string& to, std::string* output);

// Converts `input` for display: a sequence that is invalid or has no
// equivalent becomes '?'.  Unknown encodings give the input unchanged.
std::string ConvertTextForDisplay(const std::string& input, const std::string& from,
                                  const std::string& to);

// The encoding of the terminal.  Linux: from the process's locale (LANG,
// LC_ALL, LC_CTYPE); UTF-8 when the locale names plain ASCII or none.
// Windows: the console's output code page ("GBK", "UTF-8" or "CP<n>"); when
// standard output is no console (a file, a pipe), the system's ANSI code
// page, in which Windows tools read a text file.
std::string TerminalEncoding();

}  // namespace host

#endif  // STANDINS_HOST_TEXT_TEXTENCODING_H_
