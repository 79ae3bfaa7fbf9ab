#include "features/wardrobe/pet_detail_popup.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/wardrobe/change_face_panel.h"
#include "features/wardrobe/face_change_popup.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "features/wardrobe/fashion_panel.h"
#include "features/wardrobe/fashion_renew_popup.h"
#include "features/wardrobe/pet_change_popup.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_evo_widget.h"
#include "features/wardrobe/pet_requests.h"
#include "features/wardrobe/pets.h"
#include "gui/button.h"
#include "gui/markup_escape.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_effect_config.h"

namespace features {

namespace {

constexpr const char* kTabPaths[3] = {"Tabs/TabInfo", "Tabs/TabTrain", "Tabs/TabXilian"};
constexpr const char* kPagePaths[3] = {"Pages/Info", "Pages/Train", "Pages/Xilian"};

std::string attrText(int type, int value) {
    std::string name = "attr " + std::to_string(type);
    bool percent = false;
    if (config::ProtoManager::isInstance()) {
        if (auto props = config::ProtoManager::Instance().getProto<config::ProperityConfig>()) {
            if (auto p = props->getProperity(type)) {
                name = p->properityName;
                percent = p->properityPercentage > 0;
            }
        }
    }
    if (!percent) return name + " +" + std::to_string(value);
    const int whole = value / 100, rest = value % 100;
    std::string digits = std::to_string(whole);
    if (rest != 0) digits += "." + std::string(rest < 10 ? "0" : "") + std::to_string(rest);
    return name + " +" + digits + "%";
}

}  // namespace

std::string PetDetailRules::costText(int held, int cost) {
    return std::string(held < cost ? kRed : kGreen) + std::to_string(held) + "/" +
           std::to_string(cost) + "[-]";
}

bool PetDetailRules::toggleLock(int index) {
    if (index < 0 || index >= kAttrCount) return false;
    auto it = std::find(m_locks.begin(), m_locks.end(), index);
    if (it != m_locks.end()) {
        m_locks.erase(it);
        return true;
    }
    if (static_cast<int>(m_locks.size()) >= kMaxLocks) return false;
    m_locks.push_back(index);
    return true;
}

bool PetDetailRules::isLocked(int index) const {
    return std::find(m_locks.begin(), m_locks.end(), index) != m_locks.end();
}

int PetDetailRules::lockPrice(const std::array<int, 3>& lockGold) const {
    return m_locks.empty() ? 0 : lockGold[m_locks.size() - 1];
}

void PetDetailPopup::bindWidgets() {
    m_name = bind<gui::UILabel>("offset/Name");
    m_level = bind<gui::UILabel>("offset/Level");
    m_exp = bind<gui::UILabel>("offset/Pages/Info/Exp");
    m_fight = bind<gui::UILabel>("offset/Pages/Info/Fight");
    m_cost = bind<gui::UILabel>("offset/Pages/Train/Cost");
    m_btnEat = bindObject("offset/Pages/Train/BtnEat");
    m_lockPrice = bind<gui::UILabel>("offset/Pages/Xilian/LockPrice");
    m_xilianCost = bind<gui::UILabel>("offset/Pages/Xilian/Cost");
    m_xilianPage = bindObject("offset/Pages/Xilian");
    m_btnSilver = bindObject("offset/Pages/Xilian/BtnSilver");
    m_btnGold = bindObject("offset/Pages/Xilian/BtnGold");
    for (int i = 0; i < 4; ++i) {
        const std::string row = "offset/Pages/Xilian/Attr" + std::to_string(i);
        m_attrRows[i] = bindObject(row);
        m_attrLabels[i] = bind<gui::UILabel>(row + "/Label");
    }
    for (int i = 0; i < 3; ++i) {
        m_tabs[i] = bindObject(std::string("offset/") + kTabPaths[i]);
        m_pages[i] = bindObject(std::string("offset/") + kPagePaths[i]);
    }
    m_btnChange = bindObject("offset/BtnChange");
    m_btnClose = bindObject("offset/BtnClose");
}

void PetDetailPopup::bindEvents() {
    onClick(m_btnClose, [this] { close(); });
    onClick(m_btnEat, [this] { onEat(); });
    onClick(m_btnSilver, [this] { onXilian(1); });
    onClick(m_btnGold, [this] { onXilian(2); });
    onClick(m_btnChange, [this] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", m_open.teamPos);
        bundle->setValue("index", 1);  // the pet list
        ui::PanelManager::Instance().ShowPopup("panels/PetChangePopup", bundle);
    });
    for (int i = 0; i < 3; ++i)
        onClick(m_tabs[i], [this, i] { SetTabIndex(static_cast<PetTabType>(i)); });
    for (int i = 0; i < 4; ++i) onClick(m_attrRows[i], [this, i] { onXilianAttrSelect(i); });
    auto redraw = [this](int32_t, const core::BundlePtr&) { refresh(); };
    subscribe(core::MsgID::PET_CHANGE_NOTIFY, redraw);
    subscribe(core::MsgID::PET_ADDEXP_NOTIFY, redraw);
    subscribe(core::MsgID::PET_XILIAN_RES, [this](int32_t, const core::BundlePtr&) {
        // Each reroll's effect copy goes once it has run.
        ui::placeUIEffect(kXilianEffect, m_xilianPage, kXilianEffectSeconds);
        refresh();
    });
    subscribe(core::MsgID::PET_ENTER_XILIAN,
              [this](int32_t, const core::BundlePtr& b) { onEnterXilian(b); });
}

void PetDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("teamPos")) m_open.teamPos = bundle->getValue<int>("teamPos");
        if (bundle->contains("petPos")) m_open.petPos = bundle->getValue<int>("petPos");
        if (bundle->contains("petId")) m_open.petId = bundle->getValue<int>("petId");
        m_open.isJinJie = bundle->getValue<bool>("isJinJie");
    }
    const bool infoOnly = m_open.infoOnly();
    for (engine::GameObject* tab : m_tabs)
        if (tab) tab->setActive(!infoOnly);
    if (m_btnChange) m_btnChange->setActive(m_open.teamPos >= 0 && m_open.petId == 0);
    if (!infoOnly) PetRequests::onPetEnterXilian();
    SetTabIndex(PetTabType::PetInfo, true);
}

const module_pet::PBPet* PetDetailPopup::pet() const {
    if (m_open.petId > 0) return nullptr;
    const module_pet::PBPet* found = m_open.teamPos >= 0 ? Pets::getPetHeroByTeamPos(m_open.teamPos) : nullptr;
    if (!found && playerPets()) found = playerPets()->getPetHero(m_open.petPos);
    if (!found) engine::Log::error(" can not find pet Info");
    return found;
}

void PetDetailPopup::SetTabIndex(PetTabType index, bool force) {
    if (index == m_tab && !force) return;
    if (m_open.infoOnly() && index != PetTabType::PetInfo) return;
    if (index == PetTabType::PetTrain && !m_isGetEvoInfo) {
        if (const module_pet::PBPet* shown = pet()) {
            PetRequests::PetEvolutionInfo(shown->hero().pack_pos());
            m_isGetEvoInfo = true;
        }
    } else if (index != PetTabType::PetTrain) {
        m_isGetEvoInfo = false;
    }
    m_tab = index;
    for (int i = 0; i < 3; ++i)
        if (m_pages[i]) m_pages[i]->setActive(static_cast<int>(index) == i);
    refresh();
}

void PetDetailPopup::refresh() {
    const module_pet::PBPet* shown = pet();
    int petId = m_open.petId;
    if (shown) petId = shown->hero().base_info().hero_id();
    std::string name = "pet " + std::to_string(petId);
    if (config::ProtoManager::isInstance()) {
        if (auto table = config::ProtoManager::Instance().getProto<PetConfig>())
            if (auto row = table->getPetDetailById(petId)) name = row->petName;
    }
    if (m_name) m_name->setText(name);
    if (!shown) return;
    const auto& base = shown->hero().base_info();
    if (m_level) m_level->setText(core::LanguageUtil::Get("PetDetailPopup_Level", {std::to_string(base.hero_level())}));
    if (m_exp) m_exp->setText(std::to_string(base.hero_exp()) + "/" + std::to_string(shown->upgrade_exp()));
    const auto& fight = shown->hero().fight_info();
    if (m_fight) {
        m_fight->setText("HP " + std::to_string(fight.hp()) + "  ATK " + std::to_string(fight.atk()) +
                         "  DEF " + std::to_string(fight.wuli_def()) + "/" + std::to_string(fight.fashu_def()));
    }
    if (playerPets()) m_eatXinji = playerPets()->PerCostXinji();
    if (m_cost) m_cost->setText(PetDetailRules::costText(app::PlayerData::Instance().xinjiExp, m_eatXinji));
    const auto& attrs = shown->hero().pet_xi_lian().attr_list().attr();
    if (attrs.size() != PetDetailRules::kAttrCount) {
        engine::Log::error("pet rerolls: " + std::to_string(attrs.size()) + " attributes, 4 expected");
    } else {
        for (int i = 0; i < 4; ++i) {
            if (!m_attrLabels[i]) continue;
            m_attrLabels[i]->setText((m_rules.isLocked(i) ? "[L] " : "") +
                                     attrText(attrs[i].attr_type(), attrs[i].attr_value()));
        }
    }
    if (m_lockPrice) m_lockPrice->setText(std::to_string(m_rules.lockPrice(m_lockGold)));
    if (m_xilianCost) {
        m_xilianCost->setText(std::to_string(m_silverCost) + " / " + std::to_string(m_goldCost));
    }
}

void PetDetailPopup::onEnterXilian(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_pet::PBMsgEnterPetXiLianRes>>("Res") : nullptr;
    if (!res) return;
    m_enteredXilian = true;
    m_silverCost = res->xi_lian_consume_silver();
    m_goldCost = res->xi_lian_consume_gold();
    m_lockGold = {res->lock1_gold(), res->lock2_gold(), res->lock3_gold()};
    refresh();
}

void PetDetailPopup::onEat() {
    const module_pet::PBPet* shown = pet();
    if (!shown || m_open.infoOnly()) return;
    if (app::PlayerData::Instance().xinjiExp < m_eatXinji) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", kFeedItemSource);
        ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
        return;
    }
    PetRequests::onPetEat(shown->hero().pack_pos(), m_eatGuard);
}

void PetDetailPopup::onXilianAttrSelect(int index) {
    if (!m_rules.toggleLock(index)) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("PetDetailPopup_Xilian_Attr_NotSelect"), 1.0f), 0);
        return;
    }
    refresh();
}

void PetDetailPopup::onXilian(int type) {
    const module_pet::PBPet* shown = pet();
    if (!shown || m_open.infoOnly()) return;
    PetRequests::onPetXilian(shown->hero().pack_pos(), type, m_rules.locks(), m_xilianGuard);
}

bool PetDetailPopup::onBackKey() {
    close();
    return true;
}

void PetDetailPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void registerWardrobeComponents() {
    engine::ComponentTypes::add<PetDetailPopup>("PetDetailPopup");
    engine::ComponentTypes::add<PetChangePopup>("PetChangePopup");
    engine::ComponentTypes::add<PetEvoWidght>("PetEvoWidght");
    engine::ComponentTypes::add<FashionInfoPopup>("FashionInfoPopup");
    engine::ComponentTypes::add<FaceChangePopup>("FaceChangePopup");
    engine::ComponentTypes::add<FaceData>("FaceData");
    engine::ComponentTypes::add<ChangeFacePanel>("ChangeFacePanel");
    engine::ComponentTypes::add<FacePhotoItem>("FacePhotoItem");
    engine::ComponentTypes::add<FashionRenewItem>("FashionRenewItem");
    engine::ComponentTypes::add<FashionRenewPopup>("FashionRenewPopup");
    engine::ComponentTypes::add<GainFashionPopup>("GainFashionPopup");
    engine::ComponentTypes::add<FashionPanel>("FashionPanel");
}

}  // namespace features
