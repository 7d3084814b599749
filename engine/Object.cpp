/*
 * Reports the dereference of an empty Ref on stderr and aborts, naming the target type.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::detail {

void EmptyRefDereferenced(const std::type_info& pointerType) {
    int status = 0;
    char* readable = abi::__cxa_demangle(pointerType.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : pointerType.name();
    // The demangled name is malloc'ed, so it is freed here, after the copy; null is fine.
    std::free(readable);
    // The type passed is a pointer: "Foo*" prints as "Foo".
    if (!name.empty() && name.back() == '*') name.pop_back();
    std::fprintf(stderr, "engine::Ref<%s> dereferenced while empty\n", name.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
