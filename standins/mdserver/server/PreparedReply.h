// A connection's next market-data reply, made ahead.  A client asks for the
// same quotes call after call (a strategy does so every cycle), so once a
// reply is sent the next step of the market and the reply to the same
// request are made at once, in the pause before the client's next call;
// that call, when it is the same request and no other client moved the
// market meanwhile, is answered without delay.
//
// Each served request still takes exactly one step: a prepared step stands
// for the next request whatever it asks, so a request that differs is
// answered from the market as it stands.  A connection that ends with a
// reply prepared leaves the market one step further than its requests.
// Not thread-safe: one per connection.
#ifndef STANDINS_MDSERVER_SERVER_PREPAREDREPLY_H_
#define STANDINS_MDSERVER_SERVER_PREPAREDREPLY_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "feed/QuoteFeed.h"

namespace mdserver {

class PreparedReply {
 public:
  // `feed` is not owned and must outlive this object.
  explicit PreparedReply(QuoteFeed* feed) : feed_(feed) {}
  PreparedReply(const PreparedReply&) = delete;
  PreparedReply& operator=(const PreparedReply&) = delete;

  // The reply to the `length` request bytes at `request`, in `*reply`,
  // as ServeMarketData gives it.
  void Serve(const char* request, std::size_t length, std::string* reply);

  // Takes the next step and makes the reply to the same request for the
  // next Serve.
  void Prepare(const char* request, std::size_t length);

 private:
  QuoteFeed* feed_;
  bool ready_ = false;
  std::uint64_t step_ = 0;  // the market's step that reply_ shows
  std::string request_;
  std::string reply_;
};

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_SERVER_PREPAREDREPLY_H_
