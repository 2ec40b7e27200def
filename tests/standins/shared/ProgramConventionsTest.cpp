// Every program keeps the same command-line conventions: -h and --help on
// standard output with exit 0, --version, "unknown option --x" on standard
// error with exit 2, and a file that does not exist named on standard error
// with exit 1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "shared/CommandLine.h"
#include "tests/standins/host/HostTestFiles.h"

namespace {

struct Program {
  const char* name;
  const char* path;
  std::string missing_file_args;  // arguments naming a file that does not exist
  const char* option_in_help;     // an option the usage lists
};

const Program kPrograms[] = {
    {"vexa-host", VEXA_HOST_PATH, "/no/such/host.ini", "--force"},
    {"vexa-simulator", VEXA_SIMULATOR_PATH, "--cycles 1 --host-config /no/such/host.ini",
     "--seconds N"},
    {"vexa-mdserver", VEXA_MDSERVER_PATH,
     "--password-env VEXA_TEST_MD_PASSWORD --database /no/such/trading.db", "--max-clients N"},
    {"vexa-seed", VEXA_SEED_PATH, "--db /no/such/folder/trading.db", "--replace"},
    // The password tool reads standard input only: no file to miss.
    {"vexa-password", VEXA_PASSWORD_PATH, "", "--key KEY"},
};

struct Streams {
  int status = -1;
  std::string out;
  std::string err;
};

Streams RunProgram(const std::string& dir, const Program& program, const std::string& args) {
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  std::string ignored;
  Streams streams;
  EXPECT_TRUE(platform::RunAndCaptureOutput(
      {"/bin/sh", "-c",
       "VEXA_TEST_MD_PASSWORD=secret '" + std::string(program.path) + "' " + args + " >" + out +
           " 2>" + err + " </dev/null"},
      1 << 16, &ignored, &streams.status));
  streams.out = host_test::ReadFile(out);
  streams.err = host_test::ReadFile(err);
  return streams;
}

class ProgramConventions : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { dir_ = host_test::MakeScratchDir(); }
  std::string dir_;
};

TEST_P(ProgramConventions, HelpListsTheOptionsOnStandardOutput) {
  for (const char* option : {"-h", "--help"}) {
    const Streams run = RunProgram(dir_, GetParam(), option);
    EXPECT_EQ(cli::kExitOk, run.status) << option;
    EXPECT_NE(std::string::npos, run.out.find(GetParam().option_in_help)) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("--version")) << run.out;
    EXPECT_EQ("", run.err);
  }
}

TEST_P(ProgramConventions, VersionNamesTheProgram) {
  const Streams run = RunProgram(dir_, GetParam(), "--version");
  EXPECT_EQ(cli::kExitOk, run.status);
  EXPECT_EQ(std::string(GetParam().name) + " " + cli::Version() + "\n", run.out);
  EXPECT_EQ("", run.err);
}

TEST_P(ProgramConventions, AnUnknownOptionIsAUsageError) {
  const Streams run = RunProgram(dir_, GetParam(), "--bogus");
  EXPECT_EQ(cli::kExitUsage, run.status) << run.err;
  EXPECT_EQ(0u, run.err.find(std::string(GetParam().name) + ": unknown option --bogus\n"))
      << run.err;
  EXPECT_EQ("", run.out);
}

TEST(ProgramFiles, AFileThatDoesNotExistIsAFailureNamedOnStandardError) {
  const std::string dir = host_test::MakeScratchDir();
  for (const Program& program : kPrograms) {
    if (program.missing_file_args.empty()) continue;
    SCOPED_TRACE(program.name);
    const Streams run = RunProgram(dir, program, program.missing_file_args);
    EXPECT_EQ(cli::kExitFailure, run.status) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.err.find("/no/such/")) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramConventions, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
