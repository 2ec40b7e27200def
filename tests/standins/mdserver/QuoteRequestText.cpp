/*
 * Packs one row per wanted pair, code first and market second, then replaces the closing NUL with
 * two id parts that are both 0.
 */
#include "QuoteRequestText.h"

#include "service/MarketDataColumns.h"
#include "service/Packer.h"

std::string QuoteRequestText(const WantedQuotes& wanted) {
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  for (const auto& quote : wanted) {
    packer.AddRow();
    packer.SetValue(0, quote.first.c_str());
    packer.SetValue(1, quote.second.c_str());
  }
  std::string text = packer.Pack();
  text.pop_back();  // what travels: up to the NUL, then the ids
  return text + "<l_org_id>0</l_org_id><l_dept_id>0</l_dept_id>";
}
