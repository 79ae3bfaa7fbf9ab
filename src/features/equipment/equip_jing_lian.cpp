/*
 * Lets the player spend refining materials on one piece of equipment and previews what the next
 * star brings. RefreshInfos loads a piece into mPicks and the labels, then fills the tile grid
 * from the bag. Tile clicks and holds go through callbacks to onPick and onGiveBack, which change
 * mPicks first and repaint the tile, bar and cost only if the change was accepted. Until the
 * refine button sends the picks, they exist only in this view. The reply discards them and reads
 * the piece and the materials again from the bag, so the bag data always replaces the local
 * counts.
 */
#include "features/equipment/equip_jing_lian.h"

#include "ui/widgets/button_base.h"

#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equipment_net.h"
#include "features/items/item_card.h"
#include "features/items/material_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::equipment {

namespace {

// Only the first icon name is used. An empty list hides the sprite and clears its name, which is
// how a capped piece loses its second star display.
void setStars(const engine::Ref<gui::UISprite>& sprite, const std::vector<std::string>& icons) {
    gui::UISprite* s = sprite.get();
    if (!s) return;
    s->gameObject()->setActive(!icons.empty());
    s->setSpriteName(icons.empty() ? std::string() : icons.front());
}

}  // namespace

// ---- picks -----------------------------------------------------------------------------------

void JingLianPicks::reset(int curExp, int maxExp) {
    // A maximum of 0 also blocks picking, because pick treats 0 of 0 experience as full; reset(0,
    // 0) therefore serves as the state without a piece.
    mCurExp = curExp;
    mMaxExp = maxExp;
    mCurCoin = 0;
    mDicIdProps.clear();
}

int JingLianPicks::count(int itemId) const {
    // A linear scan is used because the vector keeps the order of first picks. An item never
    // picked and one fully given back both yield 0.
    for (const auto& [id, n] : mDicIdProps)
        if (id == itemId) return n;
    return 0;
}

bool JingLianPicks::pick(int itemId, int jexp, int available, bool capped) {
    // Fullness is tested before adding, not after. At 90 of 100 experience a unit worth 20 is
    // accepted and gives 110, which shownExp caps at 100; the next pick is then refused.
    if (capped || available < 1 || mCurExp >= mMaxExp) return false;
    mCurExp += jexp;
    // The cost follows the full experience of the unit, overshoot included: a unit worth 20 adds
    // 20 * 150 = 3000 coins.
    mCurCoin += jexp * mCoinPerExp;
    for (auto& [id, n] : mDicIdProps)
        if (id == itemId) {
            ++n;
            return true;
        }
    mDicIdProps.emplace_back(itemId, 1);
    return true;
}

// Undoes exactly one pick, so jexp must be the value the unit was picked with; otherwise
// experience and coins drift away from the counts.
bool JingLianPicks::giveBack(int itemId, int jexp) {
    if (mCurExp < 1) return false;
    for (auto& [id, n] : mDicIdProps)
        if (id == itemId) {
            if (n < 1) return false;
            // The entry stays in the list at 0, so picking the item again raises the same entry
            // and keeps its place in the order.
            --n;
            mCurExp -= jexp;
            mCurCoin -= jexp * mCoinPerExp;
            return true;
        }
    return false;
}

// ---- tiles -----------------------------------------------------------------------------------

void EquipJLItem::describe(engine::Fields& f) {
    f.ref("mGoParent", &EquipJLItem::mGoParent)
        .ref("mBtnMunis", &EquipJLItem::mBtnMunis)
        .ref("mTransRoot", &EquipJLItem::mTransRoot)
        .ref("mLabelNum", &EquipJLItem::mLabelNum)
        .ref("mSpriteBg", &EquipJLItem::mSpriteBg);
}

// Two characters give 26 and three give 39; one character is raised from 13 to 20, and seven are
// cut from 91 to 80.
int EquipJLItem::badgeWidth(int chars) { return std::clamp(13 * chars, 20, 80); }

void EquipJLItem::bindOnce() {
    // The subscriptions double as the mark that binding is done. SetMaterial runs on each refill
    // of a reused tile, and without this test one click on the minus button would give back
    // several units.
    if (!m_subs.empty()) return;
    // The handlers keep a Ref and test it before use instead of relying on a raw this pointer.
    engine::Ref<EquipJLItem> self(this);
    if (mBtnMunis) {
        gui::UIEventListener* minus = gui::UIEventListener::Get(*mBtnMunis);
        m_subs += minus->subscribeClick(
            [self](engine::GameObject&) {
                if (self && self->onClickMunis) self->onClickMunis(*self);
            },
            this);
    }
    // Press and drag over the minus button scroll the list too.
    auto forward = [&](engine::GameObject& from) {
        // The outer lambda captures by reference and is only called within this method; the stored
        // handlers copy self, so they don't depend on locals that are gone by then.
        gui::UIEventListener* listener = gui::UIEventListener::Get(from);
        m_subs += listener->subscribePress(
            [self](engine::GameObject&, bool pressed) {
                if (self && self->mGoParent) engine::deliver(*self->mGoParent, engine::Message::press(pressed));
            },
            this);
        m_subs += listener->subscribeDrag(
            [self](engine::GameObject&, engine::Vec2 delta) {
                if (self && self->mGoParent) engine::deliver(*self->mGoParent, engine::Message::drag(delta));
            },
            this);
    };
    if (mBtnMunis) forward(*mBtnMunis);
}

void EquipJLItem::SetMaterial(int id, int num) {
    // The minus button is hidden by scaling it to zero rather than by deactivating its object.
    // setItemSelect does the same, but returns early on an unchanged value, so the scale is also
    // set here.
    if (mBtnMunis) mBtnMunis->transform().setLocalScale(isSelect ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
    engine::GameObject* root = mTransRoot ? mTransRoot.get() : gameObject();
    // The card is created once and reused, so the root and scale come from whichever of
    // SetMaterial and ClearItemSlot runs first.
    if (!_itemCard)
        _itemCard = makeEquipCard(*root, static_cast<int>(items::ItemCard::CardSize::Small), 0.8f);
    mItemId = id;
    mNum = num;
    if (items::ItemCard* card = _itemCard.get()) card->setItemId(id);
    auto materials = config::ProtoManager::Instance().getProto<items::MaterialConfig>();
    auto material = materials ? materials->getMaterial(id) : nullptr;
    if (!material) return;
    mJexp = material->jexp;
    SetMaterialNum();
    bindOnce();
}

void EquipJLItem::SetMaterial(int id) {
    const int count =
        items::PackData::isInstance() ? items::PackData::Instance().GetPropNumById(id, true) : 0;
    if (count < 1) {
        ClearItemSlot();
        return;
    }
    SetMaterial(id, count);
}

void EquipJLItem::ClearItemSlot() {
    if (!_itemCard)
        _itemCard =
            makeEquipCard(*gameObject(), static_cast<int>(items::ItemCard::CardSize::Small), 0.92f);
    // The cleared tile takes the reserved id -21 and a count of 0, and the zero count makes
    // onClick ignore it.
    mItemId = kEmptyId;
    mNum = 0;
    if (items::ItemCard* card = _itemCard.get()) card->setItemId(kEmptyId);
    ui::setText(mLabelNum, "");
    if (gui::UISprite* bg = mSpriteBg.get()) bg->gameObject()->setActive(false);
}

void EquipJLItem::SetMaterialNum() {
    const std::string text = core::LanguageUtil::Get("Common_Multiply", {std::to_string(mNum)});
    ui::setText(mLabelNum, text);
    if (gui::UISprite* bg = mSpriteBg.get()) {
        bg->gameObject()->setActive(true);
        bg->setWidth(badgeWidth(static_cast<int>(text.size())));
    }
}

void EquipJLItem::setItemNum(int value) {
    if (value == mNum) return;
    mNum = value;
    ui::setText(mLabelNum, core::LanguageUtil::Get("Common_Multiply", {std::to_string(mNum)}));
}

void EquipJLItem::setItemSelect(bool value) {
    if (value == isSelect) return;
    isSelect = value;
    if (mBtnMunis) mBtnMunis->transform().setLocalScale(isSelect ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
}

void EquipJLItem::onClick() {
    // The count test also ends a hold: update goes on calling this each frame, but at 0 nothing
    // more is picked.
    if (onClickHero && mNum > 0) onClickHero(*this);
}

void EquipJLItem::onPress(bool pressed) {
    mIsPress = pressed;
    // Real time is stored here because update measures the hold against the same clock. A release
    // clears mIsPress above, so a short tap never reaches the repeat.
    if (pressed) mPressStartTime = engine::World::current().time().realtimeSinceStartup();
    // Press and drag over a tile scroll the list behind it.
    if (mGoParent) engine::deliver(*mGoParent, engine::Message::press(pressed));
}

void EquipJLItem::onDrag(engine::Vec2 delta) {
    if (mGoParent) engine::deliver(*mGoParent, engine::Message::drag(delta));
}

void EquipJLItem::update() {
    // A held tile picks one unit every frame once it was held for mCdPressTime of real time.
    if (!mIsPress) return;
    // At 60 frames per second, a tile held for 3 seconds has repeated for 2 of them, about 120
    // units, unless its units ran out or the experience filled up first.
    if (engine::World::current().time().realtimeSinceStartup() - mPressStartTime < mCdPressTime) return;
    onClick();
}

// ---- the view --------------------------------------------------------------------------------

void EquipJingLian::describe(engine::Fields& f) {
    EquipBase::describe(f);
    f.ref("mPanelDrag", &EquipJingLian::mPanelDrag)
        .ref("mGoTip", &EquipJingLian::mGoTip)
        .ref("mLabelTip", &EquipJingLian::mLabelTip)
        .ref("mBtnJingl", &EquipJingLian::mBtnJingl)
        .ref("mSpriteStar1", &EquipJingLian::mSpriteStar1)
        .ref("mSpriteStar2", &EquipJingLian::mSpriteStar2)
        .ref("mExpBar", &EquipJingLian::mExpBar)
        .ref("mLabelExp", &EquipJingLian::mLabelExp)
        .ref("mLabelCoin", &EquipJingLian::mLabelCoin)
        .ref("mLabelFirst1", &EquipJingLian::mLabelFirst1)
        .ref("mLabelFirstValue1", &EquipJingLian::mLabelFirstValue1)
        .ref("mLabelSecond1", &EquipJingLian::mLabelSecond1)
        .ref("mLabelSecondValue1", &EquipJingLian::mLabelSecondValue1)
        .ref("mLabelFirst2", &EquipJingLian::mLabelFirst2)
        .ref("mLabelFirstValue2", &EquipJingLian::mLabelFirstValue2)
        .ref("mLabelSecond2", &EquipJingLian::mLabelSecond2)
        .ref("mLabelSecondValue2", &EquipJingLian::mLabelSecondValue2)
        .ref("mTransRoot", &EquipJingLian::mTransRoot)
        .ref("mGoItems", &EquipJingLian::mGoItems)
        .ref("mEffectRoot", &EquipJingLian::mEffectRoot);
}

engine::Vec3 EquipJingLian::getPositionByNum(int num) {
    // Index 5 is column 5 % 4 = 1 and row 5 / 4 = 1, which gives (92, -92, 0). Indexes start at 0.
    return {static_cast<float>(num % mPerLineNum) * mDistance, -static_cast<float>(num / mPerLineNum) * mLine, 0};
}

void EquipJingLian::start() {
    engine::Ref<EquipJingLian> self(this);
    if (mBtnJingl)
        m_subs += gui::UIEventListener::Get(*mBtnJingl)->subscribeClick(
            [self](engine::GameObject&) {
                if (self) self->onClickJingLian();
            },
            this);
    // The message's payload is ignored; onRefineReply takes what it needs from the team and the
    // bag.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_JINGLIAN_ADDEXP,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->onRefineReply();
        },
        this, "EquipJingLian");
    if (gui::UIPanel* drag = mPanelDrag.get()) {
        engine::GameObject* above = drag->gameObject()->transform().parent()
                                        ? drag->gameObject()->transform().parent()->gameObject()
                                        : nullptr;
        // The search starts one object above the drag panel, so that panel can't be taken for its
        // own parent. One depth more than the enclosing panel puts the list in front of it.
        if (gui::UIPanel* parent = above ? above->getComponentInParent<gui::UIPanel>() : nullptr)
            drag->setDepth(parent->depth() + 1);
    }
}

void EquipJingLian::RefreshInfos(int teamPos, int index, const items::GridPtr& props) {
    floatCardHolder();
    // Picks of the previous piece are dropped before the new one is read. With null props
    // fillPiece returns early, and the 0 of 0 left here makes every pick fail.
    mPicks.reset(0, 0);
    mIndex = index;
    mTeamPos = teamPos;
    mGrids = props;
    fillPiece();
    InitStuffs();
}

void EquipJingLian::onChangeTab(mEquipSelectCallBack callBack) {
    if (callBack) callBack();
}

void EquipJingLian::showCoin() {
    ui::setText(mLabelCoin, core::LanguageUtil::CompressNumber(mPicks.coin()));
}

void EquipJingLian::showExp() {
    // Bar and label both use the capped value, so 110 of 100 experience appears as 100 of 100
    // while mPicks keeps the real sum.
    if (ui::ExperienceBar* bar = mExpBar.get())
        bar->scrollTo(static_cast<std::int64_t>(mPicks.shownExp()), static_cast<std::int64_t>(mPicks.maxExp()), 0, 0.f);
    ui::setText(mLabelExp,
                core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(mPicks.shownExp()),
                                                              std::to_string(mPicks.maxExp())}));
}

void EquipJingLian::fillPiece() {
    ui::setText(mLabelCoin, "0");
    if (!mGrids) return;
    const module_props::PBPropsInfo& info = mGrids->props().props_info();
    const module_props::PBEquipObj2& equip = mGrids->props().props_extend().equip();
    // This must come before setCapped, which chooses its tip by the maximum stored here. It also
    // clears coins and counts, in step with the cost label set to 0 above.
    mPicks.reset(equip.refine_degree(), equip.max_refine_degree());
    showExp();
    const int stars = info.props_param2();
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    auto record = equips ? equips->getEquipConfigData(info.props_info_id()) : nullptr;
    if (!record) {
        engine::Log::error(" the  equipId is Errow : " + std::to_string(info.props_info_id()));
        return;
    }
    // With maxStars at 5, a piece with 5 stars is capped and one with 4 is not. The same two
    // numbers go to compare, so the button and the preview agree.
    setCapped(stars >= record->maxStars);
    compare(info.props_info_id(), info.props_param1(), stars, record->maxStars);
}

void EquipJingLian::setCapped(bool capped) {
    // The widgets change only when the state flips. isMax starts as false, so a first piece below
    // the cap leaves them as the template has them.
    if (capped == isMax) return;
    isMax = capped;
    // A piece whose experience maximum is 0 gets a different tip from one that has a maximum and
    // reached its last star.
    if (capped)
        ui::setText(mLabelTip, core::LanguageUtil::Get(mPicks.maxExp() != 0 ? "Equip_JingL_maxTip"
                                                                            : "Equip_JingL_Tip"));
    ui::setShown(mGoTip, capped);
    ui::setShown(mBtnJingl, !capped);
    if (gui::UILabel* coin = mLabelCoin.get())
        if (engine::Transform* parent = coin->gameObject()->transform().parent()) parent->gameObject()->setActive(!capped);
}

void EquipJingLian::compare(int id, int level, int stars, int cap) {
    const std::vector<base::AttrPair> now = EquipConfigDataTool::GetAllAttrList(id, level, stars);
    // The star count is held at the cap: 3 of 5 stars compares 3 with 4, while 5 of 5 asks for 5
    // twice and avoids a sixth star.
    const std::vector<base::AttrPair> next =
        EquipConfigDataTool::GetAllAttrList(id, level, stars < cap ? stars + 1 : stars);
    if (now.empty() || next.empty()) {
        engine::Log::error(" AttrPair is Null , Id : " + std::to_string(id));
        return;
    }
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    if (!table || !table->getProperity(next.front().type)) {
        engine::Log::error(" Properity data is null , type :  " + std::to_string(next.front().type));
        return;
    }
    auto put = [](const InfoData& d, const engine::Ref<gui::UILabel>& a,
                  const engine::Ref<gui::UILabel>& b, const engine::Ref<gui::UILabel>& c,
                  const engine::Ref<gui::UILabel>& e) {
        ui::setText(a, d.mPropety1);
        ui::setText(b, d.mValue1);
        ui::setText(c, d.mPropety2);
        ui::setText(e, d.mValue2);
    };
    if (stars < cap) {
        // Both columns take the flag from the next star's list, so the current and the next values
        // are laid out by the same choice.
        const bool z = next.size() > 1;
        put(setEquipProperity(now, z), mLabelFirst1, mLabelFirstValue1, mLabelSecond1, mLabelSecondValue1);
        put(setEquipProperity(next, z), mLabelFirst2, mLabelFirstValue2, mLabelSecond2, mLabelSecondValue2);
        setStars(mSpriteStar1, EquipTeam::getEquipJlLevel(stars));
        setStars(mSpriteStar2, EquipTeam::getEquipJlLevel(stars + 1));
        return;
    }
    put(setEquipProperity(now, false), mLabelFirst1, mLabelFirstValue1, mLabelSecond1, mLabelSecondValue1);
    setStars(mSpriteStar1, EquipTeam::getEquipJlLevel(stars));
    // At the cap there is no next star, so the second column is overwritten with empty texts;
    // otherwise the values of a piece shown earlier would remain.
    put(InfoData{}, mLabelFirst2, mLabelFirstValue2, mLabelSecond2, mLabelSecondValue2);
    setStars(mSpriteStar2, {});
}

void EquipJingLian::InitStuffs() {
    const std::optional<items::GridList> materials =
        items::PackData::isInstance() ? items::PackData::Instance().getJLMaterials(true)
                                      : std::nullopt;
    // No bag and no materials both give 0, in which case the first loop is skipped and the second
    // hides all existing tiles.
    const std::size_t n = materials ? materials->size() : 0;
    engine::Ref<EquipJingLian> self(this);
    for (std::size_t i = 0; i < n; ++i) {
        // Tiles are created only when the list outgrows the pool. Both exits below leave the loop
        // before mStuffs[i] could be read past its end.
        if (i >= mStuffs.size()) {
            if (!mGoItems || !mTransRoot) break;
            engine::GameObject* copy = engine::instantiate(*mGoItems, mTransRoot.get());
            EquipJLItem* tile = copy ? copy->getComponent<EquipJLItem>() : nullptr;
            if (!tile) break;
            copy->transform().setLocalScale({1, 1, 1});
            copy->transform().setLocalPosition(getPositionByNum(static_cast<int>(i)));
            copy->setName("material_" + std::to_string(i + 1));
            // The tutorial points at a tile by the same name.
            ui::ButtonBase::Creat(copy, "material_" + std::to_string(i + 1));
            mStuffs.emplace_back(tile);
        }
        EquipJLItem* tile = mStuffs[i].get();
        if (!tile) continue;
        // Needed for reused tiles that a shorter list had hidden, and for new copies, since the
        // template itself is inactive after the first fill.
        tile->gameObject()->setActive(true);
        const module_props::PBPropsInfo& info = (*materials)[i]->props().props_info();
        tile->SetMaterial(info.props_info_id(), info.props_num());
        // The count just set comes fresh from the bag, so the selection of the previous round has
        // to go as well.
        tile->setItemSelect(false);
        tile->onClickHero = [self](EquipJLItem& t) {
            if (self) self->onPick(t);
        };
        tile->onClickMunis = [self](EquipJLItem& t) {
            if (self) self->onGiveBack(t);
        };
    }
    // After a fill with 6 materials, one with 4 hides the tiles at indexes 4 and 5 and keeps them
    // for later.
    for (std::size_t i = n; i < mStuffs.size(); ++i)
        if (EquipJLItem* tile = mStuffs[i].get()) tile->gameObject()->setActive(false);
    if (mGoItems) mGoItems->setActive(false);
}

void EquipJingLian::onPick(EquipJLItem& tile) {
    // The tile's number is what remains after earlier picks, so passing it as the available count
    // stops picking at the bag's stock. A refusal leaves the tile and the labels untouched.
    if (!mPicks.pick(tile.ItemId(), tile.Jexp(), tile.ItemNum(), isMax)) return;
    showExp();
    tile.setItemNum(tile.ItemNum() - 1);
    showCoin();
    tile.setItemSelect(mPicks.count(tile.ItemId()) > 0);
}

void EquipJingLian::onGiveBack(EquipJLItem& tile) {
    // The unit returns to the tile only if mPicks released one, so the tile's number plus its
    // picked count stays equal to the bag's count.
    if (!mPicks.giveBack(tile.ItemId(), tile.Jexp())) return;
    showExp();
    tile.setItemNum(tile.ItemNum() + 1);
    showCoin();
    // The minus button disappears again once the last picked unit of this item is back.
    tile.setItemSelect(mPicks.count(tile.ItemId()) > 0);
}

void EquipJingLian::onClickJingLian() {
    // A negative team position names no place to refine, so nothing is sent.
    if (mTeamPos < 0) return;
    const module_drop::PBDropList list = EquipRequests::makeRefineList(mPicks.picks());
    // Nothing picked sends nothing: a request without materials would only be refused.
    if (list.props_list_size() == 0) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get("Equip_JingL_NoPick")));
        return;
    }
    // The picks stay in place after sending; only the reply or a new piece clears them.
    EquipRequests::EquipAddExp(mTeamPos, mIndex, list, m_guard);
}

void EquipJingLian::onRefineReply() {
    mPicks.reset(0, 0);
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::EQUIP_REFRESH_INFO, nullptr);
    const EquipTeam* team = currentEquipTeam();
    const int pos = team ? team->getEquipPackPosAtTeamPos(mTeamPos, mIndex) : -1;
    // Positions below 1 stand for no piece. mGrids then becomes null, fillPiece stops early, and
    // the reset above keeps picking blocked.
    mGrids = pos >= 1 && items::PackData::isInstance()
                 ? items::PackData::Instance().GetPropByPos(pos)
                 : nullptr;
    fillPiece();
    InitStuffs();
    // Sent a second time now that this view has reloaded its piece and tiles; the first notice
    // went out before that.
    bus.SendMsg(core::MsgID::EQUIP_REFRESH_INFO, nullptr);
    if (!mEffectLoaded) {
        // The flag is set before the lookup, so a missing record or template is not searched for
        // again on each reply; mEffectUrl then stays empty and the effect is skipped.
        mEffectLoaded = true;
        auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
        auto record = effects ? effects->getEffect(kEffectId) : nullptr;
        if (record && engine::Templates::exists(record->effecturl())) mEffectUrl = record->effecturl();
    }
    if (mEffectUrl.empty() || !mEffectRoot) return;
    if (engine::GameObject* effect = engine::Templates::instantiate(mEffectUrl, mEffectRoot.get())) {
        // Position, scale and rotation are reset so that the effect sits exactly on mEffectRoot,
        // whatever transform its template carries.
        effect->transform().setLocalPosition(engine::Vec3::zero());
        effect->transform().setLocalScale({1, 1, 1});
        effect->transform().setLocalEulerAngles(engine::Vec3::zero());
    }
}

}  // namespace features::equipment
