/*
 * Shows the bidding list of a guild tournament and the popup that offers two amounts to bid, for
 * the local and the cross-server tournament alike. The type number read from the bundle picks the
 * texts, the manager and the requests, so it is stored before anything is filled. RefreshData
 * builds the rows in batches the first time and afterwards reuses them by role id. A bid goes from
 * the chosen amount through GuildMatchBidRules::onOk to sendBid on the open list, whose m_bid
 * guard is released in refreshPanel.
 */
#include "features/guildmatch/match_bid.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/loading/pools.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/vip_request.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_paths.h"
#include "features/guildmatch/match_requests.h"
#include "features/heroes/hero_texture_specify.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_config.h"
#include "gui/drag_forwarder.h"
#include "gui/scroll_view.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/texture_widget.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::guildmatch {

namespace {

using core::LanguageUtil;
using guild::guild_kit::setText;
using match_kit::itemIcon;

constexpr int kNumericalMaterials = 37;  // NUMERICAL_MATERIALS: the guild's total materials
using match_kit::kOpenAudio;
constexpr int kVipGuildMaterialsBuy = 53;  // PRIVILEGE_GUILD_MATERIALS_BUY_NUM



// Falls back to the local tournament when matchTwinOf finds nothing for the type, so callers get a
// usable reference and need no null check.
const MatchTwin& twinOf(int type) {
    const MatchTwin* twin = matchTwinOf(type);
    return twin ? *twin : localMatchTwin();
}

// The twin's texts and actions the bidding screens differ in.
struct BidTexts {
    const char* title;
    const char* tip;
    const char* rank;
    const char* timer;
    int heroRes;
};
// Compares with Global only, so any other type gets the local texts. Both sets are static, which
// keeps the returned reference valid.
const BidTexts& textsOf(int type) {
    static const BidTexts local{"GuildMatch_BidListPopup_Title", "GuildMatch_BidListPopup_Tip", "GuildMatch_BtnRank",
                                "GuildMatchTime", 34041};
    static const BidTexts global{"GuildGlobalMatch_BidListPopup_Title", "GuildGlobalMatch_BidListPopup_Tip",
                                 "GuildGlobalMatch_BtnRank", "GuildGlobalMatchTime", 34701};
    return type == Global ? global : local;
}

// Uses the same split as textsOf: Global goes to the cross-server request, any other type to the
// local one.
void sendBidOf(int type, int amount) {
    if (type == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchBid(amount);
    } else {
        GuildMatchRequests::GuildMatchBid(amount);
    }
}

}  // namespace

// ---- rules ----

GuildMatchBidRules::Ok GuildMatchBidRules::onOk(int selected, int64_t holding) {
    if (selected < 0) return Ok::NoChoice;
    if (selected > holding) return Ok::BuyMore;
    return Ok::Send;
}


// ---- a row ----

void GuildMatchBidRankItem::SetData(const module_rank::PBS2CRankInfo* info, bool self,
                                    const std::string& materialIconName) {
    if (info == nullptr) return;
    // The role id and the rank are stored before the colour check below can end the fill, because
    // RefreshData matches rows by the id and sortItems places them by the rank.
    LeaderRoleId = info->role_display().role_id();
    Rank = info->rank();
    setText(_rank, LanguageUtil::Get("GuildMatch_BidListPopupItem_Rank", {std::to_string(Rank)}));
    const std::optional<int> color = match_kit::heroColor(info->role_display().main_hero_id());
    if (!color) return;
    const module_define::PBRoleDisplay& role = info->role_display();
    // The leader's name is another player's text: escaped before the colour wraps it.
    const std::string name = core::ConstDefine::GetColoredString(
        guild::GuildConstant::GetServerNameByEratingId(role.erating_id()) +
            gui::escapeMarkup(role.role_name()),
        *color);
    setText(_name, LanguageUtil::Get("GuildMatch_BidListPopupItem_Name", {name, std::to_string(info->guild_cur_people_num())}));
    setText(_level, LanguageUtil::Get("GuildMatch_BidListPopupItem_Level", {std::to_string(role.role_lvl())}));
    setText(_power, LanguageUtil::Get("GuildMatch_BidListPopupItem_Power", {LanguageUtil::CompressNumber(role.power())}));
    ui::setIconText(_bid.get(), LanguageUtil::Get("GuildMatch_BidListPopupItem_BidMaterial", {materialIconName, std::to_string(info->param())}));
    // The player's own row shows its mark and its own background in place of the common one. All
    // three are set on each fill because rows are reused and may change between the two looks.
    if (_selfMark) _selfMark->setActive(self);
    if (_selfBg) _selfBg->setActive(self);
    if (_bg) _bg->setActive(!self);
}

void GuildMatchBidRankItem::start() {
    // Reuses a drag component that is already on the row, so starting it does not add a second
    // one.
    gameObject()->getOrAddComponent<gui::UIDragScrollView>();
}

void GuildMatchBidRankItem::describe(engine::Fields& f) {
    f.ref("_rank", &GuildMatchBidRankItem::_rank)
        .ref("_name", &GuildMatchBidRankItem::_name)
        .ref("_level", &GuildMatchBidRankItem::_level)
        .ref("_power", &GuildMatchBidRankItem::_power)
        .ref("_bid", &GuildMatchBidRankItem::_bid)
        .ref("_bg", &GuildMatchBidRankItem::_bg)
        .ref("_selfBg", &GuildMatchBidRankItem::_selfBg)
        .ref("_selfMark", &GuildMatchBidRankItem::_selfMark);
}

// ---- the bidding list ----

const MatchTwin& GuildMatchBidRankPanel::twin() const { return twinOf(mGuildMatchType); }

void GuildMatchBidRankPanel::start() {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kOpenAudio);
    ui::PanelBase::start();
}

void GuildMatchBidRankPanel::bindWidgets() {
    if (_itemTemplate) {
        // The collider's height is the distance between rows, read once here. callback and
        // sortItems multiply it by the row's place in the list.
        if (auto* box = _itemTemplate->getComponent<engine::BoxCollider>()) mItemSizeY = box->size().y;
        // The template serves only as the source of copies, which is why each copy has to be
        // switched on after it is made.
        _itemTemplate->setActive(false);
    }
    // Hidden until a list arrives whose isCanBid allows bidding.
    if (_btnBid) _btnBid->setActive(false);
}

void GuildMatchBidRankPanel::bindEvents() {
    onClick(_btnReadme.get(), [this] { onClickReadMe(); });
    onClick(_btnBid.get(), [this] { onClickBid(); });
    onClick(_btnBack.get(), [this] { onBackKey(); });
    onClick(_btnRank.get(), [this] { onClickRank(); });
    onClick(_btnRefresh.get(), [this] { onClickRefresh(); });
}

void GuildMatchBidRankPanel::initialize(const core::BundlePtr& bundle) {
    ui::PanelBase::initialize(bundle);
    // Type 0 serves neither tournament.
    if (!bundle || !bundle->contains(kGuildMatchTypeKey)) return;
    // Stored before the hero and the list are handled, since textsOf and twin() both depend on it.
    mGuildMatchType = bundle->getValue<int>(kGuildMatchTypeKey);
    if (_hero) _hero->SetHeroResId(textsOf(mGuildMatchType).heroRes);
    auto list = bundle->getValue<std::shared_ptr<const GuildMatchRankList>>("RankList");
    if (!list) return;
    RefreshData(*list);
    // initialize may run again on the same panel. The flag keeps the subscriptions single, so one
    // message does not run its handler twice. They start only after a first list has been
    // received.
    if (m_listening) return;
    m_listening = true;
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { setLabel(); });
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH,
              [this](int32_t, const core::BundlePtr& b) { twin().manager().CheckTimeUp(b); });
}

void GuildMatchBidRankPanel::refreshPanel(const core::BundlePtr& bundle) {
    ui::PanelBase::refreshPanel(bundle);
    auto list = bundle ? bundle->getValue<std::shared_ptr<const GuildMatchRankList>>("RankList") : nullptr;
    // While rows are still being created, a new list is not applied: the pending batches index
    // into mInfos, and replacing it would pair rows with the wrong entries.
    if (!list || mCreating) return;
    // A new list after a bid: the bid's outcome is in.
    m_bid.release();
    RefreshData(*list);
}

// Brings the whole panel up to date from one list: texts, countdown, materials, bid button and
// then rows. Rows are created in batches when there are none yet; otherwise existing ones are
// matched to the new entries, missing ones are added and leftovers destroyed.
void GuildMatchBidRankPanel::RefreshData(const GuildMatchRankList& list) {
    // A list without the guild's materials changes nothing on the panel.
    if (!list.hasCurGuildMaterials) return;
    const BidTexts& texts = textsOf(mGuildMatchType);
    setText(_title, LanguageUtil::Get(texts.title));
    setText(_tip, LanguageUtil::Get(texts.tip));
    setText(_rankLabel, LanguageUtil::Get(texts.rank));
    // Without the stage timer only the countdown is left out: the rows and the bid button are
    // what the player came for.
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter(texts.timer);
    if (timer != nullptr && _timer) {
        const int64_t seconds = match_kit::secondsTo(timer->targetTime, core::TimeUtil::getUTCTimeNow());
        mCountDown = ui::UILabelCountDown::Set(*_timer->gameObject(), static_cast<int32_t>(seconds));
        if (mCountDown) {
            // The countdown calls back later, so the lambda keeps a reference it can test instead
            // of a bare this.
            engine::Ref<GuildMatchBidRankPanel> self(this);
            mCountDown->onCountDown = [self](ui::UILabelCountDown& cd) {
                if (self) self->OnCountDown(cd.curSecs());
            };
        }
        // Writes the remaining time at once, so the label does not wait for the countdown's first
        // call.
        OnCountDown(seconds);
    } else if (timer == nullptr) {
        engine::Log::warning("GuildMatchBidRankPanel: no stage timer '" + std::string(texts.timer) +
                             "', the countdown is not shown");
    }
    // Must come before setLabel and the row fills, which put this icon name into their texts. It
    // is looked up once and then kept for later lists.
    if (mMaterialIconName.empty()) mMaterialIconName = itemIcon(list.materialPropId);
    if (guild::guild_kit::inGuild()) {
        setLabel();
        setText(_selfMaterial, LanguageUtil::Get("GuildMatch_BidListPopup_SelfMaterial", {std::to_string(list.bidGuildMaterials)}));
    } else {
        // A player without a guild has no materials to show, so both blocks are hidden instead of
        // being filled with zeros.
        if (_totalMaterialRoot) _totalMaterialRoot->setActive(false);
        if (_selfMaterialRoot) _selfMaterialRoot->setActive(false);
    }
    if (_btnBid) _btnBid->setActive(list.isCanBid);
    // The texts and the bid button are already updated here; without ranking data only the rows
    // stay as they were.
    if (!list.rank) return;
    // Copied into the panel because later batches read the entries after this call has returned.
    // The own rank is stored next to them, as fillRow compares against it.
    mInfos.assign(list.rank->rank_list().begin(), list.rank->rank_list().end());
    mRoleCurrentRank = list.rank->role_cur_rank();
    if (!_itemTemplate) return;
    // Without an assigned root, new rows go beside the template, under the same parent.
    engine::Transform* root = _itemRoot ? _itemRoot.get() : _itemTemplate->transform().parent();
    if (mItems.empty()) {
        if (mInfos.empty()) return;
        // Set before the creation starts, because the first batch is handled further down in this
        // same call and may already clear it.
        mCreating = true;
        engine::Ref<GuildMatchBidRankPanel> self(this);
        // The first batch comes back as the return value and is passed to callback with start 0.
        // Later batches arrive through the lambda, which gives up if the panel is gone.
        assets::AsyncInstantiate::Batch first = assets::AsyncInstantiate::CreateGameObject(
            static_cast<int>(mInfos.size()), kFirstBatch, kPerFrame, *_itemTemplate, root,
            [self](const std::vector<engine::GameObject*>& rows, int start, core::BundlePtr) {
                return self && self->callback(rows, start);
            });
        if (!first) {
            mCreating = false;
        } else if (!callback(*first, 0)) {
            mCreating = false;
        }
        return;
    }
    // Starts as a copy of all rows. Each match is taken out, so whatever remains at the end
    // belongs to nobody in the new list. With rows A, B, C and a new list B, D, the row of B is
    // reused, D gets a new one, and A and C are destroyed.
    std::vector<engine::Ref<GuildMatchBidRankItem>> left = mItems;
    for (const auto& info : mInfos) {
        auto it = std::find_if(left.begin(), left.end(), [&](const engine::Ref<GuildMatchBidRankItem>& row) {
            return row && row->LeaderRoleId == info.role_display().role_id();
        });
        GuildMatchBidRankItem* row = nullptr;
        if (it != left.end()) {
            row = it->get();
            // Removing the match also means one row can't serve two entries with the same role id;
            // the second entry gets a row of its own.
            left.erase(it);
        } else {
            engine::GameObject* go = engine::instantiate(*_itemTemplate, root ? root->gameObject() : nullptr);
            go->setActive(true);
            go->transform().setLocalScale({1, 1, 1});
            row = go->getComponent<GuildMatchBidRankItem>();
            // A copy without the row component can't be filled or tracked in mItems, so it is
            // destroyed at once and its entry skipped.
            if (row == nullptr) {
                engine::destroyNow(go);
                continue;
            }
            mItems.emplace_back(row);
        }
        fillRow(*row, info);
    }
    // Reused rows keep their old position until this call, and new ones have none yet, so sorting
    // has to follow the fills that set Rank.
    sortItems();
    for (auto& gone : left) {
        // Taken out of mItems before the object is destroyed, so the next refresh does not find it
        // among the rows to reuse.
        mItems.erase(std::remove(mItems.begin(), mItems.end(), gone), mItems.end());
        if (gone) engine::destroyNow(gone->gameObject());
    }
}

void GuildMatchBidRankPanel::fillRow(GuildMatchBidRankItem& row, const module_rank::PBS2CRankInfo& info) {
    // The own row is recognised by its rank, not by its role id, so mRoleCurrentRank must come
    // from the same list as info.
    row.SetData(&info, info.rank() == mRoleCurrentRank, mMaterialIconName);
}

// Fills one batch of new rows, where startIndex is the place of the batch's first row in mInfos. A
// false result means the batch could not be used in full.
bool GuildMatchBidRankPanel::callback(const std::vector<engine::GameObject*>& rows, int startIndex) {
    // The batch that reaches the end finishes the creation and lets refreshPanel accept lists
    // again. With 12 entries, a batch of 4 starting at 8 gives 12 >= 12 and clears the flag; one
    // starting at 4 gives 8 and does not.
    if (startIndex + static_cast<int>(rows.size()) >= static_cast<int>(mInfos.size())) mCreating = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t index = static_cast<size_t>(startIndex) + i;
        // An index past the end can occur only in a batch that has already cleared mCreating
        // above, so the flag needs no change here.
        if (index >= mInfos.size()) return false;
        const module_rank::PBS2CRankInfo& info = mInfos[index];
        // The own entry's param replaces the figure RefreshData wrote from bidGuildMaterials.
        if (info.rank() == mRoleCurrentRank)
            setText(_selfMaterial, LanguageUtil::Get("GuildMatch_BidListPopup_SelfMaterial", {std::to_string(info.param())}));
        rows[i]->setActive(true);
        // Placed by index, going down: with a row height of 100, index 2 sits at y = -200.
        rows[i]->transform().setLocalPosition({0, -static_cast<float>(index) * mItemSizeY, 0});
        auto* row = rows[i]->getComponent<GuildMatchBidRankItem>();
        if (row == nullptr) {
            mCreating = false;
            return false;
        }
        fillRow(*row, info);
        mItems.emplace_back(row);
    }
    return true;
}

void GuildMatchBidRankPanel::sortItems() {
    // Ranks count from 1, so rank 1 lands at y = 0 and rank 3 at twice the row height below it,
    // the same place callback gives index 2.
    for (auto& row : mItems)
        if (row) row->transform().setLocalPosition({0, -static_cast<float>(row->Rank - 1) * mItemSizeY, 0});
}

// Reads the current amount from PlayerData each time, so the role update message can call it
// without a new list.
void GuildMatchBidRankPanel::setLabel() {
    ui::setIconText(_totalMaterial.get(),
            LanguageUtil::Get("GuildMatch_BidListPopup_TotalMaterial",
                              {mMaterialIconName, std::to_string(app::PlayerData::Instance().GetCountByNumericalType(kNumericalMaterials))}));
}

void GuildMatchBidRankPanel::OnCountDown(int64_t seconds) {
    // A stage that is already over gives a negative number, which is raised to 0 so that the label
    // stops at zero.
    const std::string time = LanguageUtil::FormatTime(static_cast<int32_t>(std::max<int64_t>(seconds, 0)),
                                                      LanguageUtil::Get("Common_Time_HMS"));
    setText(_timer, LanguageUtil::Get("GuildMatch_BidListPopup_Timer", {time}));
}

void GuildMatchBidRankPanel::onClickReadMe() {
    twin().manager().ShowReadme(GuildMatchManager::Bid);  // GlobalBid has the same value
}

void GuildMatchBidRankPanel::onClickBid() {
    if (mGuildMatchType == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchGetBidInfo();
    } else {
        GuildMatchRequests::GuildMatchGetBidInfo();
    }
}

void GuildMatchBidRankPanel::onClickRank() { twin().manager().ShowRank(false); }

void GuildMatchBidRankPanel::onClickRefresh() {
    if (mGuildMatchType == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchGetBidList();
    } else {
        GuildMatchRequests::GuildMatchBidListRefresh();
    }
}

// Also serves the back button. Leaving goes through the tournament's manager instead of closing
// this panel directly.
bool GuildMatchBidRankPanel::onBackKey() {
    twin().manager().Quit();
    return true;
}

// Called by the popup, so that the guard sits in the panel that refreshPanel reaches. The type is
// copied for the lambda, which therefore does not need the panel. The result tells the popup
// whether it may close.
bool GuildMatchBidRankPanel::sendBid(int amount) {
    const int type = mGuildMatchType;
    return m_bid.send([type, amount] { sendBidOf(type, amount); });
}

void GuildMatchBidRankPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_itemTemplate", &GuildMatchBidRankPanel::_itemTemplate)
        .ref("_itemRoot", &GuildMatchBidRankPanel::_itemRoot)
        .ref("_timer", &GuildMatchBidRankPanel::_timer)
        .ref("_title", &GuildMatchBidRankPanel::_title)
        .ref("_tip", &GuildMatchBidRankPanel::_tip)
        .ref("_rankLabel", &GuildMatchBidRankPanel::_rankLabel)
        .ref("_totalMaterial", &GuildMatchBidRankPanel::_totalMaterial)
        .ref("_selfMaterial", &GuildMatchBidRankPanel::_selfMaterial)
        .ref("_totalMaterialRoot", &GuildMatchBidRankPanel::_totalMaterialRoot)
        .ref("_selfMaterialRoot", &GuildMatchBidRankPanel::_selfMaterialRoot)
        .ref("_hero", &GuildMatchBidRankPanel::_hero)
        .ref("_btnReadme", &GuildMatchBidRankPanel::_btnReadme)
        .ref("_btnBid", &GuildMatchBidRankPanel::_btnBid)
        .ref("_btnBack", &GuildMatchBidRankPanel::_btnBack)
        .ref("_btnRank", &GuildMatchBidRankPanel::_btnRank)
        .ref("_btnRefresh", &GuildMatchBidRankPanel::_btnRefresh);
}

// ---- an offered amount ----

void GuildMatchBidItem::setOnItemSelect(bool selected) {
    // The state is kept apart from the _select object, because SetData reads it even when that
    // object is not assigned.
    m_selected = selected;
    if (_select) _select->setActive(selected);
}

void GuildMatchBidItem::SetData(const module_props::PBPropsInfo& material, OnItemClick click, int type) {
    MaterialNum = material.props_num();
    ui::setIconText(_content.get(), LanguageUtil::Get("GuildMatch_BidPopup_Item_Label",
                                                      {itemIcon(material.props_info_id()), std::to_string(MaterialNum)}));
    m_click = std::move(click);
    // Preselects the amount that equals the manager's LastSelectMaterials. If that is 200 and the
    // popup offers 100 and 200, only the second item starts selected.
    setOnItemSelect(twinOf(type == Normal ? Normal : Global).manager().LastSelectMaterials == MaterialNum);
    // Reports the preselection as if it were a click, so that the popup stores the item in
    // mSelectItem and OK works without another click.
    if (m_selected && m_click) m_click(*this);
}

void GuildMatchBidItem::start() {
    engine::Ref<GuildMatchBidItem> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self && self->m_click) self->m_click(*self);
    });
}

void GuildMatchBidItem::describe(engine::Fields& f) {
    f.ref("_content", &GuildMatchBidItem::_content).ref("_select", &GuildMatchBidItem::_select);
}

// ---- the bid popup ----

void GuildMatchBidPopup::bindEvents() {
    onClick(_btnBack.get(), [this] { onClickClose(); });
    onClick(_btnOk.get(), [this] { onClickOk(); });
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { setLabel(); });
    subscribe(core::MsgID::ARENA_SHOP_BUY, [](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const module_shop::PBMsgArenaShopGoodsBuyRes>>("res") : nullptr;
        // Only a successful purchase that carries a drop list opens the popup with the gained
        // items.
        if (!res || !res->has_drop_list() || res->code() < 0) return;
        core::BundlePtr gain = core::Bundle::create();
        gain->setValue("props", std::vector<module_props::PBPropsInfo>(res->drop_list().props_list().begin(),
                                                                      res->drop_list().props_list().end()));
        ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, gain);
    });
    engine::Ref<GuildMatchBidPopup> self(this);
    // The picture may finish loading after the popup has closed; this test tells the loader that
    // the popup is gone or being destroyed.
    match_kit::loadNoticePicture(_picture, [self] { return !self || self->mDestroy; });
}

// Shared by the first opening and later refreshes. The result is false when a key is missing or
// fewer than two amounts are offered. Only the first fill fixes the material's id and reads how
// much the player holds.
bool GuildMatchBidPopup::fill(const core::BundlePtr& bundle, bool first) {
    if (!bundle || !bundle->contains("CurrentMaterial") || !bundle->contains("MaterialList")) return false;
    const auto current = bundle->getValue<module_props::PBPropsInfo>("CurrentMaterial");
    const auto list = bundle->getValue<std::vector<module_props::PBPropsInfo>>("MaterialList");
    if (bundle->contains(kGuildMatchTypeKey)) mGuildMatchType = bundle->getValue<int>(kGuildMatchTypeKey);
    if (list.size() < 2) return false;
    if (first) {
        mPropId = current.props_info_id();
        setLabel();
    }
    // Cleared before the items are filled, because SetData may call onItemClick at once, and that
    // returns early for an item still stored here.
    mSelectItem = nullptr;
    auto click = [this](GuildMatchBidItem& item) { onItemClick(item); };
    if (_item1) _item1->SetData(list[0], click, mGuildMatchType);
    if (_item2) _item2->SetData(list[1], click, mGuildMatchType);
    return true;
}

void GuildMatchBidPopup::initialize(const core::BundlePtr& bundle) {
    fill(bundle, true);
    ui::PanelBase::initialize(bundle);
}

void GuildMatchBidPopup::refreshPanel(const core::BundlePtr& bundle) {
    fill(bundle, false);
    ui::PanelBase::refreshPanel(bundle);
}

void GuildMatchBidPopup::setLabel() {
    // Keeps the held amount that onClickOk compares with the bid. The role update message runs
    // this again, so a purchase made while the popup is open counts.
    mMyPropNum = app::PlayerData::Instance().GetCountByNumericalType(mPropId);
    ui::setIconText(_content.get(),
                    LanguageUtil::Get("GuildMatch_BidPopup_Content", {itemIcon(mPropId), std::to_string(mMyPropNum)}));
}

void GuildMatchBidPopup::onItemClick(GuildMatchBidItem& item) {
    if (mSelectItem == &item) return;
    // Both marks are cleared before the clicked one is set, so at most one item looks selected.
    if (_item1) _item1->setOnItemSelect(false);
    if (_item2) _item2->setOnItemSelect(false);
    item.setOnItemSelect(true);
    mSelectItem = &item;
}

void GuildMatchBidPopup::onClickOk() {
    // -1 stands for no selection, which onOk turns into NoChoice.
    const int amount = mSelectItem ? mSelectItem->MaterialNum : -1;
    switch (GuildMatchBidRules::onOk(amount, mMyPropNum)) {
        case GuildMatchBidRules::Ok::NoChoice:
            ui::PanelManager::Instance().ShowToast(ui::ToastData(LanguageUtil::Get("GuildMatch_BidPopup_EmptyMaterialToast"), 1.0f));
            return;
        case GuildMatchBidRules::Ok::BuyMore:
            // Too little material leads to the purchase query, and the popup stays open so that
            // the player can try again afterwards.
            charge::vip_request::GetVipBuyInfo(
                static_cast<charge::eVipPrivilegeKinds>(kVipGuildMaterialsBuy), 0);
            return;
        case GuildMatchBidRules::Ok::Send: break;
    }
    // The bidding list holds the guard: it lives until the bid's reply refreshes it.
    ui::PanelBase* panel = ui::PanelManager::Instance().CheckPanelBase(match_paths::kBidRankPanel);
    bool sent;
    // The cast gives null both when the list panel is not open and when another panel type is
    // found; the popup's own guard then sends the bid.
    if (auto* list = dynamic_cast<GuildMatchBidRankPanel*>(panel)) {
        sent = list->sendBid(amount);
    } else {
        const int type = mGuildMatchType;
        sent = m_bid.send([type, amount] { sendBidOf(type, amount); });
    }
    // If the guard did not send, the popup stays open with its selection.
    if (sent) ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GuildMatchBidPopup::onClickClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool GuildMatchBidPopup::onBackKey() {
    onClickClose();
    return true;
}

void GuildMatchBidPopup::PreDestroy() {
    if (_picture) _picture->setMainTexture(nullptr);
    // Set ahead of the base cleanup, so the picture loader's test already reports the popup as
    // closing.
    mDestroy = true;
    ui::PanelBase::PreDestroy();
}

void GuildMatchBidPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_item1", &GuildMatchBidPopup::_item1)
        .ref("_item2", &GuildMatchBidPopup::_item2)
        .ref("_content", &GuildMatchBidPopup::_content)
        .ref("_btnBack", &GuildMatchBidPopup::_btnBack)
        .ref("_btnOk", &GuildMatchBidPopup::_btnOk)
        .ref("_picture", &GuildMatchBidPopup::_picture);
}

void registerMatchBidComponents() {
    using engine::ComponentTypes;
    // Each type is registered under a string, so renaming a class in C++ does not change the name
    // it is registered by.
    ComponentTypes::add<GuildMatchBidRankPanel>("GuildMatchBidRankPanel");
    ComponentTypes::add<GuildMatchBidRankItem>("GuildMatchBidRankItem");
    ComponentTypes::add<GuildMatchBidPopup>("GuildMatchBidPopup");
    ComponentTypes::add<GuildMatchBidItem>("GuildMatchBidItem");
}

}  // namespace features::guildmatch
