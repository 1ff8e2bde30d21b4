#pragma once
// A content file that cannot be used: not JSON, a required field missing or of the wrong kind,
// a reference to a record that does not exist, a duplicate Id. Names the file and the field.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(Compose(file, field, message)),
          file_(std::move(file)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    // Empty when the failure is not about one field (for example, the file is not JSON).
    const std::string& field() const { return field_; }

private:
    static std::string Compose(const std::string& file, const std::string& field,
                               const std::string& message) {
        std::string text = "Content file '" + file + "'";
        if (!field.empty()) text += ", field '" + field + "'";
        return text + ": " + message;
    }

    std::string file_;
    std::string field_;
};

}  // namespace engine
