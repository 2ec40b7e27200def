// The layouts of the order requests of the three exchanges: which fields
// each dataset declares (type 'S', 'I' or 'D', width 255, scale 4), in
// which order, and the values of one order candidate's rows.  They choose
// no candidate and report nothing; the request builders of CStrategyBase
// (EntrustRequest.cpp) decide what is packed.  The results of the message
// object's operations are not examined.
//
// REQUIRES for every function: a non-null message object.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETS_H_

#include "hostapi/IMessage.h"
#include "params/BaseParam.h"
#include "strategy/StrategyRecords.h"

namespace entrustpacket {

// Shanghai (function 5000): starts the request, puts the header row
// (l_entrust_count = `entrustCount`, l_hint_warning "0"), starts the
// "EntrustDetail" dataset and declares its twelve fields.
void BeginShanghai(hostapi::IMessage* request, int entrustCount);
// The buy row, then the sale row of `entrust` (single orders); a side whose
// amount is 0 has no row.
void PutShanghaiRows(hostapi::IMessage* request, const BaseParam& param,
                     const EntrustInfo& entrust);

// Shenzhen (function 5018): the whole one-row request of `entrust`, from
// StartRequest to FinishRequest (one combined two-sided order).
void PackShenzhen(hostapi::IMessage* request, const BaseParam& param, const EntrustInfo& entrust);

// Financial futures (function 5050): starts the request, puts the header
// row (count, flags, market "7", the computer identity and the asset unit),
// starts "EntrustDetail" and declares its eighteen fields, all text.
void BeginFutures(hostapi::IMessage* request, const BaseParam& param, int entrustCount);
// The combined row of `entrust`: prices put as doubles and amounts as
// integers into their text fields, as the service reads them.
void PutFuturesRow(hostapi::IMessage* request, const BaseParam& param, const EntrustInfo& entrust);

}  // namespace entrustpacket

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETS_H_
