/*
 * Copies ten tagged values of a parameter text into a ModifyParam, each field read by its own tag
 * and type.
 */
#include "strategy/ModifyParam.h"

#include "params/ParamTextReader.h"

// Nothing is reset here, so a caller reusing a record clears it first, as CPriceModify::ParseParam
// does.
void ReadModifyParam(const std::string& text, ModifyParam* param) {
  ParamTextReader reader(text.c_str());
  reader.GetInt(&param->BuyRefrence, kModifyTagBuyRefrence);
  reader.GetDouble(&param->BuyModify, kModifyTagBuyModify);
  reader.GetInt(&param->BuyAmount, kModifyTagBuyAmount);
  reader.GetInt(&param->BuyDir, kModifyTagBuyDir);
  reader.GetInt(&param->SaleRefrence, kModifyTagSaleRefrence);
  reader.GetDouble(&param->SaleModify, kModifyTagSaleModify);
  reader.GetInt(&param->SaleAmount, kModifyTagSaleAmount);
  reader.GetInt(&param->SaleDir, kModifyTagSaleDir);
  reader.GetInt(&param->PreventArbitrage, kModifyTagPreventArbitrage);
  reader.GetInt(&param->PreventExec, kModifyTagPreventExec);
}
