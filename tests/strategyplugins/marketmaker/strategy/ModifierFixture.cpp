/*
 * Answers a pricing request out of the price map that the fixture shares by pointer, so prices a
 * test adds later are seen. The reply first declares eight columns, and each row then has to put
 * its eight values in that same order.
 */
#include "ModifierFixture.h"

#include "message/Packet.h"

namespace strategytest {

int TheoryPriceTable::Handle(const host::ServiceCall& /*call*/, const host::Packet& request,
                             host::PacketWriter* reply) {
  reply->Begin();
  for (const char* column : {"vc_inter_code", "en_delta", "en_gamma", "en_theta", "en_vega",
                             "en_rho", "en_theory_price", "en_vol"}) {
    // Only vc_inter_code starts with 'v', so it alone gets type 'S'.
    reply->DeclareColumn(column, column[0] == 'v' ? 'S' : 'D', 255, 4);
  }
  const host::Dataset& rows = request.datasets.at(0);
  for (size_t row = 0; row < rows.rows.size(); ++row) {
    const std::string code = host::ValueAsText(rows, rows.rows[row], 1);
    const auto it = prices_->find(code);
    // An option without a price gets no row at all, not a row of zeros.
    if (it == prices_->end()) continue;
    reply->PutText(code.c_str());
    for (int greek = 0; greek < 5; ++greek) reply->PutDouble(0.5);
    reply->PutDouble(it->second);
    reply->PutDouble(0.25);
  }
  reply->Finish();
  return 0;
}

}  // namespace strategytest
