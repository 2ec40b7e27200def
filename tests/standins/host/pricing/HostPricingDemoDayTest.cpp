// Service 5016 over the trading schema and demo day of the stand-ins'
// trading database: every option of the day is priced.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostapi/HostFunctions.h"
#include "message/MisuseReport.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceLayout.h"
#include "pricing/TheoreticalPriceService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tradingdb/DemoDay.h"
#include "tradingdb/TradingSchema.h"

namespace {

// Year, month and day as one decimal number: 1 December 2025.
constexpr int kTradingDay = 20251201;

TEST(HostPricingDemoDayTest, PricesEveryOptionOfTheDemoDay) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  // The folder has a fixed name, so it is emptied first; otherwise sqlite3_open would open the
  // database of an earlier run and the schema would be created on top of it.
  const std::filesystem::path dir =
      std::filesystem::path(root != nullptr ? root : "/tmp") / "pricing-demo-day";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "trading.db").string();

  std::vector<std::string> codes;
  {
    // This block closes its own connection before the service is given the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    ASSERT_TRUE(tradingdb::CreateTradingSchema(db).ok());
    ASSERT_TRUE(tradingdb::WriteDemoDay(db, kTradingDay).ok());
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "select vc_inter_code from toptionproperty",
                                            -1, &statement, nullptr));
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // The text belongs to SQLite and lasts only until the next step or finalize, so it is copied
      // into a string here.
      codes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  // Without a code the loops below would do nothing and two empty lists would compare equal, so
  // the test would pass without pricing an option.
  ASSERT_FALSE(codes.empty());

  // The registry and the misuse report are declared before the service that holds their addresses,
  // so they are destroyed after it.
  host::ServiceRegistry registry;
  host::MisuseReport misuse;
  host::HostServiceInterface service(&registry, &misuse);
  host::PricingSettings settings;
  settings.database = path;
  registry.Register(hostapi::kFunctionTheoreticalPrice,
                    std::make_unique<host::TheoreticalPriceService>(settings, nullptr));

  hostapi::IMessage* request = service.NewMessage(2);
  hostapi::IMessage* reply = service.NewMessage(2);
  // Columns are declared first, then values go in row by row in the declared order, risk type and
  // then code: three codes make six puts.
  request->StartRequest();
  request->DeclareColumn(host::kPriceRequestRiskTypeColumn, 'I', 255, 4);
  request->DeclareColumn(host::kPriceRequestCodeColumn, 'S', 255, 4);
  for (const std::string& code : codes) {
    request->PutInteger(0);
    request->PutText(code.c_str());
  }
  request->FinishRequest();
  ASSERT_EQ(0, service.InvokeService(request, reply, hostapi::kFunctionTheoreticalPrice,
                                     hostapi::kTimeoutTheoreticalPriceMs));
  std::vector<std::string> answered;
  hostapi::IReplyReader* reader = reply->OpenReply();
  // The guard ends the loop even if the reader never reports its end. It allows one row more than
  // was asked for: with three codes up to four rows are read, so a surplus row makes the lists
  // differ.
  for (std::size_t guard = 0; guard <= codes.size() && reader->AtEnd() == 0; ++guard) {
    answered.push_back(reader->ReadText(host::kPriceAnswerCodeColumn));
    EXPECT_GT(reader->ReadDouble(host::kPriceAnswerPriceColumn), 0.0) << answered.back();
    reader->NextRow();
  }
  EXPECT_EQ(codes, answered);
  // Released as a plug-in must release them.
  for (hostapi::IMessage* message : {request, reply}) {
    message->ReleaseBuffer(message->TakeBuffer());
    message->Destroy();
  }
  // Counted after the release calls, so that misuse in them is included.
  EXPECT_EQ(0, misuse.count());
}

}  // namespace
