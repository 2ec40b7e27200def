// The trading day the end-to-end plug-in tests run against, one for the
// whole test program (the plug-in's database client, configuration and
// Tuxedo binding are process-wide): the demo day seeded into a scratch
// folder with every option open to quoting (c_quote_now '0') and its quote
// requests arriving at the database's current time, the database clock
// fixed on that day, and the real market-data server quoting exactly the
// day's instruments.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_TRADINGDAY_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_TRADINGDAY_H_

#include <memory>
#include <string>
#include <vector>

#include "MdServerProcess.h"
#include "ScratchDirectory.h"

namespace host {
class ServiceRegistry;
}  // namespace host

namespace plugintest {

// The seeded day and the time of day the database clock starts at.
constexpr int kTradingDate = 20260105;
constexpr int kOpeningSeconds = 10 * 3600;

class TradingDay {
 public:
  // The day of the running test program; null before the environment set
  // it up or when that failed.
  static TradingDay* Get();

  // Seeds, opens the session and starts the server.  Returns false with a
  // message.
  bool SetUp(std::string* error);
  // Stops the server and removes the folder.
  void TearDown();

  const std::string& database() const { return database_; }
  // The <db> and <KxAppServer> sections of the plug-in's if-config.xml.
  std::string ConfigSections() const;

  // Registers the host program's back end over the day's database in
  // `registry`: the order and cancel services and the pricing service (a
  // pricing complaint fails the test).  Returns false when the trading
  // services cannot be registered.
  bool RegisterBackEnd(host::ServiceRegistry* registry) const;

  // Sets the database clock to `seconds` after midnight of the day.
  static void SetDatabaseTime(int seconds);

  // The rows of `sql` on the database file, every column as text ("" for
  // NULL).  A failing statement fails the test.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const;
  // Runs `sql` (fails the test on an error).
  void Exec(const std::string& sql) const;
  // The highest order serial number in tentrusts so far (0 for none).
  int LastEntrustSerial() const;

  // The market-data server's port, kept across a restart.
  int market_data_port() const { return port_; }
  // Stops the market-data server (nothing listens on its port then).
  void StopMarketData();
  // Starts it again on its port with the day's instruments and `extra`
  // options.  Returns false when it did not come up.
  bool StartMarketData(const std::vector<std::string>& extra = {});

 private:
  std::unique_ptr<ScratchDirectory> folder_;
  std::string database_;
  std::unique_ptr<MdServerProcess> server_;  // a new one for every start
  int port_ = 0;
};

}  // namespace plugintest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_TRADINGDAY_H_
