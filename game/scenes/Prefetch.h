// Asks the processor to fetch an object's memory ahead of its use. The
// sub-steps walk thousands of characters whose heap blocks lie apart, so
// the hardware cannot guess the next one; fetching the next few while the
// current one is worked on hides most of the wait. It changes no result.
#pragma once

#include <cstddef>
#include <utility>

// How many entries ahead a light walk fetches.
constexpr size_t kPrefetchAhead = 8;

namespace prefetch_detail {
template <size_t... Line>
inline void Lines(const char* bytes, std::index_sequence<Line...>)
{
    (__builtin_prefetch(bytes + Line * 64), ...);
}
} // namespace prefetch_detail

// Every cache line *p may touch (a heap block need not start a line),
// one instruction each.
template <typename T>
inline void PrefetchObject(const T* p)
{
    if (p)
        prefetch_detail::Lines(reinterpret_cast<const char*>(p), std::make_index_sequence<(sizeof(T) + 127) / 64>());
}
