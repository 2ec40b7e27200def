/*
 * Writes order requests into a host message in a fixed sequence: start the request, declare a
 * dataset's columns, then put one value per column. The puts carry no field names, so position
 * alone ties a value to its field, and a declaration table and its puts have to change together.
 * For Shanghai and futures, the Begin function leaves the message open in the detail dataset, rows
 * are added candidate by candidate, and the caller finishes the request. The Shenzhen function
 * runs the whole sequence itself. Nothing is kept here between calls.
 */
#include "strategy/EntrustPackets.h"

#include <cstddef>

#include "hostapi/HostFunctions.h"
#include "strategy/EntrustPacketFields.h"
#include "strategy/StrategyCodes.h"
#include "strategy/StrategyColumns.h"

namespace entrustpacket {
namespace {

using namespace entrustfield;

// One declared field of a dataset.
struct Field {
  const char* name;
  char type;
};

constexpr char kText = hostapi::kColumnText;
constexpr char kInteger = hostapi::kColumnInteger;
constexpr char kDouble = hostapi::kColumnDouble;

// The declaration orders; the Put functions below follow them value by
// value.
const Field kShanghaiHeader[] = {{kEntrustCount, kInteger}, {kHintWarning, kText}};

// Twelve columns, matched one for one by the puts of PutShanghaiRow. A row holds one side of a
// candidate, so it has a single direction, amount and price.
const Field kShanghaiDetail[] = {
    {kFundId, kText},         {kBaseCombiId, kText},      {strategycol::kColMarketNo, kText},
    {kBusinClass, kText},     {kEntrustDirection, kText}, {strategycol::kColReportCode, kText},
    {kInvestType, kText},     {kEntrustAmount, kInteger}, {kPriceType, kText},
    {kEntrustPrice, kDouble}, {kOperatorNo, kText},       {kStockholderId, kText},
};

// Price and amount alternate here, buy pair then sale pair, whereas kFuturesDetail lists both
// prices before both amounts. The put sequences of the two are therefore not interchangeable.
const Field kShenzhenOrder[] = {
    {kFundId, kText},           {kAssetId, kText},
    {kBaseCombiId, kText},      {kInvestType, kText},
    {kStockholderId, kText},    {kReportSeat, kText},
    {kOperatorNo, kText},       {strategycol::kColReportCode, kText},
    {kEntrustDirection, kText}, {kEntrustDirection2, kText},
    {kExtSystemId, kText},      {kPriceType, kText},
    {kEntrustPrice, kDouble},   {kEntrustAmount, kInteger},
    {kEntrustPrice2, kDouble},  {kEntrustAmount2, kInteger},
    {kLaunchFlag, kText},       {kBusinClass, kText},
    {kHintWarning, kText},
};

// Market and asset unit stand here once for the whole request, so the futures detail rows carry
// neither.
const Field kFuturesHeader[] = {
    {kEntrustCount, kInteger}, {kHintWarning, kText},
    {kAllowContinue, kText},   {strategycol::kColMarketNo, kText},
    {kIpAddress, kText},       {kMac, kText},
    {kVolSerialNo, kText},     {kAssetId, kText},
};

// Every field is declared text, the prices and amounts too; PutFuturesRow
// puts those as the numbers they are.
const Field kFuturesDetail[] = {
    {kFundId, kText},
    {kBaseCombiId, kText},
    {kInvestType, kText},
    {kStockholderId, kText},
    {kReportSeat, kText},
    {kOperatorNo, kText},
    {strategycol::kColReportCode, kText},
    {kEntrustDirection, kText},
    {kEntrustDirection2, kText},
    {kExtSystemId, kText},
    {kPriceType, kText},
    {kEntrustPrice, kText},
    {kEntrustPrice2, kText},
    {kEntrustAmount, kText},
    {kEntrustAmount2, kText},
    {kLaunchFlag, kText},
    {kBusinClass, kText},
    {kThirdReff, kText},
};

// N is deduced from the table, so a field added there is declared without a count to update; its
// put still has to be added by hand.
template <std::size_t N>
void DeclareFields(hostapi::IMessage* message, const Field (&fields)[N]) {
  for (const Field& field : fields) {
    message->DeclareColumn(field.name, field.type, strategycol::kFieldWidth,
                           strategycol::kFieldScale);
  }
}

// One single order of the Shanghai detail.
void PutShanghaiRow(hostapi::IMessage* request, const BaseParam& param, const EntrustInfo& entrust,
                    const std::string& direction, int amount, double price) {
  // No call marks the end of a row, so a missed or extra put would shift the values after it into
  // the wrong columns.
  request->PutText(param.szFundId.c_str());
  request->PutText(param.szCombiId.c_str());
  request->PutText(entrust.c_market_no.c_str());
  request->PutText(kBusinClassSingle);
  request->PutText(direction.c_str());
  request->PutText(entrust.vc_report_code.c_str());
  request->PutText(kInvestTypeStock);
  request->PutInteger(amount);
  request->PutText(kPriceTypeStock);
  request->PutDouble(price);
  request->PutText(param.szOperatorNo.c_str());
  request->PutText(param.szStockHolder.c_str());
}

}  // namespace

// The header's values are put before StartDataset, because the declarations and puts name no
// dataset and follow the one started last. On return the message is ready for PutShanghaiRows.
void BeginShanghai(hostapi::IMessage* request, int entrustCount) {
  request->StartRequest();
  DeclareFields(request, kShanghaiHeader);
  request->PutInteger(entrustCount);
  request->PutText(kHintWarningNone);
  request->StartDataset(kDatasetEntrustDetail, kDatasetCode);
  DeclareFields(request, kShanghaiDetail);
}

// Gives none, one or two rows: with a buy amount of 10 and a sale amount of 0, only the buy row is
// put. A negative amount is skipped like 0.
void PutShanghaiRows(hostapi::IMessage* request, const BaseParam& param,
                     const EntrustInfo& entrust) {
  // A side without an amount is left out: risk limits withhold one side of
  // a candidate so.
  if (entrust.iBuyAmount > 0) {
    PutShanghaiRow(request, param, entrust, entrust.szBuyDirection, entrust.iBuyAmount,
                   entrust.dBuyPrice);
  }
  if (entrust.iSaleAmount > 0) {
    PutShanghaiRow(request, param, entrust, entrust.szSaleDirection, entrust.iSaleAmount,
                   entrust.dSalePrice);
  }
}

// Uses one dataset with neither a count nor a detail part, as the message carries a single order.
// Both sides share the row and no amount is tested, so the caller chooses the candidates
// beforehand.
void PackShenzhen(hostapi::IMessage* request, const BaseParam& param, const EntrustInfo& entrust) {
  request->StartRequest();
  DeclareFields(request, kShenzhenOrder);
  request->PutText(param.szFundId.c_str());
  request->PutText(param.szAssetId.c_str());
  request->PutText(param.szCombiId.c_str());
  request->PutText(kInvestTypeStock);
  request->PutText(param.szStockHolder.c_str());
  request->PutText(param.szSeat.c_str());
  request->PutText(param.szOperatorNo.c_str());
  request->PutText(entrust.vc_report_code.c_str());
  request->PutText(entrust.szBuyDirection.c_str());
  request->PutText(entrust.szSaleDirection.c_str());
  request->PutText(kExtSystemIdShenzhen);
  request->PutText(kPriceTypeStock);
  request->PutDouble(entrust.dBuyPrice);
  request->PutInteger(entrust.iBuyAmount);
  request->PutDouble(entrust.dSalePrice);
  request->PutInteger(entrust.iSaleAmount);
  request->PutText(kLaunchFlagOn);
  request->PutText(kBusinClassCombined);
  request->PutText(kHintWarningNone);
  request->FinishRequest();
}

void BeginFutures(hostapi::IMessage* request, const BaseParam& param, int entrustCount) {
  request->StartRequest();
  DeclareFields(request, kFuturesHeader);
  request->PutInteger(entrustCount);
  request->PutText(kHintWarningNone);
  request->PutText(kAllowContinueNo);
  // The market is a constant rather than a candidate's c_market_no, since the header is written
  // before any candidate is seen.
  request->PutText(kMarketNoFutures);
  request->PutText(param.szIp.c_str());
  request->PutText(param.szMac.c_str());
  request->PutText(param.szDiskNo.c_str());
  request->PutText(param.szAssetId.c_str());
  request->StartDataset(kDatasetEntrustDetail, kDatasetCode);
  DeclareFields(request, kFuturesDetail);
}

// Each call puts exactly one row, whatever the amounts. PackEntrust relies on this when it numbers
// futures rows by counting its calls.
void PutFuturesRow(hostapi::IMessage* request, const BaseParam& param, const EntrustInfo& entrust) {
  request->PutText(param.szFundId.c_str());
  request->PutText(param.szCombiId.c_str());
  request->PutText(kInvestTypeFutures);
  request->PutText(param.szStockHolder.c_str());
  request->PutText(param.szSeat.c_str());
  request->PutText(param.szOperatorNo.c_str());
  request->PutText(entrust.vc_report_code.c_str());
  request->PutText(entrust.szBuyDirection.c_str());
  request->PutText(entrust.szSaleDirection.c_str());
  request->PutText(kExtSystemIdFutures);
  request->PutText(kPriceTypeFutures);
  // Both prices come first, then both amounts, as kFuturesDetail declares them; the order of
  // PackShenzhen would put the buy amount into the sale price field.
  request->PutDouble(entrust.dBuyPrice);
  request->PutDouble(entrust.dSalePrice);
  request->PutInteger(entrust.iBuyAmount);
  request->PutInteger(entrust.iSaleAmount);
  request->PutText(kLaunchFlagOn);
  request->PutText(kBusinClassCombined);
  request->PutText(kThirdReffNone);
}

}  // namespace entrustpacket
