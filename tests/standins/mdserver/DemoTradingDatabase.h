// A trading database file for the market-data tests: the trading schema
// and the demo day, made fresh under the test folder, with small helpers
// that read and change it through a connection of their own.
#ifndef TESTS_STANDINS_MDSERVER_DEMOTRADINGDATABASE_H_
#define TESTS_STANDINS_MDSERVER_DEMOTRADINGDATABASE_H_

#include <string>
#include <vector>

// A path in a fresh folder named `name` under the test folder; no file yet.
std::string FreshDatabasePath(const std::string& name);

// Writes the schema and the demo day into a new file at `path`.  Returns
// false with the reason in `error`.
bool MakeDemoTradingDatabase(const std::string& path, std::string* error);

// Runs `sql` on the file.  Returns false with the reason in `error`.
bool ExecuteSql(const std::string& path, const std::string& sql, std::string* error);

// The rows of the query `sql`, each a list of column texts ("" for NULL).
std::vector<std::vector<std::string>> QueryRows(const std::string& path, const std::string& sql);

#endif  // TESTS_STANDINS_MDSERVER_DEMOTRADINGDATABASE_H_
