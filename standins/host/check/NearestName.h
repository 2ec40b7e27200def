// The known name closest to a misspelt one, for "did you mean ...?".
#ifndef STANDINS_HOST_CHECK_NEARESTNAME_H_
#define STANDINS_HOST_CHECK_NEARESTNAME_H_

#include <string>
#include <vector>

namespace host {
namespace check {

// Number of single-byte insertions, deletions and replacements that turn
// `a` into `b`.
int EditDistance(const std::string& a, const std::string& b);

// The name of `known` closest to `name` when it is close enough to be a
// slip (at most 2 edits, and fewer than a third of the name's length), or
// "" when none is.  Ties go to the earlier name.
std::string NearestName(const std::string& name, const std::vector<std::string>& known);

}  // namespace check
}  // namespace host

#endif  // STANDINS_HOST_CHECK_NEARESTNAME_H_
