// The parameters of the price and ratio modifiers and of the quote-request
// answers: the reference price kinds, the modifiers, the amounts, the
// directions and the two guard switches, read from the strategy's tagged
// parameter text by tags of the same names.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYPARAM_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYPARAM_H_

#include <string>

#include "params/ParamLimits.h"

// The tags of the parameter text.
inline constexpr char kModifyTagBuyRefrence[] = "BuyRefrence";
inline constexpr char kModifyTagBuyModify[] = "BuyModify";
inline constexpr const char* kModifyTagBuyAmount = kParamBuyAmount;
inline constexpr char kModifyTagBuyDir[] = "BuyDir";
inline constexpr char kModifyTagSaleRefrence[] = "SaleRefrence";
inline constexpr char kModifyTagSaleModify[] = "SaleModify";
inline constexpr const char* kModifyTagSaleAmount = kParamSaleAmount;
inline constexpr char kModifyTagSaleDir[] = "SaleDir";
inline constexpr char kModifyTagPreventArbitrage[] = "PreventArbitrage";
inline constexpr char kModifyTagPreventExec[] = "PreventExec";

// The value of PreventArbitrage / PreventExec that switches the guard on.
inline constexpr int kModifySwitchOn = 1;

// Field order is part of the record's definition; keep it.  Zero-filled
// until read; a missing tag leaves its field at 0.
struct ModifyParam {
  int BuyRefrence = 0;       // GetPrice kind of the buy reference (1-5 bid level, 6, 7, 8)
  double BuyModify = 0.0;    // price modifier: subtracted; ratio modifiers: fraction taken off
  int BuyAmount = 0;         // buy quantity; the short enable amount needed to buy to close
  int BuyDir = 0;            // 1: always buy to open; otherwise close when the position allows
  int SaleRefrence = 0;      // GetPrice kind of the sale reference (1-5 ask level, 6, 7, 8)
  double SaleModify = 0.0;   // price modifier: added; ratio modifiers: fraction added
  int SaleAmount = 0;        // sale quantity; the long enable amount needed to sell to close
  int SaleDir = 0;           // 1: always sell to open; otherwise close when the position allows
  int PreventArbitrage = 0;  // 1: the parity and box guards (price and ratio modifiers)
  int PreventExec = 0;       // 1: keep off the opposite best price (price and ratio modifiers)
};

// Reads the ten fields of `text` into `param`.  A missing tag leaves its
// field as it was (the reader prints the tag it missed); a tag the record
// does not know is ignored.  REQUIRES: param.
void ReadModifyParam(const std::string& text, ModifyParam* param);

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYPARAM_H_
