/*
 * Drives the query library through its C entry points and turns its results into values a test can
 * compare. The library is loaded and bound once, on the first use of Qrydll(), and the wrappers
 * call through that shared table, so its error field has to be checked before a call: a failed
 * load leaves the pointers null. A TestDatabase is written with SQLite directly, then opened
 * through the library as a context, and FetchRows chains Fetch and ParseDocument to read from it.
 * Closing a context with disConnectDb is left to the caller.
 */
#include "qrydll/LoadedQrydll.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process_info.h"
#include "qrydll/AccountTable.h"
#include "tradingdb/TradingSchema.h"

namespace qrydll_test {

const char kTestUser[] = "vexa";
// Case matters here: a connect test passes the same word with a small s and expects denial.
const char kTestPassword[] = "Secret#1";

namespace {

// Function is deduced from the field, so the cast follows the field's declared type. The symbol
// carries no signature to check against it.
template <typename Function>
void Bind(platform::LibraryHandle library, const char* name, Function* function,
          std::string* error) {
  *function = reinterpret_cast<Function>(platform::FindLibrarySymbol(library, name));
  // Keeps the first missing name; later misses still leave their own pointer null.
  if (*function == nullptr && error->empty()) *error = std::string("missing ") + name;
}

QrydllEntryPoints LoadEntryPoints() {
  QrydllEntryPoints points;
  // The handle is not kept or closed, because the bound pointers are valid only while the library
  // stays loaded.
  platform::LibraryHandle library = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  if (library == nullptr) {
    points.error = "cannot load " QRYDLL_LIBRARY_PATH ": " + platform::LastLibraryError();
    return points;
  }
  // A new entry point needs a field, a line here and its name in the list of the export test.
  Bind(library, "connectDb", &points.connectDb, &points.error);
  Bind(library, "fetchSql", &points.fetchSql, &points.error);
  Bind(library, "deleteP", &points.deleteP, &points.error);
  Bind(library, "executeSql", &points.executeSql, &points.error);
  Bind(library, "disConnectDb", &points.disConnectDb, &points.error);
  Bind(library, "reLinkDb", &points.reLinkDb, &points.error);
  Bind(library, "fetchSqlEx", &points.fetchSqlEx, &points.error);
  Bind(library, "batchExecuteSql", &points.batchExecuteSql, &points.error);
  Bind(library, "executeSqlEx", &points.executeSqlEx, &points.error);
  Bind(library, "commit", &points.commit, &points.error);
  Bind(library, "rollback", &points.rollback, &points.error);
  Bind(library, "fetchSqlIF2", &points.fetchSqlIF2, &points.error);
  Bind(library, "fetchSqlExIF2", &points.fetchSqlExIF2, &points.error);
  Bind(library, "qrydllSetFault", &points.qrydllSetFault, &points.error);
  return points;
}

}  // namespace

const QrydllEntryPoints& Qrydll() {
  // A static local is initialised once, so a failed load is remembered too and not tried again.
  static const QrydllEntryPoints points = LoadEntryPoints();
  return points;
}

int Connect(const std::string& path, const std::string& user, const std::string& password,
            std::string* error) {
  // Zeroed, so that a call which writes nothing reads back as an empty message.
  char buffer[1024] = {};
  int context = Qrydll().connectDb(path.c_str(), user.c_str(), password.c_str(), buffer,
                                   sizeof buffer);
  if (error) *error = buffer;
  return context;
}

int Fetch(int context, const std::string& statement, std::string* text) {
  char* result = nullptr;
  int rc = Qrydll().fetchSql(context, statement.c_str(), &result);
  *text = result ? result : "";
  // The text has been copied by now, so the buffer can be released. This runs on failure too,
  // since the message arrives through the same pointer.
  Qrydll().deleteP(result);
  return rc;
}

int Execute(int context, const std::string& statement, std::string* error) {
  char buffer[1024] = {};
  int rc = Qrydll().executeSql(context, statement.c_str(), buffer, sizeof buffer);
  if (error) *error = buffer;
  return rc;
}

bool ParseDocument(const std::string& text, Document* document, std::string* error) {
  // RapidXML parses in place: it writes into the buffer, and its nodes point there. Hence a
  // private, zero-terminated copy, and values copied into strings before it goes away.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  rapidxml::xml_document<> xml;
  try {
    xml.parse<0>(copy.data());
  } catch (const rapidxml::parse_error& e) {
    *error = e.what();
    return false;
  }
  rapidxml::xml_node<>* root = xml.first_node();
  if (root == nullptr) {
    *error = "no root element";
    return false;
  }
  rapidxml::xml_node<>* metadata = root->first_node("METADATA");
  rapidxml::xml_node<>* rowdata = root->first_node("ROWDATA");
  if (metadata == nullptr || rowdata == nullptr) {
    *error = "no METADATA or ROWDATA";
    return false;
  }
  *document = Document();
  // The document was reset only after both sections were found, so an earlier failure leaves the
  // caller's copy unchanged, while a later one leaves it partly filled.
  for (rapidxml::xml_node<>* field = metadata->first_node(); field; field = field->next_sibling()) {
    rapidxml::xml_attribute<>* name = field->first_attribute("attrname");
    rapidxml::xml_attribute<>* type = field->first_attribute("fieldtype");
    rapidxml::xml_attribute<>* width = field->first_attribute("WIDTH");
    if (!name || !type || !width) {
      *error = "FIELD without attrname, fieldtype or WIDTH";
      return false;
    }
    document->names.emplace_back(name->value(), name->value_size());
    document->types.push_back(std::atoi(type->value()));
    document->widths.push_back(std::atoi(width->value()));
  }
  for (rapidxml::xml_node<>* row = rowdata->first_node(); row; row = row->next_sibling()) {
    std::vector<std::string> values;
    // Values are matched to columns by position, not by attribute name. With three columns, a row
    // holding two attributes is refused by the count check below.
    for (rapidxml::xml_attribute<>* a = row->first_attribute(); a; a = a->next_attribute()) {
      values.emplace_back(a->value(), a->value_size());
    }
    if (values.size() != document->names.size()) {
      *error = "a row has " + std::to_string(values.size()) + " values for " +
               std::to_string(document->names.size()) + " columns";
      return false;
    }
    document->rows.push_back(values);
  }
  return true;
}

std::vector<std::vector<std::string>> FetchRows(int context, const std::string& statement) {
  std::string text;
  int rc = Fetch(context, statement, &text);
  // A non-void function cannot use ASSERT, so the failure is recorded and an empty result
  // returned.
  EXPECT_EQ(rc, 0) << text << "\nstatement: " << statement;
  if (rc != 0) return {};
  Document document;
  std::string error;
  EXPECT_TRUE(ParseDocument(text, &document, &error)) << error << "\n" << text;
  return document.rows;
}

std::string ScratchFolder() {
  std::string root;
  if (!platform::ReadEnvironmentVariable("VEXA_TEST_TMPDIR", &root) || root.empty()) root = "/tmp";
  // Null when no test is running, hence the fallback name.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  // Parameterised tests have slashes in their names, which would otherwise add folder levels.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // Keeps folders apart within one process: two databases in one test end in -1 and -2.
  static int counter = 0;
  std::string folder = platform::JoinPath(
      root, name + "-" + std::to_string(platform::CurrentProcessId()) + "-" +
                std::to_string(++counter));
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

TestDatabase::TestDatabase() : path_(platform::JoinPath(ScratchFolder(), "trading.db")) {
  // A process id can be reused, so a file left by an earlier run may still be there.
  std::remove(path_.c_str());
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr),
            SQLITE_OK);
  qrydll::Outcome schema = tradingdb::CreateTradingSchema(db);
  EXPECT_TRUE(schema.ok()) << schema.message;
  qrydll::Outcome account = qrydll::StoreAccount(db, kTestUser, kTestPassword, "test-salt");
  EXPECT_TRUE(account.ok()) << account.message;
  sqlite3_close(db);
}

void TestDatabase::Run(const std::string& sql) const {
  sqlite3* db = nullptr;
  // Without the CREATE flag, a missing file fails here instead of becoming an empty database.
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // Checked last, because a failed ASSERT returns at once and would skip the free and close above.
  ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

int TestDatabase::Connect() const {
  std::string error;
  // Qualified, since a plain Connect would find this member function.
  int context = qrydll_test::Connect(path_, kTestUser, kTestPassword, &error);
  EXPECT_GE(context, 0) << error;
  return context;
}

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value) : name_(name) {
  // The old value must be read before it is overwritten. The flag tells an unset variable from one
  // set to empty.
  had_value_ = platform::ReadEnvironmentVariable(name, &old_value_);
  platform::WriteEnvironmentVariable(name, value);
}

ScopedVariable::~ScopedVariable() {
  if (had_value_) {
    platform::WriteEnvironmentVariable(name_, old_value_);
  } else {
    platform::RemoveEnvironmentVariable(name_);
  }
}

}  // namespace qrydll_test
