// Oracle date format models, as far as the trading statements use them
// (to_char(date, model) and to_date(text, model)).  Elements, in any letter
// case: YYYY, MM, DD, HH24, HH12 / HH (12-hour clock), MI, SS; the blank
// and - / : , . ; stand for themselves; "text" is a literal.  Anything else
// is refused with -1821.
//
// A model is read once into a DateFormat, which then formats and reads any
// number of values without reading the model again and, once its text
// buffer has grown, without allocating.
#ifndef STANDINS_QRYDLL_DATEFORMATMODEL_H_
#define STANDINS_QRYDLL_DATEFORMATMODEL_H_

#include <string>
#include <string_view>
#include <vector>

#include "qrydll/CivilTime.h"
#include "qrydll/OracleErrors.h"

namespace qrydll {

class DateFormat {
 public:
  // Reads `model`; fails with -1821 naming it.
  static Outcome Compile(std::string_view model, DateFormat* format);

  // The model text this format was read from.
  const std::string& model() const { return model_; }

  // Writes `time` by the model into `text` (replacing its content).
  void Format(const CivilTime& time, std::string* text) const;

  // Reads `text` by the model.  Fields the model lacks come as Oracle takes
  // them: year and month of `now`, day 1, time 00:00:00.  A number may have
  // fewer digits than its element when a separator follows.  Errors: -1840
  // input too short, -1830 input left over, -1861 literal mismatch, -1858
  // digit expected, and -1841 / -1843 / -1847 / -1850 / -1851 / -1852 for a
  // field out of range.
  Outcome Parse(std::string_view text, const CivilTime& now, CivilTime* time) const;

 private:
  enum class Field { kLiteral, kYear, kMonth, kDay, kHour24, kHour12, kMinute, kSecond };
  struct Element {
    Field field;
    std::string literal;  // kLiteral only
  };
  struct ElementName {
    const char* name;
    Field field;
  };
  static const ElementName kElementNames[];

  std::string model_;
  std::vector<Element> elements_;
};

// One-off forms of DateFormat::Format and DateFormat::Parse.
Outcome FormatDate(const CivilTime& time, const std::string& model, std::string* text);
Outcome ParseDate(const std::string& text, const std::string& model, const CivilTime& now,
                  CivilTime* time);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_DATEFORMATMODEL_H_
