/*
 * Finds or makes the save key and keeps it in a component. LoadConfiguredKey tries the environment
 * value first, then the key file, and creates that file when there is none; it returns the key
 * without storing it, which is SetLocker's part. Both text sources go through ParseKey. A
 * malformed source throws instead of falling through to the next one, so a damaged setting does
 * not quietly lead to a different key.
 */
#include "game/save/HolderOfAllThingsGlorious.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string ErrnoText() { return std::strerror(errno); }

// Wipes a text that held key material.
void Cleanse(std::string& s) {
    // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be optimized
    // away.
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
}

std::string ToHexLine(const std::vector<std::uint8_t>& key) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    // Room for all digits and the newline is reserved first, so growing never leaves a partial
    // copy of the key in freed memory.
    text.reserve(key.size() * 2 + 1);
    for (std::uint8_t b : key) {
        // High digit first, as ParseKey reads it: byte 0x3f becomes "3f".
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    text += '\n';
    return text;
}

void WriteAll(int fd, const std::string& text, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot write the save key file '" + path.string() + "': " + ErrnoText());
        done += static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> ReadKeyFile(const std::filesystem::path& path) {
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) throw std::runtime_error("the save key file '" + path.string() + "' vanished while being read");
    auto key = HolderOfAllThingsGlorious::ParseKey(*text);
    // Wiped before the check, so the text is gone on the throwing path too.
    Cleanse(*text);
    if (!key)
        throw std::runtime_error("the save key file '" + path.string() +
                                 "' does not hold 64 hexadecimal digits; it is left as it is, and nothing is saved "
                                 "until it holds the key of the existing saves");
    return *key;
}

// Makes the key file without ever replacing one: the key goes to an owner-only temporary file,
// is flushed, and is then linked in under the final name, which fails if another start made it
// first (that key is then used).
std::vector<std::uint8_t> CreateKeyFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> key(HolderOfAllThingsGlorious::KeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        throw std::runtime_error("no secure random source to make the save key");
    std::string text = ToHexLine(key);

    static std::atomic<int> counter{0};
    // Process id and counter keep concurrent attempts apart, as in save.key.1234-0.tmp. The file
    // sits beside the final one because a hard link cannot cross file systems.
    const std::filesystem::path temp =
        path.string() + engine::Format(".{0}-{1}.tmp", static_cast<long>(::getpid()), counter++);
    // O_EXCL refuses a name that already exists, so the key is never written into someone else's
    // file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Cleanse(text);
        throw std::runtime_error("cannot create the save key file in '" + path.parent_path().string() +
                                 "': " + ErrnoText());
    }
    try {
        // The mode given to open is already owner-only; this keeps it so whatever the umask.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
            throw std::runtime_error("cannot restrict the save key file to its owner: " + ErrnoText());
        WriteAll(fd, text, temp);
        // Flushed before the link, so the final name does not appear until the whole key has been
        // written out.
        if (::fsync(fd) != 0) throw std::runtime_error("cannot flush the save key file: " + ErrnoText());
    } catch (...) {
        Cleanse(text);
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    Cleanse(text);
    ::close(fd);

    // A link fails when the name exists, where a rename would replace the key already there.
    const int linked = ::link(temp.c_str(), path.c_str());
    // Saved at once, because the unlink below may overwrite errno.
    const int linkError = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        OPENSSL_cleanse(key.data(), key.size());
        // Another start won the race: the key made here is dropped and the one in the file is
        // used, so both share one key.
        if (linkError == EEXIST) return ReadKeyFile(path);
        throw std::runtime_error("cannot create the save key file '" + path.string() + "': " + std::strerror(linkError));
    }
    // Make the new name durable too.
    const int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder is no error: the key file is in place, and only the flush of its
    // name is skipped.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return key;
}

}  // namespace

HolderOfAllThingsGlorious::~HolderOfAllThingsGlorious() {
    if (!key.empty()) OPENSSL_cleanse(key.data(), key.size());
}

HolderOfAllThingsGlorious* HolderOfAllThingsGlorious::instance() {
    return engine::Service<HolderOfAllThingsGlorious>::Get(true);
}

void HolderOfAllThingsGlorious::OnCreated() { engine::Service<HolderOfAllThingsGlorious>::Set(this); }

void HolderOfAllThingsGlorious::SetLocker(std::vector<std::uint8_t> value) {
    // The old key is wiped first, since the move assignment releases its buffer without clearing
    // it.
    if (!key.empty()) OPENSSL_cleanse(key.data(), key.size());
    key = std::move(value);
}

std::optional<std::vector<std::uint8_t>> HolderOfAllThingsGlorious::ParseKey(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // The exact length is settled here, so the index 2 * i + 1 below reaches 63 at most. The
    // newline written by ToHexLine has been trimmed by now.
    if (text.size() != KeySize * 2) return std::nullopt;
    std::vector<std::uint8_t> key(KeySize);
    for (std::size_t i = 0; i < KeySize; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            OPENSSL_cleanse(key.data(), key.size());
            return std::nullopt;
        }
        // The digits '3' and 'f' give 3 << 4 | 15, which is 63.
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return key;
}

std::vector<std::uint8_t> HolderOfAllThingsGlorious::LoadConfiguredKey(
    const std::optional<std::string>& environmentValue, const std::filesystem::path& dataFolder) {
    // A variable that is set but empty still counts as given: it fails to parse and throws, and
    // the file is not tried.
    if (environmentValue) {
        auto key = ParseKey(*environmentValue);
        if (!key)
            throw std::runtime_error(std::string(KeyEnvironmentVariable) +
                                     " is set but does not hold 64 hexadecimal digits (32 bytes)");
        return *key;
    }
    const std::filesystem::path path = dataFolder / KeyFileName;
    std::error_code error;
    // symlink_status looks at the link itself, so a symbolic link under this name is refused
    // below, even one whose target is missing.
    const auto status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            throw std::runtime_error("the save key file '" + path.string() + "' is not a regular file");
        return ReadKeyFile(path);
    }
    return CreateKeyFile(path);
}
