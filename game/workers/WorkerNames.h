#pragma once
// The workers' given names (the name table of LittleGuy::GetRandomName), read from
// content/WorkerNames.json: {"Names": ["Ada", ...]}. The table holds exactly kCount names, each
// unique, 3 to 8 ASCII letters, a capital first and lower case after it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Content;
}

class WorkerNames {
public:
    static constexpr std::string_view kFile = "WorkerNames.json";
    static constexpr int kCount = 168;

    // The shared content's table, read on first use. A file that fails its checks throws
    // ContentError naming the file.
    static const std::vector<std::string>& Shared();
    // Reads and checks the table of a content folder.
    static std::vector<std::string> Load(const engine::Content& content);
    // Checks a parsed table; `file` names it in errors.
    static std::vector<std::string> FromJsonText(std::string_view text, const std::string& file);
};
