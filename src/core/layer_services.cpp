/*
 * Creates the core services object on first use and turns mangled type names into readable ones,
 * falling back to the mangled form.
 */
#include "core/layer_services.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

engine::Services& services() {
    // Allocated and never deleted, so destructors of other statics can still use it at exit.
    static auto* coreServices = new engine::Services("core", 10);
    return *coreServices;
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace core
