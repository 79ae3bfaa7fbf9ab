#include "features/social/player_name_info.h"

#include <string>

#include "app/hero_data/hero_config.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "config/db_configs.pb.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/widget.h"
#include "protocol/module_define.pb.h"

namespace features {

void PlayerNameInfo::describe(engine::Fields& f) {
    f.ref("m_name", &PlayerNameInfo::m_name);
    f.ref("m_vip", &PlayerNameInfo::m_vip);
    f.ref("m_vipRoot", &PlayerNameInfo::m_vipRoot);
    f.ref("m_monthCard", &PlayerNameInfo::m_monthCard);
    f.ref("m_titleRoot", &PlayerNameInfo::m_titleRoot);
}

void PlayerNameInfo::setData(const module_define::PBRoleDisplay* display, int boxColliderDepth,
                             int spriteDepth, int vipDepth, bool isMyself) {
    const int vip = display ? display->vip_lvl() : 0;
    if (gui::UILabel* name = m_name.get()) {
        name->setText(display ? gui::escapeMarkup(display->role_name()) : std::string());
        auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
        HeroConfig::DataPtr hero =
            heroes && display ? heroes->getHeroConfigData(display->main_hero_id()) : nullptr;
        name->setColor(hero ? core::ConstDefine::GetColor(hero->color) : engine::Color{1, 1, 1, 1});
    }
    if (m_vipRoot) m_vipRoot->setActive(vip >= 1);
    if (gui::UILabel* label = m_vip.get()) {
        label->setText("VIP" + std::to_string(vip));
        label->setDepth(vipDepth);
    }
    if (m_monthCard) m_monthCard->setActive(display && display->is_month_active() == 1);
    const module_define::PBTitleDisplay* title =
        display && display->has_title_display() ? &display->title_display() : nullptr;
    if (m_title) {
        m_title->Refresh(title, isMyself);
    } else if (m_titleRoot) {
        m_title = TitleManager::Creattitle(&m_titleRoot->transform(), boxColliderDepth, spriteDepth, title, isMyself);
    }
}

void PlayerNameInfo::setDataNpc(int npcId) {
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto teams = protos.getProto<config::NPCConfig>();
    auto team = teams ? teams->getNPCConfigData(npcId) : nullptr;
    if (!team) return;  // the table has logged the missing id
    if (gui::UILabel* name = m_name.get()) {
        name->setText(gui::escapeMarkup(team->npcName()));
        auto heroes = protos.getProto<config::NPCHeroConfig>();
        auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
        name->setColor(leader ? core::ConstDefine::GetColor(leader->color) : engine::Color{1, 1, 1, 1});
    }
    if (m_vipRoot) m_vipRoot->setActive(false);
    if (m_monthCard) m_monthCard->setActive(false);
    if (m_title) m_title->Refresh(nullptr, false);
}

PlayerNameInfo* TitleManager::CreatNameInfo(engine::Transform* parent,
                                            const module_define::PBRoleDisplay* display,
                                            int boxColliderDepth, int spriteDepth, int vipDepth,
                                            bool isMyself) {
    if (parent == nullptr) return nullptr;
    engine::GameObject* go = engine::Templates::instantiate(PlayerNameInfo::kPath, parent->gameObject());
    PlayerNameInfo* info = go ? go->getComponent<PlayerNameInfo>() : nullptr;
    if (info == nullptr) {
        engine::Log::error(std::string("name plate: no PlayerNameInfo in ") + PlayerNameInfo::kPath);
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    info->setData(display, boxColliderDepth, spriteDepth, vipDepth, isMyself);
    return info;
}

}  // namespace features
