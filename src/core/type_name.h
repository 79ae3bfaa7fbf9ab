// Readable C++ type names for log lines (the bus's handler traces, failure reports).
#pragma once

#include <string>
#include <typeinfo>

namespace core {

// The demangled name of a type ("core::MsgManager"), or the raw name when it cannot be
// demangled.
std::string demangle(const char* mangled);

inline std::string typeNameOf(const std::type_info& type) {
    return demangle(type.name());
}

// The dynamic type's name of a polymorphic object.
template <typename T>
std::string typeNameOf(const T& object) {
    return demangle(typeid(object).name());
}

}  // namespace core
