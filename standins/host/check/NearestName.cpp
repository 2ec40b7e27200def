#include "check/NearestName.h"

#include <algorithm>

namespace host {
namespace check {
namespace {

constexpr int kMostEdits = 2;

}  // namespace

int EditDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string NearestName(const std::string& name, const std::vector<std::string>& known) {
  std::string nearest;
  int best = kMostEdits + 1;
  for (const std::string& candidate : known) {
    const int edits = EditDistance(name, candidate);
    if (edits < best && edits * 3 < static_cast<int>(std::max(name.size(), candidate.size()))) {
      best = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace check
}  // namespace host
