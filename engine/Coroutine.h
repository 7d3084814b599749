#pragma once
// The C++20 coroutine header. Some standard libraries (the one Debian's Emscripten ships) still
// carry it only as <experimental/coroutine>; there its names are brought into std so that the
// engine is written against the standard names alone.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
