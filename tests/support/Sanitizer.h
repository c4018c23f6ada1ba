// Whether the address checker is built in: it reserves vast memory of its own, so
// tests that limit a process's memory cannot run with it.
#pragma once

namespace pravix::testing {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

}  // namespace pravix::testing
