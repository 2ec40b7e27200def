/*
 * Builds the closed surroundings in which a database client test runs, and takes them down again.
 * The fixture points ORACLE_HOME into its scratch folder and starts the log captures; a test then
 * seeds the database, writes the configuration and installs a client, in that order. Host entries
 * land in one process-wide list behind a mutex, which each new capture empties, so only one
 * capture can be in use at a time. Armed faults live in the loaded library and outlast a test, so
 * the fixture's destructor disarms them.
 */
#include "DbClientTestSupport.h"

#include "common/ResultCodes.h"
#include "openapi/OpenApiHost.h"
#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/mutex.h"
#include "tradingdb/DemoDay.h"

namespace dbclienttest {

const char kLongPassword[] = "Twenty#Chars_Pass_20";

namespace {

using SetFaultFn = int (*)(int, int, int);

// The stand-in, loaded once by its path for the whole process; the client's
// load of the bare name then finds the loaded object by its soname.
platform::LibraryHandle Qrydll() {
  // The load happens on the first call and its handle is kept, so a failed load stays null for the
  // rest of the process.
  static platform::LibraryHandle handle = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  return handle;
}

struct Captured {
  platform::Mutex mutex;
  std::vector<HostEntry> entries;
};

Captured& Capture() {
  static Captured captured;
  return captured;
}

// Answers each request for a document with "none": a null pointer, length zero and the
// unknown-task code.
int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

// The texts are copied into strings, so the caller's pointers need to last only for the call, but
// they must not be null.
int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  platform::MutexLock lock(&Capture().mutex);
  Capture().entries.push_back(HostEntry{handle, type, title, message});
  return 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

ScopedVariable::ScopedVariable(const std::string& name, const char* value)
    : name_(name), had_value_(false) {
  // The old value has to be read before it is overwritten. The flag tells an unset variable from
  // an empty one, so the destructor can remove the variable instead of leaving it empty.
  had_value_ = platform::ReadEnvironmentVariable(name, &old_value_);
  if (value == nullptr) {
    platform::RemoveEnvironmentVariable(name);
  } else {
    platform::WriteEnvironmentVariable(name, value);
  }
}

ScopedVariable::~ScopedVariable() {
  if (had_value_) {
    platform::WriteEnvironmentVariable(name_, old_value_);
  } else {
    platform::RemoveEnvironmentVariable(name_);
  }
}

HostAndLogCapture::HostAndLogCapture() {
  {
    // The inner block gives the lock back before the host is attached. KeepEntry takes the same
    // lock, so an entry written during the attach would otherwise wait on it.
    platform::MutexLock lock(&Capture().mutex);
    Capture().entries.clear();
  }
  PvHostCallbacks callbacks{};
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  // Only a successful attach is undone later; after a failure the destructor must not detach.
  attached_ = PvHostAttach(&callbacks) == 0;
}

HostAndLogCapture::~HostAndLogCapture() {
  if (attached_) PvHostDetach();
}

std::vector<HostEntry> HostAndLogCapture::entries() const {
  platform::MutexLock lock(&Capture().mutex);
  // The list is copied while the lock is held, so the caller can walk it while new entries arrive.
  return Capture().entries;
}

std::vector<std::string> HostAndLogCapture::error_records() const {
  std::vector<std::string> errors;
  for (const std::string& record : records()) {
    if (Contains(record, " ERROR ")) errors.push_back(record);
  }
  return errors;
}

std::string OracleHomeOf(const ScratchDirectory& scratch) {
  return platform::JoinPath(scratch.root(), "oracle");
}

std::string QrydllFileName() { return platform::SharedLibraryFileName("qrydll"); }

// The Oracle home is derived from scratch_, so scratch_ must stay declared before oracle_home_:
// members are initialised in the order of their declaration.
DbClientTest::DbClientTest() : oracle_home_("ORACLE_HOME", OracleHomeOf(scratch_).c_str()) {
  legacy_.reset(new LegacyLogCapture(scratch_.Path("pvlog.xml"), 0));
  host_.reset(new HostAndLogCapture());
}

DbClientTest::~DbClientTest() {
  // The loop relies on the fault kinds being consecutive, 1 to 3. A new kind has to lie inside
  // this range or it stays armed for the next test.
  for (int kind = kFaultFetch; kind <= kFaultRelink; ++kind) ArmFault(kind, 0, -1);
  host_.reset();
  legacy_.reset();
}

void DbClientTest::SetUp() {
  // The check sits here and not in the constructor because ASSERT macros return from the function,
  // which a constructor does not allow.
  ASSERT_NE(Qrydll(), nullptr) << platform::LastLibraryError();
  ASSERT_TRUE(host_->entries().empty());
}

void DbClientTest::TearDown() {
  // This must happen before the fixture is destroyed, since process_client_ dies with it and the
  // process-wide pointer would be left dangling.
  if (process_client_ != nullptr) SetQrySQLForTesting(previous_process_client_);
}

CQrySQL* DbClientTest::InstallProcessClient() {
  std::unique_ptr<CQrySQL> client(new CQrySQL(QrydllFileName(), ConfigPath()));
  EXPECT_EQ(kResultOk, client->InitImpProcs());
  // HasFailure also counts failures from earlier in the same test, so null can come back even when
  // this client was bound correctly.
  if (::testing::Test::HasFailure()) return nullptr;
  CQrySQL* previous = SetQrySQLForTesting(client.get());
  // Only the first call remembers what was there before. On a second call the previous client is
  // the fixture's own first one, which the move below destroys, so TearDown must not put that one
  // back.
  if (process_client_ == nullptr) previous_process_client_ = previous;
  process_client_ = std::move(client);
  return process_client_.get();
}

CQrySQL* DbClientTest::InstallDemoDayClient() {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  // An ASSERT that fails inside the two helpers leaves only the helper, so the failure has to be
  // looked for here.
  if (::testing::Test::HasFatalFailure()) return nullptr;
  return InstallProcessClient();
}

void DbClientTest::SeedDatabase(const SeedAccounts& accounts) {
  tradingdb::SeedOptions options;
  options.db_path = DatabasePath();
  options.trading_day = 20260105;
  options.user = kLimitedUser;
  options.password = accounts.limited_password;
  options.privileged_user = accounts.privileged_user;
  options.privileged_password = accounts.privileged_password;
  options.privileged_password_cipher = accounts.privileged_cipher;
  options.cipher_key = accounts.cipher_key;
  options.replace = true;
  std::string summary;
  qrydll::Outcome outcome = tradingdb::SeedDemoDay(options, &summary);
  ASSERT_TRUE(outcome.ok()) << outcome.message;
}

void DbClientTest::WriteConfig(const std::string& password, const std::string& encryptkey,
                               const std::string& username) {
  // The values are inserted without XML escaping, so tests must avoid characters such as '<' and
  // '&'. The order of the elements and the comment above them matter: the configuration tests use
  // both to tell whether the file was rewritten.
  scratch_.WriteFile("if-config.xml",
                     "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
                     "<!-- desk installation -->\n"
                     "<if-config>\n"
                     "  <log><loglevel>0</loglevel></log>\n"
                     "  <db>\n"
                     "    <dbname>" + DatabasePath() + "</dbname>\n"
                     "    <username>" + username + "</username>\n"
                     "    <password>" + password + "</password>\n"
                     "    <encryptkey>" + encryptkey + "</encryptkey>\n"
                     "    <poolsize>4</poolsize>\n"
                     "  </db>\n"
                     "</if-config>\n");
}

std::string DbClientTest::ConfigPath() const { return scratch_.Path("if-config.xml"); }

std::string DbClientTest::DatabasePath() const {
  return platform::JoinPath(scratch_.root(), "trading.db");
}

std::string DbClientTest::ReadConfig() const { return scratch_.ReadFile("if-config.xml"); }

void DbClientTest::ArmFault(int kind, int count, int code) {
  platform::LibraryHandle library = Qrydll();
  ASSERT_NE(library, nullptr);
  // The compiler cannot check this cast, so SetFaultFn must be kept equal to the signature of the
  // exported function.
  auto set_fault =
      reinterpret_cast<SetFaultFn>(platform::FindLibrarySymbol(library, "qrydllSetFault"));
  ASSERT_NE(set_fault, nullptr);
  ASSERT_EQ(set_fault(kind, count, code), 0);
}

std::vector<RecordedLogMessage> DbClientTest::LegacyMessages() const {
  return legacy_->messages();
}

// Counts messages, not occurrences: a message that contains the text twice adds one.
int DbClientTest::CountLegacy(const std::string& text) const {
  int count = 0;
  for (const RecordedLogMessage& message : legacy_->messages()) {
    if (Contains(message.text, text)) ++count;
  }
  return count;
}

bool DbClientTest::HasLegacy(int level, const std::string& text) const {
  for (const RecordedLogMessage& message : legacy_->messages()) {
    // Level and whole text must match exactly, unlike the substring search of CountLegacy.
    if (message.level == level && message.text == text) return true;
  }
  return false;
}

void DbClientTest::ExpectNoSecretLogged(const std::vector<std::string>& secrets) const {
  for (const std::string& secret : secrets) {
    // An empty secret is found in any text, so it would fail each check below for the wrong
    // reason.
    ASSERT_FALSE(secret.empty());
    for (const RecordedLogMessage& message : legacy_->messages()) {
      EXPECT_FALSE(Contains(message.text, secret)) << message.text;
    }
    for (const std::string& record : host_->records()) {
      EXPECT_FALSE(Contains(record, secret)) << record;
    }
    for (const HostEntry& entry : host_->entries()) {
      EXPECT_FALSE(Contains(entry.title + entry.message, secret)) << entry.message;
    }
  }
}

}  // namespace dbclienttest
