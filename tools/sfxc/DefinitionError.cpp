/*
 * Composes the message once, during construction, and keeps file, line and field beside it for
 * callers that want them apart.
 */
#include "tools/sfxc/DefinitionError.h"

namespace sfx {

namespace {
std::string Compose(const std::filesystem::path& file, int line, const std::string& field,
                    const std::string& reason) {
    // Appended piece by piece: GCC 12 warns falsely on "literal" + string here.
    std::string text = file.string();
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ");
    if (!field.empty()) text.append("field '").append(field).append("': ");
    return text.append(reason);
}
}  // namespace

DefinitionError::DefinitionError(const std::filesystem::path& file, int line, const std::string& field,
                                 const std::string& reason)
    : std::runtime_error(Compose(file, line, field, reason)), file_(file), line_(line), field_(field) {}

}  // namespace sfx
