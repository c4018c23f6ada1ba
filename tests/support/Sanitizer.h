// Whether the address or the thread checker is built in: each reserves vast memory
// of its own, so tests that limit a process's memory cannot run with it.
#pragma once

namespace pravix::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MemoryChecker = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool MemoryChecker = true;
#else
constexpr bool MemoryChecker = false;
#endif
#else
constexpr bool MemoryChecker = false;
#endif

}  // namespace pravix::testing
