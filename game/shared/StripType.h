#pragma once
// The interface layout strip. Values are saved in files.
enum class StripType { FullScreen = 0, Horizontal = 1, Vertical = 2 };
