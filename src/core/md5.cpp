#include "core/md5.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/hex.h"

namespace core {

namespace {

// The digest is taken once a battle step and once a request: fetching the algorithm and making a
// context each call cost more than hashing the few hundred bytes. The algorithm is fetched once
// for the process; each thread keeps one context and resets it per digest.
const EVP_MD* md5Algorithm() {
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return algorithm;
}

struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

EVP_MD_CTX* threadContext() {
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    return ctx.get();
}

}  // namespace

std::optional<Md5Digest> md5(std::span<const std::uint8_t> bytes) {
    Md5Digest out{};
    unsigned int length = 0;
    const EVP_MD* algorithm = md5Algorithm();
    EVP_MD_CTX* ctx = threadContext();
    if (algorithm == nullptr || ctx == nullptr || EVP_DigestInit_ex2(ctx, algorithm, nullptr) != 1 ||
        EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx, out.data(), &length) != 1 || length != out.size()) {
        return std::nullopt;
    }
    return out;
}

std::optional<Md5Digest> md5(std::string_view bytes) {
    return md5(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

std::string md5LowerHex(std::string_view bytes) {
    auto digest = md5(bytes);
    return digest ? engine::hex::lower(*digest) : std::string();
}

std::string md5UpperHex(std::string_view bytes) {
    auto digest = md5(bytes);
    return digest ? engine::hex::upper(*digest) : std::string();
}

}  // namespace core
