/*
 * Connects to the database through the bound query library and runs statements on the one stored
 * context. InitImpProcs must bind the library first. Connect then opens the limited account, uses
 * it to read the server version and the privileged account, and opens a second connection that
 * replaces it. Fetch and Execute share one recovery path: a broken connection is re-linked and the
 * statement is run once more. The recursive mutex lets Connect hold the lock across its own
 * fetches.
 */
#include "dbclient/QrySQL.h"

#include <atomic>
#include <cstring>
#include <new>

#include "common/ResultCodes.h"
#include "config/ConfigFile.h"
#include "crypto/PasswordCipher.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/OracleClient.h"
#include "platform/dynamic_library.h"
#include "pvlog/PVLog.h"
#include "recordset/RecordSet.h"

const char kServerVersionStatement[] = "select VerSion from v$instance";
// ReadPrivilegedAccount finds these columns by name, so the select list and the two column
// constants below must change together.
const char kPrivilegedAccountStatement[] =
    "select a.vc_user_name, a.vc_password from pvuserpassword a where a.l_user_type=5";
const char kPrivilegedUserColumn[] = "vc_user_name";
const char kPrivilegedPasswordColumn[] = "vc_password";

namespace {

// The library codes of a broken connection (negated Oracle numbers).
constexpr int kCommunicationErrors[] = {-28500, -3114, -3113, -1012, -28};

// Copies `text` into the library-style buffer `buffer` of `size` bytes.
void CopyToBuffer(const char* text, char* buffer, std::size_t size) {
  std::size_t length = std::strlen(text);
  // A longer text is cut to leave room for the terminator: with 1024 bytes, 2000 characters become
  // 1023. `size` must be at least 1, or size - 1 would wrap around.
  if (length >= size) length = size - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// Decodes `document` into `set` and checks that it has a first row.
// Returns false with the reason in `*why`.
bool LoadFirstRow(const std::string& document, CRecordSet* set, std::string* why) {
  if (set->LoadFromXml(document.c_str()) != kResultOk) {
    *why = set->LastError();
    return false;
  }
  // A document that decodes but holds no row counts as a failure too, because both lookups need a
  // value from it.
  if (!set->IsValidRow()) {
    *why = kTextLookupWithoutRow;
    return false;
  }
  return true;
}

}  // namespace

bool IsCommunicationError(int code) {
  for (int communication_error : kCommunicationErrors) {
    // The match is exact and on negated numbers: -3113 gives true, while -942, a missing table,
    // gives false and so causes no retry.
    if (code == communication_error) return true;
  }
  return false;
}

CQrySQL::CQrySQL() : CQrySQL(platform::SharedLibraryFileName(kQryDllBaseName), std::string()) {}

CQrySQL::CQrySQL(const std::string& library_file, const std::string& config_path)
    : library_file_(library_file),
      config_path_(config_path),
      context_(kNoContext),
      settings_loaded_(false),
      first_use_done_(false) {}

// The body runs before the members are destroyed, so the library is still loaded when the context
// is closed.
CQrySQL::~CQrySQL() { ReleaseContext(); }

int CQrySQL::InitImpProcs() {
  platform::MutexLock lock(&mutex_);
  // A repeated call ends here, which keeps Load's rule that nothing is bound yet.
  if (binding_.IsBound()) return kResultOk;
  // The orasql file has to be in place before the library that needs it is loaded. The result is
  // not examined: loading is tried either way.
  PrepareOrasqlFile(GetOracleHome());
  return binding_.Load(library_file_);
}

int CQrySQL::context() const {
  platform::MutexLock lock(&mutex_);
  return context_;
}

bool CQrySQL::settings_loaded() const {
  platform::MutexLock lock(&mutex_);
  return settings_loaded_;
}

std::string CQrySQL::ConfigPath() const {
  return config_path_.empty() ? ConfigFilePath() : config_path_;
}

int CQrySQL::ConnectOnFirstUse() {
  platform::MutexLock lock(&mutex_);
  if (first_use_done_) return kResultOk;
  // Set before the attempt, so a failed connection is not tried again on this route, though a
  // direct Connect still can. The lock is held throughout, so other threads wait here until the
  // first attempt has ended.
  first_use_done_ = true;
  return Connect();
}

int CQrySQL::Connect() {
  platform::MutexLock lock(&mutex_);
  if (context_ != kNoContext) return kResultOk;
  // Settings are read until one reading succeeds and then kept, so a retry after a failed
  // connection does not open the file again.
  if (!settings_loaded_) {
    const std::string path = ConfigPath();
    pvWriteDebug(kMsgReadingDbConfig, path.c_str());
    if (LoadDbConfig(path, &settings_) != kResultOk) {
      pvWriteError(kMsgReadDbConfigFailed, path.c_str());
      return kResultFailed;
    }
    settings_loaded_ = true;
  }
  std::string error;
  // The limited account of the configuration.
  if (OpenContext(settings_.dbname, settings_.username, settings_.password, &error) != kResultOk) {
    return kResultFailed;
  }
  // Differing versions do not stop the connection; only an unreadable server version does.
  if (CheckVersions() != kResultOk) return kResultFailed;
  std::string user;
  std::string password;
  // This lookup runs on the limited connection, so it must come before the release below.
  if (ReadPrivilegedAccount(&user, &password) != kResultOk) return kResultFailed;
  // The old index stays in context_ after the release, but OpenContext overwrites it either way:
  // with the new index, or with kNoContext on failure, after which a later Connect starts again
  // with the limited account.
  ReleaseContext();
  // From here on every statement runs as the privileged account.
  return OpenContext(settings_.dbname, user, password, &error);
}

int CQrySQL::CheckVersions() {
  std::string document;
  // After a failed fetch `document` holds the library's message, not a result, so it is what gets
  // logged.
  if (Fetch(kServerVersionStatement, &document) != kResultOk) {
    pvWriteError(kMsgServerVersionFailed, document.c_str());
    return kResultFailed;
  }
  CRecordSet set;
  std::string why;
  const RecordField* field = nullptr;
  if (LoadFirstRow(document, &set, &why)) {
    field = set.FieldByIndex(0);
    if (field == nullptr) why = kTextLookupWithoutRow;
  }
  if (field == nullptr) {
    pvWriteError(kMsgServerVersionFailed, why.c_str());
    return kResultFailed;
  }
  const std::string server_version = ServerVersionFromValue(CRecordSet::AsString(field));
  pvWriteWarn(kMsgServerVersion, server_version.c_str());

  const std::string output = GetClientVersion();
  std::string client_version;
  if (ClientVersionFromOutput(output, &client_version)) {
    pvWriteWarn(kMsgClientVersion, client_version.c_str());
  } else {
    pvWriteWarn(kMsgNoClientVersion, output.c_str());
  }
  if (TrimBlanks(server_version) == client_version) {
    pvWriteWarn("%s", kMsgVersionsMatch);
  } else {
    pvWriteError("%s", kMsgVersionsDiffer);
  }
  return kResultOk;
}

int CQrySQL::ReadPrivilegedAccount(std::string* user, std::string* password) {
  std::string document;
  if (Fetch(kPrivilegedAccountStatement, &document) != kResultOk) {
    pvWriteError(kMsgPrivilegedAccountFailed, document.c_str());
    return kResultFailed;
  }
  CRecordSet set;
  std::string why;
  if (LoadFirstRow(document, &set, &why)) {
    const RecordField* user_field = set.FieldByName(kPrivilegedUserColumn);
    // The name may be stored even when the password column then proves missing, so callers may use
    // the outputs only after kResultOk.
    if (user_field != nullptr) *user = CRecordSet::AsString(user_field);
    const RecordField* password_field = set.FieldByName(kPrivilegedPasswordColumn);
    if (user_field != nullptr && password_field != nullptr) {
      // A stored text that does not decipher gives an empty password, which
      // the database refuses.
      DecryptPassword(CRecordSet::AsString(password_field), settings_.encryptkey, password);
      return kResultOk;
    }
    why = kTextLookupWithoutRow;
  }
  pvWriteError(kMsgPrivilegedAccountFailed, why.c_str());
  return kResultFailed;
}

// Expects the caller to hold the mutex, since it writes context_ without taking it.
int CQrySQL::OpenContext(const std::string& dbname, const std::string& user,
                         const std::string& password, std::string* error) {
  pvWriteDebug("%s", kMsgConnecting);
  char buffer[kConnectErrorBufferSize] = {};
  // Starting from kNoContext sends an unbound library down the same failure path as a refused
  // connection.
  int context = kNoContext;
  if (binding_.IsBound()) {
    context = binding_.connectDb()(dbname.c_str(), user.c_str(), password.c_str(), buffer,
                                   kConnectErrorBufferSize);
    // Zero filling and this forced last terminator keep the buffer a valid string whether the
    // library wrote nothing or filled it completely.
    buffer[kConnectErrorBufferSize - 1] = '\0';
  } else {
    CopyToBuffer(kTextLibraryNotBound, buffer, sizeof buffer);
  }
  // Zero is a valid context; only negative values mean failure.
  if (context < 0) {
    context_ = kNoContext;
    *error = buffer;
    pvWriteError(kMsgConnectFailed, buffer);
    return kResultFailed;
  }
  context_ = context;
  pvWriteDebug(kMsgConnected, context_);
  return kResultOk;
}

int CQrySQL::ReleaseContext() {
  // Taken here because the destructor calls without the lock; from Connect it is simply taken
  // again.
  platform::MutexLock lock(&mutex_);
  if (context_ < 0 || !binding_.IsBound()) return kResultFailed;
  const int result = binding_.disConnectDb()(context_);
  if (result == 0) {
    pvWriteDebug(kMsgReleased, context_);
  } else {
    pvWriteDebug(kMsgReleaseFailed, context_);
  }
  return result;
}

// Call with the mutex held and the library bound, because the re-link pointer is used without a
// check.
bool CQrySQL::ReconnectOnError(int code) {
  if (!IsCommunicationError(code)) return false;
  pvWriteDebug("%s", kMsgCommunicationError);
  char buffer[kRelinkErrorBufferSize] = {};
  // The context index is passed in and not changed, so the retried statement uses the same
  // context_.
  const int result = binding_.reLinkDb()(context_, buffer, kRelinkErrorBufferSize);
  buffer[kRelinkErrorBufferSize - 1] = '\0';
  if (result == 0) {
    pvWriteDebug("%s", kMsgRelinked);
    return true;
  }
  pvWriteDebug(kMsgRelinkFailed, buffer);
  return false;
}

int CQrySQL::FetchOnce(const std::string& statement, std::string* out) {
  char* text = nullptr;
  const int result = binding_.fetchSql()(context_, statement.c_str(), &text);
  // With no text there is nothing to give back; a zero result here is a success with an empty
  // document.
  if (text == nullptr) {
    out->clear();
    return result;
  }
  int outcome = result;
  try {
    // The text belongs to the library, so it is copied. Catching a failed allocation lets control
    // reach deleteP below, where the text would otherwise leak.
    out->assign(text);
  } catch (const std::bad_alloc&) {
    out->clear();
    // Success without its document must become a failure, while a real error code is kept so that
    // the caller can still recognise a broken connection.
    outcome = result == 0 ? kResultFailed : result;
  }
  binding_.deleteP()(text);
  return outcome;
}

int CQrySQL::Fetch(const std::string& statement, std::string* out) {
  std::string ignored;
  if (out == nullptr) out = &ignored;
  platform::MutexLock lock(&mutex_);
  if (!binding_.IsBound()) {
    *out = kTextLibraryNotBound;
    return kResultFailed;
  }
  int result = FetchOnce(statement, out);
  if (result == 0) return kResultOk;
  // The first failure's message stays in *out unless the retry replaces it.
  if (!ReconnectOnError(result)) return kResultFailed;
  // The retry's outcome is final: a second communication error is not re-linked again.
  result = FetchOnce(statement, out);
  return result == 0 ? kResultOk : kResultFailed;
}

int CQrySQL::Execute(const std::string& statement, std::string* out) {
  std::string ignored;
  if (out == nullptr) out = &ignored;
  platform::MutexLock lock(&mutex_);
  if (!binding_.IsBound()) {
    *out = kTextLibraryNotBound;
    return kResultFailed;
  }
  char buffer[kExecuteErrorBufferSize] = {};
  int result = binding_.executeSql()(context_, statement.c_str(), buffer, kExecuteErrorBufferSize);
  // On success `*out` is left untouched, unlike in Fetch.
  if (result == 0) return kResultOk;
  if (ReconnectOnError(result)) {
    // Clears the first attempt's message, so a second failure reports only its own.
    std::memset(buffer, 0, sizeof buffer);
    result = binding_.executeSql()(context_, statement.c_str(), buffer, kExecuteErrorBufferSize);
    if (result == 0) return kResultOk;
  }
  buffer[kExecuteErrorBufferSize - 1] = '\0';
  *out = buffer;
  return result;
}

namespace {

std::atomic<CQrySQL*> g_testing_client{nullptr};

// The process's client, bound on creation.
CQrySQL* CreateProcessClient() {
  CQrySQL* client = new CQrySQL();
  // The client is returned even when binding failed; its statements then fail with the not-bound
  // text instead of crashing.
  if (client->InitImpProcs() != kResultOk) pvWriteError("%s", kMsgInitImpProcsFailed);
  return client;
}

}  // namespace

CQrySQL* GetQrySQL() {
  // Checked first, so the real library is not loaded for as long as a replacement is installed
  // from the start.
  CQrySQL* testing = g_testing_client.load();
  if (testing != nullptr) return testing;
  // Created on first use, thread-safe; never destroyed, because statements
  // of other tasks may still run while the process ends.
  static CQrySQL* const client = CreateProcessClient();
  return client;
}

CQrySQL* SetQrySQLForTesting(CQrySQL* client) { return g_testing_client.exchange(client); }
