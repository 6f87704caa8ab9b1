#pragma once
// The C++20 coroutine names in std. libc++ 13 (the browser toolchain's
// library) ships them only as std::experimental in <experimental/coroutine>;
// clang 14 compiles C++20 coroutines against either, so there the names are
// brought into std and every routine is written against std alone.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
