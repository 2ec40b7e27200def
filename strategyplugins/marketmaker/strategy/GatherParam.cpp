/*
 * Fills a gather parameter record from tagged text and turns its two percentages into fractions.
 */
#include "strategy/GatherParam.h"

#include "params/ParamTextReader.h"

namespace {

// The ratios are given in percent.
constexpr double kPercent = 100.0;

}  // namespace

void ReadGatherParam(const std::string& text, GatherParam* param) {
  ParamTextReader reader(text.c_str());
  reader.GetInt(&param->RefrencePrice, kGatherTagRefrencePrice);
  reader.GetInt(&param->EntrustModel, kGatherTagEntrustModel);
  reader.GetDouble(&param->BuyRatio, kGatherTagBuyRatio);
  reader.GetInt(&param->BuyAmount, kGatherTagBuyAmount);
  reader.GetInt(&param->BuyDir, kGatherTagBuyDir);
  reader.GetDouble(&param->SaleRatio, kGatherTagSaleRatio);
  reader.GetInt(&param->SaleAmount, kGatherTagSaleAmount);
  reader.GetInt(&param->SaleDir, kGatherTagSaleDir);
  // Scaling follows the reads because the text holds percent: 2.5 becomes 0.025, and a 0 left by a
  // missing tag stays 0.
  param->BuyRatio /= kPercent;
  param->SaleRatio /= kPercent;
}
