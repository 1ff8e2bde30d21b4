/*
 * Creates an empty folder when constructed and deletes it with its contents when destroyed, so
 * files last exactly as long as the object.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace savetest {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter the folders within
        // one.
        path_ = std::filesystem::temp_directory_path() /
                ("tillfolk-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace savetest
