/*
 * Classifies one-character order statuses and derives a status from the amounts alone, with no
 * database access and no knowledge of the previous status.
 */
#include "backend/OrderStatus.h"

#include <cstring>

namespace host {

bool IsLiveStatus(const std::string& status) {
  return status.size() == 1 && std::strchr(kLiveStatuses, status[0]) != nullptr;
}

char CancelledStatus(long long business_amount) {
  return business_amount > 0 ? kStatusPartlyCancelled : kStatusCancelled;
}

char FilledStatus(long long entrust_amount, long long business_amount) {
  // Tested first, so an order of 100 gives '4' at 0 traded, '6' at 40 and '7' at 100 or more.
  if (business_amount <= 0) return kStatusReported;
  return business_amount >= entrust_amount ? kStatusFilled : kStatusPartlyFilled;
}

const char* StatusName(const std::string& status) {
  if (status.size() != 1) return "未知状态";
  switch (status[0]) {
    case kStatusNotReported: return "未报";
    case kStatusWaitingToReport: return "待报";
    case kStatusReporting: return "正报";
    case kStatusReported: return "已报";
    case kStatusRejected: return "废单";
    case kStatusPartlyFilled: return "部成";
    case kStatusFilled: return "已成";
    case kStatusPartlyCancelled: return "部撤";
    case kStatusCancelled: return "已撤";
    default: return "未知状态";
  }
}

}  // namespace host
