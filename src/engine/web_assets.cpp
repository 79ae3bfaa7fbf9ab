#include "engine/web_assets.h"

#include "engine/asset_bundle.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"

namespace engine {

namespace {

// Only finished requests hold an answer; an unfinished one is a caller's slip, reported as
// an error rather than read half-way.
std::string requestFailure(const WebRequest& request) {
    if (!request.isDone()) return "the request has not finished";
    return request.hasError() ? request.error() : std::string();
}

}  // namespace

WebAsset<Texture2D> textureFromRequest(const WebRequest& request, bool readable) {
    WebAsset<Texture2D> out;
    out.error = requestFailure(request);
    if (!out.error.empty()) return out;
    auto texture = std::make_shared<Texture2D>(2, 2);
    // The decoder logs what was wrong with the bytes; the caller gets the fixed reason.
    const bool decoded = texture->loadImage(request.bytes(), !readable);
    if (!decoded) {
        out.error = "not an image";
        return out;
    }
    out.asset = std::move(texture);
    return out;
}

WebAsset<AssetBundle> assetBundleFromRequest(const WebRequest& request) {
    WebAsset<AssetBundle> out;
    out.error = requestFailure(request);
    if (!out.error.empty()) return out;
    out.asset = AssetBundle::loadFromMemory(request.bytes(), redactUrl(request.url()));
    if (!out.asset) out.error = "no asset bundle";
    return out;
}

std::optional<SizeMismatch> declaredSizeMismatch(const WebRequest& request) {
    const std::optional<std::int64_t> declared = request.declaredSize();
    const auto received = static_cast<std::int64_t>(request.bytes().size());
    if (!declared || *declared == received) return std::nullopt;
    return SizeMismatch{*declared, received};
}

}  // namespace engine
