#pragma once
// What the process holds: the live heap (the bytes allocated and not yet freed, so a sanitizer's
// quarantine of freed blocks does not count) and the resident set.
#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <unistd.h>

inline std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// 0 where /proc is not there to read.
inline std::size_t ResidentBytes() {
    std::size_t pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
