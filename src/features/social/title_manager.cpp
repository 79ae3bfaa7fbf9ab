#include "features/social/title_manager.h"

#include <memory>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/social/title_config.h"
#include "features/team/team_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

std::string TitleManager::GetTitle(int titleId) {
    if (titleId == 0) return {};
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    auto row = table ? table->getRecord(titleId) : nullptr;
    return row ? row->titleicon() : std::string();
}

void TitleManager::setTitleSprite(gui::UISprite* img, int titleId, int depth) {
    if (!img) return;
    const std::string name = GetTitle(titleId);
    img->gameObject()->setActive(titleId >= 1 && !name.empty());
    if (name.empty() || !img->atlas()) return;
    const gui::UISpriteData* data = img->atlas()->getSprite(name);
    if (!data) return;
    img->setSpriteName(name);
    img->setDimensions(data->width, data->height);
    img->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    if (depth != kKeepDepth) img->setDepth(depth);
}

void TitleManager::setTitleSprite(gui::UISprite* img, const module_define::PBTitleDisplay& title,
                                  int depth) {
    setTitleSprite(img, title.title_id(), depth);
}

void TitleManager::TitleLink(int titleId) {
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    auto row = table ? table->getRecord(titleId) : nullptr;
    if (row) Link(row->linktype(), row->param());
}

namespace {

core::BundlePtr intBundle(std::initializer_list<std::pair<const char*, int>> values) {
    auto bundle = core::Bundle::create();
    for (const auto& [key, value] : values) bundle->setValue(key, value);
    return bundle;
}

// The screens a link of type 2 opens by its parameter (the rows that open a screen directly).
bool linkModule(int param) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    switch (param) {
        case 1: panels.ChangePanel("panels/HeDengPanel"); return true;  // opens on the normal stages
        case 4: panels.ChangePanel("panels/SmithyPanel"); return true;
        case 5: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"teamPos", 0}, {"type", 1}})); return true;
        case 14: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"teamPos", 0}, {"type", 4}})); return true;
        case 15: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"type", 3}})); return true;
        case 30: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 3}})); return true;
        case 31: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 4}})); return true;
        case 32: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 24}})); return true;
        case 38: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 59}})); return true;
        case 39: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 64}})); return true;
        default:
            engine::Log::debug("title link: module " + std::to_string(param) + " opens nothing here");
            return false;
    }
}

}  // namespace

bool TitleManager::Link(int linkType, int param) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    bool linked = false;
    switch (linkType) {
        case 2: linked = linkModule(param); break;
        case 3:  // a stage the player cannot jump to opens the stage picker
        case 4: panels.ChangePanel("panels/HeDengPanel"); linked = true; break;
        case 6: panels.ShowPopup("panels/AwardPopup", intBundle({{"AwardId", param}})); linked = true; break;
        default: break;
    }
    if (panels.CheckPanelBase("panels/TaskPopup")) panels.ClosePopup("panels/TaskPopup");
    return linked;
}

std::string TitleTipManager::tipText(const module_define::PBTitleDisplay& title) {
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    auto row = table ? table->getRecord(title.title_id()) : nullptr;
    if (!row) return {};
    std::string text = row->titlename() + "\n" + row->titledescript();
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    if (title.property().property_size() == 0) return text + "\n" + core::LanguageUtil::Get("Guild_Title_0");
    for (const module_define::PBProperty& p : title.property().property()) {
        auto prop = properties ? properties->getProperity(p.key()) : nullptr;
        const std::string name = prop ? prop->properityName : std::to_string(p.key());
        const std::string value = prop && prop->properityPercentage == 1
                                      ? std::to_string(p.value() / 100) + "%"
                                      : std::to_string(p.value());
        text += "\n" + name + " +" + value;
    }
    return text;
}

void TitleTipManager::RegisterTipEvent(engine::GameObject& go, const module_define::PBTitleDisplay& title,
                                       bool isSelf) {
    auto kept = std::make_shared<module_define::PBTitleDisplay>(title);
    gui::UIEventListener::Get(go)->setOnPress([kept, isSelf](engine::GameObject&, bool pressed) {
        ui::PanelManager& panels = ui::PanelManager::Instance();
        if (!pressed) {
            if (panels.CheckPanelBase(kTipsPath)) panels.ClosePopup(kTipsPath);
            return;
        }
        // The player's own title as worn at the moment of the press.
        module_define::PBTitleDisplay shown = *kept;
        const app::PlayerData& player = app::PlayerData::Instance();
        if (isSelf) shown = player.titleDisplay ? *player.titleDisplay : module_define::PBTitleDisplay();
        if (shown.title_id() <= 0) return;
        auto bundle = core::Bundle::create();
        bundle->setValue("title", shown);
        bundle->setValue("isSelf", isSelf);
        panels.ShowPopup(kTipsPath, bundle);
    });
}

void TitleTips::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("title")) {
        m_shown = TitleTipManager::tipText(bundle->getValue<module_define::PBTitleDisplay>("title"));
    }
}

void TitleTips::refresh() {
    if (m_text) m_text->setText(m_shown);
}

void TitleTips::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_text", &TitleTips::m_text);
}

TitleSpt* TitleManager::Creattitle(engine::Transform* parent, int boxColliderDepth, int spriteDepth,
                                   const module_define::PBTitleDisplay* title, bool isMyself) {
    if (parent == nullptr) return nullptr;
    engine::GameObject* go = engine::Templates::instantiate(TitleSpt::kPath, parent->gameObject());
    TitleSpt* spt = go ? go->getComponent<TitleSpt>() : nullptr;
    if (spt == nullptr) {
        engine::Log::error(std::string("title widget: no TitleSpt in ") + TitleSpt::kPath);
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    if (gui::UIWidget* area = spt->widget()) area->setDepth(boxColliderDepth);
    if (gui::UISprite* sprite = spt->m_titleSprite.get()) sprite->setDepth(spriteDepth);
    spt->Refresh(title, isMyself);
    return spt;
}

void TitleSpt::describe(engine::Fields& f) { f.ref("m_titleSprite", &TitleSpt::m_titleSprite); }

gui::UIWidget* TitleSpt::widget() const { return gameObject()->getComponent<gui::UIWidget>(); }

void TitleSpt::Refresh(const module_define::PBTitleDisplay* title, bool isMyself) {
    gui::UISprite* sprite = m_titleSprite.get();
    const bool shown = title != nullptr && title->title_id() >= 1 &&
                       !TitleManager::GetTitle(title->title_id()).empty() && sprite != nullptr;
    gameObject()->setActive(shown);
    if (!shown) return;
    TitleManager::setTitleSprite(sprite, *title);
    TitleTipManager::RegisterTipEvent(*gameObject(), *title, isMyself);
}

void TitleSpt::UpdateAnchors() {
    if (gui::UIWidget* w = widget()) w->updateAnchors();
}

void installTitleServices() {
    TeamServices& team = teamServices();
    team.titleSprite = [](int titleId) { return TitleManager::GetTitle(titleId); };
    team.registerTitleTip = [](engine::GameObject& go, const module_define::PBTitleDisplay& title,
                               bool self) { TitleTipManager::RegisterTipEvent(go, title, self); };
}

}  // namespace features
