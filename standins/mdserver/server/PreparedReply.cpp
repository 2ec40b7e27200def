/*
 * Answers a request with the reply that Prepare built if its bytes are the same and the feed has
 * not stepped since; otherwise builds one from the feed.
 */
#include "server/PreparedReply.h"

#include <cstring>

#include "hqservice/MarketDataService.h"

namespace mdserver {

void PreparedReply::Serve(const char* request, std::size_t length, std::string* reply) {
  if (!ready_) {
    ServeMarketData(feed_, request, length, reply);
    return;
  }
  ready_ = false;
  if (feed_->steps() == step_ && length == request_.size() &&
      (length == 0 || std::memcmp(request, request_.data(), length) == 0)) {
    // Swapping avoids a copy and leaves the caller's old buffer for the next Prepare to fill.
    reply->swap(reply_);
    return;
  }
  // The prepared step stands for this request.
  AnswerMarketData(feed_, request, length, reply);
}

void PreparedReply::Prepare(const char* request, std::size_t length) {
  request_.assign(request, length);
  feed_->Step();
  AnswerMarketData(feed_, request_.data(), request_.size(), &reply_, &step_);
  ready_ = true;
}

}  // namespace mdserver
