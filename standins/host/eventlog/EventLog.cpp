#include "eventlog/EventLog.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "hostapi/HostFunctions.h"
#include "platform/clock.h"
#include "text/TextEncoding.h"

namespace host {
namespace {

// The type as the file shows it: the character itself when it is a
// printable ASCII one, otherwise '#' and its code.
std::string TypeField(char type) {
  auto code = static_cast<unsigned char>(type);
  // Space and control characters fall outside the range, so a tab becomes "#9" and cannot pass for
  // a field separator. The unsigned code keeps high bytes positive: 0xB3 gives "#179".
  if (code > 0x20 && code < 0x7f) return std::string(1, type);
  return "#" + std::to_string(code);
}

// The label of the type on the terminal (GBK).
std::string TypeLabel(char type) {
  switch (type) {
    case hostapi::kEventSuccess: return "[1 成功]";
    case hostapi::kEventWarning: return "[2 警告]";
    case hostapi::kEventFailure: return "[3 失败]";
  }
  return "[" + TypeField(type) + " 未知类型]";
}

void FormatTime(std::string* date_time, std::string* clock_time) {
  platform::Clock* clock = platform::CurrentClock();
  int64_t micros = clock->NowMicros();
  std::tm local{};
  // A failed conversion may leave some fields set, so all of them go back to zero before
  // formatting.
  if (!platform::ToLocalTime(micros / 1000000, &local)) local = std::tm{};
  char day[32];
  char time_of_day[32];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  std::strftime(time_of_day, sizeof time_of_day, "%H:%M:%S", &local);
  char millis[8];
  // Seconds and milliseconds come from the same reading: 5123456 microseconds are second 5 and, as
  // 5123 % 1000, ".123".
  std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>((micros / 1000) % 1000));
  *date_time = std::string(day) + " " + time_of_day + millis;
  *clock_time = time_of_day;
}

}  // namespace

EventLog::EventLog(std::string terminal_encoding, TerminalOutput terminal,
                   const TaskTable* tasks)
    : terminal_encoding_(std::move(terminal_encoding)),
      terminal_(std::move(terminal)),
      tasks_(tasks) {}

EventLog::~EventLog() = default;

bool EventLog::OpenFile(const std::string& path, std::string* error) {
  platform::MutexLock lock(&mutex_);
  if (!file_.Open(path)) {
    *error = "cannot open event-log file '" + path + "': " + file_.last_error_text();
    return false;
  }
  file_path_ = path;
  return true;
}

void EventLog::Write(int handle, char type, const std::string& title,
                     const std::string& message) {
  // Without a table, or with a handle the table does not know, the entry is still written, under
  // the task name "?".
  const TaskRecord* record = tasks_ != nullptr ? tasks_->Find(handle) : nullptr;
  std::string task = record != nullptr ? record->task_name : "?";
  Append(handle, task, type, title, message);
}

void EventLog::WriteHostNote(char type, const std::string& title,
                             const std::string& text) {
  Append(0, kHostEntryName, type, title, text);
}

void EventLog::Append(int handle, const std::string& task, char type,
                      const std::string& title, const std::string& message) {
  std::string date_time;
  std::string clock_time;
  FormatTime(&date_time, &clock_time);
  std::string handle_text = std::to_string(handle);
  std::string file_line = date_time + "\t" + handle_text + "\t" + task + "\t" +
                          TypeField(type) + "\t" + title + "\t" + message + "\n";
  std::string shown = clock_time + " " + TypeLabel(type) + " " + task + "(" +
                      handle_text + ") " + title + ": " + message + "\n";
  std::string terminal_line =
      ConvertTextForDisplay(shown, kGbkEncoding, terminal_encoding_);
  platform::MutexLock lock(&mutex_);
  ++count_;
  if (file_.is_open()) WriteToFile(file_line);
  if (terminal_) terminal_(terminal_line);
}

void EventLog::WriteToFile(const std::string& line) {
  if (file_.AppendWhole(line.data(), line.size())) return;
  ++lost_;
  // Told once: a disk that stays nearly full fails again and again.
  if (lost_ > 1) return;
  std::fprintf(stderr,
               "%s: %s '%s': %s; entries that do not fit are shown on the terminal only\n",
               kHostEntryName, kEventLogWriteFailedText, file_path_.c_str(),
               file_.last_error_text().c_str());
}

int EventLog::count() const {
  platform::MutexLock lock(&mutex_);
  return count_;
}

int EventLog::lost_entries() const {
  platform::MutexLock lock(&mutex_);
  return lost_;
}

std::string EventLog::file_path() const {
  platform::MutexLock lock(&mutex_);
  return file_path_;
}

}  // namespace host
