// Fixtures of the order request tests: the test strategy started with the
// host stand-in's service interface (its ledger of message objects and its
// misuse report), the scheme's accounts and computer identity, the caller's
// side of a message's life, and field-by-field checks of a packed dataset.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_REQUESTTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_REQUESTTESTSUPPORT_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "hostapi/IMessage.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"

namespace strategytest {

// The accounts and identity of the request tests' scheme.
constexpr char kFundId[] = "2001";
constexpr char kAssetId[] = "3001";
constexpr char kCombiId[] = "3";
constexpr char kStockHolder[] = "B880012345";
constexpr char kSeat[] = "27800";
constexpr char kOperatorNo[] = "1001";
constexpr char kIp[] = "192.0.2.15";
constexpr char kMac[] = "00-16-3E-5A-01-02";
constexpr char kDiskNo[] = "WD-WCC4M0123456";

// One declared field as the tests expect it.
struct ExpectedField {
  const char* name;
  char type;
};

// Checks the dataset's name, code and columns (names, types, width 255,
// scale 4), in order.
void ExpectColumns(const host::Dataset& dataset, const std::string& name,
                   const std::vector<ExpectedField>& fields);

// Checks row `row` of `dataset` value by value: each value's kind (text,
// integer, double: the put operation that added it) and content.
void ExpectRow(const host::Dataset& dataset, std::size_t row,
               const std::vector<host::Value>& values);

// The test strategy with the host's real service interface (a pricing
// service without rows under 5016, so that RefreshPrices can run).  The
// ledger must balance and, unless a test says otherwise, the host must have
// seen no misuse.
class RequestFixture : public StrategyFixture {
 protected:
  RequestFixture();
  void SetUp() override;
  void TearDown() override;

  // A new message object, as the order operations create their requests.
  hostapi::IMessage* NewRequest();
  // Releases `message` as the order operations do: TakeBuffer,
  // ReleaseBuffer, Destroy.
  static void Release(hostapi::IMessage* message);
  // What the strategy packed into `message` (a host message object).
  static const host::Packet& PacketOf(hostapi::IMessage* message);
  // True once StartRequest has been called on `message`.
  static bool Started(hostapi::IMessage* message);
  static bool Finished(hostapi::IMessage* message);

  // An entrust record of `market` with report code code + ".X", amounts
  // 10 / 20, directions "V" / "X".
  static EntrustInfo Candidate(const std::string& code, const char* market, double buy,
                               double sale);

  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  // Type-mismatch reports the test expects (the futures rows' numbers).
  int expected_misuse_ = 0;
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_REQUESTTESTSUPPORT_H_
