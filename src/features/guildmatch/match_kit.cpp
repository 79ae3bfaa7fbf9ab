/*
 * Gives the match screens small lookups, deadline arithmetic and two view helpers. Nothing here
 * keeps state: the lookups read the player, item and hero data afresh on each call, and a missing
 * record becomes 0, null, none or an empty string. The notice picture arrives later, through a
 * callback.
 */
#include "features/guildmatch/match_kit.h"

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_core.pb.h"

namespace features::guildmatch::match_kit {

namespace {
constexpr const char* kNoticePicture = "textures/notice/quillette.png";
}

uint32_t myGuildId() {
    const auto& base = app::PlayerData::Instance().guildBase;
    return base ? base->guild_id() : 0;
}

std::shared_ptr<const items::ItemConfig::ItemConfigData> itemRecord(int32_t id) {
    return items::ownItemRecordOf(id);
}

std::optional<int> heroColor(int32_t heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    // No hero config and no such hero give the same answer.
    if (!hero) return std::nullopt;
    return hero->color;
}

std::string itemIcon(int32_t id) {
    auto record = itemRecord(id);
    return record ? record->ItemResSmall : std::string();
}

int64_t secondsTo(int64_t targetMs, int64_t nowMs) {
    const int64_t left = targetMs - nowMs;
    // Rounding up shows 1 until the deadline itself: 1 ms left gives 1, 1000 gives 1, 1001 gives
    // 2.
    return left <= 0 ? 0 : (left + 999) / 1000;
}

void turn(const engine::Ref<engine::GameObject>& go) {
    if (!go) return;
    if (auto* tween = gui::TweenRotation::Begin(*go, 10.0, {0, 0, 360})) {
        tween->setFrom({0, 0, 0});
        tween->setStyle(gui::TweenStyle::Loop);
    }
}

void loadNoticePicture(engine::Ref<gui::UITexture> picture, std::function<bool()> gone) {
    assets::TextureLoader::Load<int>(
        kNoticePicture,
        [picture, gone = std::move(gone)](std::shared_ptr<engine::Texture2D> texture, int) {
            // The widget or its popup can go while the texture loads, so both are tested before
            // the first write.
            if (!texture || !picture || gone()) return;
            picture->setMainTexture(texture);
            picture->setDimensions(texture->width(), texture->height());
        },
        0);
}

}  // namespace features::guildmatch::match_kit
