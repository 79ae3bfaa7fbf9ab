// The fixed order in which the configuration load creates the table loaders, and the factories
// through which the modules that own the loaders provide them. The owners live above this
// module, so each provides its loaders at start-up (its register function) and the load
// creates them in this one order.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/layer_services.h"
#include "config/proto_manager.h"
#include "core/singleton.h"

namespace config {

class ConfigLoaders : public core::Singleton<ConfigLoaders> {
public:
    using Factory = std::function<void(ProtoManager&)>;

    // The 125 loader class names (without namespace), GameConfig first, XiLianPrefixConfig
    // last. ItemConfig comes before FragmentConfig, whose constructor reads item names.
    static std::span<const std::string_view> standardOrder();

    // Provides loader T: the load creates it with its parameterless constructor and registers
    // it under T. T's name without namespace must be one of the order.
    template <typename T>
    void provide() {
        provide(unqualifiedName(ProtoManager::protoName<T>()),
                [](ProtoManager& registry) { registry.setProto<T>(std::make_shared<T>(), false); });
    }
    // A name outside the order is refused with an error line; a second factory for a name
    // replaces the first.
    bool provide(std::string_view name, Factory factory);
    bool isProvided(std::string_view name) const;

    // Creates every loader of the order in turn. Stops at the first name without a factory or
    // whose constructor throws, with `failure` telling which and why.
    bool createAll(ProtoManager& registry, std::string& failure) const;

    // Replaces the order (tests that register fakes); an empty order creates nothing.
    void setOrder(std::vector<std::string> order);
    const std::vector<std::string>& order() const { return m_order; }

    static std::string_view unqualifiedName(std::string_view name);

private:
    friend class core::Singleton<ConfigLoaders>;
    ConfigLoaders();

    std::vector<std::string> m_order;
    std::unordered_map<std::string, Factory> m_factories;
};

}  // namespace config
