#include "features/wardrobe/pet_evo_widget.h"

#include <algorithm>
#include <vector>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/delay_call.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "ui/widgets/ui_effect_config.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/wardrobe/pet_requests.h"
#include "features/wardrobe/pets.h"
#include "gui/button.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

gui::UILabel* labelAt(engine::GameObject* root, std::string_view path) {
    engine::Transform* t = root->transform().find(path);
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.5f), 0);
}

}  // namespace

PetEvoCheck PetEvoRules::check() const {
    if (!levelEnough) return PetEvoCheck::LevelShort;
    if (!materialEnough) return PetEvoCheck::MaterialShort;
    if (!silverEnough) return PetEvoCheck::SilverShort;
    return PetEvoCheck::Send;
}

int PetEvoRules::countBackgroundWidth(int labelWidth) {
    return labelWidth <= 100 ? labelWidth + 8 : 100;
}

void PetEvoWidght::start() {
    if (engine::Transform* button = gameObject()->transform().find("BtnEvo")) {
        if (auto* b = button->gameObject()->getComponent<gui::UIButton>()) {
            m_subs += b->onClicked.subscribe([this] { onClickEvo(); }, this);
        }
    }
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::PET_EVOLUTION_INFO, [this](int32_t, const core::BundlePtr& b) { InitInfos(b); });
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::PET_EVOLUTION, [this](int32_t, const core::BundlePtr& b) { onEvolution(b); });
}

void PetEvoWidght::InitInfos(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mPetPos = bundle->getValue<int>("PetPos");
    const module_pet::PBPet* pet = playerPets() ? playerPets()->getPetHero(mPetPos) : nullptr;
    if (pet == nullptr) {
        // An information for a position that holds no pet shows nothing.
        engine::Log::warning("pet evolution: no pet at " + std::to_string(mPetPos));
        return;
    }
    const int level = pet->hero().base_info().hero_level();
    const int needLevel = bundle->getValue<int>("nLevel");
    m_isMax = bundle->getValue<bool>("IsMax");
    m_rules.levelEnough = level >= needLevel;
    gui::UILabel* cost = labelAt(gameObject(), "Cost");
    gui::UILabel* levelLine = labelAt(gameObject(), "LevelLine");
    gui::UILabel* count = labelAt(gameObject(), "Material");
    engine::Transform* button = gameObject()->transform().find("BtnEvo");
    if (m_isMax) {
        if (cost) cost->setText("0");
        if (levelLine) levelLine->setText("");
        if (count) count->setText("");
        if (button) button->gameObject()->setActive(false);
        setHighlight(false, nullptr);
        return;
    }
    if (button) button->gameObject()->setActive(true);
    // The server's level decides the click; the hero record's evolution level colours the level
    // line and lights the button.
    auto heroes = config::ProtoManager::isInstance() ? config::ProtoManager::Instance().getProto<HeroConfig>() : nullptr;
    HeroConfig::DataPtr record = heroes ? heroes->getHeroConfigData(pet->hero().base_info().hero_id()) : nullptr;
    const bool recordLevelEnough = record && level >= record->evoLevel;
    setHighlight(recordLevelEnough, button ? button->gameObject() : nullptr);
    const int silver = bundle->getValue<int>("TongQian");
    m_rules.silverEnough = app::PlayerData::Instance().silver >= silver;
    if (cost) cost->setText(std::to_string(silver));
    if (levelLine) {
        levelLine->setText(std::string(recordLevelEnough ? "[16a117]" : "[ec3f3f]") +
                           core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(level), std::to_string(needLevel)}));
    }
    const auto stuff = bundle->getValue<std::vector<module_hero::PBHeroEvoStuff>>("StuffList");
    if (stuff.empty()) {
        m_rules.materialEnough = true;
        if (count) count->setText("");
        return;
    }
    // Only the first material counts; the player holds it as souls.
    const int id = stuff[0].props_info().props_info_id();
    const int held = app::PlayerData::Instance().getSoulNumBySoulId(id);
    m_rules.materialEnough = held >= stuff[0].need_num();
    if (count) {
        count->setText(std::string(m_rules.materialEnough ? "[00d400]" : "[ec3f3f]") +
                       core::LanguageUtil::Get("Common_Num1OfNum2",
                                               {std::to_string(held), std::to_string(stuff[0].need_num())}));
    }
}

PetEvoCheck PetEvoWidght::onClickEvo() {
    const PetEvoCheck check = m_isMax ? PetEvoCheck::LevelShort : m_rules.check();
    switch (check) {
        case PetEvoCheck::LevelShort: toast("Hero_EvolutionOverflow"); break;
        case PetEvoCheck::MaterialShort: toast("Hero_EvolutionMaterial"); break;
        case PetEvoCheck::SilverShort: {
            auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Hero_EvolutionSilver"), true);
            alert->labelOK = core::LanguageUtil::Get("Hero_EvolutiontoZC");
            alert->setOKHandler<int>(
                [](int) { net::NetGameRequest(net::NetManager::Instance()).RequestBuyMoneyInfo(1); }, 0);
            ui::PanelManager::Instance().ShowAlert(alert);
            break;
        }
        case PetEvoCheck::Send: PetRequests::PetEvolution(mPetPos, m_guard); break;
    }
    return check;
}

void PetEvoWidght::setHighlight(bool on, engine::GameObject* button) {
    if (!on) {
        if (m_highlight) engine::destroyNow(m_highlight.get());
        m_highlight = nullptr;
        return;
    }
    if (!m_highlight) m_highlight = ui::placeUIEffect(kHighlightEffect, button, 0);
}

void PetEvoWidght::onEvolution(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // The result shows for 0.8 s; then the guard opens, the result popup opens and the next
    // form's information is asked.
    ui::placeUIEffect(kResultEffect, gameObject(), kResultSeconds);
    core::DelayCall* delay = core::DelayCall::Begin(gameObject(), kResultSeconds);
    engine::Ref<PetEvoWidght> self(this);
    delay->callback = [self] {
        if (!self) return;
        self->m_guard.release();
        core::BundlePtr result = core::Bundle::create();
        result->setValue("isPet", true);
        ui::PanelManager::Instance().ShowPopup("panels/HeroEvoFinishPopup", result);
        PetRequests::PetEvolutionInfo(self->mPetPos);
    };
}

}  // namespace features
