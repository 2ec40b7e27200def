// The replies of the order and cancel services: one dataset, one row, the
// columns of TradingLayout.h.  Shenzhen replies name their verdict
// error_no / error_info, the others ErrCode / ErrMsg.
#ifndef STANDINS_HOST_BACKEND_SERVICEREPLY_H_
#define STANDINS_HOST_BACKEND_SERVICEREPLY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "message/PacketWriter.h"

namespace host {

// One order's result as its "EntrustMsg" line shows it.
struct EntrustResult {
  std::string market_no;
  std::string report_code;
  std::int64_t batch = 0;
  std::int64_t serial = 0;
  std::string directions;  // "V", or "V/X" for a combined order
  bool warning = false;
  bool failed = false;
  std::string reason;
  int row_number = 0;
};

// The result line of `result`: nine fields joined by '|'.  A '|' inside a
// text is written as '/', so that no field moves.
std::string FormatEntrustLine(const EntrustResult& result);

// Writes an order reply.  `shenzhen_names` selects error_no / error_info.
void WriteOrderReply(bool shenzhen_names, int verdict, const std::string& message,
                     const std::string& risk_message, const std::vector<EntrustResult>& results,
                     PacketWriter* reply);

// Writes a cancel reply with the number of orders cancelled.
void WriteCancelReply(bool shenzhen_names, int verdict, const std::string& message,
                      int cancelled, PacketWriter* reply);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_SERVICEREPLY_H_
