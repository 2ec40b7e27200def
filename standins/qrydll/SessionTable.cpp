/*
 * Hands out integer contexts for shared Session objects held in one process-wide map. A caller
 * opens a context, looks it up for each use and closes it by the same number. The lock covers only
 * the map, and shared ownership lets a session outlive its entry.
 */
#include "qrydll/SessionTable.h"

#include <map>

#include "platform/mutex.h"

namespace qrydll {
namespace {

struct Table {
  platform::Mutex mutex;
  std::map<int, std::shared_ptr<Session>> sessions;
  int next_index = 0;
};

Table& Sessions() {
  static Table table;
  return table;
}

}  // namespace

int OpenSession(const std::string& path, const std::string& user, const std::string& password,
                Outcome* error) {
  Table& table = Sessions();
  {
    platform::MutexLock lock(&table.mutex);
    // This early check spares opening a file when the table is already full.
    if (static_cast<int>(table.sessions.size()) >= kMaxOpenSessions) {
      *error = Outcome::Failure(kSessionsExceeded);
      return kConnectFailed;
    }
  }
  // The file is opened and the password hashed outside the table's lock.
  std::unique_ptr<Session> session;
  Outcome opened = Session::Open(path, user, password, &session);
  if (!opened.ok()) {
    *error = opened;
    return kConnectFailed;
  }
  platform::MutexLock lock(&table.mutex);
  // Other threads may have filled the table while it was unlocked, so the limit is checked again
  // under the lock that covers the insertion.
  if (static_cast<int>(table.sessions.size()) >= kMaxOpenSessions) {
    *error = Outcome::Failure(kSessionsExceeded);
    return kConnectFailed;
  }
  // The search starts after the last index given out: with 0, 1 and 2 opened and 1 closed, the
  // next is 3. Wrapping from 0x7fffffff to 0 keeps indexes non-negative.
  int index = table.next_index;
  while (table.sessions.count(index) != 0) index = index == 0x7fffffff ? 0 : index + 1;
  table.next_index = index == 0x7fffffff ? 0 : index + 1;
  table.sessions[index] = std::shared_ptr<Session>(session.release());
  return index;
}

std::shared_ptr<Session> FindSession(int context) {
  Table& table = Sessions();
  platform::MutexLock lock(&table.mutex);
  auto found = table.sessions.find(context);
  return found == table.sessions.end() ? nullptr : found->second;
}

bool CloseSession(int context) {
  std::shared_ptr<Session> closing;
  Table& table = Sessions();
  {
    platform::MutexLock lock(&table.mutex);
    auto found = table.sessions.find(context);
    if (found == table.sessions.end()) return false;
    closing = found->second;
    table.sessions.erase(found);
  }
  // `closing` goes here, outside the lock; the last holder of the session
  // closes its database.
  return true;
}

}  // namespace qrydll
