// The field names and fixed values of the order requests of the three
// exchanges (functions 5000, 5018 and 5050), each written once.  The names
// shared with the statements' columns (c_market_no, vc_report_code) and the
// width and scale of every declared field are in StrategyColumns.h.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETFIELDS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETFIELDS_H_

namespace entrustfield {

// The second dataset of the Shanghai and the financial futures requests,
// started with this code.
inline constexpr char kDatasetEntrustDetail[] = "EntrustDetail";
inline constexpr int kDatasetCode = 0;

// Header fields.
inline constexpr char kEntrustCount[] = "l_entrust_count";
inline constexpr char kHintWarning[] = "l_hint_warning";
inline constexpr char kAllowContinue[] = "c_allow_continue";
inline constexpr char kIpAddress[] = "vc_ip_address";
inline constexpr char kMac[] = "vc_mac";
inline constexpr char kVolSerialNo[] = "vc_volserial_no";

// Order fields.
inline constexpr char kFundId[] = "l_fund_id";
inline constexpr char kAssetId[] = "l_asset_id";
inline constexpr char kBaseCombiId[] = "l_basecombi_id";
inline constexpr char kBusinClass[] = "c_busin_class";
inline constexpr char kEntrustDirection[] = "c_entrust_direction";
inline constexpr char kEntrustDirection2[] = "c_entrust_direction2";
inline constexpr char kInvestType[] = "c_invest_type";
inline constexpr char kEntrustAmount[] = "l_entrust_amount";
inline constexpr char kEntrustAmount2[] = "l_entrust_amount2";
inline constexpr char kPriceType[] = "c_price_type";
inline constexpr char kEntrustPrice[] = "en_entrust_price";
inline constexpr char kEntrustPrice2[] = "en_entrust_price2";
inline constexpr char kOperatorNo[] = "l_operator_no";
inline constexpr char kStockholderId[] = "vc_stockholder_id";
inline constexpr char kReportSeat[] = "vc_report_seat";
inline constexpr char kExtSystemId[] = "l_extsystem_id";
inline constexpr char kLaunchFlag[] = "c_launch_flag";
inline constexpr char kThirdReff[] = "vc_third_reff";

// Fixed values.
inline constexpr char kHintWarningNone[] = "0";
inline constexpr char kAllowContinueNo[] = "0";
inline constexpr char kLaunchFlagOn[] = "1";
inline constexpr char kInvestTypeStock[] = "1";     // both stock exchanges
inline constexpr char kInvestTypeFutures[] = "a";   // financial futures exchange
inline constexpr char kPriceTypeStock[] = "0";      // both stock exchanges
inline constexpr char kPriceTypeFutures[] = "2";    // financial futures exchange
inline constexpr char kBusinClassSingle[] = "r";    // Shanghai single orders
inline constexpr char kBusinClassCombined[] = "q";  // combined two-sided orders
inline constexpr char kExtSystemIdShenzhen[] = "0";
inline constexpr char kExtSystemIdFutures[] = "";
inline constexpr char kThirdReffNone[] = "";

}  // namespace entrustfield

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTPACKETFIELDS_H_
