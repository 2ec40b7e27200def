/*
 * Checks packed datasets against expected columns and rows, and runs the strategy against a host
 * service that counts its message objects. The constructor fills the scheme's accounts, then SetUp
 * registers the pricing service and hands scheme and service to the strategy. A test may read a
 * message through PacketOf, Started and Finished only until it calls Release, and must release
 * what it holds before TearDown compares the objects created and destroyed.
 */
#include "RequestTestSupport.h"

#include "EmptyPricingService.h"

#include <memory>
#include <variant>

#include "message/HostMessage.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {


// Depends on the order of the alternatives in host::Value; an index above 1 is reported as a
// double.
const char* KindName(const host::Value& value) {
  switch (value.index()) {
    case 0:
      return "text";
    case 1:
      return "integer";
    default:
      return "double";
  }
}

}  // namespace

void ExpectColumns(const host::Dataset& dataset, const std::string& name,
                   const std::vector<ExpectedField>& fields) {
  EXPECT_EQ(name, dataset.name);
  EXPECT_EQ(0, dataset.code);
  // Stops before the loop could index past the shorter list. It leaves only this helper, so the
  // calling test goes on.
  ASSERT_EQ(fields.size(), dataset.columns.size()) << "dataset '" << name << "'";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const host::Column& column = dataset.columns[i];
    SCOPED_TRACE(testing::Message() << "dataset '" << name << "' column " << i);
    EXPECT_EQ(fields[i].name, column.name);
    EXPECT_EQ(fields[i].type, column.type) << column.name;
    EXPECT_EQ(255, column.width) << column.name;
    EXPECT_EQ(4, column.scale) << column.name;
  }
}

void ExpectRow(const host::Dataset& dataset, std::size_t row,
               const std::vector<host::Value>& values) {
  ASSERT_LT(row, dataset.rows.size()) << "dataset '" << dataset.name << "'";
  const host::Row& actual = dataset.rows[row];
  ASSERT_EQ(values.size(), actual.size()) << "dataset '" << dataset.name << "' row " << row;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A row can hold more values than the dataset has columns, so the name is looked up only
    // within range.
    const std::string column = i < dataset.columns.size() ? dataset.columns[i].name : "?";
    SCOPED_TRACE(testing::Message()
                 << "dataset '" << dataset.name << "' row " << row << " column " << column);
    // Compared as names so that a failure tells an integer 1 from a double 1.0. The value check
    // below is exact, with no tolerance for doubles.
    EXPECT_STREQ(KindName(values[i]), KindName(actual[i]));
    EXPECT_TRUE(values[i] == actual[i])
        << "value as text: " << host::ValueAsText(dataset, actual, static_cast<int>(i));
  }
}

RequestFixture::RequestFixture() {
  param_.szFundId = kFundId;
  param_.szAssetId = kAssetId;
  param_.szCombiId = kCombiId;
  param_.szStockHolder = kStockHolder;
  param_.szSeat = kSeat;
  param_.szOperatorNo = kOperatorNo;
  param_.szIp = kIp;
  param_.szMac = kMac;
  param_.szDiskNo = kDiskNo;
}

void RequestFixture::SetUp() {
  StrategyFixture::SetUp();
  ASSERT_TRUE(registry_.Register(5016, std::make_unique<EmptyPricing>()));
  // The price sources are set after Init, on the strategy started with this fixture's service.
  strategy_.Init("", &param_, &service_, kHostHandle);
  strategy_.SetQuoteSource(&quotes_);
  strategy_.SetUnderlyingPriceSource(&underlying_);
}

void RequestFixture::TearDown() {
  EXPECT_EQ(service_.created(), service_.destroyed());
  EXPECT_TRUE(service_.LeftoverMessages().empty());
  EXPECT_EQ(expected_misuse_, misuse_.count())
      << (misuse_.count() > 0 ? misuse_.descriptions()[0] : std::string());
}

hostapi::IMessage* RequestFixture::NewRequest() {
  return service_.NewMessage(hostapi::kPluginMessageKind);
}

void RequestFixture::Release(hostapi::IMessage* message) {
  if (message == nullptr) return;
  // The buffer is taken from the message and given back to it while the message still exists, so
  // Destroy comes last.
  message->ReleaseBuffer(message->TakeBuffer());
  message->Destroy();
}

const host::Packet& RequestFixture::PacketOf(hostapi::IMessage* message) {
  // The cast is unchecked, so the message must be one made by the host's own service.
  return static_cast<host::HostMessage*>(message)->request();
}

bool RequestFixture::Started(hostapi::IMessage* message) {
  return static_cast<host::HostMessage*>(message)->holds_request();
}

bool RequestFixture::Finished(hostapi::IMessage* message) {
  return static_cast<host::HostMessage*>(message)->request_finished();
}

EntrustInfo RequestFixture::Candidate(const std::string& code, const char* market, double buy,
                                      double sale) {
  EntrustInfo entrust;
  entrust.vc_inter_code = code;
  entrust.vc_report_code = code + ".X";
  entrust.c_market_no = market;
  entrust.iBuyAmount = 10;
  entrust.iSaleAmount = 20;
  entrust.dBuyPrice = buy;
  entrust.dSalePrice = sale;
  entrust.szBuyDirection = kDirectionBuyOpen;
  entrust.szSaleDirection = kDirectionSaleOpen;
  return entrust;
}

}  // namespace strategytest
