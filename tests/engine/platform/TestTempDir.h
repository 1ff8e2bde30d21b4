/*
 * Creates a uniquely named directory in the constructor and deletes its tree in the destructor, so
 * the folder lives as long as the object.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::test {

class TestTempDir {
public:
    TestTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tillfolk-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the path is stored only after the call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TestTempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
