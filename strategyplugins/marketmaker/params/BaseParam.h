// The base parameter record of one market-making scheme.  The scheme object
// owns it; the processes and strategies read it through a pointer.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASEPARAM_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASEPARAM_H_

#include <map>
#include <string>

// Maximum spread of one price band, per month class of the option.
struct IntervalRatio {
  double dIntervalRatioThisMonth = 0.0;
  double dIntervalRatioNextMonth = 0.0;
  double dIntervalRatioThisSeason = 0.0;
  double dIntervalRatioNextSeason = 0.0;
};

// Number of price bands in the maximum-spread table (keys 0 to 5).
constexpr int kIntervalRatioBandCount = 6;

// Field order is part of the record's definition; keep it.  The numbers are
// zero until the start text and the scheme parameters have been parsed.
struct BaseParam {
  int iRunStrategy = 0;       // 1 gather; 2 price, 3 ratio, 4 quote-request answers
  int iEntrustInterval = 0;   // seconds between two order steps
  int iRevokeInterval = 0;    // seconds before an unfilled order is cancelled
  int iWhenNoPrice = 0;       // kind of fallback reference price
  std::string szStockHolder;  // shareholder account
  std::string szSeat;         // trading seat
  std::string szMarketNo;     // "1" Shanghai, "2" Shenzhen, "7" futures exchange
  double dCallMinInterval = 0.0;  // price tick of calls
  double dPutMinInterval = 0.0;   // price tick of puts
  std::string szTargetCode;   // no parameter fills it: always empty
  std::string szSchemaId;
  std::string szFundId;
  std::string szAssetId;
  std::string szCombiId;
  std::string szOperatorNo;
  std::string szIp;
  std::string szMac;
  std::string szDiskNo;
  std::string szGatherParam;
  std::string szPriceModifyParam;
  std::string szRatioModifyParam;
  std::string szRespRatioModifyParam;
  int iRespMinAmount = 0;     // minimum amounts for an answered quote request
  std::map<int, IntervalRatio> mapIntervalRatio;  // maximum-spread table by band
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASEPARAM_H_
