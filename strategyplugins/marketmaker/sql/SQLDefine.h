// The statements that the plug-in sends to the trading database.
//
// Each builder fills `*sql` with one complete statement.  Numerals (scheme
// id, combi id) must be decimal integers (see IsDecimalNumeral); a builder
// given anything else builds nothing, logs an ERROR record, leaves `*sql`
// empty and returns false, and the caller treats that as a failed query:
//
//   std::string sql;
//   if (!CSQLDefine::SQL_GetOptionInfo(m_baseParam->szSchemaId, &sql))
//     return kResultFailed;
//
// Text values have their single quotes doubled and stay inside the quotes
// of the statement.  The statement text around the values never changes.
// The builders have no state.
#ifndef STRATEGYPLUGINS_MARKETMAKER_SQL_SQLDEFINE_H_
#define STRATEGYPLUGINS_MARKETMAKER_SQL_SQLDEFINE_H_

#include <string>
#include <vector>

#include "params/BaseParam.h"

class CSQLDefine {
 public:
  CSQLDefine() = delete;

  // The builders below write a DEBUG record "<builder> sql = <statement>"
  // under the name "CSQLDefine::<builder>" once the statement is built.

  // The scheme's open, unstopped options whose last price is 0 or strictly
  // inside the limit prices, with their month type.  Returns false when
  // `schemeId` is no numeral (or `sql` is null).
  static bool SQL_GetOptionInfo(const std::string& schemeId, std::string* sql);

  // The scheme's unstopped options with a pending quote request (reply flag
  // '0', requested less than 20 seconds ago).  Returns false when `schemeId`
  // is no numeral.
  static bool SQL_GetRequestQuote(const std::string& schemeId,
                                  std::string* sql);

  // Serial numbers of the Shanghai orders of the scheme's combi and options
  // that have been in the market for `iRevokeInterval` seconds or longer,
  // newest first.  Returns false when `szCombiId` or `szSchemaId` is no
  // numeral.
  static bool SQL_GetOutTimeRecord(const BaseParam& baseParam,
                                   std::string* sql);

  // The same for Shenzhen orders, with the combined order's report serial
  // number.  Returns false when `szCombiId` or `szSchemaId` is no numeral.
  static bool SQL_GetSzOutTimeRecord(const BaseParam& baseParam,
                                     std::string* sql);

  // The same for financial futures exchange orders, with the combined
  // order's serial and report serial numbers.  Returns false when
  // `szCombiId` or `szSchemaId` is no numeral.
  static bool SQL_GetSiOutTimeRecord(const BaseParam& baseParam,
                                     std::string* sql);

  // Current and enable long and short amounts per option of the scheme in
  // the combi.  Returns false when either id is no numeral.
  static bool SQL_GetOptionUnitEx(const std::string& combiId,
                                  const std::string& schemeId,
                                  std::string* sql);

  // The contracts of the scheme's live orders in the combi per option, not
  // yet filled or cancelled: l_live_buy_amount (buys to open or close) and
  // l_live_sale_amount.  Run only for a scheme with risk limits.  Returns
  // false when either id is no numeral.
  static bool SQL_GetLiveOrderAmounts(const std::string& combiId,
                                      const std::string& schemeId,
                                      std::string* sql);

  // A PL/SQL block (run with Execute) that sets the open flag of the
  // scheme's options, or of the one option `optionCode` when it is not
  // empty, and commits.  Returns false when `schemeId` is no numeral.
  static bool SQL_UpdateOptRunStatus(const std::string& openFlag,
                                     const std::string& schemeId,
                                     const std::string& optionCode,
                                     std::string* sql);

  // The quote flag of each option of the scheme.  Returns false when
  // `schemeId` is no numeral.
  static bool SQL_GetQuoteList(const std::string& schemeId, std::string* sql);

  // The underlying (column vc_target_code) of each option (column
  // vc_inter_code) of the scheme.  Returns false when `schemeId` is no
  // numeral.
  static bool SQL_GetSchemeTargetCodes(const std::string& schemeId, std::string* sql);

  // The builders below write no record: their callers trace the statement
  // in records of their own.

  // A PL/SQL block (run with Execute) that marks the quote requests of the
  // instrument ids answered, one update per id in list order, and commits.
  // Returns false, with `*sql` empty, when the list is empty.
  static bool SQL_UpdateReplyFlag(const std::vector<std::string>& instrumentIds,
                                  std::string* sql);

  // The last price (column en_last_price) of the instrument `targetCode`.
  static std::string SQL_GetTargetPrice(const std::string& targetCode);

  // The inner code of the underlying (column vc_target_code) of the option
  // `optionCode`.
  static std::string SQL_GetTargetCode(const std::string& optionCode);
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_SQL_SQLDEFINE_H_
