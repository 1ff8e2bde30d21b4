#pragma once
// Reads one art source file (content/Art/*.art; the format is in content/Art/README.md) into
// an ArtBook. Names are checked later, by ArtBook::Resolve, once every file is read.
#include <string>
#include <string_view>

#include "tools/artc/ArtBook.h"

namespace artc {

class ArtParser {
public:
    // `file` names the source in errors. A fault throws ArtError with its line.
    static void Parse(std::string_view text, const std::string& file, ArtBook& book);
};

}  // namespace artc
