// The HUD's portrait, VIP fields, silver pulse and stamina tip (the rest of the HUD is in
// base_ui_panel.cpp).
#include <algorithm>

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "features/heroes/hero_photo.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "protocol/module_hero.pb.h"
#include "script/tweener_base.h"
#include "features/home/base_ui_panel.h"
#include "features/home/home_least_forms.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_widget_polygon_clip.h"

namespace features::home {

namespace playerphoto = features::heroes::playerphoto;

namespace {

constexpr const char* kPhotoShader = "Unlit/Transparent Colored";

// The picture to draw for the player's lead hero: the chosen face's hero when it differs from
// the lead, else the worn fashion's, else the hero's own.
int leadResId(int heroId) {
    const app::PlayerData& p = app::PlayerData::Instance();
    const int face = app::PlayerData::getFaceId(heroId, p.cur_face_id, false);
    if (face != heroId) {
        // The face lookup passes 0 as the fashion, so the worn fashion affects just the lead
        // hero's picture. A negative result falls through to the lead instead of leaving the
        // portrait without a picture.
        if (int res = playerphoto::getTargetResId(face, 0); res >= 0) return res;
    }
    return playerphoto::getTargetResId(heroId, p.fashionId);
}

}  // namespace

void pulseSilver(gui::UILabel* silver) {
    if (!silver) return;
    engine::GameObject& go = *silver->gameObject();
    gui::TweenAlpha* fade = gui::TweenAlpha::Begin(go, 0.8, 0.1f);
    fade->setMethod(gui::TweenMethod::EaseInOut);
    fade->setStyle(gui::TweenStyle::PingPong);
    script::TweenerDelay* delay = script::TweenerDelay::Delay(go, 3.0f);
    if (!delay) return;
    // Earlier callbacks are removed, so a delay that already carried some still runs a single
    // finishing step.
    delay->onFinish().clear();
    engine::Ref<gui::UILabel> label(silver);
    engine::Ref<gui::TweenAlpha> alpha(fade);
    engine::Ref<script::TweenerDelay> self(delay);
    // Label and tweens are checked because they may be destroyed during the wait. The alpha is set
    // back to 1 since a ping-pong fade can be stopped at any point of its swing.
    delay->onFinish().push_back([label, alpha, self](script::TweenerBase&) {
        if (label) label->setAlpha(1.0f);
        if (alpha) engine::destroy(alpha.get());
        if (self) engine::destroy(self.get());
    });
}

void pressTili(engine::GameObject* tip, gui::UILabel* text, bool pressed) {
    if (!tip) return;
    if (!pressed) {
        tip->setActive(false);
        return;
    }
    tip->setActive(true);
    if (!text) return;
    const app::PlayerData& p = app::PlayerData::Instance();
    if (p.energy < p.energyMax) {
        // A negative difference becomes 0, so a refresh time that is already past cannot start a
        // negative countdown.
        const std::int64_t secs = std::max<std::int64_t>(0, core::TimeUtil::getTimeDeltaSec(p.energyRefreshTime));
        ui::UILabelCountDown::Set(*text->gameObject(), static_cast<int32_t>(secs),
                                  core::LanguageUtil::Get("Common_NextTili"));
    } else {
        // The countdown is stopped before the text is written; one still running would overwrite
        // the message with its own text.
        ui::UILabelCountDown::Stop(*text->gameObject());
        text->setText(core::LanguageUtil::Get("Common_TiLiFull"));
    }
}

void BaseUIPanel::onPressTili(bool pressed) {
    pressTili(mTiliTip.get(), textNextTili.get(), pressed);
}

void BaseUIPanel::updateVipControl() {
    if (buttonVip) buttonVip->setActive(app::PlayerData::Instance().isVipOpen);
    // The double call fetches the slot and then asks it, so the button follows the answer
    // installed at this moment.
    if (mMonthCard) mMonthCard->setActive(monthCardUsed()());
}

void BaseUIPanel::updateVipPoint() {
    if (vipPoint) vipPoint->setActive(app::PlayerData::Instance().VipAwardNum > 0);
}

// Detaches the photo from the image before destroying it, so the widget is not left drawing a dead
// texture. An image that already shows something else is left alone.
void BaseUIPanel::dropPhotoTexture() {
    if (!m_photoTex) return;
    if (heroImage && heroImage->mainTexture() == m_photoTex) heroImage->setMainTexture(nullptr);
    // Photos are not cached by the loader: the one no longer shown is destroyed.
    engine::destroy(m_photoTex.get());
    m_photoTex.reset();
}

// Chooses the portrait in order of preference: the photo saved on disk, then the download, then
// the lead hero's avatar. Loading may finish later, in onPhoto, which falls back to the avatar by
// itself.
void BaseUIPanel::updateRoleAvatar() {
    if (!heroImage) {
        engine::Log::error("HeroImage is Null ");
        return;
    }
    // Raised before any choice is made, so loads still under way become outdated even when this
    // refresh ends with the hero avatar.
    ++m_portraitGen;
    // A value of 0 or more means an atlas avatar is held. It is given back once and the field
    // returns to -1, which prevents a second release at the next refresh.
    if (mResId >= 0) {
        if (assets::IconAtlas::isInstance()) assets::IconAtlas::Instance().releaseHeroAvatar(mResId);
        mResId = -1;
    }
    const app::PlayerData& p = app::PlayerData::Instance();
    if (!playerphoto::checkSelfPhoto(p.Face_Version)) {
        onOriPhoto();
        return;
    }
    // The file name is made of numbers only (server id, role id, face version); a server id
    // that is not a plain number gives no photo, so no outside text reaches the path.
    const std::optional<int> server = playerphoto::selfServerId();
    if (!server || p.roleId < 0 || p.Face_Version < 0) {
        engine::Log::warning("HUD portrait: the photo's name is not made of numbers; the lead "
                             "hero is shown");
        onOriPhoto();
        return;
    }
    const std::string namePath = playerphoto::getPhotoName(*server, p.roleId, p.Face_Version);
    const std::string local = features::heroes::HeroPhotoLoad::getTextureSavePath(namePath);
    // A saved photo is used without asking for a download address. Its name contains the face
    // version, so a new version does not match an older file.
    if (engine::FileSystem::isFile(local)) {
        loadPhoto(engine::FileSystem::toFileUrl(local), namePath, true);
        return;
    }
    const std::string url = playerphoto::getPathById(*server, p.roleId, p.Face_Version);
    if (url.empty()) {
        onOriPhoto();
        return;
    }
    loadPhoto(url, namePath, false);
}

void BaseUIPanel::loadPhoto(const std::string& url, const std::string& namePath, bool fromFile) {
    engine::Ref<BaseUIPanel> self(this);
    // The number is copied at the start of the load. If this load carries 5 and another refresh
    // raises the field to 6, the late result is recognised as outdated.
    const uint64_t gen = m_portraitGen;
    assets::TextureLoader::LoadDefinePhoto<bool>(
        url,
        [self, gen, namePath](std::shared_ptr<engine::Texture2D> tex, bool local) {
            if (!self || self->m_portraitGen != gen) {
                // Nobody takes over a late texture, so it is destroyed here.
                if (tex) engine::destroy(tex.get());
                return;
            }
            self->onPhoto(std::move(tex), namePath, local);
        },
        fromFile);
}

// Receives the result of both the disk and the network load; a null texture means that the load
// failed.
void BaseUIPanel::onPhoto(std::shared_ptr<engine::Texture2D> tex, const std::string& namePath,
                          bool fromFile) {
    if (tex && !features::heroes::HeroPhotoLoad::acceptablePhoto(*tex)) {
        engine::Log::error("HUD portrait: photo refused, size " + std::to_string(tex->width()) + "x" +
                           std::to_string(tex->height()));
        engine::destroy(tex.get());
        // A refused photo is treated from here on like a failed load, which leads to the hero
        // avatar.
        tex.reset();
    }
    // Just downloads are passed on under their name; a photo read from disk is already stored.
    if (!fromFile) features::heroes::HeroPhotoLoad::AddRoleFace(tex, namePath);
    if (!tex || !heroImage) {
        onOriPhoto();
        return;
    }
    // The previous photo goes first, because m_photoTex can track a single texture and is
    // overwritten below.
    dropPhotoTexture();
    heroImage->setMaterial(nullptr);
    heroImage->setMainTexture(tex);
    heroImage->setShader(engine::Shader::find(kPhotoShader));
    // An atlas avatar leaves a partial rectangle behind, while a photo fills its whole texture.
    heroImage->setUvRect(engine::Rect(0, 0, 1, 1));
    m_photoTex = std::move(tex);
}

// Shows the lead hero, the one at team index 0, from the icon atlas. The early returns leave the
// present picture untouched.
void BaseUIPanel::onOriPhoto() {
    if (!heroImage) {
        engine::Log::error("HeroImage is Null ");
        return;
    }
    const app::PlayerData& p = app::PlayerData::Instance();
    if (!p.heroTeam) {
        engine::Log::error(" the HeroTem is not Init ");
        return;
    }
    const module_hero::PBHero* hero = p.heroAtTeamIndex(0);
    if (!hero) {
        engine::Log::error(" Role Hero Load is null ");
        return;
    }
    const int resId = leadResId(hero->base_info().hero_id());
    if (resId < 0 || !assets::IconAtlas::isInstance()) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (!assets::IconAtlas::Instance().getHeroAvatar(resId, material, uv)) return;
    // Recorded once the atlas has delivered the avatar, so that the next refresh releases just
    // what was really obtained.
    mResId = resId;
    dropPhotoTexture();
    // The direct texture is cleared before the atlas material is set, and the rectangle then
    // selects the hero's part of the atlas.
    heroImage->setMainTexture(nullptr);
    heroImage->setMaterial(material);
    heroImage->setUvRect(uv);
}

}  // namespace features::home
