/*
 * Gives the guild screens shared shortcuts for player lookups, toasts, alerts, label placement,
 * digit sprites and click binding. The lookups read PlayerData afresh at each call and keep
 * nothing. A player without a guild record, a face without a hero and a child that is not found
 * are tolerated: the result is empty or nothing happens.
 */
#include "features/guild/guild_screen_kit.h"

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "gui/event_listener.h"
#include "gui/sprite.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/dialogs/toast.h"

namespace features::guild::guild_kit {

void toast(const std::string& text) { panels().ShowToast(ui::ToastData::ToastShort(text)); }

int32_t myRoleId() { return app::PlayerData::Instance().roleId; }

bool inGuild() {
    const auto& base = app::PlayerData::Instance().guildBase;
    return base && base->guild_id() != 0;
}

int myGuildRecordPosition() {
    const auto& base = app::PlayerData::Instance().guildBase;
    return base ? base->position() : 0;
}

std::optional<engine::Color> faceColor(int faceId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    app::hero_data::HeroConfig::DataPtr hero = heroes ? heroes->getHeroConfigData(faceId) : nullptr;
    if (!hero) return std::nullopt;
    return core::ConstDefine::GetColor(hero->color);
}

// Nothing is shown yet: the caller adds handlers and button texts to the returned data and then
// passes it to ShowAlert.
std::shared_ptr<ui::AlertData> alert(const std::string& content, bool cancel) {
    auto data = std::make_shared<ui::AlertData>(core::LanguageUtil::Get("Alert_Title"), content, cancel);
    data->alertMode = ui::AlertData::AlertMode::none;
    return data;
}

void placeAfter(const gui::UILabel& prev, gui::UILabel& next, bool sameHeight) {
    const engine::Vec3 from = prev.transform().localPosition();
    engine::Vec3 to = next.transform().localPosition();
    // The pivot offset is the pivot's share of the width from the left. A left-pivoted prev at x
    // 10 and 100 wide ends at 110; a centred next 40 wide then goes to 130.
    const float prevRight = from.x + (1.0f - gui::pivotOffset(prev.pivot()).x) * static_cast<float>(prev.width());
    to.x = prevRight + gui::pivotOffset(next.pivot()).x * static_cast<float>(next.width());
    if (sameHeight) to.y = from.y;
    next.transform().setLocalPosition(to);
}

void showDigitSprites(engine::GameObject* group, int value) {
    const std::string digits = std::to_string(value);
    for (int i = 0; i < 3; ++i) {
        auto* sprite = findChildComponent<gui::UISprite>(group, ("D" + std::to_string(i)).c_str());
        if (!sprite) continue;
        // For 12, D0 shows 1, D1 shows 2 and D2 is hidden.
        const bool shown = i < static_cast<int>(digits.size());
        sprite->gameObject()->setActive(shown);
        if (shown) sprite->setSpriteName("txt_vip_" + std::string(1, digits[static_cast<size_t>(i)]));
    }
}

void onChildClick(engine::GameObject* root, const char* path, engine::Subscriptions& subs,
                  std::function<void()> fn) {
    // When no descendant has this path nothing is subscribed, and fn is never run.
    if (engine::GameObject* go = findChild(root, path))
        subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [fn = std::move(fn)](engine::GameObject&) { fn(); }, root);
}

}  // namespace features::guild::guild_kit
