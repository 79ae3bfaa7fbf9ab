/*
 * Swaps hero avatars in and out of one texture widget while keeping the atlas's references
 * balanced. SetFaceId looks up the hero, gives back the old avatar, asks for the new one and
 * records it in mResId once the atlas has delivered; ClearTex and the destructor give it back
 * through the same release(). An mResId of -1 means nothing is held.
 */
#include "features/guild/guild_face_tex.h"

#include "app/hero_data/hero_config.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gui/texture_widget.h"

namespace features::guild {

GuildFaceTex::~GuildFaceTex() { release(); }

gui::UITexture* GuildFaceTex::cachedUITexture() {
    if (!mTex) mTex = engine::Ref<gui::UITexture>(gameObject()->getComponent<gui::UITexture>());
    return mTex.get();
}

void GuildFaceTex::release() {
    // The destructor also ends here, so the atlas is touched only while its instance exists.
    if (mResId >= 0 && assets::IconAtlas::isInstance())
        assets::IconAtlas::Instance().releaseHeroAvatar(mResId);
    mResId = -1;
}

void GuildFaceTex::ClearTex() {
    release();
    if (gui::UITexture* tex = cachedUITexture()) tex->setMaterial(nullptr);
}

void GuildFaceTex::SetFaceId(int faceId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    app::hero_data::HeroConfig::DataPtr hero = heroes ? heroes->getHeroConfigData(faceId) : nullptr;
    if (!hero) {
        engine::Log::error("Can not find the HeroConfigData, faceId : " + std::to_string(faceId));
        ClearTex();
        return;
    }
    if (hero->resId == mResId) return;  // already held: one reference stays one
    // Released before the request, so a failed request leaves nothing held.
    release();
    gui::UITexture* tex = cachedUITexture();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (!assets::IconAtlas::Instance().getHeroAvatar(hero->resId, material, uv)) {
        if (tex) tex->setMaterial(nullptr);
        return;
    }
    mResId = hero->resId;
    if (!tex) return;
    tex->setMaterial(material);
    if (material) tex->setUvRect(uv);
}

}  // namespace features::guild
