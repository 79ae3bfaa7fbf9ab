/*
 * Draws the page on which a pet evolves into its next form, and sends the evolution. InitInfos
 * takes the bundle with the server's information, fills the columns for the current and the next
 * form, and leaves three results behind: the pet position, the conditions in m_rules and the two
 * sides for the result popup. onClickEvo decides from those stored conditions without reading the
 * bundle again, so the information has to be drawn before a click means anything. onEvolution
 * plays the result effect, hands both sides to the popup and asks for fresh information about the
 * same position.
 */
#include "features/wardrobe/pet_evo_widget.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_talent_config.h"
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
#include "gui/sprite.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::wardrobe {

namespace {

// Null when the child is missing and also when it carries no label, so callers test the result
// before use. The root itself must not be null.
gui::UILabel* labelAt(engine::GameObject* root, std::string_view path) {
    engine::Transform* t = root->transform().find(path);
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.5f), 0);
}

// The value pairs' label names, in their order: attack, physical and magic defence, hit points.
constexpr std::array<const char*, 4> kValueNames = {"Atk", "WuliDef", "FashuDef", "Hp"};

// The pet's hero record, or null with the log line.
app::hero_data::HeroConfig::DataPtr heroRecordOf(const module_pet::PBPet& pet) {
    // A missing config manager, a missing hero config and an unknown hero id all end in the same
    // null and the same log line.
    const int heroId = pet.hero().base_info().hero_id();
    auto heroes = config::ProtoManager::isInstance()
                      ? config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>()
                      : nullptr;
    app::hero_data::HeroConfig::DataPtr record =
        heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    if (!record) engine::Log::error(" the HeroId is Errow :  " + std::to_string(heroId));
    return record;
}

}  // namespace

PetEvoCheck PetEvoRules::check() const {
    // The first unmet condition wins, so a pet short of both level and silver reports only the
    // level. Silver comes last, which means its purchase offer appears only when nothing else is
    // in the way.
    if (!levelEnough) return PetEvoCheck::LevelShort;
    if (!materialEnough) return PetEvoCheck::MaterialShort;
    if (!silverEnough) return PetEvoCheck::SilverShort;
    return PetEvoCheck::Send;
}

int PetEvoRules::countBackgroundWidth(int labelWidth) {
    // The background follows the printed text with 8 units to spare, up to a limit: a label 60
    // wide gives 68, one 140 wide gives 100.
    return labelWidth <= 100 ? labelWidth + 8 : 100;
}

void PetEvoWidght::start() {
    // InitInfos looks up the same "BtnEvo" path to enable and highlight the button, so renaming
    // the child means changing both places.
    if (engine::Transform* button = gameObject()->transform().find("BtnEvo")) {
        if (auto* b = button->gameObject()->getComponent<gui::UIButton>()) {
            m_subs += b->onClicked.subscribe([this] { onClickEvo(); }, this);
        }
    }
}

void PetEvoWidght::InitInfos(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // Stored before the pet is looked up, because RefreshLevel, the evolution request and the
    // follow-up information request all use this position later.
    mPetPos = bundle->getValue<int>("PetPos");
    const module_pet::PBPet* pet = playerPets() ? playerPets()->getPetHero(mPetPos) : nullptr;
    if (pet == nullptr) {
        // An information for a position that holds no pet shows nothing.
        engine::Log::warning("pet evolution: no pet at " + std::to_string(mPetPos));
        return;
    }
    // Kept for the next form's lookup further down. That lookup needs no null test of its own,
    // since a record from heroRecordOf already implies that this config was found.
    auto heroes = config::ProtoManager::isInstance()
                      ? config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>()
                      : nullptr;
    app::hero_data::HeroConfig::DataPtr record = heroRecordOf(*pet);
    if (!record) return;
    const int level = pet->hero().base_info().hero_level();
    const int needLevel = bundle->getValue<int>("nLevel");
    m_isMax = bundle->getValue<bool>("IsMax");
    // This uses the level sent in the bundle, not the record's evoLevel, and it is the only level
    // condition that onClickEvo sees.
    m_rules.levelEnough = level >= needLevel;
    gui::UILabel* levelName = labelAt(gameObject(), "LevelName");
    // The level the evolution asks for, as the level line's second number.
    if (levelName)
        levelName->setText(core::LanguageUtil::Get("Ranks_Property_Level", {std::to_string(record->evoLevel)}));
    // The current form's column: its evolution and values.
    const auto& fight = pet->hero().fight_info();
    const std::string atkName = core::LanguageUtil::Get(record->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC");
    setText("CurEvo", core::LanguageUtil::Get("HeroEvoPopup_CurEvo", {std::to_string(record->evolution)}));
    setText("AtkName1", atkName);
    setText("AtkName2", atkName);
    // The order has to match kValueNames, and the gains below repeat it: the loops pair label and
    // number by index alone. The labels are "Atk1" to "Hp1" here and "Atk2" to "Hp2" for the next
    // form.
    const std::array<std::int64_t, 4> now = {fight.atk(), fight.wuli_def(), fight.fashu_def(), fight.hp()};
    for (std::size_t i = 0; i < kValueNames.size(); ++i)
        setText(std::string(kValueNames[i]) + "1", std::to_string(now[i]));
    // The result popup's left side: the pet as it stands.
    mInfoData1 = PetEvoSide{};
    mInfoData1.heroId = pet->hero().base_info().hero_id();
    mInfoData1.evolution = record->evolution;
    mInfoData1.atk = static_cast<int>(fight.atk());
    mInfoData1.atkName = atkName;
    mInfoData1.hp = static_cast<int>(fight.hp());
    mInfoData1.wuliDef = static_cast<int>(fight.wuli_def());
    mInfoData1.fashuDef = static_cast<int>(fight.fashu_def());
    mInfoData1.power = static_cast<int>(fight.power());
    gui::UILabel* cost = labelAt(gameObject(), "Cost");
    gui::UILabel* levelLine = labelAt(gameObject(), "LevelLine");
    gui::UILabel* count = labelAt(gameObject(), "Material");
    gui::UILabel* talent = labelAt(gameObject(), "Talent");
    gui::UILabel* talentTitle = labelAt(gameObject(), "TalentTitle");
    engine::Transform* tip = gameObject()->transform().find("Tip");
    engine::Transform* button = gameObject()->transform().find("BtnEvo");
    auto* evolve = button ? button->gameObject()->getComponent<gui::UIButton>() : nullptr;
    if (m_isMax) {
        // The last form: nothing to show of a next one, and the button stays in place unusable.
        if (tip) tip->gameObject()->setActive(false);
        if (cost) cost->setText("0");
        if (levelLine) levelLine->setText("");
        // The empty text is also a mark: RefreshLevel reads it to recognise the last form and
        // keeps the level line blank.
        if (levelName) levelName->setText("");
        setText("NextEvo", "");
        for (const char* name : kValueNames) setText(std::string(name) + "2", "");
        if (count) {
            count->setText("");
            count->gameObject()->setActive(false);
        }
        if (m_card) m_card->gameObject()->setActive(false);
        if (talent) talent->setText(core::LanguageUtil::Get("HeroDetail_Talent_None"));
        if (talentTitle) talentTitle->setText("");
        if (evolve) evolve->setIsEnabled(false);
        // Removes a highlight left from an earlier form; no button is needed for that.
        setHighlight(false, nullptr);
        return;
    }
    // Undoes the disabling above when the same widget goes from a last form to a pet that can
    // still evolve.
    if (evolve) evolve->setIsEnabled(true);
    // The next form's column: the current values plus the server's gains.
    auto gains = bundle->getValue<std::shared_ptr<const module_hero::PBHeroFightInfo>>("Info");
    // Without gains in the bundle the array is all zeros, and the next column then repeats the
    // current values. With an attack of 1200 and a gain of 300 it shows 1500.
    const std::array<std::int64_t, 4> gain = gains ? std::array<std::int64_t, 4>{gains->atk(), gains->wuli_def(), gains->fashu_def(), gains->hp()}
                                                   : std::array<std::int64_t, 4>{};
    // The result popup's right side: the next form with the gains added.
    mInfoData2 = mInfoData1;
    // The copy has already brought over the attack's name and the current values, so only the id,
    // the evolution and the gains change from here.
    mInfoData2.heroId = record->nextHeroId;
    mInfoData2.evolution = record->evolution + 1;
    if (gains) {
        mInfoData2.atk += static_cast<int>(gains->atk());
        mInfoData2.fashuDef += static_cast<int>(gains->fashu_def());
        mInfoData2.wuliDef += static_cast<int>(gains->wuli_def());
        mInfoData2.hp += static_cast<int>(gains->hp());
        mInfoData2.power += static_cast<int>(gains->power());
    }
    setText("NextEvo", core::LanguageUtil::Get("HeroEvoPopup_NextEvo", {std::to_string(record->evolution + 1)}));
    for (std::size_t i = 0; i < kValueNames.size(); ++i)
        setText(std::string(kValueNames[i]) + "2", std::to_string(now[i] + gain[i]));
    // The next form's talent.
    app::hero_data::HeroConfig::DataPtr next =
        record->nextHeroId > 0 ? heroes->getHeroConfigData(record->nextHeroId) : nullptr;
    if (next && next->talentId > 0) {
        auto talents =
            config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
        auto row = talents ? talents->getHeroTalentData(next->talentId) : nullptr;
        if (!row) {
            engine::Log::error("can not find HeroTalent by talentId : " + std::to_string(next->talentId));
            return;
        }
        if (talent) talent->setText(core::LanguageUtil::Get("HeroDetail_Talent_Des", {row->talentName, row->desc}));
        if (talentTitle) talentTitle->setText(row->talentName);
    }
    const int silver = bundle->getValue<int>("TongQian");
    m_rules.silverEnough = app::PlayerData::Instance().silver >= silver;
    if (cost) cost->setText(core::LanguageUtil::CompressNumber(silver));
    // The server's level decides the click; the hero record's evolution level colours the level
    // line and lights the button.
    const bool recordLevelEnough = level >= record->evoLevel;
    // The two levels can differ. With a pet at 40, "nLevel" 40 and evoLevel 45, the line is red
    // and the button unlit, yet a click passes the level condition.
    drawLevelLine(levelLine, level, record->evoLevel);
    // Has to run before setHighlight, because it sets materialEnough for this information.
    drawMaterial(bundle->getValue<std::vector<module_hero::PBHeroEvoStuff>>("StuffList"), count, tip);
    setHighlight(recordLevelEnough && m_rules.materialEnough && m_rules.silverEnough,
                 button ? button->gameObject() : nullptr);
}

void PetEvoWidght::setText(const std::string& path, const std::string& text) {
    // A path without a label is skipped silently, so a template may leave out a column entry.
    if (gui::UILabel* label = labelAt(gameObject(), path)) label->setText(text);
}

void PetEvoWidght::drawLevelLine(gui::UILabel* line, int level, int evoLevel) {
    if (!line) return;
    // Reaching the level exactly counts as enough: 40 of 40 is green, 39 of 40 is red.
    line->setText(std::string(level >= evoLevel ? "[16a117]" : "[ec3f3f]") +
                  core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(level), std::to_string(evoLevel)}));
}

// Redraws the level line alone from the pet's present level, without a new bundle. m_rules and the
// highlight stay as InitInfos last set them.
void PetEvoWidght::RefreshLevel() {
    const module_pet::PBPet* pet = playerPets() ? playerPets()->getPetHero(mPetPos) : nullptr;
    if (pet == nullptr) return;
    app::hero_data::HeroConfig::DataPtr record = heroRecordOf(*pet);
    if (!record) return;
    gui::UILabel* levelName = labelAt(gameObject(), "LevelName");
    gui::UILabel* levelLine = labelAt(gameObject(), "LevelLine");
    // The last form shows no level line.
    if (!levelName || levelName->text().empty()) {
        if (levelLine) levelLine->setText("");
        return;
    }
    drawLevelLine(levelLine, pet->hero().base_info().hero_level(), record->evoLevel);
}

void PetEvoWidght::drawMaterial(const std::vector<module_hero::PBHeroEvoStuff>& stuff, gui::UILabel* count,
                                engine::Transform* tip) {
    if (stuff.empty()) {
        // An evolution that lists no material counts as satisfied, so neither the click nor the
        // highlight is held back by it.
        m_rules.materialEnough = true;
        if (m_card) m_card->gameObject()->setActive(false);
        if (tip) tip->gameObject()->setActive(false);
        if (count) count->setText("");
        return;
    }
    // Only the first material counts; the player holds it as souls.
    const int id = stuff[0].props_info().props_info_id();
    const int need = stuff[0].need_num();
    // The card is created once and kept; later calls only give it the new item. Position, scale,
    // layer and depth are therefore set at creation alone.
    if (!m_card) {
        engine::Transform* root = gameObject()->transform().find("CardRoot");
        if (ui::CardBase* card = ui::CardCreater::CreateCard(id, id, kSoulPropsType)) {
            // Without a "CardRoot" child the card hangs directly under the widget.
            card->transform().setParent(root ? root : &gameObject()->transform(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            card->gameObject()->setLayer(gameObject()->layer());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            m_card = engine::Ref<ui::CardBase>(card);
        }
    } else if (auto maker = ui::CardCreater::installed()) {
        maker->setItem(*m_card, id, true);
    }
    // Needed for a reused card, which the last form or an empty material list may have hidden.
    if (m_card) m_card->gameObject()->setActive(true);
    const int held = app::PlayerData::Instance().getSoulNumBySoulId(id);
    m_rules.materialEnough = held >= need;
    // A need of 0 is met even with no souls held (0 >= 0), so the tip takes the place of the
    // count.
    if (need < 1) {
        if (tip) tip->gameObject()->setActive(true);
        if (count) count->gameObject()->setActive(false);
        return;
    }
    if (tip) tip->gameObject()->setActive(false);
    if (!count) return;
    count->gameObject()->setActive(true);
    count->setText(std::string(m_rules.materialEnough ? "[00d400]" : "[ec3f3f]") +
                   core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(held), std::to_string(need)}));
    // The width is measured after setText, since it depends on the text just written.
    if (engine::Transform* bg = gameObject()->transform().find("MaterialBg"))
        if (auto* sprite = bg->gameObject()->getComponent<gui::UISprite>())
            sprite->setWidth(PetEvoRules::countBackgroundWidth(static_cast<int>(count->printedSize().x)));
}

PetEvoCheck PetEvoWidght::onClickEvo() {
    // The last form is answered before m_rules is asked: InitInfos returns early for it and leaves
    // the silver and material conditions from an earlier drawing.
    const PetEvoCheck check = m_isMax ? PetEvoCheck::LevelShort : m_rules.check();
    switch (check) {
        case PetEvoCheck::LevelShort: toast("Hero_EvolutionOverflow"); break;
        case PetEvoCheck::MaterialShort: toast("Hero_EvolutionMaterial"); break;
        case PetEvoCheck::SilverShort: {
            auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Hero_EvolutionSilver"), true);
            alert->labelOK = core::LanguageUtil::Get("Hero_EvolutiontoZC");
            // Confirming only asks for the silver purchase information; the evolution is not sent
            // and needs another click.
            alert->setOKHandler<int>(
                [](int) { net::NetGameRequest(net::NetManager::Instance()).RequestBuyMoneyInfo(1); }, 0);
            ui::PanelManager::Instance().ShowAlert(alert);
            break;
        }
        // The guard goes along with the request and is released in onEvolution once the effect's
        // time has passed.
        case PetEvoCheck::Send: PetRequests::PetEvolution(mPetPos, m_guard); break;
    }
    return check;
}

void PetEvoWidght::setHighlight(bool on, engine::GameObject* button) {
    if (!on) {
        if (m_highlight) engine::destroyNow(m_highlight.get());
        // Cleared after the destruction so that the next call with on set places a new effect.
        m_highlight = nullptr;
        return;
    }
    // Repeated calls keep the one effect already there, so redrawing the page does not stack
    // highlights.
    if (!m_highlight) m_highlight = ui::placeUIEffect(kHighlightEffect, button, 0);
}

void PetEvoWidght::onEvolution(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // The result shows for 0.8 s; then the guard opens, the result popup opens and the next
    // form's information is asked.
    ui::placeUIEffect(kResultEffect, gameObject(), kResultSeconds);
    core::DelayCall* delay = core::DelayCall::Begin(gameObject(), kResultSeconds);
    // The widget can be destroyed while the delay runs; the callback tests this reference before
    // touching any member.
    engine::Ref<PetEvoWidght> self(this);
    delay->callback = [self] {
        if (!self) return;
        self->m_guard.release();
        // Both sides go to the popup before the next information is asked, because InitInfos
        // overwrites them with the new form's values.
        if (const auto& show = petHooks().showEvolutionResult) show(self->mInfoData1, self->mInfoData2);
        else engine::Log::error("pet evolution: no result popup is installed");
        PetRequests::PetEvolutionInfo(self->mPetPos);
    };
}

}  // namespace features::wardrobe
