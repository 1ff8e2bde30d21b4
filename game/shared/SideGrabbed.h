#pragma once
// Which edge of the window a resize border stands for.
enum class SideGrabbed : int { None = 0, Top = 1, Left = 2, Right = 3, Bottom = 4 };
