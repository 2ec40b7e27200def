// The "HQTRAN_BATCH" request as the plug-in sends it, for the tests of the
// server and of the client library: the packed codes and markets up to the
// packed text's NUL, then the id parts.
#ifndef TESTS_STANDINS_MDSERVER_QUOTEREQUESTTEXT_H_
#define TESTS_STANDINS_MDSERVER_QUOTEREQUESTTEXT_H_

#include <string>
#include <utility>
#include <vector>

// Report code and market number of each wanted instrument, in order.
using WantedQuotes = std::vector<std::pair<std::string, std::string>>;

std::string QuoteRequestText(const WantedQuotes& wanted);

#endif  // TESTS_STANDINS_MDSERVER_QUOTEREQUESTTEXT_H_
