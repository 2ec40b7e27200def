// The positions of tunitstock as the order, cancel and fill steps move
// them, each rule written once.  A position is one row per combi, option
// and side ('g' long, 'h' short):
//
//   enable amount = current - frozen + unfrozen   (never below 0)
//
// which is what a closing order may still use, as the plug-in reads it.
//
//   accepting a closing order     frozen  + ordered amount
//   its cancel (the unfilled rest) frozen  - rest
//   a closing fill                current - fill, frozen - fill
//   an opening fill               current + fill
//
// A buy to close (Y) uses the short position, a sale to close (W) the long
// one.  Nothing goes below 0: a release or a closing fill takes from the
// frozen amount at most what is frozen (orders stored by other means froze
// nothing), and the fill step lets a closing order trade at most the
// position's current amount.  The unfrozen amount is never written.
//
// Every function runs inside the caller's transaction and returns false
// with `*error` when a statement fails.
#ifndef STANDINS_HOST_BACKEND_POSITIONS_H_
#define STANDINS_HOST_BACKEND_POSITIONS_H_

#include <cstdint>
#include <string>

#include "backend/TradingDatabase.h"

namespace host {

constexpr char kLongPosition[] = "g";
constexpr char kShortPosition[] = "h";

// The side an order of `direction` closes ("h" for Y, "g" for W), or null
// for an opening direction.
const char* ClosedPosition(const std::string& direction);
// The side a fill of `direction` moves: long for V and W, short for X and Y.
const char* MovedPosition(const std::string& direction);

struct PositionKey {
  std::int64_t combi_id = 0;
  std::string inter_code;
  std::string flag;  // kLongPosition or kShortPosition
};

struct PositionAmounts {
  std::int64_t current = 0;
  std::int64_t frozen = 0;
  std::int64_t unfrozen = 0;
  std::int64_t Enable() const;
};

// Reads the position `key`; a missing row reads as all 0.
bool ReadPosition(TradingDatabase* database, const PositionKey& key, PositionAmounts* amounts,
                  std::string* error);

// Freezes `amount` of the position for a closing order just accepted.
bool FreezePosition(TradingDatabase* database, const PositionKey& key, std::int64_t amount,
                    std::string* error);

// Releases up to `amount` of the frozen amount: the unfilled rest of a
// closing order that became final.
bool ReleasePosition(TradingDatabase* database, const PositionKey& key, std::int64_t amount,
                     std::string* error);

// Who a position row created by a fill belongs to.
struct PositionOwner {
  std::int64_t fund_id = 0;
  std::int64_t asset_id = 0;
  std::string stockholder;
};

// Moves the position of a fill of `fill` (> 0) of an order of `direction`
// on `combi_id` / `inter_code`; a missing row is created for `owner`.
bool RecordFill(TradingDatabase* database, std::int64_t combi_id, const std::string& inter_code,
                const std::string& direction, const PositionOwner& owner, std::int64_t fill,
                std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_POSITIONS_H_
