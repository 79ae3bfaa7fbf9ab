/*
 * The untyped half of the bag: a linear search over key and value pairs, and the run-time cast
 * that getValue falls back on when a throw cannot reach the asked type.
 */
#include "core/bundle.h"

#include <cxxabi.h>

#include <algorithm>

namespace core {

const void* detail::dynamicCastTo(const void* object, const std::type_info& from,
                                  const std::type_info& target) {
    // The runtime's own dynamic_cast, for a pair of types known only by their type_info.
    const auto* source = dynamic_cast<const abi::__class_type_info*>(&from);
    const auto* wanted = dynamic_cast<const abi::__class_type_info*>(&target);
    // A type_info that does not describe a class fails the casts above and ends here as null.
    if (!object || !source || !wanted) return nullptr;
    // The object must be polymorphic, since its run-time type is read from it; -1 means no hint
    // about how the classes are related.
    return abi::__dynamic_cast(object, source, wanted, -1);
}

const Bundle::_BundleData* Bundle::find(std::string_view key) const {
    for (const auto& [k, data] : mDict) {
        // Points into the vector, so it is valid only until the bag next changes.
        if (k == key) return &data;
    }
    return nullptr;
}

Bundle& Bundle::removeValue(std::string_view key) {
    auto it =
        std::find_if(mDict.begin(), mDict.end(), [&](const auto& e) { return e.first == key; });
    if (it != mDict.end()) mDict.erase(it);
    return *this;
}

const std::type_info* Bundle::getTypeOf(std::string_view key) const {
    const _BundleData* data = find(key);
    return data ? data->type : nullptr;
}

std::string Bundle::ToString() const {
    std::string joined;
    bool first = true;
    for (const auto& [key, data] : mDict) {
        if (!first) joined += ",";
        first = false;
        joined += key;
        joined += ":";
        // setValue chose this function while the value's type was still known.
        joined += data.text(data.val);
    }
    return "[Bundle] : {" + joined + "}";
}

}  // namespace core
