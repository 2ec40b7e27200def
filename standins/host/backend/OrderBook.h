// The writes of the order and cancel services on tentrusts and
// tentrustscombi (and, for cancels of closing orders, on tunitstock).  Every function runs inside the caller's transaction
// (TradingDatabase::Begin) and returns false with `*error` when a
// statement fails; the caller then rolls the whole request back.
//
// Numbers: single orders and legs take the next l_entrust_serial_no of
// tentrusts; a combined order takes the next group number, which is its
// tentrustscombi.l_entrust_serial_no and its legs' l_batch_serial_no; the
// single orders of one Shanghai request share one group number as their
// batch.  Report serial numbers run over both tables.
#ifndef STANDINS_HOST_BACKEND_ORDERBOOK_H_
#define STANDINS_HOST_BACKEND_ORDERBOOK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "backend/EntrustClock.h"
#include "backend/OrderChecker.h"
#include "backend/OrderRequest.h"
#include "backend/TradingDatabase.h"

namespace host {

// The next free numbers, read once per transaction.
struct OrderNumbers {
  std::int64_t serial = 1;
  std::int64_t group = 1;
  std::int64_t report = 1;
};

bool ReadOrderNumbers(TradingDatabase* database, OrderNumbers* numbers, std::string* error);

// Stores a single order (entry.buy) of batch `batch`.  `*serial` receives
// its serial number.
bool StoreSingleOrder(TradingDatabase* database, const OrderEntry& entry,
                      const CheckedOrder& checked, const EntrustStamp& stamp, std::int64_t batch,
                      OrderNumbers* numbers, std::int64_t* serial, std::string* error);

// Stores a combined order and its two legs.  `*serial` receives the
// combined order's serial number (the legs' batch number).
bool StoreCombinedOrder(TradingDatabase* database, const OrderEntry& entry,
                        const CheckedOrder& checked, const EntrustStamp& stamp,
                        OrderNumbers* numbers, std::int64_t* serial, std::string* error);

// An order (a row of tentrusts, or a combined order with its legs) as the
// cancel services find it.
struct StoredOrder {
  bool found = false;
  std::int64_t serial = 0;      // tentrusts or tentrustscombi serial number
  std::string status;
  std::int64_t operator_no = 0;
  std::vector<std::int64_t> asset_ids;  // of the order or of each leg
};

// Finds the single order `serial` of market `market` in tentrusts.
bool FindSingleOrder(TradingDatabase* database, std::int64_t serial, const std::string& market,
                     StoredOrder* order, std::string* error);
// Finds the combined order of market `market` by its serial number, or by
// its report serial number.
bool FindCombinedOrder(TradingDatabase* database, std::int64_t serial, const std::string& market,
                       StoredOrder* order, std::string* error);
bool FindCombinedOrderByReport(TradingDatabase* database, std::int64_t report_serial,
                               const std::string& market, StoredOrder* order,
                               std::string* error);

// Cancels the live single order `serial` (final status by what traded).
// A cancelled closing order or leg releases the frozen amount of what it
// did not trade (Positions.h).
bool CancelSingleOrder(TradingDatabase* database, std::int64_t serial, const std::string& cause,
                       std::string* error);
// Cancels the live legs of the combined order `serial` and moves the
// combined order to its final status.
bool CancelCombinedOrder(TradingDatabase* database, std::int64_t serial, const std::string& cause,
                         std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERBOOK_H_
