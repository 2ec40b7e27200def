// Test support of the trading back end: a demo trading day seeded into a
// scratch database, the host's real service interface with the order and
// cancel services registered, requests built through the message objects
// the plug-in uses, replies read through the host's reply reader, and
// direct reads and writes of the database for checking.
#ifndef TESTS_STANDINS_HOST_BACKEND_BACKENDFIXTURE_H_
#define TESTS_STANDINS_HOST_BACKEND_BACKENDFIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/BackendSettings.h"
#include "config/HostConfig.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "qrydll/LoadedQrydll.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace backend_test {

using Rows = std::vector<std::vector<std::string>>;
using host::Value;

// The demo day of the tests and the clock's time on it.
constexpr int kTradingDay = 20261222;
extern const char kOrderTime[];  // "2026-12-22 10:30:00"

struct RequestColumn {
  std::string name;
  char type;
};

struct RequestDataset {
  std::string name;  // "" for the first dataset
  std::vector<RequestColumn> columns;
  std::vector<std::vector<Value>> rows;
};

// An answer of an order or cancel service.
struct Reply {
  int call_result = 0;  // what InvokeService returned
  int code = 0;         // ErrCode / error_no
  std::string message;  // ErrMsg / error_info
  std::string risk;
  int count = 0;        // EntrustCount
  std::vector<std::string> lines;
  int cancelled = 0;    // CancelCount
};

// An option of the demo day and what the checks need of it.
struct Option {
  std::string inter_code;
  std::string report_code;
  double up = 0.0;
  double down = 0.0;
  double step = 0.0;
  // A price on the grid, inside the limits.
  double good_price() const { return down + 2 * step; }
};

// Field `index` of a result line.
std::string Field(const std::string& line, int index);

// The demo accounts of each exchange.
std::vector<Value> ShanghaiRow(const Option& option, const std::string& direction, int amount,
                               double price);
std::vector<Value> ShenzhenRow(const Option& option, int buy_amount, double buy_price,
                               int sale_amount, double sale_price);
std::vector<Value> FuturesRow(const Option& option, int buy_amount, double buy_price,
                              int sale_amount, double sale_price);

// Whole requests as the plug-in packs them.
std::vector<RequestDataset> ShanghaiRequest(const std::vector<std::vector<Value>>& rows);
std::vector<RequestDataset> ShenzhenRequest(const std::vector<Value>& row);
std::vector<RequestDataset> FuturesRequest(const std::vector<std::vector<Value>>& rows);

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers the services anew with `settings`.
  void UseSettings(const host::BackendSettings& settings);
  host::BackendSettings DefaultSettings() const;
  // Registers the host program's built-in services for `config` instead.
  void UseBuiltInServices(const host::HostConfig& config);

  // Sends `request` to `function` through the plug-in's view of the host.
  Reply Call(int function, const std::vector<RequestDataset>& request);

  // Reads and writes the database directly.
  Rows Query(const std::string& sql) const;
  void Exec(const std::string& sql) const;
  // All rows of tentrusts and tentrustscombi, for before/after comparisons.
  Rows Snapshot() const;

  // The n-th option of market `market` in the order `order` (columns of
  // tstockinfo).
  Option OptionOf(const std::string& market, int n,
                  const std::string& order = "vc_inter_code") const;

  std::string db_path_;

 private:
  std::unique_ptr<qrydll_test::ScopedVariable> now_;
  std::unique_ptr<qrydll_test::ScopedVariable> shift_;
  host::MisuseReport misuse_;
  host::TaskTable tasks_;
  std::unique_ptr<host::ServiceRegistry> registry_;
  std::unique_ptr<host::HostServiceInterface> service_;
};

}  // namespace backend_test

#endif  // TESTS_STANDINS_HOST_BACKEND_BACKENDFIXTURE_H_
