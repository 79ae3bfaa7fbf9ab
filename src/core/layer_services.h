// The core layer's services object, and how a `core::Singleton` finds the layer it belongs to.
// A layer files its singletons under its own object by declaring, in its namespace (its
// layer_services.h, included by the singleton's header):
//
//   template <typename T> engine::Services& layerServices(core::LayerOf<T>) { return services(); }
//
// A singleton of a namespace without one is filed under core.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/services.h"

namespace core {

engine::Services& services();

struct AnyLayer {};
template <typename T>
struct LayerOf : AnyLayer {};

// A type's readable name ("net::NetManager"), for the names a layer files.
std::string typeName(const std::type_info& type);

namespace detail {
// The fall-back: a worse match than any layer's own template.
inline engine::Services& layerServices(AnyLayer) { return core::services(); }
}  // namespace detail

}  // namespace core
