// The column names of the order and cancel replies, of the cancel
// requests and of the time-out statements' results, each written once.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSCOLUMNS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSCOLUMNS_H_

namespace processcol {

// Replies of the Shanghai and financial futures services.
inline constexpr char kErrCode[] = "ErrCode";
inline constexpr char kErrMsg[] = "ErrMsg";
// Replies of the Shenzhen services.
inline constexpr char kErrorNo[] = "error_no";
inline constexpr char kErrorInfo[] = "error_info";
// Order replies of all three exchanges.
inline constexpr char kRiskMessage[] = "RiskMessage";
inline constexpr char kEntrustCount[] = "EntrustCount";
// Result line i is the column kEntrustMsg + i in decimal.
inline constexpr char kEntrustMsg[] = "EntrustMsg";

// Cancel requests: every column text, declared with this width and scale.
inline constexpr int kColumnWidth = 255;
inline constexpr int kColumnScale = 4;
inline constexpr char kSerialNo[] = "l_serial_no";
inline constexpr char kOperatorNo[] = "l_operator_no";
inline constexpr char kRevokeCause[] = "vc_revoke_cause";
inline constexpr char kReportSerialNo[] = "l_report_serial_no";
inline constexpr char kMarketNo[] = "c_market_no";
inline constexpr char kEntrustSerialNo[] = "l_entrust_serial_no";
inline constexpr char kAssetId[] = "l_asset_id";
// The cause on every Shenzhen and financial futures cancel row.
inline constexpr char kRevokeCauseTimeout[] = "超时撤单";

// Columns of the time-out statements' results.
inline constexpr char kResultEntrustSerialNo[] = "l_entrust_serial_no";
inline constexpr char kResultReportSerialNo[] = "report_serial_no";
inline constexpr char kResultOperatorNo[] = "l_operator_no";
inline constexpr char kResultMarketNo[] = "c_market_no";

}  // namespace processcol

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSCOLUMNS_H_
