// A folder of its own for one test, with copies of the files the test puts
// there: a plug-in and its library installed side by side.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tarvik07_test {

class Folder {
 public:
  explicit Folder(const std::string& name) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tarvik07_" + name + "_" + std::to_string(random() % 1000000000u));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Copies `from` into the folder as `as`; answers the copy's path.
  std::string copy(const std::string& from, const std::string& as) const {
    std::filesystem::copy_file(from, path_ / as, std::filesystem::copy_options::overwrite_existing);
    return (path_ / as).string();
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvik07_test
