#pragma once
// A review picture of one atlas: every sprite enlarged on a checker (so transparency shows)
// with its name under it, in source order, under a title line with the atlas's name and size.
#include "tools/artc/ArtImage.h"
#include "tools/artc/AtlasPacker.h"

namespace artc {

class ContactSheet {
public:
    static constexpr int kScale = 4;
    static constexpr int kMargin = 8;
    static constexpr int kGap = 12;
    static constexpr int kMaxWidth = 1024;  // rows wrap here (a wider sprite widens the sheet)

    static ArtImage Draw(const PackedAtlas& atlas);
};

}  // namespace artc
