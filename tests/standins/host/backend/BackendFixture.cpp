/*
 * Seeds a demo trading day into a scratch database and drives the host's services against it the
 * way a plug-in would. The row builders supply values by position, the request builders join them
 * with matching column lists, and Call packs the result into a message, invokes the service and
 * copies the answer into a Reply. Query, Exec and Snapshot go around the services with their own
 * database connections, so a test can check or alter what a call stored. SetUp must have seeded
 * the database before services are registered on it, and the service interface must be released
 * before the registry it points to.
 */
#include "BackendFixture.h"

#include <sqlite3.h>

#include "backend/TradingServices.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/IMessage.h"
#include "hostapi/IReplyReader.h"
#include "hostapi/IServiceInterface.h"
#include "params/GetField.h"
#include "platform/file_system.h"
#include "program/BuiltInServices.h"
#include "tradingdb/DemoDay.h"

namespace backend_test {

// The date has to stay equal to kTradingDay, the day that SetUp seeds. The extern declaration in
// the header gives this constant external linkage; a plain namespace-scope const would be visible
// in this file only.
const char kOrderTime[] = "2026-12-22 10:30:00";

namespace {

constexpr int kFutures = 7;

std::string Text(int number) { return std::to_string(number); }

// The put call follows the type the value holds, not the letter its column was declared with.
// Futures rows depend on this: their prices and amounts go in as numbers although the columns are
// declared as text.
void PutValue(hostapi::IMessage* message, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    message->PutText(text->c_str());
  } else if (const auto* integer = std::get_if<int>(&value)) {
    message->PutInteger(*integer);
  } else {
    message->PutDouble(std::get<double>(value));
  }
}

// The buffer is given back through the message that handed it out, so Destroy has to come last.
void Release(hostapi::IMessage* message) {
  message->ReleaseBuffer(message->TakeBuffer());
  message->Destroy();
}

// Values are matched to columns by position alone, so this order must stay in step with
// ShanghaiRow. The amount comes before the price here, unlike in the two-legged rows.
const std::vector<RequestColumn> kShanghaiColumns = {
    {"l_fund_id", 'S'},      {"l_basecombi_id", 'S'},    {"c_market_no", 'S'},
    {"c_busin_class", 'S'},  {"c_entrust_direction", 'S'}, {"vc_report_code", 'S'},
    {"c_invest_type", 'S'},  {"l_entrust_amount", 'I'},  {"c_price_type", 'S'},
    {"en_entrust_price", 'D'}, {"l_operator_no", 'S'},   {"vc_stockholder_id", 'S'}};

// Kept in the order of ShenzhenRow, where each leg's price is followed directly by its amount: buy
// price, buy amount, sale price, sale amount.
const std::vector<RequestColumn> kShenzhenColumns = {
    {"l_fund_id", 'S'},          {"l_asset_id", 'S'},          {"l_basecombi_id", 'S'},
    {"c_invest_type", 'S'},      {"vc_stockholder_id", 'S'},   {"vc_report_seat", 'S'},
    {"l_operator_no", 'S'},      {"vc_report_code", 'S'},      {"c_entrust_direction", 'S'},
    {"c_entrust_direction2", 'S'}, {"l_extsystem_id", 'S'},    {"c_price_type", 'S'},
    {"en_entrust_price", 'D'},   {"l_entrust_amount", 'I'},    {"en_entrust_price2", 'D'},
    {"l_entrust_amount2", 'I'},  {"c_launch_flag", 'S'},       {"c_busin_class", 'S'},
    {"l_hint_warning", 'S'}};

// Every field of the financial futures rows is declared as text.
std::vector<RequestColumn> FuturesColumns() {
  // The order matches FuturesRow, which groups both prices before both amounts. Copying the
  // Shenzhen order here would put an amount into a price column.
  std::vector<RequestColumn> columns;
  for (const char* name :
       {"l_fund_id", "l_basecombi_id", "c_invest_type", "vc_stockholder_id", "vc_report_seat",
        "l_operator_no", "vc_report_code", "c_entrust_direction", "c_entrust_direction2",
        "l_extsystem_id", "c_price_type", "en_entrust_price", "en_entrust_price2",
        "l_entrust_amount", "l_entrust_amount2", "c_launch_flag", "c_busin_class",
        "vc_third_reff"}) {
    columns.push_back({name, 'S'});
  }
  return columns;
}

}  // namespace

std::string Field(const std::string& line, int index) { return GetField(line, index, '|'); }

// One row is one single-leg order, so the direction is a parameter. The two-legged builders below
// fix theirs to "V" for the first leg and "X" for the second.
std::vector<Value> ShanghaiRow(const Option& option, const std::string& direction, int amount,
                               double price) {
  return {Text(tradingdb::kDemoFundId), Text(tradingdb::DemoCombiId(1)), std::string("1"),
          std::string("r"), direction, option.report_code, std::string("1"), amount,
          std::string("0"), price, Text(tradingdb::kDemoOperatorNo), std::string("A100000001")};
}

// One row carries both legs of a combined order. The arguments arrive as amount then price, but
// are stored as price then amount to follow kShenzhenColumns.
std::vector<Value> ShenzhenRow(const Option& option, int buy_amount, double buy_price,
                               int sale_amount, double sale_price) {
  return {Text(tradingdb::kDemoFundId), Text(tradingdb::kDemoAssetId),
          Text(tradingdb::DemoCombiId(2)), std::string("1"), std::string("0100000001"),
          std::string("200001"), Text(tradingdb::kDemoOperatorNo), option.report_code,
          std::string("V"), std::string("X"), std::string("0"), std::string("0"), buy_price,
          buy_amount, sale_price, sale_amount, std::string("1"), std::string("q"),
          std::string("0")};
}

// Also one row for two legs, but the values are regrouped: buy and sale price first, then buy and
// sale amount, as FuturesColumns declares them.
std::vector<Value> FuturesRow(const Option& option, int buy_amount, double buy_price,
                              int sale_amount, double sale_price) {
  return {Text(tradingdb::kDemoFundId), Text(tradingdb::DemoCombiId(kFutures)),
          std::string("a"), std::string("00100001"), std::string("0001"),
          Text(tradingdb::kDemoOperatorNo), option.report_code, std::string("V"),
          std::string("X"), std::string(""), std::string("2"), buy_price, sale_price,
          buy_amount, sale_amount, std::string("1"), std::string("q"), std::string("")};
}

// The unnamed first dataset has a single row whose count is taken from rows.size(), so it agrees
// with the detail rows that follow. Two rows give a count of 2 and two EntrustDetail rows.
std::vector<RequestDataset> ShanghaiRequest(const std::vector<std::vector<Value>>& rows) {
  return {RequestDataset{"", {{"l_entrust_count", 'I'}, {"l_hint_warning", 'S'}},
                      {{static_cast<int>(rows.size()), std::string("0")}}},
          RequestDataset{"EntrustDetail", kShanghaiColumns, rows}};
}

// There is no count and no detail dataset, so a request carries exactly one combined order.
std::vector<RequestDataset> ShenzhenRequest(const std::vector<Value>& row) {
  return {RequestDataset{"", kShenzhenColumns, {row}}};
}

// The asset unit and market are sent once in the first dataset and apply to the whole request; the
// detail rows have no columns for them.
std::vector<RequestDataset> FuturesRequest(const std::vector<std::vector<Value>>& rows) {
  return {RequestDataset{"",
                      {{"l_entrust_count", 'I'},
                       {"l_hint_warning", 'S'},
                       {"c_allow_continue", 'S'},
                       {"c_market_no", 'S'},
                       {"vc_ip_address", 'S'},
                       {"vc_mac", 'S'},
                       {"vc_volserial_no", 'S'},
                       {"l_asset_id", 'S'}},
                      {{static_cast<int>(rows.size()), std::string("0"), std::string("0"),
                        std::string("7"), std::string("10.0.0.5"),
                        std::string("00-11-22-33-44-55"), std::string("DISK01"),
                        Text(tradingdb::kDemoAssetId)}}},
          RequestDataset{"EntrustDetail", FuturesColumns(), rows}};
}

// Order matters: seed the database, then set the clock variables, then register the services,
// which take the path from db_path_. If seeding fails, the assertion leaves SetUp before any
// service exists, and Call needs one.
void BackendTest::SetUp() {
  // The old guards restore the environment before the new ones read it.
  shift_.reset();
  now_.reset();
  const std::string folder = qrydll_test::ScratchFolder();
  db_path_ = platform::JoinPath(folder, "trading.db");
  tradingdb::SeedOptions options;
  options.db_path = db_path_;
  options.trading_day = kTradingDay;
  options.user = qrydll_test::kTestUser;
  options.password = qrydll_test::kTestPassword;
  options.replace = true;
  std::string summary;
  const qrydll::Outcome seeded = tradingdb::SeedDemoDay(options, &summary);
  ASSERT_TRUE(seeded.ok()) << seeded.message;
  now_ = std::make_unique<qrydll_test::ScopedVariable>("VEXA_QRYDLL_NOW", kOrderTime);
  shift_ = std::make_unique<qrydll_test::ScopedVariable>("VEXA_QRYDLL_SHIFT_SECONDS", "");
  UseSettings(DefaultSettings());
}

// The service interface holds a plain pointer to the registry, so it goes first.
void BackendTest::TearDown() {
  service_.reset();
  registry_.reset();
}

host::BackendSettings BackendTest::DefaultSettings() const {
  host::BackendSettings settings;
  settings.database = db_path_;
  return settings;
}

// Can be called again in the middle of a test. The old interface is dropped before its registry is
// replaced, and the database keeps its contents. If registration fails, service_ stays empty and
// Call must not be used.
void BackendTest::UseSettings(const host::BackendSettings& settings) {
  service_.reset();
  registry_ = std::make_unique<host::ServiceRegistry>();
  ASSERT_TRUE(host::RegisterTradingServices(settings, registry_.get()));
  service_ = std::make_unique<host::HostServiceInterface>(registry_.get(), &misuse_);
}

// Replaces the registry as UseSettings does, but the services also receive tasks_. That table is a
// member declared before registry_, so it outlives the services registered with it.
void BackendTest::UseBuiltInServices(const host::HostConfig& config) {
  service_.reset();
  registry_ = std::make_unique<host::ServiceRegistry>();
  host::RegisterBuiltInServices(config, &tasks_, registry_.get());
  service_ = std::make_unique<host::HostServiceInterface>(registry_.get(), &misuse_);
}

// Packs the datasets in order, invokes the service and picks the answer's field names by function
// number. A nonzero call_result leaves the other Reply fields at their defaults, including code 0,
// so code alone does not prove that an answer was read.
Reply BackendTest::Call(int function, const std::vector<RequestDataset>& request) {
  hostapi::IServiceInterface* host = service_.get();
  hostapi::IMessage* message = host->NewMessage(hostapi::kPluginMessageKind);
  hostapi::IMessage* answer = host->NewMessage(hostapi::kPluginMessageKind);
  message->StartRequest();
  for (std::size_t d = 0; d < request.size(); ++d) {
    const RequestDataset& dataset = request[d];
    // StartRequest already opens the first dataset, so only later ones are started by name. A
    // Shanghai request therefore makes one StartDataset call, a Shenzhen request none.
    if (d > 0) message->StartDataset(dataset.name.c_str(), 0);
    for (const RequestColumn& column : dataset.columns) {
      message->DeclareColumn(column.name.c_str(), column.type, 255, 4);
    }
    for (const auto& row : dataset.rows) {
      for (const Value& value : row) PutValue(message, value);
    }
  }
  message->FinishRequest();

  Reply reply;
  reply.call_result = host->InvokeService(message, answer, function, 20000);
  if (reply.call_result == 0) {
    // The two Shenzhen functions report under error_no and error_info; the others use ErrCode and
    // ErrMsg.
    const bool shenzhen = function == hostapi::kFunctionShenzhenOrder ||
                          function == hostapi::kFunctionShenzhenCancel;
    hostapi::IReplyReader* reader = answer->OpenReply();
    reply.code = reader->ReadInteger(shenzhen ? "error_no" : "ErrCode");
    reply.message = reader->ReadText(shenzhen ? "error_info" : "ErrMsg");
    const bool cancel = function == hostapi::kFunctionShanghaiCancel ||
                        function == hostapi::kFunctionShenzhenCancel ||
                        function == hostapi::kFunctionFuturesCancel;
    if (cancel) {
      reply.cancelled = reader->ReadInteger("CancelCount");
    } else {
      reply.risk = reader->ReadText("RiskMessage");
      reply.count = reader->ReadInteger("EntrustCount");
      reader->SelectColumn("EntrustMsg");
      // Result lines are numbered from 0: a count of 2 reads EntrustMsg0 and EntrustMsg1.
      for (int i = 0; i < reply.count; ++i) {
        reply.lines.push_back(reader->ReadText(("EntrustMsg" + std::to_string(i)).c_str()));
      }
    }
  }
  // The reader works on answer, so the messages are released only after everything has been copied
  // into reply.
  Release(message);
  Release(answer);
  return reply;
}

// Each call opens its own read-only connection, so it sees only what the services have committed.
// SQL NULL comes back as "", the same as empty text.
Rows BackendTest::Query(const std::string& sql) const {
  Rows rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(db_path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr))
      << sqlite3_errmsg(db) << "\n" << sql;
  // A failed prepare leaves the statement null; the failure is already recorded and the result is
  // simply empty.
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const unsigned char* text = sqlite3_column_text(statement, i);
      row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// A failed open returns from this helper only, not from the calling test, though the test is still
// marked as failed.
void BackendTest::Exec(const std::string& sql) const {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(db_path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(SQLITE_OK, rc) << (error != nullptr ? error : "") << "\n" << sql;
  // sqlite3_free accepts null, which is what error holds after success.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Both queries are sorted so that two snapshots compare row by row. The "--" row marks where the
// second table begins, so a row cannot pass for one of the other table.
Rows BackendTest::Snapshot() const {
  Rows rows = Query("select * from tentrusts order by l_entrust_serial_no");
  Rows combis = Query("select * from tentrustscombi order by l_entrust_serial_no");
  rows.push_back({"--"});
  rows.insert(rows.end(), combis.begin(), combis.end());
  return rows;
}

// n counts from 0, because it becomes the SQL offset. The order text goes into the statement
// unchanged, so it may list several columns or add desc.
Option BackendTest::OptionOf(const std::string& market, int n, const std::string& order) const {
  Rows rows = Query(
      "select vc_inter_code, vc_report_code, en_uplimited_price, en_downlimited_price, "
      "en_price_step from tstockinfo where c_market_no = '" + market +
      "' and c_stock_type in ('(', ')') order by " + order + " limit 1 offset " +
      std::to_string(n));
  Option option;
  // ASSERT macros need a void function, so the failure is recorded here and an empty option with
  // zero prices is returned.
  if (rows.empty()) {
    ADD_FAILURE() << "no option " << n << " on market " << market;
    return option;
  }
  option.inter_code = rows[0][0];
  option.report_code = rows[0][1];
  option.up = std::stod(rows[0][2]);
  option.down = std::stod(rows[0][3]);
  option.step = std::stod(rows[0][4]);
  return option;
}

}  // namespace backend_test
