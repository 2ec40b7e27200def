/*
 * Moves the current and frozen amounts of a position as orders are accepted, cancelled and filled.
 * The direction picks the side, and combi, code and side pick the row, on which one UPDATE does
 * the arithmetic inside the database. Only RecordFill creates a row; freezing or releasing a
 * missing one changes nothing and still returns true.
 */
#include "backend/Positions.h"

#include <algorithm>

#include "backend/TradingLayout.h"

namespace host {
namespace {

const char kReadSql[] =
    "select l_current_amount, l_frozen_amount, l_unfrozen_amount from tunitstock "
    "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_flag = ?3";
const char kFreezeSql[] =
    "update tunitstock set l_frozen_amount = l_frozen_amount + ?4 "
    "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_flag = ?3";
// min() caps the release: with 30 frozen, releasing 50 takes 30 and leaves 0.
const char kReleaseSql[] =
    "update tunitstock set l_frozen_amount = l_frozen_amount - min(l_frozen_amount, ?4) "
    "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_flag = ?3";
// The amounts are not listed, so a new row takes them from the column defaults. Those must be
// numbers, as null plus a fill stays null in SQL.
const char kEnsureSql[] =
    "insert or ignore into tunitstock (l_basecombi_id, vc_inter_code, c_position_flag, "
    "l_fund_id, l_asset_id, vc_stockholder_id) values (?1, ?2, ?3, ?4, ?5, ?6)";
const char kOpeningFillSql[] =
    "update tunitstock set l_current_amount = l_current_amount + ?4 "
    "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_flag = ?3";
// Each amount is capped on its own: current 10 and frozen 4 become 4 and 0 after a fill of 6.
const char kClosingFillSql[] =
    "update tunitstock set l_current_amount = l_current_amount - min(l_current_amount, ?4), "
    "l_frozen_amount = l_frozen_amount - min(l_frozen_amount, ?4) "
    "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_flag = ?3";

bool Fail(const SqlStatement& statement, std::string* error) {
  *error = statement.error();
  return false;
}

// Runs `sql` (parameters: combi, code, flag, amount) on the position `key`.
bool Update(TradingDatabase* database, const char* sql, const PositionKey& key,
            std::int64_t amount, std::string* error) {
  SqlStatement update(database, sql);
  // The freeze, release and fill statements number their parameters alike, so this one binding
  // serves them all; a new statement must keep that numbering.
  update.Bind(1, key.combi_id).Bind(2, key.inter_code).Bind(3, key.flag).Bind(4, amount);
  if (!update.Run()) return Fail(update, error);
  return true;
}

}  // namespace

const char* ClosedPosition(const std::string& direction) {
  if (direction == kBuyToClose) return kShortPosition;
  if (direction == kSellToClose) return kLongPosition;
  return nullptr;
}

const char* MovedPosition(const std::string& direction) {
  return (direction == kBuyToOpen || direction == kSellToClose) ? kLongPosition : kShortPosition;
}

std::int64_t PositionAmounts::Enable() const {
  // Current 10, frozen 12 and unfrozen 1 sum to -1, which is returned as 0.
  return std::max<std::int64_t>(0, current - frozen + unfrozen);
}

bool ReadPosition(TradingDatabase* database, const PositionKey& key, PositionAmounts* amounts,
                  std::string* error) {
  *amounts = PositionAmounts();
  SqlStatement select(database, kReadSql);
  select.Bind(1, key.combi_id).Bind(2, key.inter_code).Bind(3, key.flag);
  if (select.Next()) {
    amounts->current = select.Integer(0);
    amounts->frozen = select.Integer(1);
    amounts->unfrozen = select.Integer(2);
  }
  // Next() is false both without a row and on failure; without this test a failed read would pass
  // for an empty position.
  if (!select.ok()) return Fail(select, error);
  return true;
}

bool FreezePosition(TradingDatabase* database, const PositionKey& key, std::int64_t amount,
                    std::string* error) {
  // The addition is unconditional, so whether `amount` fits Enable() must be settled before the
  // call.
  return Update(database, kFreezeSql, key, amount, error);
}

bool ReleasePosition(TradingDatabase* database, const PositionKey& key, std::int64_t amount,
                     std::string* error) {
  // A negative amount would win the min() in the statement and raise the frozen amount instead of
  // lowering it.
  if (amount <= 0) return true;
  return Update(database, kReleaseSql, key, amount, error);
}

bool RecordFill(TradingDatabase* database, std::int64_t combi_id, const std::string& inter_code,
                const std::string& direction, const PositionOwner& owner, std::int64_t fill,
                std::string* error) {
  const PositionKey key{combi_id, inter_code, MovedPosition(direction)};
  SqlStatement ensure(database, kEnsureSql);
  ensure.Bind(1, key.combi_id)
      .Bind(2, key.inter_code)
      .Bind(3, key.flag)
      .Bind(4, owner.fund_id)
      .Bind(5, owner.asset_id)
      .Bind(6, owner.stockholder);
  // The row must exist before the update: an UPDATE that matches no row succeeds, and the fill
  // would be lost silently.
  if (!ensure.Run()) return Fail(ensure, error);
  const bool closing = ClosedPosition(direction) != nullptr;
  return Update(database, closing ? kClosingFillSql : kOpeningFillSql, key, fill, error);
}

}  // namespace host
