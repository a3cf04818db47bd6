// A fresh host folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string operator/(std::string_view relative) const;

  private:
    std::string path_;
};

// Host file helpers for arranging and checking test files directly, beside the code under
// test. writeHostFile makes missing parent folders.
void writeHostFile(const std::string& hostPath, std::string_view bytes);
std::string readHostFile(const std::string& hostPath);

}  // namespace testsupport
