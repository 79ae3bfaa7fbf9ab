/*
 * Builds the rows of pets a team position can be given and switches the popup between that list
 * and the fragment page. The bundle sets the team position and tab, SetTabIndex shows one page and
 * hides the other, and refresh then rebuilds the rows from PetListPage::rowsFor, which reads the
 * player's pets and the hero records anew. A press on a row's button sends a request and leaves
 * the list as it is; the later change notice closes the popup. A finished combine passes through
 * the obtain display, whose callback leads back here by way of the main menu.
 */
#include "features/wardrobe/pet_change_popup.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "core/msg_id.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/callback.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/wardrobe/pet_requests.h"
#include "features/wardrobe/pets.h"
#include "gui/markup_escape.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::wardrobe {

namespace {

// Null when the table manager is not up, the table is missing or the id has no record; callers
// test for it.
app::hero_data::HeroConfig::DataPtr heroRow(int heroId) {
    if (!config::ProtoManager::isInstance()) return nullptr;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    return heroes ? heroes->getHeroConfigData(heroId) : nullptr;
}

// Goes from pack position to team position, then to the hero standing there and its record, which
// gives the name and colour. A negative team position means nobody carries the pet, and the result
// is empty.
std::string userOf(const Pets& pets, int packPos) {
    const int teamPos = pets.GetTeamPosByPackPos(packPos);
    if (teamPos < 0) return {};
    const app::PlayerData& player = app::PlayerData::Instance();
    const module_hero::PBHero* hero = player.heroAtTeamIndex(teamPos);
    if (hero == nullptr) return {};
    app::hero_data::HeroConfig::DataPtr row = heroRow(hero->base_info().hero_id());
    // The lead is the player: the role name (from the server) as plain text.
    const std::string name = teamPos == 0 ? gui::escapeMarkup(player.roleName) : (row ? row->heroName : "");
    return core::ConstDefine::GetColoredString(name, row ? row->color : 0);
}

}  // namespace

std::vector<PetRow> PetListPage::rowsFor(int teamPos) {
    std::vector<PetRow> rows;
    Pets* pets = playerPets().get();
    if (!pets) return rows;
    const int own = pets->GetPetPackPos(teamPos);
    // The colour is a sort key but not part of a drawn row, so it travels beside the row until the
    // sorting is done.
    struct Keyed {
        PetRow row;
        int color;
    };
    std::vector<Keyed> keyed;
    for (const auto& [packPos, pet] : pets->pets()) {
        // Compared by pack position, not by pet id, so another pet of the same kind stays in the
        // list.
        if (packPos == own) continue;
        PetRow row;
        row.packPos = packPos;
        row.petId = pet.hero().base_info().hero_id();
        row.level = pet.hero().base_info().hero_level();
        row.user = userOf(*pets, packPos);
        app::hero_data::HeroConfig::DataPtr hero = heroRow(row.petId);
        if (hero) row.name = core::ConstDefine::GetColoredString(hero->heroName, hero->color);
        keyed.push_back({row, hero ? hero->color : 0});  // a missing record compares equal
    }
    // Colour, then level, highest first; the pack position keeps the order strict.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Example: colour 4, level 10 at pack 7, the same at pack 3, and colour 5, level 1 at pack
        // 9 come out as packs 9, 3, 7.
        if (a.color != b.color) return a.color > b.color;
        if (a.row.level != b.row.level) return a.row.level > b.row.level;
        return a.row.packPos < b.row.packPos;
    });
    for (Keyed& k : keyed) rows.push_back(std::move(k.row));
    return rows;
}

void PetChangePopup::bindWidgets() {
    m_grid = bindObject("offset/List/Grid");
    m_rowTemplate = bindObject("offset/List/RowTemplate");
    m_btnClose = bindObject("offset/BtnClose");
    m_list = bindObject("offset/List");
    m_tabList = bindObject("offset/Tabs/TabList");
    m_tabFragment = bindObject("offset/Tabs/TabFragment");
    m_fragment = bindObject("offset/Fragment");
    m_btnMelt = bindObject("offset/BtnMelt");
    // The template is only copied by refresh; hidden, it does not show as a row of its own.
    if (m_rowTemplate) m_rowTemplate->setActive(false);
}

void PetChangePopup::bindEvents() {
    onClick(m_btnClose, [this] { close(); });
    subscribe(core::MsgID::PET_CHANGE_NOTIFY, [this](int32_t, const core::BundlePtr&) {
        if (m_tab == PetTabIndex::PetList) close();
    });
    onClick(m_tabList, [this] { SetTabIndex(PetTabIndex::PetList); });
    onClick(m_tabFragment, [this] { SetTabIndex(PetTabIndex::Fragment); });
    // Into the smithy, melting pets.
    onClick(m_btnMelt, [] {
        // The mode is set before the panel changes; without the hook the smithy is still opened.
        if (petHooks().setSmithMeltPet) petHooks().setSmithMeltPet();
        ui::PanelManager::Instance().ChangePanel("panels/SmithyPanel");
    });
    subscribe(core::MsgID::SOUL_COMBINE_FINISHED,
              [this](int32_t, const core::BundlePtr& bundle) { onSoulCombined(bundle); });
    // The fragment page in its pet mode refreshes itself on the soul bag's changes and on
    // combines, from its first showing on.
}

// Choosing the tab already shown is not skipped: refreshPanel relies on this call to redraw. For
// the fragment tab the refresh only clears the rows.
void PetChangePopup::SetTabIndex(PetTabIndex tab) {
    m_tab = tab;
    if (m_list) m_list->setActive(tab == PetTabIndex::PetList);
    // The fragment page builds itself the first time it is shown.
    if (ui::PageBase* page = m_fragment ? m_fragment->getComponent<ui::PageBase>() : nullptr)
        page->SetVisiable(tab == PetTabIndex::Fragment);
    refresh();
}

void PetChangePopup::onSoulCombined(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBMsgHeroComposeRes>>("res") : nullptr;
    if (!res) return;
    const std::unique_ptr<Pets>& pets = playerPets();
    // The reply carries a position, not a pet, so the new pet must already be in the player's pets
    // when this runs; otherwise the error is logged and nothing is shown.
    const module_pet::PBPet* pet = pets ? pets->getPetHero(res->hero_pos()) : nullptr;
    if (!pet) {
        engine::Log::error(" the heroPos is Error : " + std::to_string(res->hero_pos()));
        return;
    }
    // The obtain display of the new pet; its return goes home and opens this popup again on
    // the fragment page for the same team position.
    if (const auto& show = petHooks().showObtainPet) {
        // Copied so that the callbacks hold no pointer to this popup, which may be gone when they
        // run.
        const int teamPos = m_teamPos;
        show(pet->hero().base_info().hero_id(), res->hero_pos(), [teamPos] {
            auto reopen = core::Bundle::create();
            // The reopening is not run here but handed to the main menu in its bundle, as the
            // callback stored there.
            reopen->setValue("callback", core::FCallBack([teamPos] {
                auto bundle = core::Bundle::create();
                bundle->setValue("index", static_cast<int>(PetTabIndex::Fragment));
                bundle->setValue("teamPos", teamPos);
                ui::PanelManager::Instance().ShowPopup("panels/PetChangePopup", bundle);
            }));
            ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel", reopen);
        });
    }
    // The new pet joins the list; the rows of the earlier build go first.
    refresh();
}

void PetChangePopup::initialize(const core::BundlePtr& bundle) {
    refreshPanel(bundle);
}

// A key the bundle lacks keeps its earlier value, and a null bundle just redraws the current tab.
void PetChangePopup::refreshPanel(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("teamPos")) m_teamPos = bundle->getValue<int>("teamPos");
        if (bundle->contains("index")) m_tab = static_cast<PetTabIndex>(bundle->getValue<int>("index"));
    }
    // Any number other than the fragment tab's falls back to the list, so an index of 0 or 7 from
    // a bundle opens the list.
    SetTabIndex(m_tab == PetTabIndex::Fragment ? PetTabIndex::Fragment : PetTabIndex::PetList);
}

void PetChangePopup::clearRows() {
    for (auto& row : m_rows)
        if (row) engine::destroyNow(row.get());
    m_rows.clear();
}

void PetChangePopup::refresh() {
    // A rebuilt list removes its old rows first: rows are placed by index.
    clearRows();
    // Tested after the clearing, so on the fragment tab the list is left empty and rowCount() is
    // 0.
    if (!m_grid || !m_rowTemplate || m_tab != PetTabIndex::PetList) return;
    const std::vector<PetRow> rows = PetListPage::rowsFor(m_teamPos);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*m_rowTemplate, m_grid);
        go->setName("Row" + std::to_string(i));
        go->setActive(true);
        // Rows go downwards from the grid's origin: row 0 at y 0, row 1 at -170, row 2 at -340.
        go->transform().setLocalPosition({0, -kRowHeight * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        drawRow(*go, rows[i]);
        m_rows.emplace_back(go);
    }
}

void PetChangePopup::drawRow(engine::GameObject& go, const PetRow& row) {
    auto label = [&go](const char* path) -> gui::UILabel* {
        engine::Transform* t = go.transform().find(path);
        return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
    };
    // Copied for the press handlers: the row belongs to a vector local to refresh and is gone by
    // the time a button is pressed.
    const int packPos = row.packPos;
    if (row.name.empty()) return;  // no hero record: the row stays blank
    engine::Transform* itemRoot = go.transform().find("ItemRoot");
    if (itemRoot) {
        if (ui::CardBase* card = ui::CardCreater::CreateHeroCard(row.petId, false)) {
            card->transform().setParent(itemRoot, false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            // The new card takes the row's layer and a base depth of its own, kCardDepth, to fit
            // in with the row's widgets.
            card->gameObject()->setLayer(go.layer());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
        }
        // Outside the card test, so the area opens the pet's information even when no card could
        // be created.
        onClick(itemRoot->gameObject(), [this, packPos] { onPetInfo(packPos); });
    }
    if (gui::UILabel* name = label("PetName")) name->setText(row.name);
    if (gui::UILabel* power = label("Power")) power->setText("");
    if (gui::UILabel* level = label("Level")) level->setText(core::LanguageUtil::Get("Text_Level", {std::to_string(row.level)}));
    if (engine::Transform* user = go.transform().find("User")) {
        // Hides the whole carrier object when nobody carries the pet, not just its text.
        user->gameObject()->setActive(!row.user.empty());
        if (auto* text = user->gameObject()->getComponent<gui::UILabel>()) text->setText(row.user);
    }
    if (engine::Transform* give = go.transform().find("BtnChange"))
        onClick(give->gameObject(), [this, packPos] { onPetClick(packPos); });
}

void PetChangePopup::onPetInfo(int packPos) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("petPos", packPos);
    ui::PanelManager::Instance().ShowPopup("panels/PetDetailPopup", bundle);
}

void PetChangePopup::onPetClick(int packPos) {
    // The popup stays open here; PET_CHANGE_NOTIFY closes it once the change has come through.
    PetRequests::onChangePet(packPos, m_teamPos);
}

bool PetChangePopup::onBackKey() {
    close();
    return true;
}

void PetChangePopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::wardrobe
