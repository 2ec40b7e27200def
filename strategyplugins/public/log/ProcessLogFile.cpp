/*
 * Routes finished log records into one heap-allocated LogFile owned here: opening installs the two
 * hooks, and each record is then appended and flushed at once.
 */
#include "log/ProcessLogFile.h"

#include "log/LogFile.h"
#include "log/Logging.h"

const char kProcessLogBasename[] = ".\\log\\CVexaMakeMarket";

namespace {

LogFile* g_processLogFile = nullptr;

void AppendToProcessLogFile(const char* data, int length) {
  LogFile* file = g_processLogFile;
  if (file == nullptr) return;
  file->Append(data, length);
  file->Flush();
}

void FlushProcessLogFile() {
  LogFile* file = g_processLogFile;
  if (file != nullptr) file->Flush();
}

}  // namespace

bool OpenProcessLogFile(const std::string& basename) {
  if (!LogFile::IsValidBasename(basename)) return false;
  CloseProcessLogFile();
  g_processLogFile = new LogFile(basename);
  SetLogOutput(AppendToProcessLogFile);
  SetLogFlush(FlushProcessLogFile);
  return g_processLogFile->is_open();
}

void CloseProcessLogFile() {
  // The hooks are reset before the delete, so neither can still lead to the destroyed file.
  ResetLogHooks();
  LogFile* file = g_processLogFile;
  g_processLogFile = nullptr;
  delete file;
}

LogFile* ProcessLogFile() { return g_processLogFile; }
