/*
 * Shows one pet on four tabs (information, training, rerolls, talent), and also holds a drag
 * behaviour and the registration of the wardrobe components. initialize turns the bundle into the
 * m_open state, which decides between the full view, an information-only view and the view of a
 * pet not owned. pet() looks the shown pet up anew for each use, so the drawing methods follow the
 * player's current data. Feeding, reroll and evolution presses send requests, and the answers come
 * back as messages whose handlers redraw. Pictures and the skill icon are held by the popup and
 * given back in onDestroy.
 */
#include "features/wardrobe/pet_detail_popup.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/text.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/wardrobe/change_face_panel.h"
#include "features/wardrobe/face_change_popup.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "features/wardrobe/fashion_panel.h"
#include "features/wardrobe/fashion_renew_popup.h"
#include "features/wardrobe/pet_change_popup.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_evo_widget.h"
#include "features/wardrobe/pet_exp_config.h"
#include "features/wardrobe/pet_requests.h"
#include "features/wardrobe/pet_talent_view.h"
#include "features/wardrobe/pets.h"
#include "features/wardrobe/wardrobe_lookup.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_pet.pb.h"
#include "script/ftimer.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::wardrobe {

namespace {

// The order must match the values of PetTabType, because the popup casts between array index and
// tab. The page paths below follow the same order.
constexpr const char* kTabPaths[4] = {"Tabs/TabInfo", "Tabs/TabTrain", "Tabs/TabXilian", "Tabs/TabTalent"};
constexpr const char* kPagePaths[4] = {"Pages/Info", "Pages/Train", "Pages/Xilian", "Pages/Talent"};
// Same order as the values array in drawValues, which fills the labels by index.
constexpr const char* kValuePaths[5] = {"Hp", "Atk", "WuliDef", "FashuDef", "Power"};

std::string numOfNum(std::int64_t a, std::int64_t b) {
    return core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(a), std::to_string(b)});
}

// A reroll row's text, or nullopt (logged) when the property table lacks the attribute.
std::optional<std::string> attrText(int type, int value) {
    auto props = table<config::ProperityConfig>();
    if (!props) {
        engine::Log::error(" can not find ProperityConfig");
        return std::nullopt;
    }
    auto p = props->getProperity(type);
    if (!p) {
        engine::Log::error(" can not find ProperityConfig attr_type : " + std::to_string(type));
        return std::nullopt;
    }
    // A property whose properityPercentage is above 0 is written as a percentage, any other as the
    // bare number.
    return core::LanguageUtil::Get("PetDetailPopup_XiLian_Propertys",
                                   {p->properityName, PetDetailRules::calcValue(p->properityPercentage > 0, value)});
}

}  // namespace

// A plain 250 gives "250"; as a percentage the same number goes through the hundredths formatter
// and gets the sign appended.
std::string PetDetailRules::calcValue(bool isPercent, int value) {
    if (!isPercent) return std::to_string(value);
    return core::text::hundredthsPercentText(value) + "%";
}

// An unknown type gives an empty text, which SetSkillContent takes as a sign to show the skill
// name alone.
std::string PetDetailRules::skillPrefix(int skillType) {
    switch (skillType) {
        case 1: return core::LanguageUtil::Get("SKILL_PUTONG");
        case 2: return core::LanguageUtil::Get("SKILL_JINNEG");
        case 3: return core::LanguageUtil::Get("SKILL_NUQI");
        default: return {};
    }
}

// Holding exactly the cost counts as enough: 30 of 30 is green, 29 of 30 is red. The closing "[-]"
// ends the colour so that it does not run on into later text.
std::string PetDetailRules::costText(int held, int cost) {
    return std::string(held < cost ? kRed : kGreen) + std::to_string(held) + "/" +
           std::to_string(cost) + "[-]";
}

// False means the press was refused: an index out of range, or a new lock when kMaxLocks are
// already held. The search for an existing lock comes before the limit test, so a lock can still
// be released at the limit.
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

// The price is picked by the number of locks, not added up: with prices 10, 20, 30 two locks cost
// 20, the entry at index 1. At most three locks may be held, or the index would leave the array;
// toggleLock keeps the count within kMaxLocks.
int PetDetailRules::lockPrice(const std::array<int, 3>& lockGold) const {
    return m_locks.empty() ? 0 : lockGold[m_locks.size() - 1];
}

void PetDetailPopup::bindWidgets() {
    m_name = bind<gui::UILabel>("offset/Name");
    m_level = bind<gui::UILabel>("offset/Level");
    for (int i = 0; i < 5; ++i) m_values[i] = bind<gui::UILabel>(std::string("offset/Pages/Info/") + kValuePaths[i]);
    m_skillTitle = bind<gui::UILabel>("offset/Pages/Info/Skill/Title");
    m_skillDesc = bind<gui::UILabel>("offset/Pages/Info/Skill/Desc");
    m_skillIcon = bind<gui::UITexture>("offset/Pages/Info/Skill/Icon");
    m_petPicture = bind<gui::UITexture>("offset/PetRoot/PetImage");
    m_bgPicture = bind<gui::UITexture>("offset/BgImage");
    m_feedName = bind<gui::UILabel>("offset/Pages/Train/Feed/Name");
    m_exp = bind<gui::UILabel>("offset/Pages/Train/Feed/Exp");
    m_expBar = bind<ui::ExperienceBar>("offset/Pages/Train/Feed/ExpBar");
    m_cost = bind<gui::UILabel>("offset/Pages/Train/Feed/Cost");
    m_btnEat = bindObject("offset/Pages/Train/Feed/BtnEat");
    m_amount = bindObject("offset/Pages/Train/Feed/wndMoney");
    m_feedPage = bindObject("offset/Pages/Train/Feed");
    m_evoPage = bindObject("offset/Pages/Train/Evo");
    m_btnWeiyang = bindObject("offset/Pages/Train/Buttons/BtnWeiyang");
    m_btnJinjie = bindObject("offset/Pages/Train/Buttons/BtnJinjie");
    m_btnShenxing = bindObject("offset/Pages/Train/Buttons/BtnShenxing");
    m_effectRoot = bindObject("offset/EffectRoot");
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
    for (int i = 0; i < 4; ++i) {
        m_tabs[i] = bindObject(std::string("offset/") + kTabPaths[i]);
        m_pages[i] = bindObject(std::string("offset/") + kPagePaths[i]);
    }
    m_btnChange = bindObject("offset/BtnChange");
    m_btnTip = bindObject("offset/BtnTip");
    m_tipColor = bindObject("offset/BtnTip/TipColor");
    m_btnGetSoul = bindObject("offset/BtnGetSoul");
    m_btnPetShop = bindObject("offset/BtnPetShop");
    // This object is the template of the floating gain; showAmount copies it and shows the copy.
    if (m_amount) m_amount->setActive(false);
    if (m_tipColor) m_tipColor->setActive(false);
}

void PetDetailPopup::bindEvents() {
    onClick(m_btnEat, [this] { onEat(); });
    onClick(m_btnSilver, [this] { onXilian(1); });
    onClick(m_btnGold, [this] { onXilian(2); });
    // The team position is read at the press, not at binding, so the list opens for the position
    // last given to initialize.
    onClick(m_btnChange, [this] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", m_open.teamPos);
        bundle->setValue("index", static_cast<int>(PetTabIndex::PetList));
        ui::PanelManager::Instance().ShowPopup("panels/PetChangePopup", bundle);
    });
    // Both lead to the pet shop, whose goods reply opens it.
    auto petShop = [] {
        if (petHooks().openPetShop) petHooks().openPetShop();
    };
    onClick(m_btnGetSoul, petShop);
    onClick(m_btnPetShop, petShop);
    onClick(m_btnWeiyang, [this] { onClickWeiyang(); });
    onClick(m_btnJinjie, [this] { onClickJinjie(); });
    onClick(m_btnShenxing, [] {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("PetDetailPopup_Train_Shenxing_NotOpen"), 0.8f), 0);
    });
    // The evolution page draws and plays what the server sends about the evolution.
    subscribe(core::MsgID::PET_EVOLUTION_INFO, [this](int32_t, const core::BundlePtr& b) {
        // The page may lack the widget, so it is looked up for each message and the message is
        // dropped without it.
        if (PetEvoWidght* widget = evoWidget()) widget->InitInfos(b);
    });
    subscribe(core::MsgID::PET_EVOLUTION, [this](int32_t, const core::BundlePtr& b) {
        if (PetEvoWidght* widget = evoWidget()) widget->onEvolution(b);
    });
    onPress(m_btnTip, [this](bool down) {
        if (m_tipColor) m_tipColor->setActive(down);
    });
    // Each handler takes its own copy of i, which is why one loop can serve all four tabs.
    for (int i = 0; i < 4; ++i)
        onClick(m_tabs[i], [this, i] { SetTabIndex(static_cast<PetTabType>(i)); });
    for (int i = 0; i < 4; ++i) onClick(m_attrRows[i], [this, i] { onXilianAttrSelect(i); });
    subscribe(core::MsgID::PET_CHANGE_NOTIFY, [this](int32_t, const core::BundlePtr&) {
        refresh();
        // With a pet id set the popup shows a pet not owned, so there is no pack position to ask
        // about.
        if (m_open.petId == 0) askEvolutionInfo();
        if (m_tab == PetTabType::PetTalent) drawTalent();
    });
    // A feeding result redraws the feeding part alone, not the whole popup.
    subscribe(core::MsgID::PET_ADDEXP_NOTIFY, [this](int32_t, const core::BundlePtr& b) { onFeedResult(b); });
    subscribe(core::MsgID::PET_XILIAN_RES, [this](int32_t, const core::BundlePtr&) {
        // Each reroll's effect copy goes once it has run.
        ui::placeUIEffect(kXilianEffect, m_xilianPage, kXilianEffectSeconds);
        refresh();
    });
    subscribe(core::MsgID::PET_ENTER_XILIAN,
              [this](int32_t, const core::BundlePtr& b) { onEnterXilian(b); });
    // Souls are the evolution's material: a change asks for the evolution information again.
    subscribe(core::MsgID::SOUL_BAG_UPDATE, [this](int32_t, const core::BundlePtr&) {
        if (m_open.petId == 0) askEvolutionInfo();
    });
}

void PetDetailPopup::start() {
    PanelBase::start();
    engine::Transform* center = transform().find("Center");
    // Without a "Center" child the frame is built on the popup's own transform.
    m_frame = ui::ScrollFrame::Create(center ? center : &transform());
    if (m_frame) {
        m_frame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
        m_frame->SetTitleKey("PetDetailPopup_Title");
        m_frame->ResizeHeight(kFrameHeight);
        m_frame->AdjustButtonCloseZAxis(-1);  // in front of the frame's own touch box
    }
}

// Position and id keys the bundle lacks keep the values already in m_open.
void PetDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("teamPos")) m_open.teamPos = bundle->getValue<int>("teamPos");
        if (bundle->contains("petPos")) m_open.petPos = bundle->getValue<int>("petPos");
        if (bundle->contains("petId")) m_open.petId = bundle->getValue<int>("petId");
        m_open.isJinJie = bundle->getValue<bool>("isJinJie");
    }
    const bool soul = m_open.petId > 0;
    const bool infoOnly = m_open.infoOnly();
    // Starts at 1, because the information tab stays available in every view.
    for (int i = 1; i < 4; ++i)
        if (m_tabs[i]) m_tabs[i]->setActive(!infoOnly);
    if (m_btnChange) m_btnChange->setActive(!infoOnly);
    // Activity hides the tip for a pet not owned, while SetTabIndex hides it on other tabs through
    // its scale. Using two separate properties keeps one condition from undoing the other.
    if (m_btnTip) m_btnTip->setActive(!soul);
    if (m_btnGetSoul) m_btnGetSoul->setActive(soul);
    // The reply brings the reroll and lock prices, which onEnterXilian stores and draws.
    if (!infoOnly) PetRequests::onPetEnterXilian();
    // Forced, since m_tab may already name this tab; the early return would then skip the page
    // switch and the first drawing.
    SetTabIndex(PetTabType::PetInfo, true);
    // The order matters: opening the training tab ends by showing its feeding page, so the switch
    // to the evolution page has to come after it.
    if (m_open.isJinJie && !infoOnly) {
        SetTabIndex(PetTabType::PetTrain, true);
        onClickJinjie();
    }
}

// Null when the evolution page or its component is missing; callers test for it.
PetEvoWidght* PetDetailPopup::evoWidget() const {
    return m_evoPage ? m_evoPage->getComponent<PetEvoWidght>() : nullptr;
}

// Switches the two button sprites and the two pages together, so the pressed look always matches
// the page being shown.
void PetDetailPopup::showTrainPage(bool evolution) {
    auto look = [](engine::GameObject* button, bool pressed) {
        if (auto* sprite = button ? button->getComponent<gui::UISprite>() : nullptr)
            sprite->setSpriteName(pressed ? "tab_p" : "tab_n");
    };
    look(m_btnWeiyang, !evolution);
    look(m_btnJinjie, evolution);
    if (m_feedPage) m_feedPage->setActive(!evolution);
    if (m_evoPage) m_evoPage->setActive(evolution);
}

void PetDetailPopup::onClickWeiyang() {
    showTrainPage(false);
}

void PetDetailPopup::onClickJinjie() {
    showTrainPage(true);
    // Asked once per visit of the training tab; coming back to the page only redraws the level.
    if (m_isGetEvoInfo) {
        if (PetEvoWidght* widget = evoWidget()) widget->RefreshLevel();
        return;
    }
    // The flag is set only when a request has gone out, so a press that finds no pet can be
    // repeated. Leaving the tab clears it in SetTabIndex.
    if (const module_pet::PBPet* shown = pet()) {
        PetRequests::PetEvolutionInfo(shown->hero().pack_pos());
        m_isGetEvoInfo = true;
    }
}

// A pet not owned gives null without an error, since that is an expected view. Otherwise the team
// position is tried first and the pack position second, which also covers a team position where no
// pet is found. Only when both fail is it logged.
const module_pet::PBPet* PetDetailPopup::pet() const {
    if (m_open.petId > 0) return nullptr;
    const module_pet::PBPet* found = m_open.teamPos >= 0 ? Pets::getPetHeroByTeamPos(m_open.teamPos) : nullptr;
    if (!found && playerPets()) found = playerPets()->getPetHero(m_open.petPos);
    if (!found) engine::Log::error(" can not find pet Info");
    return found;
}

void PetDetailPopup::askEvolutionInfo() {
    PetEvoWidght* widget = evoWidget();
    // While the widget reports an evolution as sent, no further information is requested.
    if (widget && widget->IsSendPetEvo()) return;
    const module_pet::PBPet* shown = pet();
    if (shown) PetRequests::PetEvolutionInfo(shown->hero().pack_pos());
}

// Force passes the same-tab test but not the next one: an information-only view refuses the other
// tabs either way.
void PetDetailPopup::SetTabIndex(PetTabType index, bool force) {
    if (index == m_tab && !force) return;
    if (m_open.infoOnly() && index != PetTabType::PetInfo) return;
    if (index != PetTabType::PetTrain) m_isGetEvoInfo = false;
    m_tab = index;
    for (int i = 0; i < 4; ++i)
        if (m_pages[i]) m_pages[i]->setActive(static_cast<int>(index) == i);
    // The tip explains the rerolls: it shows on their tab alone.
    if (m_btnTip) m_btnTip->transform().setLocalScale(index == PetTabType::PetXilian ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
    // Draws the fields of the information, feeding and reroll pages whichever tab is open; the
    // talent page is drawn separately below.
    refresh();
    // The training tab opens on its feeding page on each visit, whichever of its pages was shown
    // last.
    if (index == PetTabType::PetTrain) onClickWeiyang();
    if (index == PetTabType::PetTalent) drawTalent();
}

// Kept apart from refresh, so a caller that wants the talents redrawn, such as the pet change
// handler, must call it as well.
void PetDetailPopup::drawTalent() {
    const module_pet::PBPet* shown = pet();
    if (!shown) return;
    auto heroes = table<app::hero_data::HeroConfig>();
    app::hero_data::HeroConfig::DataPtr record =
        heroes ? heroes->getHeroConfigData(shown->hero().base_info().hero_id()) : nullptr;
    if (!record) {
        engine::Log::error("pet talent: no hero record " + std::to_string(shown->hero().base_info().hero_id()));
        return;
    }
    // Index 3 is the talent page. The view is found through its interface, and a page without one
    // is simply not filled.
    IPetTalentView* view = m_pages[3] ? m_pages[3]->getComponentInChildren<IPetTalentView>(true) : nullptr;
    if (view) view->SetTalentDetails(record->seriesId, record->evolution);
}

void PetDetailPopup::refresh() {
    const module_pet::PBPet* shown = pet();
    // The owned pet's hero id wins; the id from the bundle serves the view of a pet not owned.
    const int petId = shown ? shown->hero().base_info().hero_id() : m_open.petId;
    // Neither an owned pet nor an id: the popup keeps what it last showed. pet() has already
    // logged the failure.
    if (!shown && m_open.petId <= 0) return;
    auto pets = table<PetConfig>();
    auto row = pets ? pets->getPetDetailById(petId) : nullptr;
    if (!row) {
        engine::Log::error(" can not find petId : " + std::to_string(petId));
        return;
    }
    if (m_name) m_name->setText(core::ConstDefine::GetColoredString(row->petName, row->petColor));
    loadPicture(row->BattleImg, m_petImage, m_petPicture, 0);
    loadPicture(row->BackImg, m_bgImage, m_bgPicture, 1);
    SetSkillContent(row->skillId);
    drawValues(petId, shown);
    if (!shown) return;  // the soul view has no feeding and no rerolls
    drawFeeding();
    const auto& xilian = shown->hero().pet_xi_lian();
    // The reroll data is checked step by step before it is indexed: the loop reads attr(0) to
    // attr(3), so the count must be exactly kAttrCount. A failed check is logged and skips the
    // rows, but the prices below are still drawn.
    if (!shown->hero().has_pet_xi_lian()) {
        engine::Log::error(" can not find pet_xi_lian");
    } else if (!xilian.has_attr_list()) {
        engine::Log::error(" PBClientPetXiLianAttr null");
    } else if (xilian.attr_list().attr_size() != PetDetailRules::kAttrCount) {
        engine::Log::error(" PBClientPetXiLianAttr attr count not 4");
    } else {
        // All four texts first: a missing property leaves every row as it was.
        std::array<std::string, 4> texts;
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i) {
            const auto& attr = xilian.attr_list().attr(i);
            std::optional<std::string> text = attrText(attr.attr_type(), attr.attr_value());
            if (text) texts[i] = *text; else complete = false;
        }
        // The flag is part of the condition, so after one missing text the loop does not run at
        // all.
        for (int i = 0; complete && i < 4; ++i) {
            if (m_attrLabels[i]) m_attrLabels[i]->setText(texts[i]);
            // The marks are drawn from m_rules at this point only, so a changed lock becomes
            // visible through a refresh.
            if (engine::Transform* lock = m_attrRows[i] ? m_attrRows[i]->transform().find("Lock") : nullptr)
                lock->gameObject()->setActive(m_rules.isLocked(i));
        }
    }
    if (m_lockPrice) m_lockPrice->setText(std::to_string(m_rules.lockPrice(m_lockGold)));
    if (m_xilianCost) {
        m_xilianCost->setText(std::to_string(m_silverCost) + " / " + std::to_string(m_goldCost));
    }
}

// An owned pet shows the fight values the server sent with it. Both sources fill the array in the
// order of kValuePaths; a missing hero record leaves the labels as they were.
void PetDetailPopup::drawValues(int petId, const module_pet::PBPet* shown) {
    std::array<std::int64_t, 5> values{};
    if (shown) {
        const auto& f = shown->hero().fight_info();
        values = {f.hp(), f.atk(), f.wuli_def(), f.fashu_def(), f.power()};
    } else {
        // A pet not owned shows its hero record's values.
        auto heroes = table<app::hero_data::HeroConfig>();
        app::hero_data::HeroConfig::DataPtr record =
            heroes ? heroes->getHeroConfigData(petId) : nullptr;
        if (!record) {
            engine::Log::error("pet " + std::to_string(petId) + ": no hero record for its values");
            return;
        }
        values = {record->hp, record->atk, record->wuliDef, record->fashuDef, record->power};
    }
    for (int i = 0; i < 5; ++i)
        if (m_values[i]) m_values[i]->setText(std::to_string(values[i]));
}

// m_lastLevel remembers the level drawn last, and a negative value means nothing has been drawn
// yet. The first drawing sets the bar directly and later ones animate it, so opening the popup
// does not look like a level gained.
void PetDetailPopup::drawFeeding() {
    const module_pet::PBPet* shown = pet();
    if (!shown) return;
    const auto& base = shown->hero().base_info();
    const int level = base.hero_level();
    auto pets = table<PetConfig>();
    auto row = pets ? pets->getPetDetailById(base.hero_id()) : nullptr;
    if (!row) {
        engine::Log::error(" can not find petId : " + std::to_string(base.hero_id()));
        return;
    }
    if (m_level) m_level->setText(core::LanguageUtil::Get("PetDetailPopup_Level", {std::to_string(level)}));
    if (m_feedName) {
        m_feedName->setText(core::ConstDefine::GetColoredString(
            row->petName + core::LanguageUtil::Get("HeroTeamPopup_RoleLevel", {std::to_string(level)}), row->petColor));
    }
    // Kept in a member because onEat compares against the same amount, so the cost shown and the
    // cost checked agree.
    if (playerPets()) m_eatXinji = playerPets()->PerCostXinji();
    if (m_cost) m_cost->setText(PetDetailRules::costText(app::PlayerData::Instance().xinjiExp, m_eatXinji));
    auto exp = table<PetExpConfig>();
    const std::int64_t value = base.hero_exp();
    // Rows are keyed by the level they lead to. If the highest row is 60, a pet at level 60 asks
    // for 61, finds none and is treated as finished.
    if (!exp || !exp->getPetExpByLevel(level + 1)) {
        // The last level: a full bar. Reaching it is a rise like any other.
        if (m_lastLevel >= 0 && level != m_lastLevel) playLevelUp();
        if (m_expBar) m_expBar->setValue(value, value);
        if (m_exp) m_exp->setText(numOfNum(value, value));
        m_lastLevel = level;
        return;
    }
    // Level 1 may have no row, since no step leads to it. For a higher level a missing row is
    // logged, and the bar and its numbers stay as they were, though the level labels above are
    // already updated.
    if (!exp->getPetExpByLevel(level) && level > 1) {
        engine::Log::error(" the level is Errow : " + std::to_string(level));
        return;
    }
    // The amount needed comes with the pet from the server; the table only tells whether a further
    // level exists.
    const std::int64_t total = shown->upgrade_exp();
    if (m_lastLevel < 0) {
        m_lastLevel = level;
        if (m_expBar) m_expBar->setValue(value, total);
    } else {
        // From level 7 to 9 this is 2, which the bar receives as the number of levels to pass. A
        // lower level, as after a change to another pet, is handed on as 0.
        const int gained = level - m_lastLevel;
        if (gained != 0) {
            m_lastLevel = level;
            playLevelUp();
        }
        if (m_expBar) m_expBar->scrollTo(value, total, std::max(gained, 0), 0);
    }
    if (m_exp) m_exp->setText(numOfNum(value, total));
}

void PetDetailPopup::playLevelUp() {
    if (m_levelUpEffect) return;  // one at a time
    // Without an effect root the effect is placed on the popup itself.
    m_levelUpEffect = ui::placeUIEffect(kLevelUpEffect, m_effectRoot ? m_effectRoot : gameObject(), kLevelUpSeconds);
}

void PetDetailPopup::onFeedResult(const core::BundlePtr& bundle) {
    // Redrawn before the amount is checked, so the bar and the cost are current even when no
    // number can float.
    drawFeeding();
    // The server sends the new total; the handler works out the gain, which is what floats.
    const char* key = bundle && bundle->contains("gain") ? "gain" : "exp";
    // -1 marks a missing amount and leads to the error below; 0 is a valid amount and is shown.
    const int amount = bundle && bundle->contains(key) ? bundle->getValue<int>(key) : -1;
    const int critical = bundle ? bundle->getValue<int>("parm") : 0;
    if (amount < 0) {
        engine::Log::error("the addExp is Error , addExp :  " + std::to_string(amount));
        return;
    }
    showAmount(amount, critical > 0);
}

// Works on a copy of the hidden template, so quick feedings each get their own floating number.
// One timer shows the copy and starts its rise, a second one removes it.
void PetDetailPopup::showAmount(int amount, bool critical) {
    if (!m_amount) return;
    engine::GameObject* copy = engine::instantiate(*m_amount, m_amount->transform().parent()->gameObject());
    if (!copy) return;
    const engine::Vec3 at = m_amount->transform().localPosition();
    copy->transform().setLocalPosition(at);
    copy->transform().setLocalRotation(m_amount->transform().localRotation());
    copy->transform().setLocalScale(m_amount->transform().localScale());
    const std::string digits = std::to_string(amount);
    // The timers hold a reference they can test instead of a bare pointer, because the copy may be
    // destroyed, for instance with the popup, before they fire.
    engine::Ref<engine::GameObject> shown(copy);
    script::FTimer::addTimer(static_cast<float>(kAmountDelay), *copy, [shown, digits, critical, at] {
        if (!shown) return;
        shown->setActive(true);
        for (int i = 0; i < kAmountDigits; ++i) {
            engine::Transform* d = shown->transform().find("Digit" + std::to_string(i));
            if (!d) continue;
            // One sprite per digit from the left: 250 sets Digit0 to "bao_2", Digit1 to "bao_5"
            // and Digit2 to "bao_0", and hides the remaining ones.
            const bool used = i < static_cast<int>(digits.size());
            d->gameObject()->setActive(used);
            if (auto* sprite = d->gameObject()->getComponent<gui::UISprite>(); used && sprite)
                sprite->setSpriteName("bao_" + digits.substr(static_cast<std::size_t>(i), 1));
        }
        if (engine::Transform* bao = shown->transform().find("BaoJi")) bao->gameObject()->setActive(critical);
        // Starts kAmountRise below the template's place and moves up to it.
        shown->transform().setLocalPosition({at.x, at.y - kAmountRise, at.z});
        gui::TweenPosition::Begin(*shown, kAmountSeconds, at);
    });
    // Counted from the same moment as the first timer, so the delay is included and the copy goes
    // when its rise is due to end.
    script::FTimer::addTimer(static_cast<float>(kAmountDelay + kAmountSeconds), *copy, [shown] {
        if (!shown) return;
        shown->setActive(false);
        engine::destroy(shown.get());
    });
}

void PetDetailPopup::SetSkillContent(int skillId) {
    auto skills = table<app::hero_data::SkillDescConfig>();
    app::hero_data::SkillDescConfig::DataPtr skill = skills ? skills->getSkill(skillId) : nullptr;
    // An unknown skill leaves the earlier title, text and icon in place.
    if (!skill) {
        engine::Log::error("can not find pet skill , skillId :  " + std::to_string(skillId));
        return;
    }
    // Only logged: a skill with an unexpected type is still shown, without a prefix.
    if (skill->skillType < 1 || skill->skillType > 3)
        engine::Log::error("skill_desc_config skill type error, skillId " + std::to_string(skillId));
    // The kind's text table entry ends without a space, which the table trims.
    const std::string prefix = PetDetailRules::skillPrefix(skill->skillType);
    if (m_skillTitle) m_skillTitle->setText(prefix.empty() ? skill->skillName : prefix + " " + skill->skillName);
    if (m_skillDesc) m_skillDesc->setText(skill->skillDesc);
    // refresh comes here often. An icon already held is not taken a second time, because only one
    // release follows for it.
    if (!assets::IconAtlas::isInstance() || skill->skillIcon == m_skillIconPath) return;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (!m_skillIconPath.empty()) atlas.releaseItem(m_skillIconPath);
    // The path is emptied on release and set again only after getItem succeeds, so a non-empty
    // path means exactly one item is held.
    m_skillIconPath.clear();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (m_skillIcon && atlas.getItem(skill->skillIcon, material, uv)) {
        m_skillIcon->setMaterial(material);
        m_skillIcon->setUvRect(uv);
        m_skillIconPath = skill->skillIcon;
    }
}

// Here `which` names the slot: 0 for the pet, 1 for the background.
void PetDetailPopup::loadPicture(const std::string& name, std::string& loaded, gui::UITexture* target, int which) {
    if (!target || name == loaded) return;
    // Noted when the load is asked for, not when it arrives, so further refreshes in between do
    // not start the same load again.
    loaded = name;
    // The picture arrives later; a screen gone by then hands it back at once.
    assets::TextureLoader::Load<engine::Ref<PetDetailPopup>>(
        name,
        [which](std::shared_ptr<engine::Texture2D> texture, engine::Ref<PetDetailPopup> self) {
            if (!texture) return;
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->showPicture(which, std::move(texture));
        },
        engine::Ref<PetDetailPopup>(this));
}

// Each slot owns its texture: the one it held is unloaded before the new one takes its place. The
// texture is kept even without a widget to show it, so that onDestroy can give it back.
void PetDetailPopup::showPicture(int which, std::shared_ptr<engine::Texture2D> texture) {
    gui::UITexture* target = which == 0 ? m_petPicture : m_bgPicture;
    if (m_pictures[which]) assets::TextureLoader::Unload(m_pictures[which]);
    m_pictures[which] = texture;
    if (target) target->setMainTexture(texture);
}

// Gives back what showPicture and SetSkillContent still hold. The atlas may already be gone at
// this point, so it is tested first; the emptied path and slots keep a second pass from releasing
// twice.
void PetDetailPopup::onDestroy() {
    for (auto& texture : m_pictures) {
        if (texture) assets::TextureLoader::Unload(texture);
        texture.reset();
    }
    if (!m_skillIconPath.empty() && assets::IconAtlas::isInstance())
        assets::IconAtlas::Instance().releaseItem(m_skillIconPath);
    m_skillIconPath.clear();
    PanelBase::onDestroy();
}

void PetDetailPopup::onEnterXilian(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_pet::PBMsgEnterPetXiLianRes>>("Res") : nullptr;
    if (!res) {
        engine::Log::error(" can not find PBMsgEnterPetXiLianRes");
        return;
    }
    m_enteredXilian = true;
    m_silverCost = res->xi_lian_consume_silver();
    m_goldCost = res->xi_lian_consume_gold();
    // Stored by number of locks, first price for one lock and third for three, which is how
    // lockPrice indexes them.
    m_lockGold = {res->lock1_gold(), res->lock2_gold(), res->lock3_gold()};
    // The prices usually arrive after the first drawing, so the labels are drawn again.
    refresh();
}

// Nothing is redrawn here: after the request, PET_ADDEXP_NOTIFY brings the result to onFeedResult.
void PetDetailPopup::onEat() {
    const module_pet::PBPet* shown = pet();
    if (!shown || m_open.infoOnly()) return;
    // Holding exactly the cost passes, in line with the green text of costText. With less, the
    // popup for kFeedItemSource opens and no request is sent.
    if (app::PlayerData::Instance().xinjiExp < m_eatXinji) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", kFeedItemSource);
        ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
        return;
    }
    PetRequests::onPetEat(shown->hero().pack_pos(), m_eatGuard);
}

// A refused press changes no lock and shows a toast; an accepted one redraws, since both the lock
// marks and the lock price depend on it.
void PetDetailPopup::onXilianAttrSelect(int index) {
    if (!m_rules.toggleLock(index)) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("PetDetailPopup_Xilian_Attr_NotSelect"), 0.8f), 0);
        return;
    }
    refresh();
}

// Type 1 comes from the silver button and 2 from the gold one. The locked rows go along with the
// request, and PET_XILIAN_RES triggers the redraw.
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

// Without a pet object there is nothing to listen to. The handlers capture a reference that they
// test, so an event after this component is gone does nothing.
void PetDragManager::start() {
    if (!mGoPet) return;
    gui::UIEventListener* listener = gui::UIEventListener::Get(*mGoPet);
    engine::Ref<PetDragManager> self(this);
    m_subs += listener->subscribeDrag([self](engine::GameObject& go, engine::Vec2 delta) {
        if (!self) return;
        // The drag itself has no limits: the object follows the pointer past the edges and is
        // brought back on release. Its depth z is kept.
        const engine::Vec3 p = go.transform().localPosition();
        go.transform().setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
    }, this);
    m_subs += listener->subscribePress([self](engine::GameObject&, bool down) {
        // Presses arrive for both down and up; only the up ends a drag.
        if (self && !down) self->onRelease();
    }, this);
}

void PetDragManager::onEnable() {
    // Puts the pet back at its fixed starting place on each enabling, so an earlier drag does not
    // carry over.
    if (mGoPet) mGoPet->transform().setLocalPosition({86, 289, 0});
}

// Brings each axis back to its edge on its own and returns whether a return movement was needed.
// With edges at -100 and 100, a release at x 130 moves back to x 100 and keeps y if that is within
// its range; a release exactly on an edge does nothing.
bool PetDragManager::onRelease() {
    if (!mGoPet) return false;
    engine::Vec3 p = mGoPet->transform().localPosition();
    if (p.x > _RightEdge) {
        p.x = _RightEdge;
        reTween = true;
    } else if (p.x < _LeftEdge) {
        p.x = _LeftEdge;
        reTween = true;
    }
    if (p.y > _TopEdge) {
        p.y = _TopEdge;
        reTween = true;
    } else if (p.y < _BottomEdge) {
        p.y = _BottomEdge;
        reTween = true;
    }
    if (!reTween) return false;
    // Finish callbacks on the returned tween are dropped, so none runs when the pet has come back.
    if (gui::TweenPosition* tween = gui::TweenPosition::Begin(*mGoPet, kSpringSeconds, p)) tween->onFinished.clear();
    // The flag is a member and outlives this call; left set, it would start a tween on the next
    // release even inside the edges.
    reTween = false;
    return true;
}

// Exposes the pet object as a reference and the edges as plain values, each under its member's
// name. The drag code depends on these five fields.
void PetDragManager::describe(engine::Fields& f) {
    f.ref("mGoPet", &PetDragManager::mGoPet)
        .value("_LeftEdge", &PetDragManager::_LeftEdge)
        .value("_RightEdge", &PetDragManager::_RightEdge)
        .value("_TopEdge", &PetDragManager::_TopEdge)
        .value("_BottomEdge", &PetDragManager::_BottomEdge);
}

// Registers the component types of the whole wardrobe feature, not just this popup's, each under
// its class name as text. The spelling has to stay exact, including names such as "PetEvoWidght".
void registerWardrobeComponents() {
    engine::ComponentTypes::add<PetDetailPopup>("PetDetailPopup");
    engine::ComponentTypes::add<PetChangePopup>("PetChangePopup");
    engine::ComponentTypes::add<PetEvoWidght>("PetEvoWidght");
    engine::ComponentTypes::add<PetDragManager>("PetDragManager");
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

}  // namespace features::wardrobe
