// Quote requests of the financial futures exchange, as the market posts
// them: a row of tfutureoptionquote for one option, stamped with the
// trading day ('yyyy-mm-dd') and the time of the database clock
// ('hh24:mi:ss'), not yet answered (c_reply_flag '0').  For the simulator.
#ifndef STANDINS_HOST_BACKEND_QUOTEREQUESTS_H_
#define STANDINS_HOST_BACKEND_QUOTEREQUESTS_H_

#include <cstdint>
#include <string>

namespace host {

// Posts a quote request for the option `instrument_id` (its report code on
// market "7") into the SQLite trading database `database`.  `*serial`
// receives its l_serial_no.  Returns false with `*error` when the option is
// not a known instrument of market "7" or the database fails (nothing is
// stored then).
bool PostQuoteRequest(const std::string& database, const std::string& instrument_id,
                      std::int64_t* serial, std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_QUOTEREQUESTS_H_
