// Reading an enumeration from a screen's bundle, whether the caller stored the enumeration
// itself or its number.
#pragma once

#include <typeinfo>

#include "core/bundle.h"

namespace features::heroes {

template <typename E>
E bundleEnum(const core::Bundle& bundle, const char* key, E absent) {
    if (!bundle.contains(key)) return absent;
    if (const std::type_info* type = bundle.getTypeOf(key); type && *type == typeid(E))
        return bundle.getValue<E>(key);
    return static_cast<E>(bundle.getValue<int>(key));
}

}  // namespace features::heroes
