// A small, real file system of its own for the tests of a full disk: a
// tmpfs of a few hundred KiB mounted on a scratch folder (POSIX, as root).
// Where it cannot be mounted (not root, no mount rights in a container),
// available() is false and why() says why, so the test can skip clearly.
#ifndef TESTS_SUPPORT_SMALLFILESYSTEM_H_
#define TESTS_SUPPORT_SMALLFILESYSTEM_H_

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace testsupport {

class SmallFileSystem {
 public:
  // Mounts a tmpfs of `kib` KiB on the folder `mount_point` (created).
  SmallFileSystem(const std::string& mount_point, int kib) : path_(mount_point) {
    if (::geteuid() != 0) {
      why_ = "a file system can be mounted by root only";
      return;
    }
    ::mkdir(path_.c_str(), 0700);
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0700";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs on ") + path_ + ": " + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool available() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

  // Fills the file system up with the file `name` but for about `spare`
  // bytes (rounded to whole pages).  Returns false when it could not.
  bool FillLeaving(const std::string& name, std::size_t spare) {
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    const std::string page(4096, '#');
    while (out.write(page.data(), page.size()) && out.flush()) {
    }
    out.close();
    // Make room again: truncate the filler by `spare`, in whole pages.
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) return false;
    const off_t pages = static_cast<off_t>((spare + 4095) / 4096) * 4096;
    return ::truncate(file.c_str(), info.st_size > pages ? info.st_size - pages : 0) == 0;
  }

 private:
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace testsupport

#endif  // TESTS_SUPPORT_SMALLFILESYSTEM_H_
