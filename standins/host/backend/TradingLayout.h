// The fields of the order and cancel requests that the plug-in sends
// (functions 5000, 5018, 5050, 5014, 5019, 5044) and of the replies that it
// reads, each name written once.
//
// Every reply has one dataset with one row.  Order replies carry the
// verdict (ErrCode / ErrMsg, on Shenzhen error_no / error_info),
// RiskMessage, EntrustCount and the result lines EntrustMsg0 ...
// EntrustMsg<n-1>, one per order of the request in its order.  A result
// line holds nine fields separated by '|':
//
//   0 market number     1 report code        2 batch number
//   3 serial number     4 direction(s)       5 warning flag (0 / 1)
//   6 failure flag (0 / 1)                   7 reason of the failure
//   8 the order's row number in its dataset, counted from 1
//
// A single order's serial number is its tentrusts.l_entrust_serial_no; a
// combined order's is its tentrustscombi.l_entrust_serial_no, which is
// also the batch number of its two legs.  A failed line has batch and
// serial number 0.  Cancel replies carry the verdict and CancelCount.
#ifndef STANDINS_HOST_BACKEND_TRADINGLAYOUT_H_
#define STANDINS_HOST_BACKEND_TRADINGLAYOUT_H_

namespace host {

// Dataset of the order rows of the Shanghai and financial futures requests.
constexpr const char kEntrustDetailDataset[] = "EntrustDetail";

// Request fields.
constexpr const char kFieldFundId[] = "l_fund_id";
constexpr const char kFieldAssetId[] = "l_asset_id";
constexpr const char kFieldCombiId[] = "l_basecombi_id";
constexpr const char kFieldMarketNo[] = "c_market_no";
constexpr const char kFieldDirection[] = "c_entrust_direction";
constexpr const char kFieldDirection2[] = "c_entrust_direction2";
constexpr const char kFieldReportCode[] = "vc_report_code";
constexpr const char kFieldAmount[] = "l_entrust_amount";
constexpr const char kFieldAmount2[] = "l_entrust_amount2";
constexpr const char kFieldPrice[] = "en_entrust_price";
constexpr const char kFieldPrice2[] = "en_entrust_price2";
constexpr const char kFieldOperatorNo[] = "l_operator_no";
constexpr const char kFieldStockholder[] = "vc_stockholder_id";
constexpr const char kFieldSeat[] = "vc_report_seat";
constexpr const char kFieldSerialNo[] = "l_serial_no";
constexpr const char kFieldEntrustSerialNo[] = "l_entrust_serial_no";
constexpr const char kFieldReportSerialNo[] = "l_report_serial_no";
constexpr const char kFieldRevokeCause[] = "vc_revoke_cause";

// Reply fields.
constexpr const char kReplyErrCode[] = "ErrCode";
constexpr const char kReplyErrMsg[] = "ErrMsg";
constexpr const char kReplyErrorNo[] = "error_no";
constexpr const char kReplyErrorInfo[] = "error_info";
constexpr const char kReplyRiskMessage[] = "RiskMessage";
constexpr const char kReplyEntrustCount[] = "EntrustCount";
constexpr const char kReplyEntrustMsgPrefix[] = "EntrustMsg";
constexpr const char kReplyCancelCount[] = "CancelCount";

// Width and scale of the reply's columns.
constexpr int kReplyColumnWidth = 255;
constexpr int kReplyColumnScale = 4;

// The result line.
constexpr char kResultLineSeparator = '|';
constexpr int kResultLineFields = 9;
constexpr int kLineFieldMarket = 0;
constexpr int kLineFieldReportCode = 1;
constexpr int kLineFieldBatch = 2;
constexpr int kLineFieldSerial = 3;
constexpr int kLineFieldDirection = 4;
constexpr int kLineFieldWarning = 5;
constexpr int kLineFieldFailure = 6;
constexpr int kLineFieldReason = 7;
constexpr int kLineFieldRowNumber = 8;

// Market numbers.
constexpr const char kMarketShanghai[] = "1";
constexpr const char kMarketShenzhen[] = "2";
constexpr const char kMarketFutures[] = "7";

// Entrust directions.
constexpr const char kBuyToOpen[] = "V";
constexpr const char kBuyToClose[] = "Y";
constexpr const char kSellToOpen[] = "X";
constexpr const char kSellToClose[] = "W";

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_TRADINGLAYOUT_H_
