// Whether the program is built with a sanitizer that brings its own
// allocator (address, thread or memory): such a build takes neither the
// C library's huge-page setting nor copies of libraries loaded in
// namespaces of their own.
#pragma once

namespace tavro {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool kSanitizerAllocator = true;
#else
inline constexpr bool kSanitizerAllocator = false;
#endif
#else
inline constexpr bool kSanitizerAllocator = false;
#endif

}  // namespace tavro
