/*
 * Runs a popup that shows the keepsake worn in one of a hero's two slots and lets the player
 * upgrade or refine it. The opening bundle picks team position, slot and tab; refill then does the
 * main work: it clears the cached fields, lets getTokenInfo read the worn keepsake from the bag,
 * looks up its attribute rows and hands the results to the three panels. The panels call back into
 * onUpgrade and onRefine, which send requests under one shared guard, and the answering messages
 * lead back to refill. The free functions do the arithmetic for experience, feeding and cost on
 * plain values, apart from tokenUpgradeExpOf and freeTokenGrids, which read the tables and the
 * bag.
 */
#include "features/jewels/token_popup.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/jewels/jewel_resonance.h"
#include "app/player_data.h"
#include "engine/log.h"
#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/items/items_services.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_net.h"
#include "features/jewels/token_panels.h"
#include "features/jewels/token_refine_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "protocol/module_hero.pb.h"
#include "engine/transform.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_texture_specify.h"
#include "gui/texture_widget.h"
#include "engine/render/texture.h"
#include <cmath>
#include "gui/button.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::jewels {

namespace {

struct NamedAttr {
    std::string name;
    bool percent = false;
};

// A missing table and a missing row both give an empty name and percent false, so line() then
// prints the bare number without a name.
NamedAttr attrOf(int id) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs ? attrs->getProperity(id) : nullptr;
    if (!attr) return {};
    return {attr->properityName, attr->properityPercentage == 1};
}

// The percent flag comes from the attribute's own row, so the same value can print as a percentage
// for one type and as a plain number for another.
std::string line(const std::string& key, int type, int value) {
    NamedAttr attr = attrOf(type);
    return core::LanguageUtil::Get(key, {attr.name, TokenPopup::CalcValue(attr.percent, value)});
}

}  // namespace

std::string TokenPopup::CalcValue(bool isPercent, int value) {
    return isPercent ? jewelPercentText(value) : std::to_string(value);
}

// The order of the tests matters. With value1 300 and value2 50, equal types give one line with
// 350 and different types give two lines with 300 and 50. The equal-type test comes before the
// test of value2, so a refine value of 0 on the same attribute still prints the base.
std::string TokenPopup::MakePorperLabel(int baseType, int refineType, int value1, int value2,
                                        const std::string& key, const std::string& split) {
    if (baseType <= 0) return "";
    if (refineType <= 0) return line("Token_CurrentProperty", baseType, value1);
    if (baseType == refineType) return line(key, baseType, value1 + value2);
    if (value2 < 1) return "";
    return line(key, baseType, value1) + split + line(key, refineType, value2);
}

// Example: with 250 total experience and a cumulative 200 for the current level, 50 is left inside
// the level. Without a row for the level the total is returned unchanged.
int tokenExpInLevel(int exp, int level, const std::function<int(int level)>& upgradeExp) {
    const int base = upgradeExp(level);
    return base < 0 ? exp : exp - base;
}

// The rows are cumulative, so the need is the difference between two of them: 200 at this level
// and 350 at the next give 150. A missing current row counts as 0, so that its -1 does not add one
// to the result.
int tokenExpNeed(int level, const std::function<int(int level)>& upgradeExp) {
    const int next = upgradeExp(level + 1);
    if (next < 0) return -1;
    return next - std::max(upgradeExp(level), 0);
}

// Example: 30 in the level plus 200 fed is 230; with needs of 100, 120 and 150 the first two steps
// leave 130 and then 10, so the result is 2. The callback is asked for step 0 first and then for
// the step equal to the count so far. The -1 past the last level ends the loop too, and leftover
// experience is ignored.
int tokenPreviewLevels(int inLevel, int fed, const std::function<int(int step)>& needAt) {
    int remaining = inLevel + fed;
    int count = 0;
    int need = needAt(0);
    // A step that needs nothing would never end the loop: it is the last level.
    while (need > 0 && remaining >= need) {
        remaining -= need;
        ++count;
        need = needAt(count);
    }
    return count;
}

// Sorts the best keepsakes to the front and then reads the list backwards. Within one colour and
// level the higher id therefore comes first, and full ties come out in reverse bag order. Example:
// colour 3 level 1 id 10, colour 3 level 1 id 12 and colour 2 level 5 id 11 are fed as 11, 12, 10.
std::vector<int> tokenAutoAddPositions(const std::vector<TokenCandidate>& bag) {
    std::vector<TokenCandidate> picked;
    for (const TokenCandidate& c : bag)
        if (!c.worn && (!c.hasDefine || c.tokenIndex < 1 || c.color <= 4)) picked.push_back(c);
    std::stable_sort(picked.begin(), picked.end(), [](const TokenCandidate& a, const TokenCandidate& b) {
        return std::tuple(-a.color, -a.level, a.id) < std::tuple(-b.color, -b.level, b.id);
    });
    std::vector<int> poses;
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) poses.push_back(it->pos);
    return poses;
}

// Example: slots {5, -1, 8} with poses {8, 9, 12} and index 1. Only 8 is still chosen and stays in
// the third slot, 9 goes into the pressed middle slot and 12 into the first, giving {12, 9, 8}.
// The result has as many slots as the input.
std::vector<int> tokenSlotsAfterSelect(const std::vector<int>& slots, const std::vector<int>& poses, int index) {
    std::vector<int> result(slots.size(), -1);
    std::vector<int> fresh;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] >= 0 && std::find(poses.begin(), poses.end(), slots[i]) != poses.end()) result[i] = slots[i];
    // Runs after the kept slots are filled in, so a keepsake that already holds a slot is not
    // placed a second time.
    for (int pos : poses)
        if (std::find(result.begin(), result.end(), pos) == result.end()) fresh.push_back(pos);
    std::size_t next = 0;
    // The pressed slot gets a new keepsake only if its old one was dropped from the selection. An
    // index of -1 or one past the end skips this step, and the loop below fills the slots from the
    // left.
    if (index >= 0 && index < static_cast<int>(result.size()) && result[index] < 0 && next < fresh.size())
        result[index] = fresh[next++];
    for (int& slot : result)
        if (slot < 0 && next < fresh.size()) slot = fresh[next++];
    return result;
}

// A currency's sum starts at 0 when it is first met, and the map lists currencies in ascending
// order. Feeding nothing gives an empty map, not a price of 0.
std::map<int, std::int64_t> tokenUpgradeCost(const std::vector<TokenConsume>& fed) {
    std::map<int, std::int64_t> cost;
    for (const TokenConsume& c : fed) cost[c.consumeType] += c.consume;
    return cost;
}

// Example: 2 needed and three free copies, of which one has degree 0 and level 1, one level 3 and
// one degree 1. Only one is fresh, so the answer is true. With too few copies in total it is
// false, since that is a shortage and not a choice to confirm.
bool tokenRefineAlert(int needed, const std::vector<TokenCopy>& freeCopies) {
    if (needed <= 0 || static_cast<int>(freeCopies.size()) < needed) return false;
    const auto fresh = std::count_if(freeCopies.begin(), freeCopies.end(),
                                     [](const TokenCopy& c) { return c.degree == 0 && c.level < 2; });
    return fresh < needed;
}


// ---- the keepsake screen ---------------------------------------------------------------------

namespace {

void toastKey(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f));
}

// The result can be null when the table is not available, so callers test it before use.
template <typename T>
std::shared_ptr<T> table() {
    return config::ProtoManager::Instance().getProto<T>();
}

// Team position 0 counts as worn; only a negative answer means free. While the hook is not set,
// every keepsake counts as free.
bool isWornKeepsake(int packPos) {
    const auto& at = items::itemsServices().tokenTeamPosAtPackPos;
    return at && at(packPos) >= 0;
}

// Gives -1 without the hook. Callers treat only positions above 0 as filled, so 0 means an empty
// slot as well.
int packPosOf(int teamPos, int slot) {
    const auto& packPosAt = jewelTeamHooks().tokenPackPosAtTeamPos;
    return packPosAt ? packPosAt(teamPos, slot) : -1;
}


}  // namespace

// A missing table and a missing row give the same -1, which tokenExpNeed reads as the end of the
// levels.
int tokenUpgradeExpOf(int tokenId, int level) {
    auto tokens = table<TokenConfig>();
    auto row = tokens ? tokens->getTokenConfig(tokenId, level) : nullptr;
    return row ? row->upgradeexp() : -1;
}

// Returns an empty list while no pack data exists. The grids are shared pointers to the bag's
// entries, so callers see the same objects as the bag.
items::GridList freeTokenGrids(int exceptPos) {
    items::GridList out;
    if (!items::PackData::isInstance()) return out;
    for (const items::GridPtr& grid :
         items::PackData::Instance().GetPropsByType(items::ItemType::Token, false))
        if (grid->pos() != exceptPos && !isWornKeepsake(grid->pos())) out.push_back(grid);
    return out;
}

// Keys absent from the bundle leave the team position and slot as they were, but the tab goes back
// to Info. Values are forced into range: any TokenIndex other than 2 becomes 1, and any TabIndex
// other than 2 or 3 becomes Info.
void TokenPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
    if (bundle->getTypeOf("TokenIndex")) mTokenIndex = bundle->getValue<int>("TokenIndex") == 2 ? 2 : 1;
    mTab = TabIndex::Info;
    if (bundle->getTypeOf("TabIndex")) {
        const int tab = bundle->getValue<int>("TabIndex");
        mTab = tab == 2 ? TabIndex::Upgrade : tab == 3 ? TabIndex::Refine : TabIndex::Info;
    }
}

// The scrolling frame under its anchor at the popup's top, titled "Token_Title" (the popup's only
// title); its close button acts as the back key. It takes no touches of its own, so the tabs, arrows and slots under it work.
void TokenPopup::makeFrame() {
    // Without a frame root the frame hangs directly under the popup's own object.
    engine::GameObject* parent = mFrameRoot ? mFrameRoot.get() : gameObject();
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&parent->transform());
    if (!frame) return;
    m_frame = engine::Ref<ui::ScrollFrame>(frame);
    engine::Ref<TokenPopup> self(this);
    frame->OnButtonCloseClick([self](engine::GameObject&) {
        if (self) self->onBackKey();
    });
    frame->SetTitleKey("Token_Title");
}

// Both arrows do the same thing, because with two slots the previous and the next one are the
// same.
void TokenPopup::bindEvents() {
    makeFrame();
    onClick(mBtnClose.get(), [this] { onBackKey(); });
    onClick(mTabInfo.get(), [this] { SwitchTab(TabIndex::Info); });
    onClick(mTabUpgrade.get(), [this] { SwitchTab(TabIndex::Upgrade); });
    onClick(mTabRefine.get(), [this] { SwitchTab(TabIndex::Refine); });
    onClick(mBtnLeft.get(), [this] { ChangeTokenIndex(); });
    onClick(mBtnRight.get(), [this] { ChangeTokenIndex(); });
    engine::Ref<TokenPopup> self(this);
    for (const auto& nav : mNavs)
        if (nav)
            nav->mCallback = [self](TokenNavigationItem& item) {
                if (self) self->onNavClick(item);
            };
    // The new level, experience and degree came with the bag notice before these.
    subscribe(core::MsgID::TOKEN_POPUP_UPGRADE, [this](int32_t, const core::BundlePtr&) { refill(CallType::Upgrade); });
    // The worn keepsakes may have changed, so the navigation is rebuilt before refill marks the
    // selected slot.
    subscribe(core::MsgID::TEAM_TOKEN_REFRESH, [this](int32_t, const core::BundlePtr&) {
        setNavigation();
        refill(CallType::Refresh);
    });
    // The navigation items are given the refine degree, so a refine must rebuild them. They are
    // not given the level, which is why the upgrade message above only refills.
    subscribe(core::MsgID::TOKEN_POPUP_REFINE, [this](int32_t, const core::BundlePtr&) {
        setNavigation();
        refill(CallType::Refine);
    });
    // A bag change alone updates just the dots; the panels wait for one of the messages above.
    subscribe(core::MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { calcDot(); });
}

void TokenPopup::refresh() {
    if (ui::UITextureSpecify* bg = mBgTexture.get()) {
        // The handler is set before loading starts, so it is in place even if the picture finishes
        // at once.
        bg->onFinish = [](ui::UITextureSpecify& specify) {
            if (auto* texture = specify.gameObject()->getComponent<gui::UITexture>())
                texture->setUvRect({0.03f, 0.16f, 0.94f, 0.68f});
        };
        bg->loadImageById(kBackgroundId);
    }
    const TabIndex tab = mTab;
    // SwitchTab returns early when the tab is already current. Clearing mTab first forces it to
    // apply the scales and marks on opening.
    mTab = TabIndex::None;
    SwitchTab(tab);
    setNavigation();
    refill(CallType::Refresh);
    calcDot();
}

// Areas are shown and hidden by scale, 1 for the chosen one and 0 for the others. Code that needs
// the visible tab must ask mTab, not whether an area is active.
void TokenPopup::SwitchTab(TabIndex tab) {
    if (tab == mTab) return;
    mTab = tab;
    // Hidden tabs stay active, so a bar still playing or a pending effect goes on.
    for (auto [area, on] : {std::pair{mInfo.get(), tab == TabIndex::Info}, {mUpgrade.get(), tab == TabIndex::Upgrade},
                            {mRefine.get(), tab == TabIndex::Refine}})
        if (area) {
            area->setActive(true);
            ui::setScale(area, on ? 1.f : 0.f);
        }
    for (auto [button, on] : {std::pair{mTabInfo.get(), tab == TabIndex::Info},
                              {mTabUpgrade.get(), tab == TabIndex::Upgrade},
                              {mTabRefine.get(), tab == TabIndex::Refine}})
        if (button)
            if (engine::GameObject* mark = button->gameObject()->findChild("On")) mark->setActive(on);
}

// The bag has not changed, so the navigation keeps its data; refill moves the selection mark. The
// dots depend on the slot and must be worked out again.
void TokenPopup::ChangeTokenIndex() {
    mTokenIndex = mTokenIndex == 1 ? 2 : 1;
    refill(CallType::Refresh);
    calcDot();
}

// An empty slot opens the change screen and leaves mTokenIndex alone, so the popup goes on showing
// the current keepsake.
void TokenPopup::onNavClick(TokenNavigationItem& item) {
    if (item.status() == TokenNavigationItem::Status::Empty) {
        openTokenChange(mTeamPos, item.tokenIndex());
        return;
    }
    mTokenIndex = item.tokenIndex();
    refill(CallType::Refresh);
    calcDot();
}

// List entry 0 is slot 1 and entry 1 is slot 2. A slot is shown as empty both when it has no pack
// position and when the bag holds nothing at that position.
void TokenPopup::setNavigation() {
    for (std::size_t i = 0; i < mNavs.size(); ++i) {
        TokenNavigationItem* nav = mNavs[i].get();
        if (!nav) continue;
        const int slot = static_cast<int>(i) + 1;
        const int packPos = packPosOf(mTeamPos, slot);
        items::GridPtr grid =
            packPos > 0 ? items::PackData::Instance().GetPropByPos(packPos) : nullptr;
        if (grid)
            nav->SetData(slot, grid->props().props_info().props_info_id(),
                         grid->props().props_extend().equip().refine_degree(), TokenNavigationItem::Status::None);
        else
            nav->SetData(slot, 0, 0, TokenNavigationItem::Status::Empty);
    }
}

// A hook that is not set counts as no dot, so the dot is switched off and does not keep an old
// state.
void TokenPopup::calcDot() {
    const JewelTeamHooks& hooks = jewelTeamHooks();
    auto dot = [](gui::UIButton* tab, bool on) {
        if (tab)
            if (engine::GameObject* d = tab->gameObject()->findChild("Dot")) d->setActive(on);
    };
    dot(mTabUpgrade.get(), hooks.tokenUpgradeDot && hooks.tokenUpgradeDot(mTeamPos, mTokenIndex));
    dot(mTabRefine.get(), hooks.tokenRefineDot && hooks.tokenRefineDot(mTeamPos, mTokenIndex));
}

// Runs before each load, so a refill that stops early leaves zeros and reset panels instead of the
// previous keepsake's values. mShownPicture is kept on purpose of the check in getTokenInfo, which
// loads a picture only when the id changes.
void TokenPopup::Init() {
    mLevel = mTokenId = mDegree = mExpTotal = 0;
    mBaseType = mBaseValue = mRefineType = mRefineValue = 0;
    mRecord = nullptr;
    // Making all areas active does not reveal the hidden tabs, since their scale stays 0.
    for (auto* area : {mInfo.get(), mUpgrade.get(), mRefine.get()})
        if (area) area->setActive(true);
    if (mUpgradePanel) mUpgradePanel->Init();
    if (mInfoPanel) mInfoPanel->Init();
    if (mRefinePanel) mRefinePanel->Init();
}

// Fills mRecord, the id, level, total experience and degree, and returns false at the first thing
// missing. The wearer's name and the arrows are set along the way, so they can already be updated
// when it fails. A true result guarantees that the token table has a row for this id and level.
bool TokenPopup::getTokenInfo() {
    const app::PlayerData& player = app::PlayerData::Instance();
    const int heroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
    const module_hero::PBHero* hero = heroPos > 0 ? player.getHeroPkgInfoAt(heroPos) : nullptr;
    auto heroes = table<app::hero_data::HeroConfig>();
    auto heroRow = hero && heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
    if (!heroRow) return false;
    // The hero at pack position 1 is shown under the player's role name, other heroes under the
    // name from the hero table.
    ui::setText(mWearer, heroPos == kLeadPackPos ? player.roleName : heroRow->heroName);
    if (gui::UILabel* wearer = mWearer.get())
        wearer->setColor(ui::GetCardColor::GetCardColorByIndex(heroRow->color));
    const int first = packPosOf(mTeamPos, 1), second = packPosOf(mTeamPos, 2);
    // Counts the filled slots. The arrows show only when both are filled, as there is otherwise
    // nothing to switch to.
    const int entries = (first > 0 ? 1 : 0) + (second > 0 ? 1 : 0);
    if (entries == 0) return false;
    if (mBtnLeft) mBtnLeft->gameObject()->setActive(entries > 1);
    if (mBtnRight) mBtnRight->gameObject()->setActive(entries > 1);
    // If the chosen slot is empty the load fails here, even when the other slot is filled.
    const int packPos = std::max(packPosOf(mTeamPos, mTokenIndex), 0);
    mRecord = packPos > 0 ? items::PackData::Instance().GetPropByPos(packPos) : nullptr;
    if (!mRecord) return false;
    const module_props::PBPropsInfo& info = mRecord->props().props_info();
    auto tokens = table<TokenConfig>();
    auto items = table<items::ItemConfig>();
    if (!tokens || !tokens->getTokenConfig(info.props_info_id(), info.props_param1())) return false;
    auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
    if (!item) return false;
    // Refills after an upgrade or refine keep the same id, so the picture is not loaded again for
    // them.
    if (info.props_info_id() != mShownPicture && mTokenTexture && !item->ItemResBig.empty()) {
        mShownPicture = info.props_info_id();
        // The picture at 0.6 of its own size; the texture goes back to the loader with the screen.
        mTokenTexture->onFinish = [](ui::UITextureSpecify& specify) {
            const auto& tex = specify.getTex();
            auto* texture = specify.gameObject()->getComponent<gui::UITexture>();
            if (!tex || !texture) return;
            // Sized from the loaded texture, so this can only run once it has arrived: 500 by 400
            // becomes 300 by 240.
            texture->setDimensions(static_cast<int>(std::lround(tex->width() * kPictureScale)),
                                   static_cast<int>(std::lround(tex->height() * kPictureScale)));
        };
        mTokenTexture->loadImage(item->ItemResBig);
    }
    mTokenId = info.props_info_id();
    mLevel = info.props_param1();
    mExpTotal = info.props_param2();
    ui::setText(mName, core::LanguageUtil::Get("Token_ItemNameLevel",
                                               {item->ItemName, std::to_string(mLevel)}));
    if (gui::UILabel* name = mName.get()) name->setColor(ui::GetCardColor::GetCardColorByIndex(item->ItemColor));
    // A keepsake without an extension counts as degree 0, which refill treats as not refined.
    mDegree = mRecord->props().has_props_extend() ? mRecord->props().props_extend().equip().refine_degree() : 0;
    return true;
}

// The order is fixed: Init clears, getTokenInfo loads, and only then are the attributes looked up
// and the panels filled. The call type tells the upgrade or refine panel whether this refill
// follows its own result.
void TokenPopup::refill(CallType type) {
    Init();
    if (!getTokenInfo()) {
        engine::Log::error("Error !!!!");
        return;
    }
    auto tokens = table<TokenConfig>();
    auto defines = table<TokenDefineConfig>();
    auto refines = table<TokenRefineConfig>();
    // Neither the table nor the row is tested here, because getTokenInfo has just found this same
    // id and level. Loosening its checks would make these lines unsafe.
    auto levelRow = tokens->getTokenConfig(mTokenId, mLevel);
    auto define = defines ? defines->getTokenDefineConfig(mTokenId) : nullptr;
    // The level row carries two attribute pairs. The definition row picks the second with type 2;
    // any other type, or no definition row, picks the first.
    const bool second = define && define->tokenpropertytype() == 2;
    mBaseType = second ? levelRow->type2() : levelRow->type1();
    mBaseValue = second ? levelRow->value2() : levelRow->value1();
    auto attrs = table<config::ProperityConfig>();
    if (!attrs || !attrs->getProperity(mBaseType)) return;
    // Degree 0 has no refine row to look up. The refine type then stays 0 from Init, and
    // MakePorperLabel prints the base attribute alone.
    auto refineRow = refines && mDegree > 0 ? refines->getTokenDefineConfig(mTokenId, mDegree) : nullptr;
    if (refineRow && attrs->getProperity(refineRow->type())) {
        mRefineType = refineRow->type();
        mRefineValue = refineRow->value();
    }
    auto items = table<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(mTokenId) : nullptr;
    if (mInfoPanel)
        mInfoPanel->SetData(mTeamPos, mTokenIndex, mLevel, mDegree,
                            MakePorperLabel(mBaseType, mRefineType, mBaseValue, mRefineValue, "Token_CurrentProperty", "  "),
                            item ? item->ItemDescription() : std::string());
    if (mUpgradePanel) {
        engine::Ref<TokenPopup> self(this);
        // The panel gets the experience inside the level, not the total that the bag stores.
        mUpgradePanel->SetData(mTokenId, tokenExpInLevel(mExpTotal, mLevel, [this](int l) { return tokenUpgradeExpOf(mTokenId, l); }),
                               mLevel, mBaseType, mRefineType, levelRow.get(), mBaseValue, mRefineValue,
                               [self](const std::vector<int>& poses) {
                                   if (self) self->onUpgrade(poses);
                               },
                               type == CallType::Upgrade);
    }
    if (mRefinePanel) {
        engine::Ref<TokenPopup> self(this);
        mRefinePanel->SetData(mTokenId, mDegree, mBaseType, mRefineType, mBaseValue, mRefineValue,
                              type == CallType::Refine, [self] {
                                  if (self) self->onRefine();
                              });
    }
    // Slots count from 1 while the list counts from 0, hence the added one.
    for (std::size_t i = 0; i < mNavs.size(); ++i)
        if (mNavs[i]) mNavs[i]->SetSelected(static_cast<int>(i) + 1 == mTokenIndex);
}

std::vector<int> TokenPopup::slots() const {
    return mUpgradePanel ? mUpgradePanel->slotPoses() : std::vector<int>();
}

int TokenPopup::previewLevels() const { return mUpgradePanel ? mUpgradePanel->previewLevels() : 0; }

bool TokenPopup::refineAlert() const { return mRefinePanel && mRefinePanel->alert(); }

void TokenPopup::onUpgrade(const std::vector<int>& poses) {
    // Feeding nothing or a keepsake at its last level would only be refused.
    if (poses.empty()) {
        toastKey("TokenPopup_FeedFirst");
        return;
    }
    // Uses the id and level cached by the last refill; a negative need means there is no row for
    // the next level.
    if (tokenExpNeed(mLevel, [this](int l) { return tokenUpgradeExpOf(mTokenId, l); }) < 0) {
        toastKey("Token_AlertMaxLevel");
        return;
    }
    // The guard is passed by address and belongs to the popup. Refine passes the same one, so both
    // share a single pending state.
    TokenRequests::TokenUpgrade(mTeamPos, mTokenIndex, poses, &mBtnStatus);
}

void TokenPopup::onRefine() { TokenRequests::TokenRefine(mTeamPos, mTokenIndex, &mBtnStatus); }

// The close button, the frame's close button and the back key all end here. Returning true reports
// the key as handled.
bool TokenPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

// The base class describes its fields first. The keys are plain strings, so renaming a member does
// not change its key.
void TokenPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTabInfo", &TokenPopup::mTabInfo)
        .ref("mTabUpgrade", &TokenPopup::mTabUpgrade)
        .ref("mTabRefine", &TokenPopup::mTabRefine)
        .ref("mBtnClose", &TokenPopup::mBtnClose)
        .ref("mBtnLeft", &TokenPopup::mBtnLeft)
        .ref("mBtnRight", &TokenPopup::mBtnRight)
        .ref("mInfo", &TokenPopup::mInfo)
        .ref("mUpgrade", &TokenPopup::mUpgrade)
        .ref("mRefine", &TokenPopup::mRefine)
        .ref("mInfoPanel", &TokenPopup::mInfoPanel)
        .ref("mUpgradePanel", &TokenPopup::mUpgradePanel)
        .refs("mNavs", &TokenPopup::mNavs)
        .ref("mName", &TokenPopup::mName)
        .ref("mWearer", &TokenPopup::mWearer)
        .ref("mFrameRoot", &TokenPopup::mFrameRoot)
        .ref("mRefinePanel", &TokenPopup::mRefinePanel)
        .ref("mBgTexture", &TokenPopup::mBgTexture)
        .ref("mTokenTexture", &TokenPopup::mTokenTexture);
}

}  // namespace features::jewels
