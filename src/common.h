/* Types and small helpers shared by every module of the firmware:
   the fixed-width integer names and bounded buffer helpers. */
#ifndef VELMORA_COMMON_H
#define VELMORA_COMMON_H

#include <cstddef>
#include <cstdint>

typedef uint8_t u8;
typedef int8_t s8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
typedef uint64_t u64;
typedef int64_t s64;

/* Number of elements of a fixed array. */
template <typename T, std::size_t N>
constexpr std::size_t ARRAY_SIZE(const T (&)[N]) { return N; }

#define TFP_FORMAT(fmt_idx, arg_idx) __attribute__((format(printf, fmt_idx, arg_idx)))

#endif
