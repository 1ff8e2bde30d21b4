// SaveManager: the older text saves, read but never written. A slot's text save is hexadecimal
// text ("4a 00 7b": bytes separated by " 00 ") of Base64 text of UTF-8 text of the record's JSON
// after three rotations; the plain autosave beside it is the JSON itself. Both come from outside
// the game: every step checks what it reads and fails with a message, never past the input.
#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveRecordsJson.h"

using engine::Log;

// Shared by all calls and filled only by LoadRot39Table, once a table has passed its checks. While
// it is empty, Rot39 tries to load it again and throws when that fails.
std::optional<std::string> SaveManager::rot39Table;

namespace {

constexpr std::string_view kSeparator = " 00 ";
// Twice 39, so moving 39 places two times returns to the start and Rot39 undoes itself.
constexpr std::size_t kRot39Length = 78;
constexpr const char* kRot39File = "LegacySaveRotation.txt";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The text with every separator taken out, in lower case.
std::string HexDigits(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Only the full four characters count as a separator: "4A 00 7b" becomes "4a7b", while a
        // lone space is kept and later fails the hex check. Near the end substr gives a shorter
        // view, which cannot match.
        if (text.substr(i, kSeparator.size()) == kSeparator) {
            i += kSeparator.size();
            continue;
        }
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        ++i;
    }
    return out;
}

// Expects the lower case that HexDigits produces; an upper-case letter gives -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int Base64Value(char c) {
    // The search ends at 64 so that the literal's terminating null is not taken for a digit. '='
    // is not in the alphabet and gives -1.
    const char* at = std::find(kBase64, kBase64 + 64, c);
    return at == kBase64 + 64 ? -1 : static_cast<int>(at - kBase64);
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            // A sequence cut short by the end of the text fails here, before its missing byte is
            // read.
            if (i + k >= s.size()) return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs n following bytes, so overlong forms fail: C0 80
        // gives 0, below 0x80. E2 82 AC gives 0x20AC, which is at least 0x800, and passes.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// A whole file of outside text, within the container's cap; throws when absent or too large.
std::string ReadWholeText(const std::string& path) {
    // The size is asked first so that an oversized file is not read into memory. The read is
    // checked again because the file can disappear in between.
    const std::optional<std::uint64_t> size = engine::Files::Size(path);
    if (!size) throw std::runtime_error("'" + path + "' does not exist");
    if (*size > SaveRecordsJson::kMaxBytes) throw std::runtime_error("'" + path + "' is larger than 64 MiB");
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) throw std::runtime_error("'" + path + "' does not exist");
    return std::move(*text);
}

}  // namespace

bool SaveManager::IsValidHexForHexToBase64(std::string_view strInput) {
    // all_of is true for an empty range, so empty text is refused here along with blank text. Text
    // made only of separators passes and decodes to an empty string.
    if (std::all_of(strInput.begin(), strInput.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return false;
    const std::string digits = HexDigits(strInput);
    if (digits.size() % 2 != 0) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return HexValue(c) >= 0; });
}

// Turns the digits into bytes and encodes those as Base64, which Base64Decode then undoes. A bad
// digit returns "-1", whose length of 2 Base64Decode rejects.
std::string SaveManager::HexToBase64(std::string_view strInput) {
    const std::string digits = HexDigits(strInput);
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int hi = HexValue(digits[i]);
        const int lo = HexValue(digits[i + 1]);
        if (hi < 0 || lo < 0) return "-1";
        bytes += static_cast<char>(hi * 16 + lo);
    }
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n input bytes give n + 1 characters and '=' fills the rest. Bytes 4a 7b make v =
        // 0x4A7B00, whose first sextets are 18, 39 and 44, so the output is "Sns=".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::string SaveManager::Base64Decode(std::string_view base64EncodedData) {
    const std::string_view s = base64EncodedData;
    if (s.size() % 4 != 0) throw std::runtime_error("the old save is not Base64 (its length is not a multiple of 4)");
    std::string out;
    out.reserve(s.size() / 4 * 3);
    for (std::size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = s[i + k];
            // '=' counts as padding only in the last group: in its fourth place, or in its third
            // when the fourth is '=' too. Elsewhere Base64Value rejects it.
            if (c == '=' && last && k >= 2 && (k == 3 || s[i + 3] == '=')) {
                ++pad;
                v <<= 6;
                continue;
            }
            const int d = Base64Value(c);
            if (d < 0 || pad > 0) throw std::runtime_error("the old save is not Base64");
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        // Each pad drops one byte: "Sns=" has one and yields 4a 7b.
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    if (!ValidUtf8(out)) throw std::runtime_error("the old save's text is not UTF-8");
    return out;
}

std::string SaveManager::Rot13(std::string_view input) {
    std::string out(input);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
    }
    return out;
}

// The 94 characters from 33 to 126 move 47 places, since c + 14 is c - 33 + 47. 'A' (65) becomes
// 'p' (112), and 'p' becomes 'A' again. Bytes of multi-byte UTF-8 characters are outside the range
// and stay.
std::string SaveManager::Rot47(std::string_view input) {
    std::string out(input);
    for (char& c : out)
        if (c >= 33 && c <= 126) c = static_cast<char>(33 + (c + 14) % 94);
    return out;
}

// A missing file is not logged here: the table stays empty and Rot39 throws.
void SaveManager::LoadRot39Table() {
    const std::string path = engine::App::AssetsPath() + "/" + kRot39File;
    if (!engine::Files::Exists(path)) return;
    std::string table = ReadWholeText(path);
    while (!table.empty() && (table.back() == '\n' || table.back() == '\r')) table.pop_back();
    std::array<bool, 256> seen{};
    bool distinct = table.size() == kRot39Length;
    for (const char c : table) {
        const auto u = static_cast<unsigned char>(c);
        // seen is tested before the next line sets it, so a repeated character fails at its second
        // appearance. Rot39 needs distinct characters because it finds a character's place by its
        // value.
        distinct = distinct && u > 32 && u < 127 && !seen[u];
        seen[u] = true;
    }
    if (!distinct) {
        Log::Error("{0} must hold 78 distinct printable characters on one line; old saves are not decoded", path);
        return;
    }
    rot39Table = std::move(table);
}

std::string SaveManager::Rot39(std::string_view input) {
    if (!rot39Table) LoadRot39Table();
    if (!rot39Table) throw std::runtime_error("the rotation table of old saves is not configured");
    const std::string& table = *rot39Table;
    std::array<int, 256> index;
    index.fill(-1);
    // Inverts the table from place to character. Characters outside it keep -1 and pass through
    // unchanged.
    for (std::size_t i = 0; i < table.size(); ++i) index[static_cast<unsigned char>(table[i])] = static_cast<int>(i);
    const auto n = static_cast<int>(table.size());
    std::string out(input);
    for (char& c : out) {
        const int i = index[static_cast<unsigned char>(c)];
        // The place wraps at 78: 50 becomes 89 % 78 = 11, and 11 becomes 50.
        if (i >= 0) c = table[static_cast<std::size_t>((i + 39) % n)];
    }
    return out;
}

SaveRecords::SaveObject SaveManager::SaveObjectFromJson(std::string_view json) { return SaveRecordsJson::Read(json); }

SaveManager::LegacyText SaveManager::ReadLegacyText(int slot) const {
    LegacyText out;
    try {
        const std::string text = ReadWholeText(SlotTextPath(slot));
        if (IsValidHexForHexToBase64(text)) {
            // Set before decoding, so that when a decoding step throws, the autosave text read
            // below is still handed to the JSON reader. When it stays false, the caller uses the
            // container reader.
            out.json = true;
            // The order is part of the format, as the rotations do not commute: 'a' through Rot13
            // then Rot47 gives '?', the other way round '2'.
            out.text = Rot39(Rot47(Rot13(Base64Decode(HexToBase64(text)))));
        }
        return out;
    } catch (const std::exception& e) {
        Log::Error("Failed To Load, issue with Encoded Save File, {0}", e.what());
    }
    try {
        out.text = ReadWholeText(SlotAutosavePath(slot));
    } catch (const std::exception& e) {
        Log::Error("Failed To Load, issue with Auto Save File, {0}", e.what());
        out.text.clear();
        out.failed = true;
    }
    return out;
}
