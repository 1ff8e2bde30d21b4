#pragma once
// Carries the save key: 32 bytes that encrypt and authenticate every save file. The key is a
// setting, never built in: TILLFOLK_SAVE_KEY (64 hex digits) when set, else the file save.key in
// the data folder, made once from a secure random source, readable by the owner only. The key
// is never logged or shown.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class HolderOfAllThingsGlorious : public engine::Component {
public:
    static constexpr std::string_view KeyEnvironmentVariable = "TILLFOLK_SAVE_KEY";
    static constexpr std::string_view KeyFileName = "save.key";
    static constexpr std::size_t KeySize = 32;

    HolderOfAllThingsGlorious() = default;
    HolderOfAllThingsGlorious(const HolderOfAllThingsGlorious&) = default;
    ~HolderOfAllThingsGlorious() override;

    // The holder set at creation, else the first one in the scene (inactive ones included).
    static HolderOfAllThingsGlorious* instance();

    void OnCreated() override;

    const std::vector<std::uint8_t>& locker() const { return key; }
    void SetLocker(std::vector<std::uint8_t> value);

    // The configured key: from `environmentValue` (the variable's value) when given, else from
    // save.key in `dataFolder`, creating that file when there is none. Throws
    // std::runtime_error with the reason for a malformed value or file, or a folder it cannot
    // write; an existing file is never replaced.
    static std::vector<std::uint8_t> LoadConfiguredKey(const std::optional<std::string>& environmentValue,
                                                       const std::filesystem::path& dataFolder);
    // 64 hex digits (surrounding white space allowed) to 32 bytes; none when malformed.
    static std::optional<std::vector<std::uint8_t>> ParseKey(std::string_view text);

    // Empty until a key is supplied or loaded.
    std::vector<std::uint8_t> key;
};
