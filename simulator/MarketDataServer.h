// The run's market-data server: vexa-mdserver on a port of loopback that
// the system chooses, quoting the run's instruments, with the run's
// application password in its environment.  What it prints is kept in its
// console file.
#ifndef SIMULATOR_MARKETDATASERVER_H_
#define SIMULATOR_MARKETDATASERVER_H_

#include <cstdint>
#include <string>

#include "os/ChildProcess.h"

namespace sim {

// The variable that carries the password to the server.
extern const char kTuxedoPasswordVariable[];

class MarketDataServer {
 public:
  MarketDataServer() = default;
  // Stops the server if it still runs.
  ~MarketDataServer();
  MarketDataServer(const MarketDataServer&) = delete;
  MarketDataServer& operator=(const MarketDataServer&) = delete;

  // Starts `program` with the instrument file and the market's `seed` and
  // waits until it listens.  Returns false with a message (the server is
  // stopped again).
  bool Start(const std::string& program, const std::string& instruments, std::uint64_t seed,
             const std::string& password, const std::string& console_file, std::string* error);

  // Before Start: the server answers from the quotes the market side keeps
  // in tmarketquote of the trading database `path` instead of its own feed
  // (the instruments and the seed are then not passed on).
  void serve_database(const std::string& path) { quote_database_ = path; }

  // "127.0.0.1:port" once started.
  const std::string& address() const { return address_; }
  int pid() const { return process_.pid(); }

  // True when the server ended by itself.
  bool Ended();

  // Moves what the server printed into the console text.
  void Drain();

  // Stops the server and writes its console file.
  void Stop();

 private:
  ChildProcess process_;
  std::string console_file_;
  std::string console_;
  std::string address_;
  std::string quote_database_;
  bool stopped_ = false;
};

}  // namespace sim

#endif  // SIMULATOR_MARKETDATASERVER_H_
