#include "quote/Quote.h"

namespace mdserver {

const char kTradingStopFlag[] = "2";

}  // namespace mdserver
