// The service "HQTRAN_BATCH": a packed request with the columns
// vc_report_code and c_market_no, one row per wanted instrument, answered by
// a packed reply with one quote row per known instrument (ErrCode "0").
// Codes the feed (or the trading database) does not know, or knows on
// another market, are left out.  When no row can be answered, the request
// cannot be read or the quotes cannot be, the reply is a single row with
// ErrCode "-1" and the reason in ErrMsg.
#ifndef STANDINS_MDSERVER_HQSERVICE_MARKETDATASERVICE_H_
#define STANDINS_MDSERVER_HQSERVICE_MARKETDATASERVICE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "feed/QuoteFeed.h"
#include "quote/QuoteLookup.h"

namespace mdserver {

// ErrCode values and ErrMsg texts of the replies.
extern const char kErrCodeOk[];
extern const char kErrCodeFailed[];
extern const char kMsgBadRequest[];
extern const char kMsgNoReportCode[];
extern const char kMsgNoKnownCode[];
extern const char kMsgQuoteDatabase[];

// Moves the feed one step and answers `request` (the bytes received, which
// may carry text after the packed part).  Returns the packed reply without
// its final 0x00, ready to travel as a STRING.
std::string ServeMarketData(QuoteFeed* feed, const std::string& request);
// The same with the `length` request bytes at `request`, the reply in
// `*reply` (replaced; its memory is used again).
void ServeMarketData(QuoteFeed* feed, const char* request, std::size_t length,
                     std::string* reply);

// Answers `request` from the feed as it stands, without a step: for a
// request whose step was taken already.  `*at_step`, when given, receives
// the feed's step count that the quotes of the reply show.
void AnswerMarketData(QuoteFeed* feed, const char* request, std::size_t length,
                      std::string* reply, std::uint64_t* at_step = nullptr);

// Answers `request` with the quotes that `quotes` finds, row by row in the
// request's order: the reply that the feed gives for the same quotes.  A
// lookup that fails gives the error reply with quotes->failure().
void AnswerMarketData(QuoteLookup* quotes, const char* request, std::size_t length,
                      std::string* reply);

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_HQSERVICE_MARKETDATASERVICE_H_
