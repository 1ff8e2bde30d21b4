#pragma once
// The holder in the scaled interface rectangle that the layout keeps inside the screen's safe area.
inline constexpr const char* kScaledSafeArea = "SafeArea";
