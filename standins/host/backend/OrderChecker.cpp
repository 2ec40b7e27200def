/*
 * Decides whether an order may be accepted and fills in the account details it is stored with.
 * CheckOrder narrows the schemes of the fund and combination by the values in the request, looks
 * up the instrument, picks a scheme that contains it, and then tests the legs and the positions
 * they close. The first failed test sets `reason` and ends the check. A refusal still returns
 * true; false means that the database failed, so callers must look at both.
 */
#include "backend/OrderChecker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/BackendMessages.h"
#include "backend/PacketValues.h"
#include "backend/Positions.h"
#include "backend/TradingLayout.h"

namespace host {
namespace {

// Absorbs floating-point error in price comparisons, so that a price exactly at a limit is not
// refused.
constexpr double kTolerance = 1e-9;
constexpr char kSuspendedFlag[] = "1";

const char kSchemesSql[] =
    "select l_schema_id, l_asset_id, vc_stockholder_id, vc_seat_no, l_operator_no "
    "from tcl_optstkschema where c_market_no = ?1 and l_fund_id = ?2 and l_basecombi_id = ?3 "
    "order by l_schema_id";
const char kInstrumentSql[] =
    "select vc_inter_code, c_stop_flag, en_uplimited_price, en_downlimited_price, en_price_step "
    "from tstockinfo where vc_report_code = ?1 and c_market_no = ?2 order by vc_inter_code";
const char kMembershipSql[] =
    "select 1 from tcl_optstkschemadetail where l_schema_id = ?1 and vc_inter_code = ?2";
const char kMultipleSql[] = "select l_multiple from toptionproperty where vc_inter_code = ?1";

struct Scheme {
  std::int64_t id;
  std::int64_t asset_id;
  std::string stockholder;
  std::string seat;
  std::int64_t operator_no;
};

struct Instrument {
  std::string inter_code;
  std::string stop_flag;
  double up = 0.0;
  double down = 0.0;
  double step = 0.0;
};

// Keeps the schemes that pass `keep`; true when any is left.
template <typename Keep>
bool Narrow(std::vector<Scheme>* schemes, Keep keep) {
  std::vector<Scheme> left;
  for (const Scheme& s : *schemes) {
    if (keep(s)) left.push_back(s);
  }
  schemes->swap(left);
  return !schemes->empty();
}

// The reason a leg fails, or empty.
std::string CheckLeg(const OrderLeg& leg, const Instrument& instrument) {
  const std::string& d = leg.direction;
  if (d != kBuyToOpen && d != kBuyToClose && d != kSellToOpen && d != kSellToClose) {
    return kMsgBadDirection;
  }
  if (leg.amount <= 0) return kMsgBadAmount;
  // Written as a negation so that a NaN price is refused too.
  if (!(leg.price > kTolerance)) return kMsgBadPrice;
  if (!IsOnPriceGrid(leg.price, instrument.step)) return kMsgOffGrid;
  if (leg.price < instrument.down - kTolerance || leg.price > instrument.up + kTolerance) {
    return kMsgOutsideLimits;
  }
  return std::string();
}

bool Failed(const SqlStatement& statement, std::string* db_error) {
  if (statement.ok()) return false;
  *db_error = statement.error();
  return true;
}

// Checks a closing `leg` against what its position can still close, less
// `*taken_long` / `*taken_short` that earlier legs of the same order use,
// and adds the leg's amount to them.  Returns false only when the database
// fails; `*reason` is empty when the leg passes (or does not close).
bool CheckCloseLeg(TradingDatabase* database, std::int64_t combi_id, const std::string& inter_code,
                   const OrderLeg& leg, std::int64_t* taken_long, std::int64_t* taken_short,
                   std::string* reason, std::string* db_error) {
  reason->clear();
  const char* flag = ClosedPosition(leg.direction);
  if (flag == nullptr) return true;
  PositionAmounts amounts;
  if (!ReadPosition(database, PositionKey{combi_id, inter_code, flag}, &amounts, db_error)) {
    return false;
  }
  // Compared as text, not as pointers, to choose the running total for this side.
  std::int64_t* taken = flag == std::string(kLongPosition) ? taken_long : taken_short;
  // Both legs of a combined order may close the same position. If 10 can be closed and the buy leg
  // takes 6, the sale leg sees 4 left, and an amount of 5 is refused with that 4 in the message.
  // The floor of 0 keeps a negative rest out of the message.
  const std::int64_t left = std::max<std::int64_t>(0, amounts.Enable() - *taken);
  if (leg.amount > left) {
    *reason = kMsgCloseExceedsEnable + std::to_string(left);
    return true;
  }
  *taken += leg.amount;
  return true;
}

}  // namespace

bool IsOnPriceGrid(double price, double step) {
  // A step of zero or less means that the instrument sets no grid.
  if (!(step > 0.0)) return true;
  // Rounds to the nearest tick and compares back. With a step of 0.0001, a price of 0.1234 is 1234
  // ticks and passes, while 0.12343 also rounds to 1234 ticks but lies 0.00003 away and fails.
  const double ticks = std::round(price / step);
  return std::fabs(ticks * step - price) < kTolerance;
}

bool CheckOrder(TradingDatabase* database, const OrderEntry& entry, const std::string& market,
                CheckedOrder* checked, std::string* reason, std::string* db_error) {
  reason->clear();
  if (entry.market_no != market) {
    *reason = kMsgWrongMarket;
    return true;
  }
  // Filled locally and copied out at the very end, so `*checked` is untouched unless the order
  // passes.
  CheckedOrder order;
  // Combined orders name their asset unit and seat; both must be the
  // scheme's.
  const bool has_asset = entry.combined;
  // These values arrive as text. A single order's asset unit is not parsed here, as it is taken
  // from the scheme further down.
  if (!ParseWholeNumber(entry.fund_id, &order.fund_id) ||
      !ParseWholeNumber(entry.combi_id, &order.combi_id) ||
      !ParseWholeNumber(entry.operator_no, &order.operator_no) ||
      (has_asset && !ParseWholeNumber(entry.asset_id, &order.asset_id))) {
    *reason = kMsgBadAccountNumber;
    return true;
  }

  std::vector<Scheme> schemes;
  {
    SqlStatement select(database, kSchemesSql);
    select.Bind(1, market).Bind(2, order.fund_id).Bind(3, order.combi_id);
    while (select.Next()) {
      schemes.push_back(Scheme{select.Integer(0), select.Integer(1), select.Text(2),
                               select.Text(3), select.Integer(4)});
    }
    if (Failed(select, db_error)) return false;
  }
  if (schemes.empty()) {
    *reason = kMsgNoScheme;
    return true;
  }
  if (has_asset &&
      !Narrow(&schemes, [&](const Scheme& s) { return s.asset_id == order.asset_id; })) {
    *reason = kMsgWrongAsset;
    return true;
  }
  if (!Narrow(&schemes, [&](const Scheme& s) { return s.stockholder == entry.stockholder; })) {
    *reason = kMsgWrongStockholder;
    return true;
  }
  if (entry.combined &&
      !Narrow(&schemes, [&](const Scheme& s) { return s.seat == entry.seat; })) {
    *reason = kMsgWrongSeat;
    return true;
  }
  if (!Narrow(&schemes, [&](const Scheme& s) { return s.operator_no == order.operator_no; })) {
    *reason = kMsgWrongOperator;
    return true;
  }

  Instrument instrument;
  {
    SqlStatement select(database, kInstrumentSql);
    select.Bind(1, entry.report_code).Bind(2, market);
    const bool found = select.Next();
    // Tested before `found`, since a failed read would otherwise be reported as an unknown code.
    if (Failed(select, db_error)) return false;
    if (!found) {
      *reason = kMsgUnknownReportCode;
      return true;
    }
    instrument = Instrument{select.Text(0), select.Text(1), select.Real(2), select.Real(3),
                            select.Real(4)};
  }
  const Scheme* scheme = nullptr;
  {
    SqlStatement member(database, kMembershipSql);
    // Schemes are in the order of their ids, so the lowest id containing the instrument wins. The
    // pointer kept here stays valid because `schemes` is not changed again.
    for (const Scheme& s : schemes) {
      member.Reset();
      member.Bind(1, s.id).Bind(2, instrument.inter_code);
      const bool found = member.Next();
      if (Failed(member, db_error)) return false;
      if (found) {
        scheme = &s;
        break;
      }
    }
  }
  if (scheme == nullptr) {
    *reason = kMsgNotInScheme;
    return true;
  }
  if (instrument.stop_flag == kSuspendedFlag) {
    *reason = kMsgSuspended;
    return true;
  }
  std::string leg_reason = CheckLeg(entry.buy, instrument);
  if (!leg_reason.empty()) {
    *reason = entry.combined ? kMsgBuyLeg + leg_reason : leg_reason;
    return true;
  }
  if (entry.combined) {
    leg_reason = CheckLeg(entry.sale, instrument);
    if (!leg_reason.empty()) {
      *reason = kMsgSaleLeg + leg_reason;
      return true;
    }
  }
  {
    SqlStatement select(database, kMultipleSql);
    select.Bind(1, instrument.inter_code);
    const bool found = select.Next();
    if (Failed(select, db_error)) return false;
    // Without a row, or with a multiple that is not positive, the order keeps the default
    // multiple.
    if (found && select.Integer(0) > 0) order.multiple = static_cast<double>(select.Integer(0));
  }
  // Shared by both calls below, so the sale leg is measured against what the buy leg leaves.
  std::int64_t taken_long = 0, taken_short = 0;
  if (!CheckCloseLeg(database, order.combi_id, instrument.inter_code, entry.buy, &taken_long,
                     &taken_short, &leg_reason, db_error)) {
    return false;
  }
  if (!leg_reason.empty()) {
    *reason = entry.combined ? kMsgBuyLeg + leg_reason : leg_reason;
    return true;
  }
  if (entry.combined) {
    if (!CheckCloseLeg(database, order.combi_id, instrument.inter_code, entry.sale, &taken_long,
                       &taken_short, &leg_reason, db_error)) {
      return false;
    }
    if (!leg_reason.empty()) {
      *reason = kMsgSaleLeg + leg_reason;
      return true;
    }
  }
  // Single orders get their asset unit and seat from the scheme; for combined orders these equal
  // the values already matched.
  order.scheme_id = scheme->id;
  order.asset_id = scheme->asset_id;
  order.stockholder = scheme->stockholder;
  order.seat = scheme->seat;
  order.inter_code = instrument.inter_code;
  *checked = order;
  return true;
}

}  // namespace host
