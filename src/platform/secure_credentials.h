// The device's secure credential storage, for passwords the account screens remember. The
// in-memory store keeps them for the process only; a device build installs its keystore.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class ISecureCredentialStore {
public:
    virtual ~ISecureCredentialStore() = default;
    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual void write(const std::string& key, const std::string& secret) = 0;
    virtual void remove(const std::string& key) = 0;
};

class InMemoryCredentialStore : public ISecureCredentialStore {
public:
    std::optional<std::string> read(const std::string& key) override {
        auto it = m_secrets.find(key);
        return it == m_secrets.end() ? std::nullopt : std::optional(it->second);
    }
    void write(const std::string& key, const std::string& secret) override {
        m_secrets[key] = secret;
    }
    void remove(const std::string& key) override { m_secrets.erase(key); }
    size_t size() const { return m_secrets.size(); }

private:
    std::map<std::string, std::string> m_secrets;
};

}  // namespace platform
