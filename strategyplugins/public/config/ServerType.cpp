/*
 * Decides the middleware by probing for one library file beside the current directory, and logs
 * the outcome. The answer is worked out afresh on each call, so it follows a change of current
 * directory.
 */
#include "config/ServerType.h"

#include "platform/dynamic_library.h"
#include "platform/file_system.h"
#include "pvlog/PVLog.h"

namespace {

const char kZephModeMessage[] = "[GetServerType]后台模式：ZEPH";
const char kTuxedoModeMessage[] = "[GetServerType]后台模式：TUXEDO";
const char kBinDirectory[] = "bin";
const char kProbeLibrary[] = "wtuxws32";

}  // namespace

std::string ServerTypeProbePath(const std::string& current_directory) {
  std::string parent = current_directory;
  // The cut is purely textual: "/app/run" gives "/app", but "/app/run/" would lose just its final
  // separator and keep "/app/run" as the parent.
  std::string::size_type cut = parent.find_last_of(platform::kPathSeparator);
  if (cut != std::string::npos) parent.erase(cut);
  // Appended with the separator even to an empty parent: the parent of the
  // root is the root.
  return parent + platform::kPathSeparator + kBinDirectory +
         platform::kPathSeparator + platform::SharedLibraryFileName(kProbeLibrary);
}

int GetServerType() {
  const std::string probe =
      ServerTypeProbePath(platform::GetCurrentDirectoryPath());
  if (platform::FileExists(probe)) {
    pvWriteDebug("%s", kZephModeMessage);
    return kServerTypeZeph;
  }
  pvWriteDebug("%s", kTuxedoModeMessage);
  return kServerTypeTuxedo;
}
