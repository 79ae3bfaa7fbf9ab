// The registry of the configuration-table loaders: one instance per loader class, reached by
// the class itself. It also holds the deciphered battle-skill lines for the battle logic.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "config/base_proto_data.h"
#include "config/layer_services.h"
#include "core/singleton.h"
#include "core/type_name.h"

namespace config {

class ProtoManager : public core::Singleton<ProtoManager> {
public:
    // The full class name under which loaders of type T are registered.
    template <typename T>
    static const std::string& protoName() {
        static const std::string name = core::typeNameOf(typeid(T));
        return name;
    }

    // Registers the loader under T's class name. When one is registered already: with `force`
    // false nothing changes and the result is false; with `force` true it is replaced. True
    // whenever the loader was added.
    template <typename T>
    bool setProto(std::shared_ptr<T> loader, bool force) {
        static_assert(std::is_base_of_v<BaseProtoData, T>, "loaders derive from BaseProtoData");
        return setProtoNamed(protoName<T>(), std::move(loader), force);
    }

    // The loader registered under T's class name, or none.
    template <typename T>
    std::shared_ptr<T> getProto() const {
        return std::static_pointer_cast<T>(find(protoName<T>()));
    }

    // Replaces the battle-skill lines.
    void setFightConfigs(std::vector<std::string> lines);
    // The battle-skill lines in file order, or none when they were never set.
    std::shared_ptr<const std::vector<std::string>> getFightConfigs() const { return mFights; }

    int protoCount() const { return static_cast<int>(m_order.size()); }
    // Class names in the order of registration.
    const std::vector<std::string>& protoNames() const { return m_order; }

private:
    friend class core::Singleton<ProtoManager>;
    ProtoManager() = default;

    bool setProtoNamed(const std::string& name, std::shared_ptr<BaseProtoData> loader, bool force);
    std::shared_ptr<BaseProtoData> find(const std::string& name) const;

    std::map<std::string, std::shared_ptr<BaseProtoData>, std::less<>> mProtos;
    std::vector<std::string> m_order;
    std::shared_ptr<const std::vector<std::string>> mFights;
};

}  // namespace config
