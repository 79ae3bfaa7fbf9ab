/*
 * Fills a page of three battles for one activity and keeps it current. setData stores the
 * activity's id and its maximum of attempts, then calls setBattleData, which the two subscribed
 * messages run again later; that reads the table row, updates the attempts through setNum, loads
 * the character picture and fills the items. A click on an open item comes back to onItemClick,
 * which opens the battle popup or, with mNum at 0, turns to the purchase. The page holds the
 * loaded picture until a newer one replaces it or the page is destroyed.
 */
#include "features/activities/active_template_list.h"

#include <algorithm>

#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/activities/active_battle_list_config.h"
#include "features/items/item_navigation.h"
#include "gui/atlas.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/button_base.h"

namespace features::activities {

namespace {
// The guide finds an activity battle's item under this key and the battle id.
constexpr const char* kBattleGuideKey = "active_bttle_";
}  // namespace

// Reaching the value exactly is enough: at level 30 a Level battle with BattleRecommend 30 is
// open. None, or a table value outside the enum, returns wasOpen, so an item that starts closed
// stays closed under it.
bool ListBattle::unlocked(int32_t level, int32_t maxPower, bool wasOpen) const {
    switch (BattleRecommendType) {
        case ReconmendType::Level: return level >= BattleRecommend;
        case ReconmendType::Power: return maxPower >= BattleRecommend;
        default: return wasOpen;
    }
}

std::optional<ActiveBattleListData> activeBattleListData(int32_t activeId) {
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleListConfig>();
    auto row = table ? table->getRecord(activeId) : nullptr;
    if (!row) return std::nullopt;
    auto battle = [](int32_t id, int32_t type, int32_t value, const std::string& tex) {
        // The arguments arrive as type, then value, while ListBattle's members run value, then
        // type, so the order changes here. The cast does not check the range; unlocked and the
        // label lookup each have a fallback for other numbers.
        return ListBattle{id, value, static_cast<ListBattle::ReconmendType>(type), tex};
    };
    ActiveBattleListData d;
    d.ActiveId = row->activebattlelistid();
    d.battle1 = battle(row->battle1id(), row->battle1recommendtype(), row->battle1recommendvalue(), row->battle1tex());
    d.battle2 = battle(row->battle2id(), row->battle2recommendtype(), row->battle2recommendvalue(), row->battle2tex());
    d.battle3 = battle(row->battle3id(), row->battle3recommendtype(), row->battle3recommendvalue(), row->battle3tex());
    // -1 stands for no character picture, which setBattleData answers by hiding RoleTex.
    d.ResId = row->has_roleresid() ? row->roleresid() : -1;
    return d;
}

float listContentY(float screenHeight) {
    // A height of 1048 gives t = 88 / 176 = 0.5 and so -110 - 60 * 0.5 = -140.
    const float t = std::clamp((screenHeight - 960.f) / 176.f, 0.f, 1.f);
    return -110.f + (-170.f + 110.f) * t;
}

// ---- one battle ----

engine::GameObject* ActiveTemplateListItem::part(const char* path) {
    engine::Transform* child = transform().find(path);
    return child ? child->gameObject() : nullptr;
}

void ActiveTemplateListItem::setData(const ListBattle& data, OnItemClick callback, int32_t num) {
    engine::GameObject* status = part("Status");
    // An earlier fill may have hidden Status, so it is shown first. A locked battle keeps it for
    // the lock text; an open one hides it again below when num is 0.
    if (status) status->setActive(true);
    mBattleId = data.BattleId;
    const app::PlayerData& player = app::PlayerData::Instance();
    // mIsOpen goes in as the old state and comes out as the new one, which the label, the button,
    // the pulse and onClick then follow.
    mIsOpen = data.unlocked(player.level, player.maxPower, mIsOpen);
    // The names stand in the enum's order, so type 2 with a value of 30 asks for
    // ActiveBattleList_Level with the argument 30. A number outside 0 to 2 takes the None text
    // instead of reading past the array.
    static const char* kTypeNames[] = {"None", "Power", "Level"};
    const int type = static_cast<int>(data.BattleRecommendType);
    if (engine::GameObject* recommend = part("Recommend")) {
        if (auto* l = recommend->getComponent<gui::UILabel>())
            l->setText(core::LanguageUtil::Get(std::string("ActiveBattleList_") + kTypeNames[type >= 0 && type <= 2 ? type : 0],
                                               {std::to_string(data.BattleRecommend)}));
        recommend->setActive(!mIsOpen);
    }
    if (engine::GameObject* label = part("Status/Label"))
        if (auto* l = label->getComponent<gui::UILabel>())
            l->setText(mIsOpen ? "[00ff00]" + core::LanguageUtil::Get("ActiveBattleList_Open") + "[-]"
                               : "[ff0000]" + core::LanguageUtil::Get("ActiveBattleList_Lock") + "[-]");
    if (status && mIsOpen) status->setActive(num > 0);
    if (auto* button = gameObject()->getComponent<gui::UIButton>()) button->setEnabled(mIsOpen);
    // The picture's pulse marks a battle that can be fought; a locked one rests at its first scale.
    if (engine::GameObject* tex = part("Tex")) {
        if (auto* pulse = tex->getComponent<gui::TweenScale>()) {
            if (!mIsOpen && pulse->enabled()) pulse->sample(0, false);
            pulse->setEnabled(mIsOpen);
        }
        if (auto* sprite = tex->getComponent<gui::UISprite>())
            if (sprite->atlas())
                if (const gui::UISpriteData* d = sprite->atlas()->getSprite(data.BattleTex)) {
                    // Reached only when the atlas has the sprite; otherwise the earlier picture
                    // stays. Each side is capped on its own, so 200 by 120 becomes 150 by 120.
                    sprite->setSpriteName(data.BattleTex);
                    sprite->setDimensions(std::min(d->width, 150), std::min(d->height, 150));
                }
    }
    // The battle's name from the battle table; a named battle is also where the guide can point.
    std::shared_ptr<const db_configs::battle_info_config> battle =
        config::DBProtoManager::Instance().GetConfigItem<db_configs::battle_info_config>(
            config::ConfigFile::battle_info_config, data.BattleId);
    const std::string name = battle ? battle->battlename() : std::string();
    if (engine::GameObject* nameLabel = part("Name"))
        if (auto* l = nameLabel->getComponent<gui::UILabel>()) l->setText(name);
    // Battle 301, for example, gets the key active_bttle_301.
    if (!name.empty()) ui::ButtonBase::Creat(gameObject(), kBattleGuideKey + std::to_string(data.BattleId));
    mOnItemClick = std::move(callback);
}

void ActiveTemplateListItem::onClick() {
    if (mIsOpen && mOnItemClick) mOnItemClick(mBattleId);
}

// ---- the page ----

engine::GameObject* ActiveTemplateList::part(const char* path) {
    engine::Transform* child = transform().find(path);
    return child ? child->gameObject() : nullptr;
}

gui::UILabel* ActiveTemplateList::label(const char* path) {
    engine::GameObject* go = part(path);
    return go ? go->getComponent<gui::UILabel>() : nullptr;
}

ActiveTemplateListItem* ActiveTemplateList::item(int index) const {
    // Items are numbered from 1 under Content, hence the i + 1 in setBattleData. The cast is there
    // because part is not const.
    engine::GameObject* go = const_cast<ActiveTemplateList*>(this)->part(("Content/Item" + std::to_string(index)).c_str());
    return go ? go->getComponent<ActiveTemplateListItem>() : nullptr;
}

void ActiveTemplateList::start() {
    engine::Ref<ActiveTemplateList> self(this);
    // The message's own arguments are ignored: a refill reads the current values from the
    // registry, the player and the tables.
    auto refill = [self](int32_t, const core::BundlePtr&) {
        if (self) self->setBattleData();
    };
    auto& bus = core::MsgManager::Instance();
    m_subs += bus.subscribe(core::MsgID::ACTIVE_DATA_REFRESH, refill, gameObject(), "ActiveTemplateList");
    m_subs += bus.subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, refill, gameObject(), "ActiveTemplateList");
    engine::GameObject* content = part("Content");
    auto* layout = getComponentInParent<ui::UIConfig>();
    if (content && layout) content->transform().setLocalPosition({0, listContentY(layout->FixedScreenHeight()), 0});
    if (engine::GameObject* buy = part("VipBuy"))
        if (auto* button = buy->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe([self] {
                if (self) self->OnVipBuyClick();
            });
}

void ActiveTemplateList::setData(const ActiveClass& info) {
    if (gui::UILabel* talk = label("Talk")) talk->setText(info.ActiveBattleDetail);
    mActiveId = info.ActiveBattleId;
    // OnVipBuyClick has no purchase type for this activity, so its button is hidden.
    if (mActiveId == ACTIVE_BATTLE_JING_HONG_WU)
        if (engine::GameObject* buy = part("VipBuy")) buy->setActive(false);
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    const auto* row = table ? table->getActiveBattleData(mActiveId) : nullptr;
    mBaseNum = row ? row->ActiveMaxNum : 0;
    // Comes last because it looks up the row by mActiveId and, through setNum, prints mBaseNum.
    setBattleData();
}

void ActiveTemplateList::setNum() {
    // The activity's red point count serves as the attempts left. With 2 left of 3, the text below
    // gets the colour [ffce5f], then 2 and 3; with none left the colour is [fedab4].
    mNum = ActiveData::Instance().getActiveRedPoint(mActiveId);
    if (gui::UILabel* num = label("Content/Num"))
        num->setText(core::LanguageUtil::Get(
            "ActiveBattleListNum", {mNum != 0 ? "[ffce5f]" : "[fedab4]", std::to_string(mNum), std::to_string(mBaseNum)}));
    const app::PlayerData& player = app::PlayerData::Instance();
    // Shows the player's level for one activity and the best power for the other; under another id
    // the label keeps its text.
    if (gui::UILabel* power = label("Content/Zhanli")) {
        if (mActiveId == ACTIVE_BATTLE_YU_SHAN_FANG)
            power->setText(core::LanguageUtil::Get("HeroPower", {core::LanguageUtil::Get("PVP_MyLevel"), std::to_string(player.level)}));
        else if (mActiveId == ACTIVE_BATTLE_NEI_WU_FU)
            power->setText(core::LanguageUtil::Get("HeroPower", {core::LanguageUtil::Get("PVP_MyPower"), std::to_string(player.maxPower)}));
    }
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    if (const auto* row = table ? table->getActiveBattleData(mActiveId) : nullptr)
        if (gui::UILabel* award = label("Content/Chanchu")) award->setText(core::LanguageUtil::Get("AwardNum", {row->AwardDesc}));
}

void ActiveTemplateList::setBattleData() {
    const auto data = activeBattleListData(mActiveId);
    if (!data) return;
    // Runs before the items are filled, since mNum is passed to each of them.
    setNum();
    engine::GameObject* role = part("RoleTex");
    if (data->ResId == -1) {
        if (role) role->setActive(false);
    } else {
        auto res = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
        auto picture = res ? res->getHeroResConfigData(data->ResId) : nullptr;
        if (!picture) return;
        engine::Ref<ActiveTemplateList> self(this);
        assets::TextureLoader::Load<int>(
            picture->imageName,
            [self](std::shared_ptr<engine::Texture2D> texture, int) {
                // A load without a result leaves the picture that is showing.
                if (!texture) return;
                engine::GameObject* at = self ? self->part("RoleTex") : nullptr;
                auto* widget = at ? at->getComponent<gui::UITexture>() : nullptr;
                // The load can finish after the page is gone. Nothing would then hold the texture
                // and release it later, so it goes back at once.
                if (!self || self->destroyed() || !widget) {
                    assets::TextureLoader::Unload(texture);
                    return;
                }
                // The refill loads the picture again: the earlier one goes back first.
                if (self->mRoleTexture) assets::TextureLoader::Unload(self->mRoleTexture);
                // Kept so that the next load or onDestroy can give it back.
                self->mRoleTexture = texture;
                widget->setMainTexture(texture);
            },
            0);
    }
    engine::Ref<ActiveTemplateList> self(this);
    auto click = [self](int32_t battleId) {
        if (self) self->onItemClick(battleId);
    };
    const ListBattle* battles[] = {&data->battle1, &data->battle2, &data->battle3};
    for (int i = 0; i < 3; ++i)
        if (ActiveTemplateListItem* row = item(i + 1)) row->setData(*battles[i], click, mNum);
}

void ActiveTemplateList::OnVipBuyClick() {
    int type = 0;
    if (mActiveId == ACTIVE_BATTLE_YU_SHAN_FANG) type = kYuShanFangBuy;
    if (mActiveId == ACTIVE_BATTLE_NEI_WU_FU) type = kNeiWuFuBuy;
    // Type 0 means the activity has no purchase; with no attempts left, a click on a battle then
    // does nothing.
    if (type == 0) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("type", type);
    bundle->setValue("param", mActiveId);
    items::navEnter(items::entry::VipBuyInfo, bundle);
}

void ActiveTemplateList::onItemClick(int32_t battleId) {
    if (mNum == 0) {
        OnVipBuyClick();
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", battleId);
    bundle->setValue("BattleType", 2);
    // The popup receives the attempts as the last setNum read them.
    bundle->setValue("BattleNum", mNum);
    bundle->setValue("BattleBaseNum", mBaseNum);
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
}

void ActiveTemplateList::onDestroy() {
    if (mRoleTexture) {
        // The widget lets go of the texture before it is unloaded, so it is not left showing a
        // released one.
        if (engine::GameObject* role = part("RoleTex"))
            if (auto* widget = role->getComponent<gui::UITexture>()) widget->setMainTexture(nullptr);
        assets::TextureLoader::Unload(mRoleTexture);
        mRoleTexture.reset();
    }
    ActiveTemplateBase::onDestroy();
}

void registerActiveTemplateList() {
    engine::ComponentTypes::add<ActiveTemplateList>("ActiveTemplateList");
    engine::ComponentTypes::add<ActiveTemplateListItem>("ActiveTemplateListItem");
}

}  // namespace features::activities
