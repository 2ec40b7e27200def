// Service 5016 through the host's service interface and message objects,
// as the plug-in calls it, over a small trading database in a scratch
// folder.
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostapi/HostFunctions.h"
#include "message/MisuseReport.h"
#include "pricing/BlackScholes.h"
#include "pricing/PricingResults.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceLayout.h"
#include "pricing/TheoreticalPriceService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"

namespace {

using hostapi::IMessage;
using hostapi::IReplyReader;

// Runs the pricing service end to end over a small SQLite file and compares its answer rows with
// the model's own results. SetUp writes the database anew for each test; a test then registers a
// service with its settings, and Ask or AskWith builds a request, invokes the service and releases
// the messages. Ask also reads the rows of a successful answer. Failure lines that the service
// reports collect in reports_, and its last error is read through the pointer that Register
// returns. A service has to be registered before the first call.
constexpr int kTradingDate = 20251201;
constexpr int kIn30Days = 20251231;
// Settings() gives this rate to the service and Expected() gives it to the model, so the two sides
// agree. A test that uses another rate has to build its own expected value.
constexpr double kRate = 0.02;
// Differs from host::kDefaultVolatility by scope: this one is set explicitly by Settings(), while
// the tests that start from default settings or a settings file compare with the one in host.
constexpr double kDefaultVolatility = 0.25;
constexpr double kEtfVolatility = 0.18;

// The tables and columns the service reads, as the trading schema has them.
const char kFixtureSchema[] = R"SQL(
create table tsysteminfo (
  l_init_date INTEGER not null,
  vc_system_name VARCHAR2(64) not null default ''
);
create table tstockinfo (
  vc_inter_code VARCHAR2(32) primary key,
  vc_report_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  c_stock_type CHAR(1) not null,
  en_last_price NUMBER(18,4) not null default 0,
  en_pre_close_price NUMBER(18,4) not null default 0
);
create table toptionproperty (
  vc_inter_code VARCHAR2(32) primary key,
  vc_target_code VARCHAR2(32) not null,
  l_exercise_date INTEGER not null,
  en_exercise_price NUMBER(18,4) not null,
  c_warrant_type CHAR(1) not null,
  l_multiple INTEGER not null default 10000
);
)SQL";

// Gives each test an empty folder named after its suite and test, so that no test sees another's
// files. Names of parameterized tests contain slashes, which here turn into nested folders;
// create_directories makes the whole chain.
std::string ScratchDir() {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(root != nullptr ? root : "/tmp") /
                              "pricing-scratch" /
                              (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A trading database file with the fixture's tables.
class TradingFixture {
 public:
  explicit TradingFixture(const std::string& path) {
    EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db_));
    Exec(kFixtureSchema);
  }
  // SetUp relies on this: its fixture is a local object, so the connection is closed before a test
  // lets the service open the file.
  ~TradingFixture() { sqlite3_close(db_); }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error))
        << (error ? error : "");
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
  }
  void TradingDate(int date) {
    Exec("insert into tsysteminfo (l_init_date) values (" + std::to_string(date) + ")");
  }
  // The code is bound once and used twice, as ?1 for both the inter code and the report code.
  // Market and stock type are fixed.
  void Underlying(const std::string& code, double last, double close) {
    Bind("insert into tstockinfo (vc_inter_code, vc_report_code, c_market_no, c_stock_type,"
         " en_last_price, en_pre_close_price) values (?1, ?1, '1', 'J', ?2, ?3)",
         code, last, close);
  }
  // Takes the terms unchecked so that a test can store rows that cannot be priced, such as the
  // date 20251332 or the warrant type \"x\". In the rows of SetUp, \"1\" marks a call and \"2\" a
  // put.
  void Option(const std::string& code, const std::string& target, long long exercise_date,
              double strike, const std::string& warrant_type) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(db_,
                                 "insert into toptionproperty (vc_inter_code, vc_target_code,"
                                 " l_exercise_date, en_exercise_price, c_warrant_type)"
                                 " values (?1, ?2, ?3, ?4, ?5)",
                                 -1, &statement, nullptr));
    sqlite3_bind_text(statement, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, target.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, exercise_date);
    sqlite3_bind_double(statement, 4, strike);
    sqlite3_bind_text(statement, 5, warrant_type.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(statement));
    sqlite3_finalize(statement);
  }

 private:
  // Fits a statement whose ?1 is the code and whose ?2 and ?3 are numbers. ASSERT_EQ leaves the
  // function on failure, so no null statement is bound or stepped.
  void Bind(const char* sql, const std::string& code, double a, double b) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
    sqlite3_bind_text(statement, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 2, a);
    sqlite3_bind_double(statement, 3, b);
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(statement));
    sqlite3_finalize(statement);
  }

  sqlite3* db_ = nullptr;
};

// One row of the answer as the plug-in reads it.
struct AnswerRow {
  std::string code;
  double delta, gamma, theta, vega, rho, price, vol;
};

// How the rows of a request are put.
enum class RequestShape { kAsThePlugIn, kCodeOnly, kNoRequest };

// Holds what a call needs: the registry, the misuse report and the interface that is built on
// both. They are rebuilt for every test, so neither a registered service nor a collected report
// carries over to the next one.
class HostPricingServiceTest : public ::testing::Test {
 protected:
  HostPricingServiceTest()
      : dir_(ScratchDir()), db_path_(dir_ + "/trading.db"), host_(&registry_, &misuse_) {}

  // The options cover the cases of the first test: a call and a put on one underlying, a price
  // taken from the previous close, an expired option, a code with letters, and rows that fail for
  // one reason each. 10000001 is the plain good case that the other tests ask for.
  void SetUp() override {
    TradingFixture db(db_path_);
    db.TradingDate(kTradingDate);
    db.Underlying("510050", 2.5, 2.45);
    db.Underlying("510300", 0.0, 4.0);  // not traded yet today: previous close
    db.Underlying("000300", 0.0, 0.0);  // no price at all
    db.Underlying("沪深300", 3900.0, 3890.0);
    db.Option("10000001", "510050", kIn30Days, 2.5, "1");
    db.Option("10000002", "510050", kIn30Days, 2.5, "2");
    db.Option("10000003", "510300", kIn30Days, 4.1, "2");
    db.Option("10000004", "000300", kIn30Days, 4.1, "1");     // unpriceable: no price
    db.Option("10000005", "510050", kIn30Days, 2.5, "x");     // unpriceable: no right
    db.Option("10000006", "159919", kIn30Days, 2.5, "1");     // unpriceable: no underlying
    db.Option("10000007", "510050", 20251130, 2.4, "1");      // expired yesterday
    db.Option("10000008", "510050", 20251332, 2.5, "1");      // unpriceable: no date
    db.Option("10000009", "510050", kIn30Days, 0.0, "1");     // unpriceable: no strike
    db.Option("IO2512-C-3900", "沪深300", kIn30Days, 3900.0, "1");
  }

  host::PricingSettings Settings() const {
    host::PricingSettings settings;
    settings.database = db_path_;
    settings.rate = kRate;
    settings.volatility = kDefaultVolatility;
    // Keyed by the underlying's code, not the option's: options on 510050 get 0.18, the rest fall
    // back to 0.25.
    settings.underlying_volatility["510050"] = kEtfVolatility;
    return settings;
  }

  // Registers the service with `settings`; failures go to `reports_`.
  host::TheoreticalPriceService* Register(const host::PricingSettings& settings) {
    // The callback captures this, so the service must not report after the test object is gone.
    // The registry is a member of that object.
    auto service = std::make_unique<host::TheoreticalPriceService>(
        settings, [this](const std::string& line) { reports_.push_back(line); });
    // Taken before the move, which empties the unique_ptr. The registry owns the service from then
    // on; the pointer lets a test read last_error().
    host::TheoreticalPriceService* raw = service.get();
    registry_.Register(hostapi::kFunctionTheoreticalPrice, std::move(service));
    return raw;
  }

  // Asks for `codes` the way the plug-in does and reads every answer row.
  int Ask(const std::vector<std::string>& codes, std::vector<AnswerRow>* rows,
          RequestShape shape = RequestShape::kAsThePlugIn) {
    IMessage* request = host_.NewMessage(2);
    IMessage* reply = host_.NewMessage(2);
    // With kNoRequest the message goes out untouched, without even StartRequest, to show how the
    // service treats a message that holds no dataset.
    if (shape != RequestShape::kNoRequest) {
      request->StartRequest();
      // The column and its value are both left out for kCodeOnly. Dropping just one of them would
      // shift the values against the declared columns.
      if (shape == RequestShape::kAsThePlugIn) {
        request->DeclareColumn(host::kPriceRequestRiskTypeColumn, 'I', 255, 4);
      }
      request->DeclareColumn(host::kPriceRequestCodeColumn, 'S', 255, 4);
      for (const std::string& code : codes) {
        if (shape == RequestShape::kAsThePlugIn) request->PutInteger(0);
        request->PutText(code.c_str());
      }
      request->FinishRequest();
    }
    int result = host_.InvokeService(request, reply, hostapi::kFunctionTheoreticalPrice,
                                     hostapi::kTimeoutTheoreticalPriceMs);
    // Rows are appended and not cleared first, so a test that reuses its vector sees the sum of
    // its successful calls. After a failure the reply is not opened and the vector stays as it
    // was.
    if (result == 0) ReadAnswer(reply->OpenReply(), rows);
    Release(request);
    Release(reply);
    return result;
  }

  // Sends a request built by `build` (after StartRequest) and returns the result.
  template <typename Build>
  int AskWith(Build build) {
    // The callback declares the columns as well as putting the values, so it can form requests
    // that Ask cannot, such as a wrong column name, a wrong type or a short row. The reply is not
    // read; just the result comes back.
    IMessage* request = host_.NewMessage(2);
    IMessage* reply = host_.NewMessage(2);
    request->StartRequest();
    build(request);
    request->FinishRequest();
    int result = host_.InvokeService(request, reply, hostapi::kFunctionTheoreticalPrice,
                                     hostapi::kTimeoutTheoreticalPriceMs);
    Release(request);
    Release(reply);
    return result;
  }

  static void ReadAnswer(IReplyReader* reader, std::vector<AnswerRow>* rows) {
    // AtEnd gives 0 while there is a row to read. The bound of 1000 ends the loop should the
    // reader never report its end.
    for (int guard = 0; guard < 1000 && reader->AtEnd() == 0; ++guard, reader->NextRow()) {
      AnswerRow row;
      row.code = reader->ReadText(host::kPriceAnswerCodeColumn);
      row.delta = reader->ReadDouble(host::kPriceAnswerDeltaColumn);
      row.gamma = reader->ReadDouble(host::kPriceAnswerGammaColumn);
      row.theta = reader->ReadDouble(host::kPriceAnswerThetaColumn);
      row.vega = reader->ReadDouble(host::kPriceAnswerVegaColumn);
      row.rho = reader->ReadDouble(host::kPriceAnswerRhoColumn);
      row.price = reader->ReadDouble(host::kPriceAnswerPriceColumn);
      row.vol = reader->ReadDouble(host::kPriceAnswerVolatilityColumn);
      rows->push_back(row);
    }
  }

  static void Release(IMessage* message) {
    // The buffer is taken out of the message and released through the same message, so this has to
    // come before Destroy.
    message->ReleaseBuffer(message->TakeBuffer());
    message->Destroy();
  }

  static std::vector<std::string> Codes(const std::vector<AnswerRow>& rows) {
    std::vector<std::string> codes;
    for (const AnswerRow& row : rows) codes.push_back(row.code);
    return codes;
  }

  // What the model gives for these terms, 30 days before expiry.
  static host::OptionValuation Expected(host::OptionRight right, double spot, double strike,
                                        double volatility, double days = 30) {
    // Uses the same pricer as the service. Comparing with it shows that the service picked the
    // right spot, strike, volatility and time and put each result in its column; it does not test
    // the formula itself.
    host::OptionInputs in;
    in.right = right;
    in.spot = spot;
    in.strike = strike;
    in.rate = kRate;
    in.volatility = volatility;
    // Thirty days is the distance from kTradingDate to kIn30Days, 20251201 to 20251231, so the
    // default fits the unexpired options of SetUp.
    in.years = days / 365.0;
    host::OptionValuation v;
    EXPECT_TRUE(host::PriceEuropeanOption(in, &v));
    return v;
  }

  // EXPECT_DOUBLE_EQ allows a few units in the last place. That is enough because both sides come
  // from the same function with the same inputs.
  static void ExpectRow(const AnswerRow& row, const host::OptionValuation& v, double vol) {
    EXPECT_DOUBLE_EQ(v.price, row.price) << row.code;
    EXPECT_DOUBLE_EQ(v.delta, row.delta) << row.code;
    EXPECT_DOUBLE_EQ(v.gamma, row.gamma) << row.code;
    EXPECT_DOUBLE_EQ(v.theta, row.theta) << row.code;
    EXPECT_DOUBLE_EQ(v.vega, row.vega) << row.code;
    EXPECT_DOUBLE_EQ(v.rho, row.rho) << row.code;
    EXPECT_DOUBLE_EQ(vol, row.vol) << row.code;
  }

  // Members are initialized in the order they are declared: dir_ comes before db_path_, which is
  // built from it, and registry_ and misuse_ come before host_, which receives their addresses.
  const std::string dir_;
  const std::string db_path_;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface host_;
  std::vector<std::string> reports_;
};

TEST_F(HostPricingServiceTest, AnswersKnownCodesInTheOrderAskedAndLeavesOutTheRest) {
  Register(Settings());
  std::vector<AnswerRow> rows;
  // Thirteen codes go in and five rows come out. One code is unknown, five options cannot be
  // priced, one code is empty, and the second 10000001 yields no second row. None of this makes
  // the call fail.
  ASSERT_EQ(0, Ask({"10000002", "99999999", "10000001", "10000003", "10000004", "10000005",
                    "10000006", "10000007", "10000008", "10000009", "IO2512-C-3900",
                    "10000001", ""},
                   &rows));
  // An assertion rather than an expectation, because the lines below index rows[0] to rows[4] and
  // need exactly these rows.
  ASSERT_EQ((std::vector<std::string>{"10000002", "10000001", "10000003", "10000007",
                                      "IO2512-C-3900"}),
            Codes(rows));
  ExpectRow(rows[0], Expected(host::OptionRight::kPut, 2.5, 2.5, kEtfVolatility), kEtfVolatility);
  ExpectRow(rows[1], Expected(host::OptionRight::kCall, 2.5, 2.5, kEtfVolatility),
            kEtfVolatility);
  // No trade yet: the previous close; no volatility of its own: the default.
  ExpectRow(rows[2], Expected(host::OptionRight::kPut, 4.0, 4.1, kDefaultVolatility),
            kDefaultVolatility);
  // Expired: what exercising gives.
  EXPECT_NEAR(0.1, rows[3].price, 1e-12);
  // The call with strike 2.4 expired one day before the trading day, with the spot at 2.5: it is
  // worth the difference of 0.1, moves one for one with the spot and has no time value left to
  // lose.
  EXPECT_EQ(1.0, rows[3].delta);
  EXPECT_EQ(0.0, rows[3].theta);
  ExpectRow(rows[4], Expected(host::OptionRight::kCall, 3900.0, 3900.0, kDefaultVolatility),
            kDefaultVolatility);
  EXPECT_EQ(0, misuse_.count());
  // Left-out rows are part of a normal answer, so they must not reach the failure report.
  EXPECT_TRUE(reports_.empty());
}

TEST_F(HostPricingServiceTest, AnAtTheMoneyMonthOptionHasTheExpectedMagnitudes) {
  // Independent of the pricer: an at-the-money call is about
  // 0.4 S sigma sqrt(T) (here 0.052), delta a little above 1/2, theta a
  // day's loss of a few ticks.
  Register(Settings());
  std::vector<AnswerRow> rows;
  ASSERT_EQ(0, Ask({"10000001"}, &rows));
  ASSERT_EQ(1u, rows.size());
  // 0.4 * 2.5 * 0.18 * sqrt(30/365) is about 0.0516. The rule of thumb ignores the rate, which
  // adds about 0.002 here, hence the tolerance of 0.003.
  EXPECT_NEAR(0.4 * 2.5 * kEtfVolatility * std::sqrt(30.0 / 365.0), rows[0].price, 0.003);
  EXPECT_GT(rows[0].delta, 0.5);
  EXPECT_LT(rows[0].delta, 0.56);
  EXPECT_LT(rows[0].theta, 0.0);
  // The bound also fixes the unit: theta is about -0.0009 per day, while the same figure per year,
  // about -0.34, would fail.
  EXPECT_GT(rows[0].theta, -0.002);
}

TEST_F(HostPricingServiceTest, TheRateAndTheVolatilityComeFromTheSettings) {
  host::PricingSettings settings = Settings();
  settings.rate = 0.1;
  // Replaces the 0.18 that Settings() stored for 510050. Changing settings.volatility instead
  // would have no effect on this option, as its underlying has an entry of its own.
  settings.underlying_volatility["510050"] = 0.4;
  Register(settings);
  std::vector<AnswerRow> rows;
  ASSERT_EQ(0, Ask({"10000001"}, &rows));
  ASSERT_EQ(1u, rows.size());
  // Built by hand because Expected() always uses kRate. The option type is left at its default,
  // which must be the call for the row to match.
  host::OptionInputs in;
  in.spot = 2.5;
  in.strike = 2.5;
  in.rate = 0.1;
  in.volatility = 0.4;
  in.years = 30 / 365.0;
  host::OptionValuation v;
  ASSERT_TRUE(host::PriceEuropeanOption(in, &v));
  ExpectRow(rows[0], v, 0.4);
}

TEST_F(HostPricingServiceTest, AnEmptyRequestGetsAnEmptyAnswer) {
  Register(Settings());
  std::vector<AnswerRow> rows;
  EXPECT_EQ(0, Ask({}, &rows));
  EXPECT_TRUE(rows.empty());
  // A request without the risk type column is answered the same way.
  EXPECT_EQ(0, Ask({"10000001"}, &rows, RequestShape::kCodeOnly));
  // The first call added nothing to rows, so the single row belongs to this one.
  EXPECT_EQ(1u, rows.size());
}

TEST_F(HostPricingServiceTest, CodesAreBoundNotSpliced) {
  Register(Settings());
  std::vector<AnswerRow> rows;
  // Each string must count as an unknown code, giving result 0 and no row. The first would match
  // every row if it were pasted into the SQL text; the last two would match codes such as 10000001
  // if the lookup used LIKE.
  ASSERT_EQ(0, Ask({"x' or '1'='1", "10000001' --", "10000001\"", "%", "1000000_"}, &rows));
  EXPECT_TRUE(rows.empty());
}

TEST_F(HostPricingServiceTest, RefusesMalformedRequests) {
  host::TheoreticalPriceService* service = Register(Settings());
  std::vector<AnswerRow> rows;
  EXPECT_EQ(host::kPricingMalformedRequest, Ask({"10000001"}, &rows, RequestShape::kNoRequest));
  EXPECT_EQ("bad request: the request holds no dataset", service->last_error());

  // The column is named as in the database table, but the service looks for 'intercode' and does
  // not fall back on the position or type.
  EXPECT_EQ(host::kPricingMalformedRequest, AskWith([](IMessage* m) {
              m->DeclareColumn("vc_inter_code", 'S', 255, 4);
              m->PutText("10000001");
            }));
  EXPECT_EQ("bad request: the request has no 'intercode' column", service->last_error());

  EXPECT_EQ(host::kPricingMalformedRequest, AskWith([](IMessage* m) {
              m->DeclareColumn("risk_type", 'I', 255, 4);
              m->DeclareColumn("intercode", 'I', 255, 4);
              m->PutInteger(0);
              m->PutInteger(10000001);
            }));
  EXPECT_EQ("bad request: row 1 of the request has no text in 'intercode'",
            service->last_error());

  EXPECT_EQ(host::kPricingMalformedRequest, AskWith([](IMessage* m) {
              m->DeclareColumn("risk_type", 'I', 255, 4);
              m->DeclareColumn("intercode", 'S', 255, 4);
              m->PutText("0");
              m->PutText("10000001");
            }));
  EXPECT_EQ("bad request: row 1 of the request has no integer in 'risk_type'",
            service->last_error());

  // Three values over two columns make one full row and half of a second, so the message names row
  // 2.
  EXPECT_EQ(host::kPricingMalformedRequest, AskWith([](IMessage* m) {
              m->DeclareColumn("risk_type", 'I', 255, 4);
              m->DeclareColumn("intercode", 'S', 255, 4);
              m->PutInteger(0);
              m->PutText("10000001");
              m->PutInteger(0);  // the second row ends short
            }));
  EXPECT_EQ("bad request: row 2 of the request is incomplete", service->last_error());

  // Row 1 is good on its own, yet the whole request is refused. The code differs from that of a
  // malformed request, since the form is right and just the risk type is not served.
  EXPECT_EQ(host::kPricingUnsupportedRiskType, AskWith([](IMessage* m) {
              m->DeclareColumn("risk_type", 'I', 255, 4);
              m->DeclareColumn("intercode", 'S', 255, 4);
              m->PutInteger(0);
              m->PutText("10000001");
              m->PutInteger(3);
              m->PutText("10000002");
            }));
  EXPECT_EQ("bad request: row 2 of the request asks for risk type 3 (only 0 is answered)",
            service->last_error());

  // The service still answers the next good request.
  EXPECT_EQ(0, Ask({"10000001"}, &rows));
  EXPECT_EQ(1u, rows.size());
  // A successful call clears the error that the refused call before it left behind.
  EXPECT_EQ("", service->last_error());
}

TEST_F(HostPricingServiceTest, AMissingDatabaseIsNeitherCreatedNorAnswered) {
  host::PricingSettings settings = Settings();
  settings.database = dir_ + "/missing.db";
  host::TheoreticalPriceService* service = Register(settings);
  std::vector<AnswerRow> rows;
  EXPECT_EQ(host::kPricingDatabaseUnavailable, Ask({"10000001"}, &rows));
  EXPECT_TRUE(rows.empty());
  // sqlite3_open creates a missing file by default, so the service has to open the database in a
  // way that does not. An empty file left behind would turn a wrong path into a missing table.
  EXPECT_FALSE(std::filesystem::exists(settings.database));
  EXPECT_NE(std::string::npos, service->last_error().find("missing.db")) << service->last_error();
}

struct BrokenDatabase {
  // Becomes the last part of the test's name, so it must be unique within the list and consist of
  // letters, digits and underscores.
  const char* name;
  const char* sql;  // run on an empty file, or "" for a file of text
  int result;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BrokenDatabase& broken, std::ostream* os) { *os << broken.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the one inherited from HostPricingServiceTest.
class HostPricingBrokenDatabaseTest : public HostPricingServiceTest,
                                      public ::testing::WithParamInterface<BrokenDatabase> {};

TEST_P(HostPricingBrokenDatabaseTest, FailsTheCallPlainly) {
  // A separate file, because SetUp has already filled trading.db with usable data.
  const std::string path = dir_ + "/broken.db";
  if (*GetParam().sql == '\0') {
    std::ofstream(path) << "this is not a database, but a note left by someone\n";
  } else {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr));
    sqlite3_close(db);
  }
  host::PricingSettings settings = Settings();
  settings.database = path;
  host::TheoreticalPriceService* service = Register(settings);
  std::vector<AnswerRow> rows;
  EXPECT_EQ(GetParam().result, Ask({"10000001"}, &rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(service->last_error().empty());
  ASSERT_EQ(1u, reports_.size());
  // find gives 0 just when the line starts with this text, so it is a check of the prefix.
  EXPECT_EQ(0u, reports_[0].find("pricing service 5016: ")) << reports_[0];
}

// The first two files fail before any trading date can be read. The other three contain all the
// tables queried, so the date alone is at fault: no row, month 13, or text in place of a number.
// These give kPricingNoTradingDate.
INSTANTIATE_TEST_SUITE_P(
    Files, HostPricingBrokenDatabaseTest,
    ::testing::Values(
        BrokenDatabase{"NotADatabase", "", host::kPricingDatabaseUnavailable},
        BrokenDatabase{"NoTables", "create table other (x)", host::kPricingDatabaseUnavailable},
        BrokenDatabase{"NoTradingDate",
                       "create table tsysteminfo (l_init_date INTEGER);"
                       "create table toptionproperty (vc_inter_code, vc_target_code,"
                       " l_exercise_date, en_exercise_price, c_warrant_type);"
                       "create table tstockinfo (vc_inter_code, en_last_price,"
                       " en_pre_close_price);",
                       host::kPricingNoTradingDate},
        BrokenDatabase{"TradingDateNoDate",
                       "create table tsysteminfo (l_init_date INTEGER);"
                       "insert into tsysteminfo values (20251399);"
                       "create table toptionproperty (vc_inter_code, vc_target_code,"
                       " l_exercise_date, en_exercise_price, c_warrant_type);"
                       "create table tstockinfo (vc_inter_code, en_last_price,"
                       " en_pre_close_price);",
                       host::kPricingNoTradingDate},
        BrokenDatabase{"TradingDateText",
                       "create table tsysteminfo (l_init_date);"
                       "insert into tsysteminfo values ('today');"
                       "create table toptionproperty (vc_inter_code, vc_target_code,"
                       " l_exercise_date, en_exercise_price, c_warrant_type);"
                       "create table tstockinfo (vc_inter_code, en_last_price,"
                       " en_pre_close_price);",
                       host::kPricingNoTradingDate}),
    [](const ::testing::TestParamInfo<BrokenDatabase>& info) {
      return std::string(info.param.name);
    });

TEST_F(HostPricingServiceTest, NeverWritesTheDatabase) {
  Register(Settings());
  const std::string before = ReadFile(db_path_);
  // The time stamp complements the comparison of bytes: a write that stores the same content again
  // would leave the bytes equal but move the stamp.
  const auto stamp = std::filesystem::last_write_time(db_path_);
  std::vector<AnswerRow> rows;
  ASSERT_EQ(0, Ask({"10000001", "10000002"}, &rows));
  EXPECT_EQ(before, ReadFile(db_path_));
  EXPECT_EQ(stamp, std::filesystem::last_write_time(db_path_));
  EXPECT_FALSE(std::filesystem::exists(db_path_ + "-journal"));
}

TEST_F(HostPricingServiceTest, SeesTheDatabaseAsItIsAtEachCall) {
  Register(Settings());
  std::vector<AnswerRow> first, second;
  ASSERT_EQ(0, Ask({"10000001"}, &first));
  {
    // A second connection plays the part of another program that updates the price between two
    // calls. It is closed before the service is asked again.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db_path_.c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "update tstockinfo set en_last_price = 2.6"
                                      " where vc_inter_code = '510050'",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
  }
  ASSERT_EQ(0, Ask({"10000001"}, &second));
  ASSERT_EQ(1u, second.size());
  ExpectRow(second[0], Expected(host::OptionRight::kCall, 2.6, 2.5, kEtfVolatility),
            kEtfVolatility);
  // Follows from the terms: a call gains value when its spot rises, here from 2.5 to 2.6, with
  // everything else unchanged.
  EXPECT_GT(second[0].price, first[0].price);
}

TEST_F(HostPricingServiceTest, ReportsEachNewFailureOnceAndAgainAfterARecovery) {
  host::PricingSettings settings = Settings();
  const std::string moved = dir_ + "/moved.db";
  Register(settings);
  std::vector<AnswerRow> rows;
  // Renaming makes the path fail and later work again without touching the content. It also relies
  // on the service opening the path at each call.
  std::filesystem::rename(db_path_, moved);
  EXPECT_EQ(host::kPricingDatabaseUnavailable, Ask({"10000001"}, &rows));
  EXPECT_EQ(host::kPricingDatabaseUnavailable, Ask({"10000001"}, &rows));
  // Two failures in a row with the same cause give one report; the success further down makes the
  // next failure count as new, which brings the total to two.
  EXPECT_EQ(1u, reports_.size());
  EXPECT_NE(std::string::npos, reports_[0].find("(result -933)")) << reports_[0];
  std::filesystem::rename(moved, db_path_);
  EXPECT_EQ(0, Ask({"10000001"}, &rows));
  std::filesystem::rename(db_path_, moved);
  EXPECT_EQ(host::kPricingDatabaseUnavailable, Ask({"10000001"}, &rows));
  EXPECT_EQ(2u, reports_.size());
}

TEST_F(HostPricingServiceTest, WithoutSettingsEveryCallIsRefusedAndToldOnce) {
  auto service = host::CreateTheoreticalPriceService(
      dir_ + "/pricing.ini", [this](const std::string& line) { reports_.push_back(line); });
  // The line is already there before the service is registered or called, so it comes from
  // creation. The refused calls below add no further one.
  ASSERT_EQ(1u, reports_.size());
  EXPECT_EQ("pricing service 5016: " + dir_ +
                "/pricing.ini: does not exist; every call is refused (result -932)",
            reports_[0]);
  registry_.Register(hostapi::kFunctionTheoreticalPrice, std::move(service));
  std::vector<AnswerRow> rows;
  EXPECT_EQ(host::kPricingNotConfigured, Ask({"10000001"}, &rows));
  EXPECT_EQ(host::kPricingNotConfigured, Ask({"10000001"}, &rows));
  EXPECT_EQ(1u, reports_.size());
}

TEST_F(HostPricingServiceTest, NeedsNoFileWhenTheHostNamesTheDatabase) {
  // Sets just the database and the rate, so the volatility stays at the default of
  // PricingSettings, which is what the row is compared with.
  host::PricingSettings defaults;
  defaults.database = db_path_;
  defaults.rate = kRate;
  registry_.Register(hostapi::kFunctionTheoreticalPrice,
                     host::CreateTheoreticalPriceService(
                         dir_ + "/pricing.ini",
                         [this](const std::string& line) { reports_.push_back(line); }, defaults));
  EXPECT_TRUE(reports_.empty());
  std::vector<AnswerRow> rows;
  ASSERT_EQ(0, Ask({"10000001"}, &rows));
  ASSERT_EQ(1u, rows.size());
  ExpectRow(rows[0], Expected(host::OptionRight::kCall, 2.5, 2.5, host::kDefaultVolatility),
            host::kDefaultVolatility);
}

TEST_F(HostPricingServiceTest, ReadsItsSettingsFile) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the service reads it. The database path is relative and must lead to the scratch folder
  // that holds pricing.ini. The rate equals kRate, which Expected() uses.
  std::ofstream(dir_ + "/pricing.ini") << u8"[pricing]\n"
                                          u8"database = trading.db\n"
                                          u8"rate = 0.02\n"
                                          u8"volatility.沪深300 = 0.3\n";
  registry_.Register(hostapi::kFunctionTheoreticalPrice,
                     host::CreateTheoreticalPriceService(
                         dir_ + "/pricing.ini",
                         [this](const std::string& line) { reports_.push_back(line); }));
  EXPECT_TRUE(reports_.empty());
  std::vector<AnswerRow> rows;
  ASSERT_EQ(0, Ask({"IO2512-C-3900", "10000001"}, &rows));
  ASSERT_EQ(2u, rows.size());
  // The key after 'volatility.' must match the underlying's code in the database, non-ASCII
  // characters included. 510050 has no such line, so the second row shows the default.
  ExpectRow(rows[0], Expected(host::OptionRight::kCall, 3900.0, 3900.0, 0.3), 0.3);
  ExpectRow(rows[1], Expected(host::OptionRight::kCall, 2.5, 2.5, host::kDefaultVolatility),
            host::kDefaultVolatility);
}

}  // namespace
