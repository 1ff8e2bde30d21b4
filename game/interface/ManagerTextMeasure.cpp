// Manager: measuring rendered text.
#include <algorithm>
#include <cmath>

#include "engine/text/RichText.h"
#include "game/farm/Manager.h"

// The width the message takes on one line in the label's font, size and weight (the badges take
// their widths from it); 0 without a label.
int Manager::GetWidthOfMessage(const std::string& message, engine::RichText* label) {
    if (!label) return 0;
    const float width = label->PreferredSize(message).x;
    if (!std::isfinite(width)) return 0;
    return std::max(0, static_cast<int>(std::ceil(width)));
}
