#pragma once
// The game's languages. The value is the language's column in the translation table and the
// number kept in the "CurLanguageKey" preference.

enum class LanguageType : int {
    Null = 0,
    English = 1,
    Chinese = 2,
    German = 3,
    Spanish = 4,
    French = 5,
    Japanese = 6,
    Portuguese = 7,
    BrazilianPortuguese = 8,
    Korean = 9,
    Russian = 10,
    Polish = 11,
    Ukrainian = 12,
    Turkish = 13,
    Italian = 14,
    Hungarian = 15,
};

inline constexpr int kLanguageCount = 15;

// True for a playable language (1 to 15); Null and anything else is not one.
constexpr bool IsLanguageValue(int value) { return value >= 1 && value <= kLanguageCount; }
