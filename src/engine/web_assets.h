// The one step from a finished web request to the texture or asset bundle its bytes hold, so
// that every loader (textures, bundles, audio, the texture widget) reads an answer the same way
// and reports the same failures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AssetBundle;
class Texture2D;
class WebRequest;

// What a request gave: the asset, or null with the reason in `error`.
template <typename T>
struct WebAsset {
    std::shared_ptr<T> asset;
    std::string error;
    explicit operator bool() const { return asset != nullptr; }
};

// The picture (PNG or JPEG) in the answer, readable on the processor or not (a non-readable
// texture keeps its size, not its pixels). Fails with the request's own error, or with
// "not an image" when the bytes are none (the decoder logs what it found).
WebAsset<Texture2D> textureFromRequest(const WebRequest& request, bool readable = true);
// The asset bundle in the answer. Fails with the request's own error, or with
// "no asset bundle" when the bytes are none.
WebAsset<AssetBundle> assetBundleFromRequest(const WebRequest& request);

// How many bytes the answer declared and how many came, when they differ (a truncated
// download); nullopt when they agree or nothing was declared.
struct SizeMismatch {
    std::int64_t declared = 0;
    std::int64_t received = 0;
};
std::optional<SizeMismatch> declaredSizeMismatch(const WebRequest& request);

}  // namespace engine
