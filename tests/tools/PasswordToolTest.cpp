// vexa-password run as a child process: standard input from a file, its
// standard output and standard error captured in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Checks the password tool's exit status and printed text by starting the real program anew for
// each case. The fixture gives a test its own scratch folder; Run writes the input there, spawns
// the tool with a rebuilt argument list and environment, waits for it and hands back a ToolRun.
// The tests compare that result with a known password and cipher pair, a round trip or fragments
// of the messages. Run builds its file paths from directory_, so SetUp has to come first.
extern char** environ;

namespace {

const char kToolPath[] = VEXA_PASSWORD_TOOL_PATH;
const char kKeyVariable[] = "VEXA_PASSWORD_KEY";
const char kKnownPassword[] = "trade10pwd";
const char kKnownCipher[] = "6B4BFA3FCEFAC6635CF2E12EBD1151B1";

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitBadUsage = 2;

struct ToolRun {
  // Stays -1 when the tool could not be started or was ended by a signal, which matches none of
  // the kExit values.
  int exit_status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class PasswordToolTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("VEXA_TEST_TMPDIR");
    // Fatal, because building a std::string from a null pointer below would be undefined.
    ASSERT_NE(nullptr, root);
    const testing::TestInfo* info =
        testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side apart. The same test repeated in
    // one process gets the same name, hence EEXIST is accepted below.
    directory_ = std::string(root) + "/" + info->name() + "_" +
                 std::to_string(::getpid());
    ASSERT_TRUE(::mkdir(directory_.c_str(), 0700) == 0 || errno == EEXIST);
  }

  // Runs the tool with `arguments`, `input` as its standard input and, when
  // `key_setting` is given, VEXA_PASSWORD_KEY set to it (otherwise unset).
  ToolRun Run(const std::vector<std::string>& arguments,
              const std::string& input,
              const char* key_setting = nullptr) {
    const std::string in_path = directory_ + "/stdin";
    const std::string out_path = directory_ + "/stdout";
    const std::string err_path = directory_ + "/stderr";
    // The temporary stream is flushed and closed at the end of this statement, so the input is
    // complete before the child opens it.
    std::ofstream(in_path, std::ios::binary | std::ios::trunc) << input;

    std::vector<std::string> words = {kToolPath};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so the loop takes references and `words` must stay
    // unchanged until the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    const std::string prefix = std::string(kKeyVariable) + "=";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      // An inherited key setting is dropped so that the caller's environment cannot change the
      // results. The prefix includes "=", so a variable whose name merely begins alike is kept.
      if (std::string(*entry).compare(0, prefix.size(), prefix) != 0) {
        variables.push_back(*entry);
      }
    }
    if (key_setting != nullptr) variables.push_back(prefix + key_setting);
    std::vector<char*> envp;
    // Pointers are taken only after the last push_back, since a growing vector would move its
    // strings and leave them dangling.
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    // O_TRUNC matters when one test calls Run repeatedly: without it, a shorter output would leave
    // the tail of the previous one behind.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, kToolPath, &actions, nullptr,
                                    argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ToolRun run;
    // EXPECT rather than ASSERT, because the fatal form returns no value and cannot be used in a
    // function returning ToolRun.
    EXPECT_EQ(0, spawned) << "cannot start " << kToolPath;
    if (spawned != 0) return run;
    int status = 0;
    EXPECT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after waitpid, when the tool has ended and its output is complete.
    run.out = ReadWholeFile(out_path);
    run.err = ReadWholeFile(err_path);
    return run;
  }

  std::string directory_;
};

TEST_F(PasswordToolTest, EncryptPrintsTheKnownCipher) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {{"encrypt"}, "trade10pwd\n"},
      {{"encrypt"}, "trade10pwd\r\n"},
      {{"encrypt"}, "trade10pwd"},
      {{"encrypt"}, "trade10pwd\nsecond line\n"},
      {{"encrypt", "--key", "SoFtBlUeTaPe"}, "trade10pwd\n"},
      {{"--key=SoFtBlUeTaPe", "encrypt"}, "trade10pwd\n"},
      {{"encrypt", "--key", ""}, "trade10pwd\n"},
  };
  // The first four inputs differ just in how the line ends or what follows it, and must all give
  // one cipher: the password is the first line without its CR or LF.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " +
                 testing::PrintToString(c.input));
    const ToolRun run = Run(c.arguments, c.input);
    EXPECT_EQ(kExitOk, run.exit_status);
    EXPECT_EQ(std::string(kKnownCipher) + "\n", run.out);
    EXPECT_EQ("", run.err);
  }
}

TEST_F(PasswordToolTest, DecryptGivesThePasswordBack) {
  const ToolRun run = Run({"decrypt"}, std::string(kKnownCipher) + "\r\n");
  EXPECT_EQ(kExitOk, run.exit_status);
  EXPECT_EQ(std::string(kKnownPassword) + "\n", run.out);
  EXPECT_EQ("", run.err);
}

TEST_F(PasswordToolTest, RoundTripsWithAnotherKey) {
  const ToolRun enciphered =
      Run({"encrypt", "--key", "DeskKey"}, "Pa55word\n");
  ASSERT_EQ(kExitOk, enciphered.exit_status) << enciphered.err;
  EXPECT_NE(std::string(kKnownCipher) + "\n", enciphered.out);
  // The first run's output goes in unchanged, newline included, as if one command were piped into
  // the other.
  const ToolRun deciphered =
      Run({"decrypt", "--key", "DeskKey"}, enciphered.out);
  EXPECT_EQ(kExitOk, deciphered.exit_status) << deciphered.err;
  EXPECT_EQ("Pa55word\n", deciphered.out);
}

TEST_F(PasswordToolTest, TheInstallationKeyReplacesTheDefault) {
  const ToolRun with_setting = Run({"encrypt"}, "trade10pwd\n", "DeskKey");
  const ToolRun with_option = Run({"encrypt", "--key", "DeskKey"},
                                  "trade10pwd\n");
  ASSERT_EQ(kExitOk, with_setting.exit_status);
  EXPECT_EQ(with_option.out, with_setting.out);
  // Without this check, the comparison above would also hold if the tool ignored both ways of
  // giving the key.
  EXPECT_NE(std::string(kKnownCipher) + "\n", with_setting.out);
}

TEST_F(PasswordToolTest, BadInputIsRefusedWithoutEchoingIt) {
  const std::string long_password = "LongSecretPassword17";
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  } cases[] = {
      {{"encrypt"}, long_password + "\n", "too long"},
      {{"encrypt"}, std::string("ab\0cd\n", 6), "zero byte"},
      {{"encrypt"}, std::string(100000, 'x') + "\n", "too long"},
      {{"encrypt"}, "", "no input"},
      {{"decrypt"}, std::string(kKnownCipher).substr(0, 31) + "\n", "32"},
      {{"decrypt"}, std::string(kKnownCipher) + "0\n", "32"},
      {{"decrypt"}, "6b4bfa3fcefac6635cf2e12ebd1151b1\n", "upper-case"},
      {{"decrypt"}, long_password + long_password.substr(0, 12) + "\n",
       "hexadecimal"},
      {{"decrypt"}, "", "no input"},
  };
  // The inputs sit right at the limits: 31 and 33 digits around the required 32, and 20 + 12 = 32
  // characters of the long password, which pass the length check and so reach the hexadecimal one.
  // The explicit length 6 keeps the zero byte and what follows it in the string.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " +
                 c.input.substr(0, 40));
    const ToolRun run = Run(c.arguments, c.input);
    EXPECT_EQ(kExitBadInput, run.exit_status);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    // Looks for the first 10 characters, "LongSecret", so that a shortened echo is caught too.
    EXPECT_EQ(std::string::npos, run.err.find(long_password.substr(0, 10)));
  }
}

TEST_F(PasswordToolTest, BadCommandLinesAreRefused) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{}, "no command"},
      {{"encipher"}, "unknown command"},
      {{"MySecret99", "encrypt"}, "unknown command"},
      {{"encrypt", "MySecret99"}, "never from the command line"},
      {{"encrypt", "--verbose"}, "unknown option --verbose"},
      {{"encrypt", "--password=MySecret99"}, "unknown option --password\n"},
      {{"encrypt", "--key"}, "--key needs a value"},
      {{"encrypt", "--key", "a", "--key", "b"}, "more than once"},
      {{"decrypt", "--key", "SixteenCharKey16"}, "key is too long"},
      {{"encrypt", "decrypt"}, "unexpected argument"},
  };
  // The newline in "unknown option --password\n" makes the message end right after the option's
  // name, so the value behind "=" cannot follow it.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The input is a password that encrypt accepts, so its refusals here must come from the
    // arguments.
    const ToolRun run = Run(c.arguments, "trade10pwd\n");
    EXPECT_EQ(kExitBadUsage, run.exit_status);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("--help")) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("MySecret99"));
  }
}

TEST_F(PasswordToolTest, HelpDescribesTheCommands) {
  for (const char* option : {"--help", "-h"}) {
    // Help has to work on empty input, which encrypt and decrypt refuse with "no input".
    const ToolRun run = Run({option}, "");
    EXPECT_EQ(kExitOk, run.exit_status);
    EXPECT_NE(std::string::npos, run.out.find("Usage: vexa-password encrypt"));
    EXPECT_NE(std::string::npos, run.out.find("standard input"));
    EXPECT_EQ("", run.err);
  }
}

}  // namespace
