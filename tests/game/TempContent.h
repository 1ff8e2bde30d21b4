#pragma once
// A content folder of its own for tests of content files, removed afterwards.
//
//   TempContent c;
//   c.Write("Items", "Wheat", R"({"Id": "wheat"})");
//   engine::Content content(c.root());
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("tillfolk-records-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // content/<folder>/<name>.json
    void Write(const std::string& folder, const std::string& name, const std::string& json) {
        std::filesystem::create_directories(root_ / folder);
        std::ofstream(root_ / folder / (name + ".json")) << json;
    }
    // A file directly in the content folder.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
