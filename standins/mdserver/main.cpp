// vexa-mdserver: the stand-in market-data server.
//
//   vexa-mdserver [--host 127.0.0.1] [--port 0]
//                 [--seed 1] [--instruments FILE] | [--database FILE]
//                 [--password-file FILE] [--password-env NAME]
//                 [--delay-ms 0] [--max-clients 64] [--exit-on-stdin-eof]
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
// closes) and then exits with 0; a bad option or file gives 2.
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
#include "server/MdServer.h"

namespace {

const char kDefaultPasswordVariable[] = "VEXA_MDSERVER_PASSWORD";
// TPINIT holds the password in 32 bytes with its NUL.
const std::size_t kMaxPasswordLength = 31;
const int kExitUsage = 2;
const int kExitRuntime = 1;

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
  std::fprintf(stderr,
               "vexa-mdserver: %s\n"
               "usage: vexa-mdserver [--host ADDR] [--port N]\n"
               "       [--seed N] [--instruments FILE] | [--database FILE]\n"
               "       [--password-file FILE] [--password-env NAME] [--delay-ms N]\n"
               "       [--max-clients N] [--exit-on-stdin-eof]\n",
               problem);
  return kExitUsage;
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
    if (option == "--help") return Usage("market-data stand-in");
    if (i + 1 >= argc) return Usage(("missing value of " + option).c_str());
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
    } else {
      return Usage(("unknown option " + option).c_str());
    }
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
  if (parsed != 0) return parsed;

  std::string error;
  if (!ReadPassword(arguments, &arguments.server.password, &error)) return Usage(error.c_str());

  std::vector<mdserver::Instrument> instruments;
  if (!arguments.database_file.empty()) {
    arguments.server.quote_database = arguments.database_file;
  } else if (arguments.instruments_file.empty()) {
    instruments = mdserver::DefaultInstruments();
  } else if (!mdserver::LoadInstrumentFile(arguments.instruments_file, &instruments, &error)) {
    return Usage(error.c_str());
  }

  const std::intptr_t stop_handle = mdserver::InstallStopSignals();
  if (stop_handle < 0) {
    std::fprintf(stderr, "vexa-mdserver: cannot install the stop signals\n");
    return kExitRuntime;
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
