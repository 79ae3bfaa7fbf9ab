/*
 * Runs the wardrobe screen: a carousel of fashions with an icon strip, and a second page of suit
 * rows. Opening the panel sends an enter request, and the reply fills m_entries, picks the default
 * and worn ids and builds both pages; until then the other fashion messages and the expiry scan
 * are ignored. Later messages change m_entries, the player's own fashionList or the worn id, then
 * push the result to carousel, strip and rows before refresh() redraws buttons and bonus labels.
 * Ownership is judged from m_entries, while piece status, expiry and countdown come from the
 * player's list, so handlers must keep the two in step.
 */
#include "features/wardrobe/fashion_panel.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/fashion_data/fashion_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "assets/textures/resource_tex_specify.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "features/wardrobe/fashion_renew_popup.h"
#include "gui/event_listener.h"
#include "features/wardrobe/wardrobe_lookup.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_gesture.h"

namespace features::wardrobe {

namespace mf = module_fashion;

namespace {

using wardrobe::kSmallItemCard;

using wardrobe::table;

using wardrobe::child;

// Reads the position first so that z survives the move.
void setXY(engine::GameObject& go, float x, float y) {
    engine::Vec3 p = go.transform().localPosition();
    p.x = x;
    p.y = y;
    go.transform().setLocalPosition(p);
}

// Without a prototype a bare object is created, so callers get an object to place even when the
// layout has no template. Activation is explicit because a copy of an inactive template would
// otherwise stay hidden.
engine::GameObject* cloneOf(engine::GameObject* prototype, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = prototype ? engine::instantiate(*prototype, parent) : engine::GameObject::create(name, parent);
    go->setActive(true);
    go->setName(name);
    return go;
}

// Replaces the entry with the same id when the list holds one; true when it did.
bool replaceEntry(const mf::PBFashionInfo& entry, app::fashion_data::FashionList& list) {
    for (mf::PBFashionInfo& e : list) {
        if (e.fashion_id() != entry.fashion_id()) continue;
        e = entry;
        return true;
    }
    return false;
}

// Gives the first match or -1; callers either clamp the -1 to 0 or test for it before selecting.
int indexOf(const std::vector<FashionHeroItem>& items, int fashionId) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].fashionId == fashionId) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- FashionSingle ----

void FashionSingle::SetData(engine::GameObject* go, int id) {
    m_go = go;
    fashionId = id;
    m_mask = child(go, "Mask");
    if (!go) return;
    // A null card leaves the piece without a picture, but its id and mask still work for status
    // updates.
    if (ui::CardBase* card = ui::CardCreater::CreateCard(0, id, kSmallItemCard)) {
        if (engine::GameObject* icon = child(go, "Icon")) card->gameObject()->setParent(icon, false);
        else card->gameObject()->setParent(go, false);
        // The card is reparented without keeping its world position, so it is centred on its new
        // parent explicitly.
        card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    }
}

void FashionSingle::SetMaskActive(bool active) {
    if (m_mask) m_mask->setActive(active);
}

// ---- FashionSuitItem ----

void FashionSuitItem::setData(engine::GameObject* row,
                              app::fashion_data::FashionSuitConfig::DataPtr suit,
                              std::function<void(int)> onPiece) {
    m_go = row;
    m_suit = std::move(suit);
    m_onPiece = std::move(onPiece);
    m_active = child(row, "Active");
    // Pieces of an earlier suit are dropped before the early return, so a row given no suit does
    // not go on updating old masks.
    m_pieces.clear();
    if (!row || !m_suit) return;
    if (engine::GameObject* name = child(row, "Name"))
        if (auto* label = name->getComponent<gui::UILabel>()) label->setText(m_suit->Name);
    engine::GameObject* pieces = child(row, "Pieces");
    engine::GameObject* prototype = child(pieces, "PieceTemplate");
    for (size_t i = 0; i < m_suit->Fashions.size(); ++i) {
        const int id = m_suit->Fashions[i];
        if (id == 0) {
            // The place stays empty.
            engine::Log::warning("fashionid is 0");
            continue;
        }
        engine::GameObject* go = cloneOf(prototype, pieces ? pieces : row, "Piece" + std::to_string(i));
        // The x follows the index in the suit, not the number of pieces built: ids {7, 0, 9} put
        // pieces at 0 and 240 and leave a gap at 120. The y stays as the template has it.
        setXY(*go, static_cast<float>(i) * kPieceWidth, go->transform().localPosition().y);
        FashionSingle piece;
        piece.SetData(go, id);
        // The handler holds both the row's reference and this item's address. Once the row object
        // is destroyed the guard tests false, and the item, which may be gone as well, is not
        // touched.
        engine::Ref<engine::GameObject> guard = row;
        gui::UIEventListener::Get(*go)->setOnClick([this, guard, id](engine::GameObject&) {
            if (guard) OnClickSingleItem(id);
        });
        m_pieces.push_back(piece);
    }
    // The row has places for at most four bonuses; further ones are not shown, and unused labels
    // are switched off.
    const auto bonuses = m_suit->bonuses();
    const int n = static_cast<int>(bonuses.size());
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* go = child(row, "Props/Prop" + std::to_string(i));
        if (!go) continue;
        go->setActive(i < n);
        if (i >= n) continue;
        // labelX spreads n labels evenly with integer division: one label sits at 0, two at -77
        // and 76, four at -138, -46, 46 and 138. Because n also counts bonuses beyond the fourth,
        // they shift the visible labels to the left.
        setXY(*go, static_cast<float>(labelX(i, n)), go->transform().localPosition().y);
        if (auto* label = go->getComponent<gui::UILabel>())
            label->setText(FashionInfoPopup::propertyText(bonuses[i].first, bonuses[i].second));
    }
    // Comes last because it walks m_pieces, which is complete only now.
    UpdateFashionItemStatus();
}

void FashionSuitItem::UpdateSuitStatus(bool active) {
    if (m_active) m_active->setActive(active);
}

void FashionSuitItem::UpdateFashionItemStatus() {
    const app::fashion_data::FashionList& player = app::PlayerData::Instance().fashionList;
    for (FashionSingle& piece : m_pieces) {
        const int s = static_cast<int>(
            app::fashion_data::FashionManager::GetFashionStatus(piece.fashionId, player));
        // The mask covers a piece whose status number lies outside 1 to 3: status 2 shows it
        // plainly, status 0 or 4 dims it.
        piece.SetMaskActive(!(s >= 1 && s <= 3));
    }
}

// Stricter than the masks: a piece must have an entry in the given list and also be MyFashion or
// InCountDown by the player's list. Empty places (id 0) do not count against the suit, so a suit
// made only of zeros passes.
bool FashionSuitItem::CheakFashion(const app::fashion_data::FashionList& entries) const {
    if (!m_suit) return false;
    const app::fashion_data::FashionList& player = app::PlayerData::Instance().fashionList;
    for (int id : m_suit->Fashions) {
        if (id == 0) continue;
        if (!app::fashion_data::FashionManager::CheckFashionIsMine(id, entries)) return false;
        const FashionStatus s = app::fashion_data::FashionManager::GetFashionStatus(id, player);
        if (s != FashionStatus::MyFashion && s != FashionStatus::InCountDown) return false;
    }
    return true;
}

void FashionSuitItem::OnClickSingleItem(int id) {
    if (m_onPiece) m_onPiece(id);
}

// ---- FashionShow ----

void FashionShow::CreateItems(engine::GameObject* content, std::function<void(int)> onPiece) {
    // The old row objects go first, while m_rows still refers to them; clearing the vector alone
    // would leave them on the page next to the new ones.
    for (FashionSuitItem& row : m_rows)
        if (row.go()) engine::destroyNow(row.go());
    m_rows.clear();
    auto suits = table<app::fashion_data::FashionSuitConfig>();
    if (!content || !suits) return;
    // One row per suit id (the first row carrying it), highest Sort first.
    std::vector<app::fashion_data::FashionSuitConfig::DataPtr> list;
    for (const auto& s : suits->getAllConfigData()) {
        // Suit id 0 is skipped because nowActiveSuit uses 0 for "no suit".
        if (!s || s->SuitId == 0) continue;
        if (std::none_of(list.begin(), list.end(), [&](const auto& o) { return o->SuitId == s->SuitId; }))
            list.push_back(s);
    }
    // A stable sort, so suits with equal Sort values stay in table order.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Sort > b->Sort; });
    engine::GameObject* prototype = child(content, "RowTemplate");
    // Needed for correctness, not just speed: the click handlers set in setData capture the
    // address of their row item. If the vector grew while rows were added, the items would move
    // and earlier handlers would point at freed memory.
    m_rows.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go = cloneOf(prototype, content, "Suit" + std::to_string(i));
        // Rows run downwards from kFirstRowY: row 0 is at -337, row 1 at -497, row 2 at -657.
        setXY(*go, go->transform().localPosition().x, kFirstRowY - static_cast<float>(i) * kRowHeight);
        m_rows.emplace_back();
        m_rows.back().setData(go, list[i], onPiece);
    }
}

// A missing table or an unknown fashion id also gives 0, which CheakAllSuit treats as no active
// suit.
int FashionShow::nowActiveSuit(int wornId) const {
    auto fashions = table<app::fashion_data::FashionConfig>();
    app::fashion_data::FashionConfig::DataPtr def =
        fashions ? fashions->getDataById(wornId) : nullptr;
    return def ? def->SuitId : 0;
}

void FashionShow::CheakAllSuit(int wornId, const app::fashion_data::FashionList& entries) {
    const int active = nowActiveSuit(wornId);
    // Wearing one piece is not enough for the mark; the whole suit must also pass CheakFashion.
    // The test against 0 matters because a row without a suit reports suit id 0 and would
    // otherwise match "none".
    for (FashionSuitItem& row : m_rows) row.UpdateSuitStatus(active != 0 && row.suitId() == active && row.CheakFashion(entries));
}

// Used when entries or statuses change but the set of suits does not, so the rows are kept and
// only masks and marks are recomputed.
void FashionShow::refreshActiveSuit(int wornId, const app::fashion_data::FashionList& entries) {
    for (FashionSuitItem& row : m_rows) row.UpdateFashionItemStatus();
    CheakAllSuit(wornId, entries);
}

// ---- FashionPanel ----

void FashionPanel::bindWidgets() {
    m_btnBack = bindObject("Offset/BtnBack");
    m_tabMine = bindObject("Offset/TabMine");
    m_tabShow = bindObject("Offset/TabShow");
    m_minePage = bindObject("Offset/Mine");
    m_showPageRoot = bindObject("Offset/Show");
    // The card's number in its path becomes its index here, and bindEvents passes that index to
    // onCardPressed.
    for (int i = 0; i < 3; ++i) m_cards[i] = bindObject("Offset/Mine/Cards/Card" + std::to_string(i));
    m_btnUse = bindObject("Offset/Mine/BtnUse");
    m_useLabel = bind<gui::UILabel>("Offset/Mine/BtnUse/Label");
    m_btnNext = bindObject("Offset/Mine/BtnNext");
    m_btnPrev = bindObject("Offset/Mine/BtnPrev");
    m_noProps = bind<gui::UILabel>("Offset/Mine/NoProperties");
    for (int i = 0; i < 4; ++i) m_props[i] = bind<gui::UILabel>("Offset/Mine/Props/Prop" + std::to_string(i));
    m_iconContent = bindObject("Offset/Mine/Icons/Content");
    m_suitContent = bindObject("Offset/Show/Content");
}

void FashionPanel::bindEvents() {
    onClick(m_btnBack, [this] { onBackKey(); });
    onClick(m_btnUse, [this] { m_mine.onClickUseBtn(); });
    onClick(m_btnNext, [this] { m_mine.NextFashion(); });
    onClick(m_btnPrev, [this] { m_mine.PriviousFashion(); });
    onClick(m_tabMine, [this] { MyFashionPage(); });
    onClick(m_tabShow, [this] { FashionShowPage(); });
    for (int i = 0; i < 3; ++i) onClick(m_cards[i], [this, i] { m_mine.onCardPressed(i); });
    // A swipe on a card moves the carousel: to the left shows the next fashion.
    engine::Ref<FashionPanel> self(this);
    for (engine::GameObject* card : m_cards) {
        if (!card) continue;
        // The gesture handler lives on the card object, so it holds a panel reference and tests it
        // rather than relying on a bare this.
        ui::UIGesture::Get(*card)->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions d, engine::Vec2) {
            if (!self) return;
            if (d == ui::UIGesture::Directions::Left) self->m_mine.NextFashion();
            if (d == ui::UIGesture::Directions::Right) self->m_mine.PriviousFashion();
        };
    }
    for (int id : {core::MsgID::Fashion_Enter, core::MsgID::Fashion_Change, core::MsgID::Fashion_Update,
                   core::MsgID::Fashion_Renew, core::MsgID::Fashion_Synchronize})
        subscribe(id, [this](int32_t msg, const core::BundlePtr& b) { HandleMessage(msg, b); });
    // Carousel and strip know nothing of each other; these callbacks join them. A carousel move
    // selects the matching icon and redraws, and an icon click asks the carousel to select that
    // index. They capture a bare this, so PreDestroy clears them.
    m_mine.onMoved = [this](int index) {
        m_icons.SetNowIconSelect(index);
        refresh();
    };
    m_mine.onClickable = [this](bool can) { m_icons.isCanClickIcon = can; };
    m_icons.onIconClicked = [this](int index) { m_mine.SelectFashion(index); };
}

void FashionPanel::onEnable() {
    // The wardrobe covers the whole screen with its own back button and strip at the bottom:
    // the home HUD's bars are hidden under it and stay hidden while its popups come and go.
    mStyle = ui::PopupStyle::FullScreen;
    PanelBase::onEnable();
    // Once the scene has loaded, enabling the panel again does not repeat the scene change.
    if (m_sceneReady) return;
    // The screen builds once the main scene behind it has loaded.
    increaseInitCount();
    engine::Ref<FashionPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_MAIN, [self] {
        if (!self || self->m_sceneReady) return;
        self->m_sceneReady = true;
        self->decreaseInitCount();
    });
}

void FashionPanel::initialize(const core::BundlePtr&) {
    // Paired with the call in PreDestroy that turns the HUD back on.
    core::callIfSet(ui::PanelManager::Instance().hooks().hudSetAllState, false);
    // The cards were bound by bindWidgets; the carousel has to exist before a reply can fill it.
    m_mine.CreateMyFashions(m_cards, gameObject());
    if (engine::GameObject* back = bindObject("Offset/BackImage")) {
        auto* picture = back->getComponent<assets::ResourceTexSpecify>();
        if (!picture) picture = back->addComponent<assets::ResourceTexSpecify>();
        picture->loadImageById(kBackground);
    }
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayMusic("audio/music/ui");
    // The reply arrives as Fashion_Enter and is handled by onEnter, which is where m_Inited
    // becomes true.
    app::fashion_data::FashionRequests::EnterFashionReq();
}

void FashionPanel::SortFashionByStatus(std::vector<FashionHeroItem>& items,
                                       const app::fashion_data::FashionList& entries) {
    std::stable_partition(items.begin(), items.end(), [&](const FashionHeroItem& item) {
        return app::fashion_data::FashionManager::CheckFashionIsMine(item.fashionId, entries);
    });
}

void FashionPanel::sortData(std::vector<FashionHeroItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const FashionHeroItem& a, const FashionHeroItem& b) {
        // An item without a definition sorts as 0, so it falls behind those with a positive Sort.
        return (a.def ? a.def->Sort : 0) > (b.def ? b.def->Sort : 0);
    });
}

void FashionPanel::onEnter(const mf::PBMsgEnterFashionRes& res) {
    app::PlayerData& player = app::PlayerData::Instance();
    // The panel works on its own copy of the entries; the player's fashionList is not changed
    // here.
    m_entries.assign(res.fashion_list().fashion_info().begin(), res.fashion_list().fashion_info().end());
    const module_hero::PBHero* lead = player.heroAtTeamIndex(0);
    const int leadDefault = lead ? app::fashion_data::FashionManager::GetPlayerDefaultFashionId(
                                       lead->base_info().hero_id())
                                 : 0;
    // Anything but the male default, including the 0 that stands for no lead hero, falls back to
    // the female default.
    m_defaultId = leadDefault == app::fashion_data::FashionManager::kMaleDefaultFashion
                      ? app::fashion_data::FashionManager::kMaleDefaultFashion
                      : app::fashion_data::FashionManager::kFemaleDefaultFashion;
    // The default fashion is added as an entry carrying only its id, so that the ownership checks
    // on m_entries count it as held.
    mf::PBFashionInfo dress;
    dress.set_fashion_id(m_defaultId);
    app::fashion_data::FashionManager::AddFashionToPlayer(dress, m_entries);
    // A player fashion id of 0 means nothing special is worn, so the default is shown as worn.
    m_wornId = player.fashionId != 0 ? player.fashionId : m_defaultId;
    // Set before rebuildList, because the refresh at its end reads the flag and would otherwise
    // keep the use button hidden.
    m_Inited = true;
    rebuildList();
    // Makes the next update scan at once instead of waiting a full second.
    m_scanned = false;
    m_scanTime = 0;
}

void FashionPanel::rebuildList() {
    // Only the default that fits the lead hero is offered; the opposite one is left out of the
    // list.
    const int other = m_defaultId == app::fashion_data::FashionManager::kMaleDefaultFashion
                          ? app::fashion_data::FashionManager::kFemaleDefaultFashion
                          : app::fashion_data::FashionManager::kMaleDefaultFashion;
    std::vector<FashionHeroItem> items;
    auto fashions = table<app::fashion_data::FashionConfig>();
    if (fashions) {
        for (const auto& def : fashions->getAllAwardData()) {
            if (!def || def->FashionId == other) continue;
            items.emplace_back();
            items.back().SetData(def->FashionId, def->FashionId == m_defaultId);
        }
    }
    // The default fashion must be on the carousel even when the table is missing or has no row for
    // it.
    if (indexOf(items, m_defaultId) < 0) {
        items.emplace_back();
        items.back().SetData(m_defaultId, true);
    }
    // The order of these two calls matters: the partition is stable, so it keeps the Sort order
    // inside each group. With Sort 5 not owned and 3 and 1 owned, the list becomes 3, 1, 5.
    sortData(items);
    SortFashionByStatus(items, m_entries);
    // A worn fashion missing from the list selects the first item instead of index -1.
    const int worn = std::max(0, indexOf(items, m_wornId));
    m_mine.UpdateFashionList(items, worn);
    // Built after UpdateFashionList because it reads the carousel's list; strip and carousel must
    // share the same indices, since each selects in the other by index.
    m_icons.CreateIcons(m_iconContent, m_clipWidth, m_mine.list(), m_wornId);
    m_icons.ClickNowIcon();
    m_show.CreateItems(m_suitContent, [this](int id) { GotoTargetFashionCard(id); });
    // Fresh rows set their own masks but not their active mark, so this has to follow CreateItems.
    m_show.CheakAllSuit(m_wornId, m_entries);
    refresh();
}

void FashionPanel::HandleMessage(int32_t msgId, const core::BundlePtr& bundle) {
    app::PlayerData& player = app::PlayerData::Instance();
    if (msgId == core::MsgID::Fashion_Enter) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mf::PBMsgEnterFashionRes>>("fashionEnter") : nullptr;
        if (!res) {
            engine::Log::warning("FashionPanel: fashion entries without a reply");
            return;
        }
        onEnter(*res);
        return;
    }
    // Before the enter reply there is no default id and no list to update, so the other messages
    // are dropped.
    if (!m_Inited) return;
    auto selectWorn = [this] {
        m_mine.UpdateFashionList(m_mine.list(), std::max(0, indexOf(m_mine.list(), m_wornId)));
        m_icons.ClickNowIcon();
    };
    // Recomputes statuses on carousel, strip and suit rows without rebuilding or reordering them;
    // the selection is handled separately by selectWorn.
    auto restatus = [this] {
        m_mine.UpdateAllFashionStatus();
        m_icons.refreshMarks(m_mine.list(), m_wornId);
        m_show.refreshActiveSuit(m_wornId, m_entries);
    };
    switch (msgId) {
        case core::MsgID::Fashion_Change: {
            // The worn id is read from the player's data, not from the message, so that data must
            // be up to date before the message is sent.
            m_wornId = player.fashionId != 0 ? player.fashionId : m_defaultId;
            restatus();
            auto fashions = table<app::fashion_data::FashionConfig>();
            app::fashion_data::FashionConfig::DataPtr def =
                fashions ? fashions->getDataById(m_wornId) : nullptr;
            if (def && def->Sound > 0)
                if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayAudio(def->Sound);
            refresh();
            createFashionTime();
            break;
        }
        case core::MsgID::Fashion_Update:
            // A fashion gained meanwhile is owned on the pages too.
            app::fashion_data::FashionManager::AddFashionsToPlayer(player.fashionList, m_entries);
            // A full rebuild rather than restatus, because newly owned fashions move to the front
            // of the list.
            rebuildList();
            createFashionTime();
            break;
        case core::MsgID::Fashion_Renew: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mf::PBMsgRenewFashionRes>>("renewFashion") : nullptr;
            if (!res || !res->has_fashion()) {
                engine::Log::warning("FashionPanel: renewal without a fashion");
                return;
            }
            const int id = res->fashion().fashion_id();
            // Forgets that this fashion was already reported as expired, so the scan can report it
            // again when the renewed time runs out.
            synchronized.erase(id);
            // The player's copy is updated and the success popup shown only when the screen holds
            // an entry for this id. The pages are brought up to date either way.
            if (replaceEntry(res->fashion(), m_entries)) {
                replaceEntry(res->fashion(), player.fashionList);
                core::BundlePtr gain = core::Bundle::create();
                gain->setValue("itemId", id);
                gain->setValue("tips", core::LanguageUtil::Get("Fashion_Renew_Success", {std::to_string(res->days())}));
                ui::PanelManager::Instance().ShowPopup(GainFashionPopup::kPath, gain);
            }
            restatus();
            selectWorn();
            refresh();
            createFashionTime();
            break;
        }
        case core::MsgID::Fashion_Synchronize: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mf::PBMsgSynHeroFashionRes>>("fashionSyn") : nullptr;
            if (!res) {
                engine::Log::warning("FashionPanel: synchronise reply missing");
                return;
            }
            const app::fashion_data::FashionList got(res->fashion_info().begin(),
                                                     res->fashion_info().end());
            // Both lists take the same entries: ownership is read from m_entries, and piece status
            // and the expiry scan from the player's list.
            app::fashion_data::FashionManager::AddFashionsToPlayer(got, m_entries);
            app::fashion_data::FashionManager::AddFashionsToPlayer(got, player.fashionList);
            restatus();
            // Unlike a renewal, which returns to the worn fashion, this selects the first item on
            // both carousel and strip.
            m_mine.UpdateFashionList(m_mine.list(), 0);
            m_icons.ClickFirstIcon();
            refresh();
            break;
        }
        default:
            break;
    }
}

void FashionPanel::createFashionTime() {
    app::PlayerData& player = app::PlayerData::Instance();
    // Passes the player's own id, which can be 0, and not m_wornId, where 0 has been replaced by
    // the default.
    app::fashion_data::FashionManager::CreateFashionTime(player.fashionId, &player.fashionList);
}

void FashionPanel::update() {
    if (!m_Inited) return;
    if (!m_scanned) {
        m_scanned = true;
        m_scanTime = 0;
        scanExpired();
        return;
    }
    m_scanTime += engine::World::current().time().deltaTime();
    if (m_scanTime < 1) return;
    // Subtracting 1 instead of resetting keeps the remainder, so the rhythm does not drift: 1.25
    // leaves 0.25. After a long frame, say 3.5 seconds, the scan runs on following frames too
    // until less than a second is left.
    m_scanTime -= 1;
    scanExpired();
}

void FashionPanel::scanExpired() {
    const int64_t now = core::TimeUtil::getUTCTimeNow();
    std::vector<int> ids;
    for (const mf::PBFashionInfo& e : app::PlayerData::Instance().fashionList) {
        // A zero in either field means there is no end time to check, so the fashion is never
        // reported.
        if (e.valid_time() == 0 || e.deadline() == 0) continue;
        // The deadline is in seconds and is scaled to the milliseconds of now; the widening to 64
        // bits comes before the multiplication, which would overflow 32 bits. A deadline of 100 is
        // still running at 99999 and has expired at 100000.
        if (static_cast<int64_t>(e.deadline()) * 1000 - now >= 1) continue;
        // Skips ids already sent by an earlier scan and ids that appear twice in this one.
        if (synchronized.count(e.fashion_id()) || std::find(ids.begin(), ids.end(), e.fashion_id()) != ids.end())
            continue;
        ids.push_back(e.fashion_id());
    }
    // No request goes out when nothing has newly expired, which is the outcome of most scans while
    // nothing runs out.
    if (ids.empty()) return;
    app::fashion_data::FashionRequests::SynHeroFashionReq(ids);
    // Remembered when sent, not when answered, so the next scan a second later does not repeat the
    // request while the reply is on its way.
    synchronized.insert(ids.begin(), ids.end());
}

void FashionPanel::MyFashionPage() {
    m_showPage = false;
    refresh();
}

void FashionPanel::FashionShowPage() {
    m_showPage = true;
    refresh();
}

// The index is looked up before the page changes, so a piece that is not on the carousel, such as
// the opposite default, leaves the player on the suits page.
void FashionPanel::GotoTargetFashionCard(int fashionId) {
    const int index = indexOf(m_mine.list(), fashionId);
    if (index < 0) return;
    MyFashionPage();
    m_mine.SelectFashion(index);
}

void FashionPanel::refresh() {
    if (m_minePage) m_minePage->setActive(!m_showPage);
    if (m_showPageRoot) m_showPageRoot->setActive(m_showPage);
    const FashionButton button = m_mine.button();
    // The button also stays hidden until the enter reply has arrived, since the carousel's state
    // means nothing before then.
    if (m_btnUse) m_btnUse->setActive(m_Inited && button != FashionButton::Hidden);
    if (m_useLabel) {
        // Hidden falls into the last case along with the remaining states; its text does not
        // matter because the button is off.
        const char* key = button == FashionButton::Wear    ? "Fashion_Use"
                          : button == FashionButton::Renew ? "Fashion_AddTime"
                                                           : "Alert_toGet";
        m_useLabel->setText(core::LanguageUtil::Get(key));
    }
    const auto bonuses = m_mine.SetProperties();
    const int n = static_cast<int>(bonuses.size());
    if (m_noProps) {
        // The "no properties" text waits for the enter reply too, so it does not flash up while
        // the list is still empty.
        m_noProps->gameObject()->setActive(m_Inited && n == 0);
        m_noProps->setText(core::LanguageUtil::Get("Fashion_No_Properties"));
    }
    for (int i = 0; i < 4; ++i) {
        gui::UILabel* label = m_props[i];
        if (!label) continue;
        label->gameObject()->setActive(i < n);
        if (i >= n) continue;
        // Same spacing rule as the suit rows, but taken from FashionMine; the label's own y is
        // kept.
        setXY(*label->gameObject(), static_cast<float>(FashionMine::labelX(i, n)),
              label->gameObject()->transform().localPosition().y);
        label->setText(FashionInfoPopup::propertyText(bonuses[i].first, bonuses[i].second));
    }
}

bool FashionPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    // Returning true reports the key as handled.
    return true;
}

void FashionPanel::PreDestroy() {
    // The callbacks capture this panel, so they are cut before teardown continues and a late move
    // or click cannot call back into it.
    m_mine.onMoved = nullptr;
    m_mine.onClickable = nullptr;
    m_icons.onIconClicked = nullptr;
    // The manager may already be gone when the whole program shuts down, and asking for its
    // instance is avoided in that case.
    if (ui::PanelManager::isInstance()) core::callIfSet(ui::PanelManager::Instance().hooks().hudSetAllState, true);
    ui::PanelBase::PreDestroy();
}

}  // namespace features::wardrobe
