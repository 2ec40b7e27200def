// vexa-mdserver: the stand-in market-data server.
//
//   vexa-mdserver [--host 127.0.0.1] [--port 0]
//                 [--seed 1] [--instruments FILE] | [--database FILE]
//                 [--password-file FILE] [--password-env NAME]
//                 [--delay-ms 0] [--max-clients 64] [--reserved-clients N]
//                 [--auth-timeout-ms 2000] [--exit-on-stdin-eof]
//
// At most --max-clients connections are served at once.  A connection must
// authenticate within --auth-timeout-ms or is dropped, and connections not
// yet authenticated never hold the last --reserved-clients slots (a quarter
// of --max-clients by default): beyond their share, a newcomer takes the
// slot of the one that has waited longest.
//
// The quotes come from the simulated feed (its seed and instrument list),
// or, with --database, from the table tmarketquote of the trading database
// FILE as it stands at each request (opened read-only, never created).
//
// The application password is read from the file or the environment
// variable (VEXA_MDSERVER_PASSWORD by default), never from the command line,
// and is never printed.  Once listening, the server prints
// "vexa-mdserver listening on HOST:PORT" on standard output.  It stops on
// SIGINT or SIGTERM (and, with --exit-on-stdin-eof, when standard input
// closes) and then exits with 0; a bad option gives 2, a file it cannot
// use or an address it cannot listen on 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "os/ServerOs.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shared/CommandLine.h"
#include "server/MdServer.h"

namespace {

const char kDefaultPasswordVariable[] = "VEXA_MDSERVER_PASSWORD";
// TPINIT holds the password in 32 bytes with its NUL.
const std::size_t kMaxPasswordLength = 31;
const int kExitUsage = cli::kExitUsage;
const int kExitRuntime = cli::kExitFailure;
const char kProgramName[] = "vexa-mdserver";
// Parsed, with nothing else to do: --help or --version was given.
const int kArgumentsDone = -1;

const char kUsage[] =
    "usage: vexa-mdserver [options]\n"
    "Serves market data (HQTRAN_BATCH) to the Tuxedo client stand-in: from a\n"
    "simulated feed, or from the quotes of a trading database.\n"
    "  --host ADDR           the address to listen on (default 127.0.0.1)\n"
    "  --port N              the port, 0 for any free one (default 0)\n"
    "  --seed N              the simulated feed's seed (default 1)\n"
    "  --instruments FILE    the simulated feed's instruments (default: built in)\n"
    "  --database FILE       serve the quotes of table tmarketquote of this trading\n"
    "                        database instead of a feed (an existing file, opened\n"
    "                        read-only; not with --seed or --instruments)\n"
    "  --password-file FILE  read the application password from FILE\n"
    "  --password-env NAME   read it from the environment variable NAME (default\n"
    "                        VEXA_MDSERVER_PASSWORD)\n"
    "  --delay-ms N          answer each request N ms late (default 0)\n"
    "  --max-clients N       clients served at once, 1-1024 (default 64)\n"
    "  --reserved-clients N  slots never held by clients not yet authenticated\n"
    "                        (default a quarter of --max-clients)\n"
    "  --auth-timeout-ms N   time a client has to authenticate (default 2000)\n"
    "  --exit-on-stdin-eof   stop when standard input closes\n"
    "  -h, --help            this text\n"
    "  --version             the program's version\n"
    "Exit status: 0 stopped by a signal; 1 a file it cannot use or an address it\n"
    "cannot listen on; 2 a usage error.\n";

struct Arguments {
  mdserver::ServerOptions server;
  std::uint64_t seed = 1;
  std::string instruments_file;
  bool feed_options_given = false;  // --seed or --instruments
  std::string database_file;
  std::string password_file;
  std::string password_variable = kDefaultPasswordVariable;
  bool exit_on_stdin_eof = false;
};

int Usage(const char* problem) {
  std::fprintf(stderr, "%s: %s\n%s", kProgramName, problem, kUsage);
  return kExitUsage;
}

int Failure(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, problem.c_str());
  return kExitRuntime;
}

bool ParseInt(const char* text, long min, long max, long* value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  if (*end != '\0' || number < min || number > max) return false;
  *value = static_cast<long>(number);
  return true;
}

bool ReadPassword(const Arguments& arguments, std::string* password, std::string* error) {
  if (!arguments.password_file.empty()) {
    std::ifstream file(arguments.password_file, std::ios::binary);
    if (!file || !std::getline(file, *password)) {
      *error = "cannot read the password file " + arguments.password_file;
      return false;
    }
    while (!password->empty() && (password->back() == '\r' || password->back() == '\n')) {
      password->pop_back();
    }
  } else if (!platform::ReadEnvironmentVariable(arguments.password_variable, password)) {
    *error = "no password: set " + arguments.password_variable + " or give --password-file";
    return false;
  }
  if (password->empty() || password->size() > kMaxPasswordLength) {
    *error = "the password must have 1 to 31 characters";
    return false;
  }
  return true;
}

// Returns 0 when the arguments were parsed, or an exit code.
int ParseArguments(int argc, char** argv, Arguments* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--exit-on-stdin-eof") {
      out->exit_on_stdin_eof = true;
      continue;
    }
    if (cli::IsHelpOption(option)) {
      std::fputs(kUsage, stdout);
      return kArgumentsDone;
    }
    if (cli::IsVersionOption(option)) {
      std::fputs(cli::VersionText(kProgramName).c_str(), stdout);
      return kArgumentsDone;
    }
    if (!cli::IsOneOf(option, {"--host", "--port", "--seed", "--instruments", "--database",
                               "--password-file", "--password-env", "--delay-ms",
                               "--max-clients", "--reserved-clients", "--auth-timeout-ms"})) {
      return Usage(cli::UnknownOption(option).c_str());
    }
    if (i + 1 >= argc) return Usage(("option " + option + " needs a value").c_str());
    const char* value = argv[++i];
    long number = 0;
    if (option == "--host") {
      out->server.host = value;
    } else if (option == "--port") {
      if (!ParseInt(value, 0, 65535, &number)) return Usage("bad --port");
      out->server.port = static_cast<int>(number);
    } else if (option == "--seed") {
      if (!ParseInt(value, 0, 0x7fffffffL, &number)) return Usage("bad --seed");
      out->seed = static_cast<std::uint64_t>(number);
      out->feed_options_given = true;
    } else if (option == "--instruments") {
      out->instruments_file = value;
      out->feed_options_given = true;
    } else if (option == "--database") {
      if (*value == '\0') return Usage("bad --database");
      out->database_file = value;
    } else if (option == "--password-file") {
      out->password_file = value;
    } else if (option == "--password-env") {
      out->password_variable = value;
    } else if (option == "--delay-ms") {
      if (!ParseInt(value, 0, 600000, &number)) return Usage("bad --delay-ms");
      out->server.reply_delay_ms = static_cast<int>(number);
    } else if (option == "--max-clients") {
      if (!ParseInt(value, 1, 1024, &number)) return Usage("bad --max-clients");
      out->server.max_clients = static_cast<int>(number);
    } else if (option == "--reserved-clients") {
      if (!ParseInt(value, 0, 1024, &number)) return Usage("bad --reserved-clients");
      out->server.reserved_clients = static_cast<int>(number);
    } else if (option == "--auth-timeout-ms") {
      if (!ParseInt(value, 1, 600000, &number)) return Usage("bad --auth-timeout-ms");
      out->server.auth_timeout_ms = static_cast<int>(number);
    } else {
      return Usage(("unknown option " + option).c_str());
    }
  }
  if (out->server.reserved_clients >= out->server.max_clients) {
    return Usage("--reserved-clients must be below --max-clients");
  }
  if (!out->database_file.empty() && out->feed_options_given) {
    return Usage("--database cannot go with --seed or --instruments");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  const int parsed = ParseArguments(argc, argv, &arguments);
  if (parsed == kArgumentsDone) return 0;
  if (parsed != 0) return parsed;

  std::string error;
  if (!ReadPassword(arguments, &arguments.server.password, &error)) return Failure(error);

  std::vector<mdserver::Instrument> instruments;
  if (!arguments.database_file.empty()) {
    // The server opens it read-only at each request: a missing file would
    // be served as a market with no quotes.
    if (!platform::FileExists(arguments.database_file)) {
      return Failure("the trading database " + arguments.database_file + " does not exist");
    }
    arguments.server.quote_database = arguments.database_file;
  } else if (arguments.instruments_file.empty()) {
    instruments = mdserver::DefaultInstruments();
  } else if (!mdserver::LoadInstrumentFile(arguments.instruments_file, &instruments, &error)) {
    return Failure(error);
  }

  const std::intptr_t stop_handle = mdserver::InstallStopSignals();
  if (stop_handle < 0) {
    return Failure("cannot install the stop signals");
  }
  // No feed when the database is served.
  std::unique_ptr<mdserver::QuoteFeed> feed;
  if (arguments.database_file.empty()) {
    feed.reset(new mdserver::QuoteFeed(instruments, arguments.seed));
  }
  mdserver::MdServer server(arguments.server, feed.get());
  if (!server.Start(&error)) {
    std::fprintf(stderr, "vexa-mdserver: cannot listen on %s:%d: %s\n",
                 arguments.server.host.c_str(), arguments.server.port, error.c_str());
    return kExitRuntime;
  }
  std::printf("vexa-mdserver listening on %s:%d\n", arguments.server.host.c_str(), server.port());
  std::fflush(stdout);
  server.Run(stop_handle, arguments.exit_on_stdin_eof);
  server.Stop();
  std::fprintf(stderr, "vexa-mdserver: stopped\n");
  return 0;
}
