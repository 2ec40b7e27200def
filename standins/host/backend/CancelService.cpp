/*
 * Answers a cancel request by turning its rows into distinct targets, then trying each one within
 * a single database transaction. ReadTargets fixes which fields count for the exchange; CancelRun
 * finds each order, checks market, owner and status in that order, and hands live ones to
 * OrderBook. An order that cannot be cancelled adds a note and the loop goes on, while a database
 * failure stops the loop and rolls everything back. Handle turns the notes and the count kept by
 * CancelRun into the reply.
 */
#include "backend/CancelService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "backend/BackendMessages.h"
#include "backend/BackendResults.h"
#include "backend/OrderBook.h"
#include "backend/OrderStatus.h"
#include "backend/PacketValues.h"
#include "backend/ServiceReply.h"
#include "backend/TradingDatabase.h"
#include "backend/TradingLayout.h"

namespace host {
namespace {

// One order named by a cancel request, as given.
struct CancelTarget {
  std::string key;          // serial or report serial number
  std::string operator_no;  // empty on Shanghai
  std::string cause;
  std::string market_no;    // Shenzhen: as given; others: the service's
  std::string asset_id;     // financial futures only

  bool operator==(const CancelTarget& o) const {
    return key == o.key && operator_no == o.operator_no && cause == o.cause &&
           market_no == o.market_no && asset_id == o.asset_id;
  }
};

// The order of names in these lists fixes the indexes ReadTargets uses: c[0] is the key, c[1] the
// operator, c[2] the cause, and c[3] the market on Shenzhen but the asset unit on futures. The
// nullptr ends each list.
const char* const kShanghaiFields[] = {kFieldSerialNo, nullptr};
const char* const kShenzhenFields[] = {kFieldReportSerialNo, kFieldOperatorNo, kFieldRevokeCause,
                                       kFieldMarketNo, nullptr};
const char* const kFuturesFields[] = {kFieldEntrustSerialNo, kFieldOperatorNo, kFieldRevokeCause,
                                      kFieldAssetId, nullptr};

// Reads the named orders, each distinct one once, in request order.
bool ReadTargets(OrderExchange exchange, const Packet& request,
                 std::vector<CancelTarget>* targets, std::string* problem) {
  if (request.datasets.empty()) {
    *problem = "the request holds no dataset";
    return false;
  }
  // Only the first dataset is read. If it has no rows, no target results, and Handle commits an
  // empty transaction and answers kBackendOk with a count of 0.
  const Dataset& dataset = request.datasets.front();
  const char* const* fields = exchange == OrderExchange::kShanghai  ? kShanghaiFields
                              : exchange == OrderExchange::kShenzhen ? kShenzhenFields
                                                                     : kFuturesFields;
  // Sized for the longest field list. Shanghai's list names one field, so c[1] to c[3] may be read
  // only for the other exchanges.
  int c[4] = {-1, -1, -1, -1};
  std::string missing;
  if (!FindColumns(dataset, fields, c, &missing)) {
    *problem = "the request lacks '" + missing + "'";
    return false;
  }
  for (std::size_t i = 0; i < dataset.rows.size(); ++i) {
    const Row& row = dataset.rows[i];
    // A row must reach every column before the indexes in c are used on it.
    if (row.size() < dataset.columns.size()) {
      *problem = "row " + std::to_string(i + 1) + " is incomplete";
      return false;
    }
    CancelTarget target;
    target.key = ValueAsText(dataset, row, c[0]);
    target.market_no = MarketOf(exchange);
    if (exchange != OrderExchange::kShanghai) {
      target.operator_no = ValueAsText(dataset, row, c[1]);
      target.cause = ValueAsText(dataset, row, c[2]);
      if (exchange == OrderExchange::kShenzhen) {
        target.market_no = ValueAsText(dataset, row, c[3]);
      } else {
        target.asset_id = ValueAsText(dataset, row, c[3]);
      }
    }
    // Rows are duplicates only if all fields match. The same order named with two different causes
    // stays as two targets: the first cancels it, and the second then finds it final and is noted.
    if (std::find(targets->begin(), targets->end(), target) == targets->end()) {
      targets->push_back(std::move(target));
    }
  }
  return true;
}

// True when the request's operator and asset unit (where it names them)
// are the order's.
bool IsOwner(const CancelTarget& target, const StoredOrder& order) {
  // Shanghai targets carry neither value, so there is no owner to compare.
  if (target.operator_no.empty() && target.asset_id.empty()) return true;
  std::int64_t operator_no = 0;
  if (!ParseWholeNumber(target.operator_no, &operator_no) || operator_no != order.operator_no) {
    return false;
  }
  if (target.asset_id.empty()) return true;
  std::int64_t asset = 0;
  if (!ParseWholeNumber(target.asset_id, &asset)) return false;
  // A combined order lists one asset unit per leg, and a single leg of another unit is enough to
  // refuse it.
  return std::all_of(order.asset_ids.begin(), order.asset_ids.end(),
                     [asset](std::int64_t a) { return a == asset; });
}

// Carries the count and the notes across the targets of one request. The database must already be
// open and in a transaction when Cancel is called.
class CancelRun {
 public:
  CancelRun(OrderExchange exchange, TradingDatabase* database)
      : exchange_(exchange), database_(database) {}

  // Cancels `target` or notes why not.  False when the database failed.
  bool Cancel(const CancelTarget& target, std::string* error) {
    const std::string market = MarketOf(exchange_);
    // Can fail only on Shenzhen, since ReadTargets fills in the service's own market for the
    // others.
    if (target.market_no != market) return Note(kMsgCancelWrongMarket, target.key);
    std::int64_t number = 0;
    StoredOrder order;
    // A key that is not a whole number skips the lookup, leaves order.found false and is noted as
    // unknown, just like a number with no order behind it.
    if (ParseWholeNumber(target.key, &number)) {
      bool ok = exchange_ == OrderExchange::kShanghai
                    ? FindSingleOrder(database_, number, market, &order, error)
                : exchange_ == OrderExchange::kShenzhen
                    ? FindCombinedOrderByReport(database_, number, market, &order, error)
                    : FindCombinedOrder(database_, number, market, &order, error);
      if (!ok) return false;
    }
    if (!order.found) return Note(kMsgCancelUnknown, target.key);
    if (!IsOwner(target, order)) return Note(kMsgCancelNotOwner, target.key);
    if (!IsLiveStatus(order.status)) {
      return Note(kMsgCancelFinal, target.key + "(" + StatusName(order.status) + ")");
    }
    const bool ok = exchange_ == OrderExchange::kShanghai
                        ? CancelSingleOrder(database_, order.serial, target.cause, error)
                        : CancelCombinedOrder(database_, order.serial, target.cause, error);
    if (ok) ++cancelled_;
    return ok;
  }

  int cancelled() const { return cancelled_; }
  const std::string& problems() const { return problems_; }

 private:
  // Returns true so that Cancel can return it directly: a refused target is not a database failure
  // and must not end the loop in Handle.
  bool Note(const char* what, const std::string& key) {
    if (!problems_.empty()) problems_ += kMsgCancelSeparator;
    problems_ += what + key;
    return true;
  }

  const OrderExchange exchange_;
  TradingDatabase* const database_;
  int cancelled_ = 0;
  std::string problems_;
};

}  // namespace

CancelService::CancelService(OrderExchange exchange, BackendSettings settings)
    : exchange_(exchange), settings_(std::move(settings)) {}

int CancelService::Handle(const ServiceCall&, const Packet& request, PacketWriter* reply) {
  const bool shenzhen_names = exchange_ == OrderExchange::kShenzhen;
  if (settings_.database.empty()) {
    WriteCancelReply(shenzhen_names, kBackendNotConfigured, kMsgNotConfigured, 0, reply);
    return kBackendOk;
  }
  std::vector<CancelTarget> targets;
  std::string problem;
  if (!ReadTargets(exchange_, request, &targets, &problem)) {
    WriteCancelReply(shenzhen_names, kBackendUnreadableRequest, kMsgUnreadablePrefix + problem, 0,
                     reply);
    return kBackendOk;
  }
  TradingDatabase database;
  CancelRun run(exchange_, &database);
  bool ok = database.Open(settings_.database, &problem) && database.Begin(&problem);
  // The first database failure stops the loop through `ok`, with its text in `problem`.
  for (std::size_t i = 0; ok && i < targets.size(); ++i) ok = run.Cancel(targets[i], &problem);
  if (ok) ok = database.Commit(&problem);
  if (!ok) {
    // The count sent is 0 even if earlier targets succeeded, because the rollback undoes them too.
    database.Rollback();
    WriteCancelReply(shenzhen_names, kBackendDatabaseFailed, kMsgDatabasePrefix + problem, 0,
                     reply);
    return kBackendOk;
  }
  // One note is enough to change the verdict: with three orders named and one already final, the
  // reply holds kBackendCancelIncomplete and a count of 2.
  const int verdict = run.problems().empty() ? kBackendOk : kBackendCancelIncomplete;
  WriteCancelReply(shenzhen_names, verdict, run.problems(), run.cancelled(), reply);
  return kBackendOk;
}

}  // namespace host
