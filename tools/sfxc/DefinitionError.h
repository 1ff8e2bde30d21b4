#pragma once
// A sound definition that cannot be rendered: the file, the line (0 when the fault is the
// whole file) and the field it is about (empty when none), with the reason.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sfx {

class DefinitionError : public std::runtime_error {
public:
    DefinitionError(const std::filesystem::path& file, int line, const std::string& field,
                    const std::string& reason);

    const std::filesystem::path& file() const { return file_; }
    int line() const { return line_; }
    const std::string& field() const { return field_; }

private:
    std::filesystem::path file_;
    int line_;
    std::string field_;
};

}  // namespace sfx
