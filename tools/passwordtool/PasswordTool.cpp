/*
 * Turns one line of input into its enciphered or deciphered form and reports the outcome as an
 * exit status. RunPasswordTool drives the work: ParseArguments fills an Invocation, ReadOneLine
 * takes the text, and Encrypt or Decrypt checks it before calling the cipher. Input is not touched
 * until the command line has been accepted. A step that fails writes its own message, so its
 * caller just passes the status on. The streams are parameters, and no state is kept between runs.
 */
#include "PasswordTool.h"

#include <cstddef>
#include <istream>
#include <ostream>

#include "crypto/PasswordCipher.h"
#include "shared/CommandLine.h"

namespace {

const char kProgramName[] = "vexa-password";
const char kCommandEncrypt[] = "encrypt";
const char kCommandDecrypt[] = "decrypt";
const char kOptionKey[] = "--key";
// Matched as a prefix; its length also tells where the value starts in the argument.
const char kOptionKeyWithValue[] = "--key=";
const char kOptionHelp[] = "--help";
const char kOptionHelpShort[] = "-h";

const char kUsage[] =
    "Usage: vexa-password encrypt [--key KEY]\n"
    "       vexa-password decrypt [--key KEY]\n"
    "       vexa-password -h | --help | --version\n"
    "\n"
    "encrypt    reads a password (at most 16 bytes) as one line of standard\n"
    "           input and prints its cipher text, the 32 upper-case\n"
    "           hexadecimal digits that if-config.xml stores as db.password.\n"
    "decrypt    reads such a cipher text as one line of standard input and\n"
    "           prints the password it holds.\n"
    "--key KEY  the key text (at most 15 bytes), as db.encryptkey gives it.\n"
    "           Absent or empty, the installation's default key is used: the\n"
    "           environment variable VEXA_PASSWORD_KEY when set, otherwise\n"
    "           the built-in key.\n"
    "\n"
    "The password is read from standard input only, never from the command\n"
    "line, where other users of the machine could see it.  At a terminal\n"
    "the tool prompts on standard error and does not show what is typed.\n"
    "A trailing CR/LF is removed.  Exit status: 0 done, 1 bad input, 2 bad\n"
    "command line.\n";

const char kSeeHelp[] = "Run 'vexa-password --help' for usage.";
const char kNoCommand[] = "no command given: use encrypt or decrypt";
const char kUnknownCommand[] =
    "unknown command: use encrypt or decrypt (the password is read from "
    "standard input, never from the command line)";

const char kUnexpectedArgument[] =
    "unexpected argument on the command line (the password is read from "
    "standard input, never from the command line)";
const char kKeyWithoutValue[] = "--key needs a value";
const char kKeyGivenTwice[] = "--key is given more than once";
// Joined with kAtMostBytes and two numbers: a key of 20 bytes against a limit of 15 gives "the key
// is too long: 20 bytes, at most 15".
const char kKeyTooLong[] = "the key is too long: ";
const char kPasswordTooLong[] = "the password is too long: ";
const char kAtMostBytes[] = " bytes, at most ";
const char kNoInput[] = "no input: give the text as one line on standard input";
const char kZeroByte[] = "the password holds a zero byte";
const char kBadCipher[] =
    "the cipher text must be exactly 32 upper-case hexadecimal digits "
    "(0-9, A-F); got ";
const char kCharacters[] = " characters";
const char kCipherFailed[] = "the text could not be processed";
const char kOutputFailed[] = "the result could not be written";
const char kHexDigits[] = "0123456789ABCDEF";
const char kPasswordPrompt[] = "Password (not shown): ";
const char kCipherPrompt[] = "Cipher text (not shown): ";

// Longest line kept from standard input; the rest of a longer line is read
// and dropped, so the text is only reported as too long.
constexpr std::size_t kMaxLineLength = 1024;

// kNone means that no command word has been seen yet; ParseArguments does not return
// kPasswordToolOk with it.
enum class Command { kNone, kEncrypt, kDecrypt, kHelp, kVersion };

struct Invocation {
  Command command = Command::kNone;
  // Kept apart from `key` because "--key=" gives an empty key and still counts as given, so a
  // second --key after it is refused.
  bool key_given = false;
  std::string key;
};

void ReportError(std::ostream& errors, const std::string& message) {
  errors << kProgramName << ": " << message << '\n';
}

int ReportUsageError(std::ostream& errors, const std::string& message) {
  ReportError(errors, message);
  errors << kSeeHelp << '\n';
  return kPasswordToolBadUsage;
}

// compare() clamps the length to the text, so a text shorter than the prefix is simply unequal:
// "--key" does not start with "--key=".
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads the command line into `invocation`.  Returns kPasswordToolOk or
// the usage error's status, already reported.  Arguments that are neither
// the command nor an option are not repeated in the message, nor are the
// values of unknown options: they may be a password typed where it does not
// belong.
int ParseArguments(const std::vector<std::string>& arguments,
                   Invocation* invocation, std::ostream& errors) {
  // The loop runs by index because --key also consumes the argument after it.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string key;
    // Help and version end the parsing at once: later arguments go unchecked, while a wrong one
    // before them has already been reported. "encrypt --help x" shows the help, "x --help" is a
    // usage error.
    if (argument == kOptionHelp || argument == kOptionHelpShort) {
      invocation->command = Command::kHelp;
      return kPasswordToolOk;
    }
    if (cli::IsVersionOption(argument)) {
      invocation->command = Command::kVersion;
      return kPasswordToolOk;
    }
    if (argument == kOptionKey) {
      if (i + 1 >= arguments.size()) {
        return ReportUsageError(errors, kKeyWithoutValue);
      }
      // The next argument is taken whatever it looks like, so "--key --help" sets the key to
      // "--help".
      key = arguments[++i];
    } else if (StartsWith(argument, kOptionKeyWithValue)) {
      // sizeof counts the terminating zero, hence the minus one: 7 - 1 = 6, and "--key=abc" yields
      // "abc".
      key = argument.substr(sizeof kOptionKeyWithValue - 1);
    } else if (invocation->command == Command::kNone &&
               argument == kCommandEncrypt) {
      // A command word is recognised only while none is set, so a second one ends up as an
      // unexpected argument. The continue skips the key handling below.
      invocation->command = Command::kEncrypt;
      continue;
    } else if (invocation->command == Command::kNone &&
               argument == kCommandDecrypt) {
      invocation->command = Command::kDecrypt;
      continue;
    } else if (StartsWith(argument, "-")) {
      // An option's value ("--password=...") is not repeated either.
      return ReportUsageError(errors,
                              cli::UnknownOption(argument.substr(0, argument.find('='))));
    } else if (invocation->command == Command::kNone) {
      return ReportUsageError(errors, kUnknownCommand);
    } else {
      return ReportUsageError(errors, kUnexpectedArgument);
    }
    // Reached by the two --key forms alone; the other branches continue or return.
    if (invocation->key_given) return ReportUsageError(errors, kKeyGivenTwice);
    invocation->key_given = true;
    invocation->key = key;
  }
  if (invocation->command == Command::kNone) {
    return ReportUsageError(errors, kNoCommand);
  }
  // Counts bytes, not characters, and covers the key from the command line, not the default key.
  if (invocation->key.size() > kMaxPasswordKeyLength) {
    return ReportUsageError(
        errors, kKeyTooLong + std::to_string(invocation->key.size()) +
                    kAtMostBytes + std::to_string(kMaxPasswordKeyLength));
  }
  return kPasswordToolOk;
}

// Reads one line, without its line end, keeping at most kMaxLineLength + 1
// bytes of it.  Returns false when the input ends before any byte.
bool ReadOneLine(std::istream& input, std::string* line) {
  line->clear();
  bool any = false;
  char c;
  // get() does not skip white space, so blanks in the line remain part of the text.
  while (input.get(c)) {
    any = true;
    if (c == '\n') break;
    // The test lets the line grow to 1025 bytes, one past the limit; a 5000-byte password is
    // therefore reported as 1025 bytes.
    if (line->size() <= kMaxLineLength) line->push_back(c);
  }
  // Removes the CR of a CR/LF line end, and any further CRs before it: "abc\r\r\n" gives "abc".
  while (!line->empty() && (line->back() == '\r' || line->back() == '\n')) {
    line->pop_back();
  }
  // An empty line still counts as input, because its line end was read; so does a last line
  // without one.
  return any;
}

// Both tests are needed: the first fixes the length, the second refuses lower-case digits, blanks
// and zero bytes.
bool IsCipherText(const std::string& text) {
  return text.size() == kPasswordCipherLength &&
         text.find_first_not_of(kHexDigits) == std::string::npos;
}

int Encrypt(const std::string& password, const std::string& key,
            std::string* result, std::ostream& errors) {
  if (password.size() > kMaxPasswordLength) {
    ReportError(errors, kPasswordTooLong + std::to_string(password.size()) +
                            kAtMostBytes + std::to_string(kMaxPasswordLength));
    return kPasswordToolBadInput;
  }
  // A std::string can hold a zero byte, and the length check alone would let it through.
  if (password.find('\0') != std::string::npos) {
    ReportError(errors, kZeroByte);
    return kPasswordToolBadInput;
  }
  if (!EncryptPassword(password, key, result)) {
    ReportError(errors, kCipherFailed);
    return kPasswordToolBadInput;
  }
  return kPasswordToolOk;
}

int Decrypt(const std::string& cipher, const std::string& key,
            std::string* result, std::ostream& errors) {
  if (!IsCipherText(cipher)) {
    // Gives the length but not the text; 32 characters with a lower-case digit among them are
    // reported as "got 32 characters".
    ReportError(errors,
                kBadCipher + std::to_string(cipher.size()) + kCharacters);
    return kPasswordToolBadInput;
  }
  if (!DecryptPassword(cipher, key, result)) {
    ReportError(errors, kCipherFailed);
    return kPasswordToolBadInput;
  }
  return kPasswordToolOk;
}

}  // namespace

int RunPasswordTool(const std::vector<std::string>& arguments,
                    std::istream& input, std::ostream& output,
                    std::ostream& errors, SecretEntry* entry) {
  Invocation invocation;
  const int parsed = ParseArguments(arguments, &invocation, errors);
  if (parsed != kPasswordToolOk) return parsed;
  if (invocation.command == Command::kHelp || invocation.command == Command::kVersion) {
    output << (invocation.command == Command::kHelp ? std::string(kUsage)
                                                     : cli::VersionText(kProgramName));
    // Flushing brings a failed write to light here, so that it changes the exit status.
    return output.flush() ? kPasswordToolOk : kPasswordToolBadInput;
  }
  // An empty key text means the default key, as in if-config.xml.
  const std::string key =
      invocation.key.empty() ? DefaultPasswordKey() : invocation.key;

  std::string line;
  if (entry != nullptr) {
    entry->BeforeReading(invocation.command == Command::kEncrypt ? kPasswordPrompt
                                                                 : kCipherPrompt);
  }
  const bool read = ReadOneLine(input, &line);
  // Comes before the check of `read`, so the entry is also told when the input ended without a
  // line.
  if (entry != nullptr) entry->AfterReading();
  if (!read) {
    ReportError(errors, kNoInput);
    return kPasswordToolBadInput;
  }
  std::string result;
  const int status = invocation.command == Command::kEncrypt
                         ? Encrypt(line, key, &result, errors)
                         : Decrypt(line, key, &result, errors);
  // The message is already written, and `output` has received nothing.
  if (status != kPasswordToolOk) return status;
  output << result << '\n';
  // A buffered stream may not fail until it is flushed; without this, a lost result could end with
  // status 0.
  if (!output.flush()) {
    ReportError(errors, kOutputFailed);
    return kPasswordToolBadInput;
  }
  return kPasswordToolOk;
}
