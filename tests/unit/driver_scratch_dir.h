// A fresh temporary working directory for the driver's tests that read or
// write files; the previous directory is restored afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Moves the whole process into a new directory under /tmp for the object's lifetime, so relative
// file names used by a test or the driver land there. Check ok() first: it is false when the
// directory could not be made or entered.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char here[4096];
    if (getcwd(here, sizeof here)) previous_ = here;
    char pattern[] = "/tmp/tarn_driver_XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
    if (!path_.empty() && chdir(path_.c_str()) != 0) path_.clear();
  }
  ~ScratchDirectory() {
    // Leaves before deleting; if the way back fails, nothing is removed.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
    if (!path_.empty()) {
      const std::string command = "rm -rf '" + path_ + "'";
      if (system(command.c_str()) != 0) return;
    }
  }
  bool ok() const { return !path_.empty(); }

  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as empty text, just like an empty file.
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string previous_;
  std::string path_;
};
