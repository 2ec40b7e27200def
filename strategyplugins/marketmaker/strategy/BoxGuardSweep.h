// The box guard over pairs of distinct records in one sorted sweep instead
// of every ordered combination of two pairs, with the same bits as the
// combinations give.
//
// The combinations, outer pair i and inner pair j in key order, move the
// inner put only: its buy when Sp_i - Bp_j < Bc_i - Sc_j + K_i - K_j, its
// sale when Bp_i - Sp_j > Sc_i - Bc_j + K_i - K_j.  When no record serves
// two pairs the calls never move, and the outer put's quotes stay as they
// were when its own turn as outer pair came.  Up to rounding, the buy of a
// put j then ends as min(Bp_j, Sc_j + K_j + min over i != j of a_i) with
// a_i = Sp_i - Bc_i - K_i taken at i's turn, and the sale likewise with the
// maximum of b_i = Bp_i - Sc_i - K_i.  A move sets the put to the bound of
// the outer pair that caused it, so a put's final quote is the move of the
// last outer pair that moved it (or its own quote): in exact arithmetic the
// first outer pair, in key order, with the least a_i.
//
// Rounding only decides between outer pairs whose keys a_i lie within a
// small multiple of the rounding error of each other, or of the put's own
// quote.  So the sweep keeps the keys in order and, for each put, takes the
// group of lowest keys (closed under that error margin), and runs the
// combinations of that group only, in key order with the very same
// operations as the combinations; every other outer pair provably does
// not change the result.  In books that are free of box arbitrage a put's
// own quote lies below the group and the put keeps it at once; keys that
// tie exactly (quotes on a tick grid meeting a box bound) are run one by
// one.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_BOXGUARDSWEEP_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_BOXGUARDSWEEP_H_

#include <vector>

// The buy and the sale quote of one record while the box guard works on it.
struct BoxQuote {
  double dBuyPrice;
  double dSalePrice;
};

// A pair as the box guard sees it: its call's and its put's quotes and the
// call's strike.
struct BoxPair {
  BoxQuote* call;
  BoxQuote* put;
  double strike;
};

// Runs the box guard over `pairs` (in key order), moving the puts' quotes,
// and returns true; or returns false without changing anything when the
// sweep does not apply: fewer than two pairs, a record in more than one
// place (`distinct` false), a quote or strike that is not finite or larger
// than the sweep's error bound covers, or doubles evaluated with excess
// precision on this target.  The caller then visits the combinations.
bool SweepBoxGuard(const std::vector<BoxPair>& pairs, bool distinct);

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_BOXGUARDSWEEP_H_
