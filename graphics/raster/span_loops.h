// SPDX-License-Identifier: Zlib
// The loops of the long runs, included by each instruction set's translation unit
// (spans_portable.cpp, spans_avx2.cpp), which the compiler builds for those instructions: they
// have internal linkage, and this file includes nothing that could leave a function of its own
// built for AVX2 where portable code may call it.
// May use: compiler built-ins only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantry::gfx::raster {
namespace {

using Eight = std::uint32_t __attribute__((vector_size(32), aligned(32), may_alias));

// From this many pixels on (a megabyte, a core's second-level cache on the machines measured),
// x86's string store fills faster than vector stores, as memset does: it does not read in the
// lines it is about to overwrite. The sanitizers do not see into it, so their builds keep to the
// vector stores.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VANTRY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANTRY_SANITIZED 1
#endif
#endif
#if defined(__x86_64__) && !defined(VANTRY_SANITIZED)
constexpr std::size_t kStringStoreFrom = std::size_t(1) << 18;
#else
constexpr std::size_t kStringStoreFrom = ~std::size_t(0);
#endif

// Runs of more than 16 pixels in 32-byte stores: eight pixels from the start, then eight at a
// time on 32-byte boundaries, four stores to a step while they last, and the last eight ending
// on the end (overlapping pixels written twice), so that no store but the first and the last
// straddles two cache lines.
void FillSolidLoop(std::uint32_t *at, std::size_t count, std::uint32_t pixel) {
#if defined(__x86_64__)
    if (count >= kStringStoreFrom) {
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(pixel) : "memory");
        return;
    }
#endif
    const Eight eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    std::uint32_t *const end = at + count;
    __builtin_memcpy(at, &eight, sizeof eight);
    auto *aligned = reinterpret_cast<Eight *>((reinterpret_cast<std::uintptr_t>(at) + sizeof eight) & ~std::uintptr_t(sizeof eight - 1));
    for (; reinterpret_cast<std::uint32_t *>(aligned + 4) <= end; aligned += 4) {
        aligned[0] = eight;
        aligned[1] = eight;
        aligned[2] = eight;
        aligned[3] = eight;
    }
    for (; reinterpret_cast<std::uint32_t *>(aligned + 1) <= end; ++aligned) *aligned = eight;
    __builtin_memcpy(end - 8, &eight, sizeof eight);
}

// Eight pixels at a time from a tile that repeats every eight columns.
void FillTiledLoop(std::uint32_t *at, std::size_t count, const std::uint32_t *tile) {
    for (; count >= 8; count -= 8, at += 8) __builtin_memcpy(at, tile, 8 * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < count; ++i) at[i] = tile[i];
}

}  // namespace
}  // namespace vantry::gfx::raster
