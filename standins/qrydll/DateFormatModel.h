// Oracle date format models, as far as the trading statements use them
// (to_char(date, model) and to_date(text, model)).  Elements, in any letter
// case: YYYY, MM, DD, HH24, HH12 / HH (12-hour clock), MI, SS; the blank
// and - / : , . ; stand for themselves; "text" is a literal.  Anything else
// is refused with -1821.
#ifndef STANDINS_QRYDLL_DATEFORMATMODEL_H_
#define STANDINS_QRYDLL_DATEFORMATMODEL_H_

#include <string>

#include "qrydll/CivilTime.h"
#include "qrydll/OracleErrors.h"

namespace qrydll {

// Writes `time` by `model` into `text`.
Outcome FormatDate(const CivilTime& time, const std::string& model, std::string* text);

// Reads `text` by `model`.  Fields the model lacks come as Oracle takes
// them: year and month of `now`, day 1, time 00:00:00.  A number may have
// fewer digits than its element when a separator follows.  Errors: -1840
// input too short, -1830 input left over, -1861 literal mismatch, -1858
// digit expected, and -1841 / -1843 / -1847 / -1850 / -1851 / -1852 for a
// field out of range.
Outcome ParseDate(const std::string& text, const std::string& model, const CivilTime& now,
                  CivilTime* time);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_DATEFORMATMODEL_H_
