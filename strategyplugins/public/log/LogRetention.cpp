/*
 * Prunes old log files in one pass: the folder is listed, files matching the base name are sorted
 * newest first, and a running byte total decides which stay. The walk depends on that order, since
 * once the size limit is hit everything after it goes.
 */
#include "log/LogRetention.h"

#include <algorithm>
#include <vector>

#include "platform/file_system.h"

namespace {

const char kLogSuffix[] = ".log";
constexpr int64_t kSecondsPerDay = 86400;
constexpr uint64_t kBytesPerMib = 1024 * 1024;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int PruneLogFiles(const std::string& basename, const std::string& open_file,
                  const LogRetention& retention, int64_t now_seconds) {
  if (!retention.enabled()) return 0;
  const std::size_t cut = basename.rfind(platform::kPathSeparator);
  const std::string folder = cut == std::string::npos ? std::string(".") : basename.substr(0, cut);
  // The added dot keeps base name "app" from claiming "app2.<...>.log".
  const std::string prefix = (cut == std::string::npos ? basename : basename.substr(cut + 1)) + ".";
  // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
  const std::string open_name = open_file.substr(open_file.rfind(platform::kPathSeparator) + 1);

  uint64_t kept_bytes = 0;
  std::vector<platform::FolderFile> files;
  for (const platform::FolderFile& file : platform::ListFolderFiles(folder)) {
    if (file.name.compare(0, prefix.size(), prefix) != 0 || !EndsWith(file.name, kLogSuffix)) {
      continue;
    }
    if (!open_file.empty() && file.name == open_name) {
      kept_bytes += file.size;
    } else {
      files.push_back(file);
    }
  }
  // Newest first; the names carry the time of the roll.
  std::sort(files.begin(), files.end(),
            [](const platform::FolderFile& a, const platform::FolderFile& b) {
              if (a.modified_seconds != b.modified_seconds) {
                return a.modified_seconds > b.modified_seconds;
              }
              return a.name > b.name;
            });
  // With keep_mib 1 and an open file of 262144 bytes, three more of that size fit exactly; a
  // fourth exceeds 1048576.
  const uint64_t byte_limit = static_cast<uint64_t>(retention.keep_mib) * kBytesPerMib;
  // For keep_days 2 and now 1000000 this is 827200; a file modified exactly then is kept.
  const int64_t oldest_kept = now_seconds - static_cast<int64_t>(retention.keep_days) * kSecondsPerDay;
  int removed = 0;
  bool size_reached = false;
  for (const platform::FolderFile& file : files) {
    // Once a file does not fit, no older one is kept either.
    if (retention.keep_mib > 0 && kept_bytes + file.size > byte_limit) size_reached = true;
    const bool too_old = retention.keep_days > 0 && file.modified_seconds < oldest_kept;
    if (!size_reached && !too_old) {
      kept_bytes += file.size;
    } else if (platform::RemoveFile(platform::JoinPath(folder, file.name))) {
      // A file that could not be removed is not counted, and the walk goes on.
      ++removed;
    }
  }
  return removed;
}
