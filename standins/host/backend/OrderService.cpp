/*
 * Turns one order request into stored orders and a reply. Handle reads the request, and
 * PlaceOrders takes the entries in order within one transaction: check, choose the scheme, freeze
 * closing amounts, store. A refused order is journaled and the loop goes on, while a database
 * failure ends the whole request. Each step sees what earlier entries wrote, so their order
 * decides which of two competing closing orders is accepted.
 */
#include "backend/OrderService.h"

#include <utility>
#include <vector>

#include "backend/BackendMessages.h"
#include "backend/BackendResults.h"
#include "backend/EntrustClock.h"
#include "backend/Journal.h"
#include "backend/OrderBook.h"
#include "backend/OrderChecker.h"
#include "backend/OrderRequestReader.h"
#include "backend/Positions.h"
#include "backend/ServiceReply.h"
#include "backend/TradingDatabase.h"

namespace host {
namespace {

constexpr char kDirectionJoiner[] = "/";

const char kSchemeOfAccountSql[] =
    "select 1 from tcl_optstkschema where l_schema_id = ?1 and l_basecombi_id = ?2 "
    "and c_market_no = ?3";

// The limit itself does not warn, and a limit of 0 or less turns warnings off. Price 0.5, amount
// 10 and multiple 10000 give 50000, which warns at a limit of 49999 but not at 50000.
bool AboveWarning(const OrderLeg& leg, double multiple, double warning_notional) {
  return warning_notional > 0.0 &&
         leg.price * static_cast<double>(leg.amount) * multiple > warning_notional;
}

// Freezes what the closing legs of the accepted `entry` ordered.
bool FreezeClosingLegs(TradingDatabase* database, const OrderEntry& entry,
                       const CheckedOrder& checked, std::string* error) {
  // The sale leg counts only for a combined order; a null entry marks its absence.
  const OrderLeg* legs[] = {&entry.buy, entry.combined ? &entry.sale : nullptr};
  for (const OrderLeg* leg : legs) {
    if (leg == nullptr) continue;
    const char* flag = ClosedPosition(leg->direction);
    if (flag == nullptr) continue;
    // The key uses the combi and option found by the check, since the entry carries only the
    // request's text.
    if (!FreezePosition(database, PositionKey{checked.combi_id, checked.inter_code, flag},
                        leg->amount, error)) {
      return false;
    }
  }
  return true;
}

// Warned orders are a subset of the accepted ones: three results with one failed and one warned
// give 2 accepted, 1 warned, 1 failed.
std::string RiskRemark(const std::vector<EntrustResult>& results) {
  int accepted = 0, warned = 0, failed = 0;
  for (const EntrustResult& r : results) {
    if (r.failed) {
      ++failed;
    } else {
      ++accepted;
      if (r.warning) ++warned;
    }
  }
  return std::string(kMsgRiskAccepted) + std::to_string(accepted) + kMsgRiskWarned +
         std::to_string(warned) + kMsgRiskFailed + std::to_string(failed) + kMsgRiskUnit;
}

// Checks and stores every order inside one transaction.  Returns false with
// `*error` when the database failed; then nothing is stored.
// True when scheme `scheme_id` orders for the account `checked` names.
bool SchemeOfAccount(TradingDatabase* database, int scheme_id, const CheckedOrder& checked,
                     const std::string& market, bool* owns, std::string* error) {
  SqlStatement select(database, kSchemeOfAccountSql);
  select.Bind(1, static_cast<std::int64_t>(scheme_id)).Bind(2, checked.combi_id).Bind(3, market);
  *owns = select.Next();
  // No matching row is a normal answer, reported through owns; false is returned only when the
  // statement failed.
  if (select.ok()) return true;
  *error = select.error();
  return false;
}

// Writes one event per leg, with serial 0 because a refused order gets no number. The events
// belong to the request's transaction, so a later database failure removes them too.
bool JournalRefusal(TradingDatabase* database, const EntrustStamp& stamp, int scheme_id,
                    const OrderEntry& entry, const std::string& reason, std::string* error) {
  const OrderLeg* legs[] = {&entry.buy, entry.combined ? &entry.sale : nullptr};
  for (const OrderLeg* leg : legs) {
    if (leg == nullptr) continue;
    OrderEvent refused = LegEvent(kJournalRefused, 0, scheme_id, entry.report_code,
                                  entry.market_no, leg->direction, leg->price, leg->amount);
    refused.remark = reason;
    if (!JournalOrderEvent(database, stamp, refused, error)) return false;
  }
  return true;
}

// Returns false only for database failures; refusals are entries in results. Begin comes first so
// that the stamp and the order numbers are read inside the transaction. On false the transaction
// is left for the caller to roll back.
bool PlaceOrders(TradingDatabase* database, const std::string& market, int calling_scheme,
                 const std::vector<OrderEntry>& entries, double warning_notional,
                 std::vector<EntrustResult>* results, std::string* error) {
  EntrustStamp stamp;
  OrderNumbers numbers;
  if (!database->Begin(error) || !ReadEntrustStamp(database, &stamp, error) ||
      !ReadOrderNumbers(database, &numbers, error)) {
    return false;
  }
  // The single orders of one request share one batch number.
  const std::int64_t batch = numbers.group;
  bool batch_used = false;
  for (const OrderEntry& entry : entries) {
    EntrustResult result;
    result.market_no = entry.market_no;
    result.report_code = entry.report_code;
    result.row_number = entry.row_number;
    result.directions = entry.buy.direction;
    if (entry.combined) result.directions += kDirectionJoiner + entry.sale.direction;
    CheckedOrder checked;
    // False here means the database could not be read. A refusal returns true with a reason, and
    // must be tested before checked is used.
    if (!CheckOrder(database, entry, market, &checked, &result.reason, error)) return false;
    if (!result.reason.empty()) {
      if (!JournalRefusal(database, stamp, calling_scheme, entry, result.reason, error)) {
        return false;
      }
      result.failed = true;
      results->push_back(std::move(result));
      continue;
    }
    // The scheme that placed the order, when the host told it and it orders
    // for this account; otherwise the account's first scheme.
    bool owns = false;
    // A scheme number of 0 or less means the caller named none; the scheme found by CheckOrder
    // then stays.
    if (calling_scheme > 0 &&
        !SchemeOfAccount(database, calling_scheme, checked, market, &owns, error)) {
      return false;
    }
    if (owns) checked.scheme_id = calling_scheme;
    // Must precede the next entry's check. With an enable amount of 10, a first close of 6 leaves
    // 4, so a second close of 6 is refused.
    if (!FreezeClosingLegs(database, entry, checked, error)) return false;
    if (entry.combined) {
      if (!StoreCombinedOrder(database, entry, checked, stamp, &numbers, &result.serial, error)) {
        return false;
      }
      // A combined order is its own batch, while single orders carry the batch number of the
      // request.
      result.batch = result.serial;
      // Each leg is compared with the limit by itself; the two notionals are not added. The
      // warning does not stop the order.
      result.warning = AboveWarning(entry.buy, checked.multiple, warning_notional) ||
                       AboveWarning(entry.sale, checked.multiple, warning_notional);
    } else {
      if (!StoreSingleOrder(database, entry, checked, stamp, batch, &numbers, &result.serial,
                            error)) {
        return false;
      }
      result.batch = batch;
      batch_used = true;
      result.warning = AboveWarning(entry.buy, checked.multiple, warning_notional);
    }
    results->push_back(std::move(result));
  }
  if (batch_used) ++numbers.group;
  return database->Commit(error);
}

}  // namespace

OrderService::OrderService(OrderExchange exchange, BackendSettings settings)
    : exchange_(exchange), settings_(std::move(settings)) {}

int OrderService::Handle(const ServiceCall& call, const Packet& request, PacketWriter* reply) {
  const bool shenzhen_names = exchange_ == OrderExchange::kShenzhen;
  // Replies to a request that failed as a whole carry this empty list.
  const std::vector<EntrustResult> none;
  if (settings_.database.empty()) {
    WriteOrderReply(shenzhen_names, kBackendNotConfigured, kMsgNotConfigured, "", none, reply);
    return kBackendOk;
  }
  std::vector<OrderEntry> entries;
  std::string problem;
  // The request is parsed before the database is opened, so an unreadable one touches no table.
  if (ReadOrderRequest(exchange_, request, &entries, &problem) != kBackendOk) {
    WriteOrderReply(shenzhen_names, kBackendUnreadableRequest, kMsgUnreadablePrefix + problem,
                    "", none, reply);
    return kBackendOk;
  }
  std::vector<EntrustResult> results;
  TradingDatabase database;
  if (!database.Open(settings_.database, &problem) ||
      !PlaceOrders(&database, MarketOf(exchange_), call.scheme_id, entries, settings_.warning_notional, &results,
                   &problem)) {
    database.Rollback();
    // Sends none instead of results, which may already hold accepted orders that the rollback has
    // undone.
    WriteOrderReply(shenzhen_names, kBackendDatabaseFailed, kMsgDatabasePrefix + problem, "",
                    none, reply);
    return kBackendOk;
  }
  // Reached only after the commit succeeded, so the serials in the reply belong to stored orders.
  WriteOrderReply(shenzhen_names, kBackendOk, "", RiskRemark(results), results, reply);
  return kBackendOk;
}

}  // namespace host
