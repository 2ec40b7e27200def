/*
 * Turns the scheme packet's texts into the base parameter record: BasicParam is cut at '|' by
 * position and converted field by field, while the four strategy texts are copied whole.
 * Conversion never rejects anything, so a bad number simply becomes 0 or its leading part. The
 * ranges are checked apart from this, in FindParamRangeFault, which reads the raw texts and not
 * this record.
 */
#include "params/BasicParamParser.h"

#include <cstdlib>

#include "textread/LeadingInteger.h"
#include "log/Logging.h"
#include "params/GetField.h"

namespace {

const char kFieldSeparator = kBasicParamSeparator;

// atoi's reading, saturated at the int range.
int IntField(const std::string& text, int index) {
  return LeadingInteger(GetField(text, index, kFieldSeparator).c_str());
}

// atof gives 0.0 for an empty or non-numeric field, so a missing price tick and a written 0 look
// the same in the record.
double DoubleField(const std::string& text, int index) {
  return std::atof(GetField(text, index, kFieldSeparator).c_str());
}

}  // namespace

void ParseBasicParams(const BaseParamSource& source, BaseParam* param) {
  if (param == nullptr) return;
  param->szOperatorNo = std::to_string(source.operatorNo);
  param->szSchemaId = std::to_string(source.schemaId);

  const std::string& basic = source.basicParam;
  // With "2|5|30|0|..." the strategy is 2, the order interval 5 and the cancel interval 30. The
  // two intervals use named positions because the range check reads the same constants; a position
  // changed here alone would leave it checking another field.
  param->iRunStrategy = IntField(basic, 0);
  param->iEntrustInterval = IntField(basic, kBasicParamEntrustIntervalField);
  param->iRevokeInterval = IntField(basic, kBasicParamRevokeIntervalField);
  param->iWhenNoPrice = IntField(basic, 3);
  param->szStockHolder = GetField(basic, 4, kFieldSeparator);
  param->szSeat = GetField(basic, 5, kFieldSeparator);
  param->szMarketNo = GetField(basic, 6, kFieldSeparator);
  param->dCallMinInterval = DoubleField(basic, 7);
  param->dPutMinInterval = DoubleField(basic, 8);
  param->szFundId = GetField(basic, 9, kFieldSeparator);
  param->szAssetId = GetField(basic, 10, kFieldSeparator);
  param->szCombiId = GetField(basic, 11, kFieldSeparator);

  // These stay unparsed tagged texts; ParamTextReader takes such a text apart later.
  param->szGatherParam = source.gatherStrategy;
  param->szPriceModifyParam = source.priceModify;
  param->szRatioModifyParam = source.ratioModify;
  param->szRespRatioModifyParam = source.respRatioModify;

  // The traces show the values after conversion, with no separator after the name: an interval of
  // 5 reads "m_baseParam->iEntrustInterval5".
  LOG_DEBUG_AT(140) << "m_baseParam->szOperatorNo" << param->szOperatorNo;
  LOG_DEBUG_AT(141) << "m_baseParam->szSchemaId" << param->szSchemaId;
  LOG_DEBUG_AT(142) << "m_baseParam->iRunStrategy" << param->iRunStrategy;
  LOG_DEBUG_AT(143) << "m_baseParam->iEntrustInterval" << param->iEntrustInterval;
  LOG_DEBUG_AT(144) << "m_baseParam->iRevokeInterval" << param->iRevokeInterval;
  LOG_DEBUG_AT(145) << "m_baseParam->iWhenNoPrice" << param->iWhenNoPrice;
  LOG_DEBUG_AT(146) << "m_baseParam->szStockHolder" << param->szStockHolder;
  LOG_DEBUG_AT(147) << "m_baseParam->szSeat" << param->szSeat;
  LOG_DEBUG_AT(148) << "m_baseParam->szMarketNo" << param->szMarketNo;
  LOG_DEBUG_AT(149) << "m_baseParam->dCallMinInterval" << param->dCallMinInterval;
  LOG_DEBUG_AT(150) << "m_baseParam->dPutMinInterval" << param->dPutMinInterval;
  LOG_DEBUG_AT(151) << "m_baseParam->szFundId" << param->szFundId;
  LOG_DEBUG_AT(152) << "m_baseParam->szAssetId" << param->szAssetId;
  LOG_DEBUG_AT(153) << "m_baseParam->szCombiId" << param->szCombiId;
  LOG_DEBUG_AT(154) << "m_baseParam->szGatherParam" << param->szGatherParam;
  LOG_DEBUG_AT(155) << "m_baseParam->szPriceModifyParam" << param->szPriceModifyParam;
  LOG_DEBUG_AT(156) << "m_baseParam->szRatioModifyParam" << param->szRatioModifyParam;
  LOG_DEBUG_AT(157) << "m_baseParam->szRespRatioModifyParam" << param->szRespRatioModifyParam;
}
