// The back end's entries in the rehearsal's journal (the tjournal_* tables
// of the trading database, tradingdb/JournalSchema.h): order events and
// quote requests, stamped with the database clock to the millisecond
// (EntrustStamp.time_ms).
// A database without the journal tables (made by another tool) is served
// as before, with nothing journalled.  Every function runs inside the
// caller's transaction and returns false with `*error` only when a write
// failed.
#ifndef STANDINS_HOST_BACKEND_JOURNAL_H_
#define STANDINS_HOST_BACKEND_JOURNAL_H_

#include <cstdint>
#include <string>

#include "backend/EntrustClock.h"
#include "backend/TradingDatabase.h"

namespace host {

// Event codes of tjournal_order_event.c_event.
constexpr char kJournalPlaced = 'P';
constexpr char kJournalRefused = 'R';
constexpr char kJournalFill = 'F';
constexpr char kJournalCancelAsked = 'A';
constexpr char kJournalCancelled = 'C';

// The journal's tables, each name written once.
constexpr const char kJournalOrderTable[] = "tjournal_order_event";
constexpr const char kJournalQuoteTable[] = "tjournal_market_quote";
constexpr const char kJournalRequestTable[] = "tjournal_quote_request";

struct OrderEvent {
  char event = kJournalPlaced;
  std::int64_t serial = 0;     // tentrusts.l_entrust_serial_no (0: refused)
  std::int64_t scheme_id = 0;
  std::string report_code;
  std::string market_no;
  std::string direction;
  double price = 0.0;
  std::int64_t amount = 0;
  std::string remark;          // the reason of a refusal, the cause of a cancel
};

// The event of one order leg.
OrderEvent LegEvent(char event, std::int64_t serial, std::int64_t scheme_id,
                    const std::string& report_code, const std::string& market_no,
                    const std::string& direction, double price, std::int64_t amount);

// Journals `event` at `stamp`.
bool JournalOrderEvent(TradingDatabase* database, const EntrustStamp& stamp,
                       const OrderEvent& event, std::string* error);

// Journals the arrival of quote request `serial` on `instrument_id`.
bool JournalQuoteRequest(TradingDatabase* database, const EntrustStamp& stamp,
                         std::int64_t serial, const std::string& instrument_id,
                         const std::string& market_no, std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_JOURNAL_H_
