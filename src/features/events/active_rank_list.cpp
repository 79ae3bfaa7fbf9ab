/*
 * Slides the camp rank lists in and out and fills their rows. Creat instantiates the template,
 * gives it a side and a camp and files it under its group, through which an opening list closes
 * the others. Opening a list or picking a tab hides the rows and sends a rank request. The rows
 * are filled later, when RefreshRankData is called from outside and SetRankListData finds the
 * ranks in the open event's data under the key of camp and tab. Rows are hidden by zero scale and
 * used again, not destroyed.
 */
#include "features/events/active_rank_list.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/holiday_camp_net.h"
#include "features/events/snowman_prop_panel.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/tweens.h"

namespace features::events {

namespace {
// Group → the lists of that group, held weakly.
std::map<std::string, std::vector<engine::Ref<ActiveRankList>>>& rankListDic() {
    // Built at the first call, so no other static object's construction can come too early for it.
    static std::map<std::string, std::vector<engine::Ref<ActiveRankList>>> dic;
    return dic;
}
}  // namespace

// ---- a row ----

int RankItem::colorFlagOf(int order, bool self) {
    // The own row is tested first: order 2 gives 2 for another player but -1 for the player.
    // Orders 0 and 4 both give -2.
    if (self) return -1;
    return order >= 1 && order <= 3 ? order : -2;
}

void RankItem::SetItemBgColor(int rankNum) {
    // SetRankListData counts orders from 1, so the top row is light and the next one deep.
    const bool odd = rankNum % 2 != 0;
    if (lightColorBg) lightColorBg->setActive(odd);
    if (deepColorBg) deepColorBg->setActive(!odd);
}

void RankItem::SetData(const HolidayRankItem* item, int order) {
    if (!item) {
        engine::Log::error("the rank item is null!");
        return;
    }
    SetItemBgColor(order);
    // The own row is found by name. An empty name never matches, so a nameless entry is not marked
    // as the player's while the role name is empty too.
    colorFlag = colorFlagOf(order, !item->name.empty() && item->name == app::PlayerData::Instance().roleName);
    // The sign is part of the key: order 7 of another player reads World_Boss_Rank_Color_-2.
    const std::string key = "World_Boss_Rank_Color_" + std::to_string(colorFlag);
    if (_rankNum) _rankNum->setText(core::LanguageUtil::Get(key, {std::to_string(order)}));
    // Another player's name is shown as written, never read as markup.
    if (_playerName) _playerName->setText(core::LanguageUtil::Get(key, {gui::escapeMarkup(item->name)}));
    if (_value) _value->setText(core::LanguageUtil::Get(key, {std::to_string(item->value)}));
}

void RankItem::describe(engine::Fields& f) {
    f.ref("_rankNum", &RankItem::_rankNum)
        .ref("_playerName", &RankItem::_playerName)
        .ref("_value", &RankItem::_value)
        .ref("lightColorBg", &RankItem::lightColorBg)
        .ref("deepColorBg", &RankItem::deepColorBg);
}

// ---- a list ----

ActiveRankList* ActiveRankList::Creat(engine::Transform* tran, RankListType type, const std::string& rgroup,
                                      int32_t campId) {
    engine::GameObject* go = engine::Templates::instantiate(kPath, tran ? tran->gameObject() : nullptr);
    if (!go) {
        engine::Log::error("the rank list template is missing: " + std::string(kPath));
        return nullptr;
    }
    go->transform().setLocalPosition(engine::Vec3::zero());
    go->transform().setLocalScale({1, 1, 1});
    auto* list = go->getComponent<ActiveRankList>();
    if (!list) return nullptr;
    // Must be set before SetBtByType, which turns and places the switch by it; otherwise a right
    // list would get the left side's look.
    list->Type = type;
    list->mcampId = campId;
    list->SetBtByType();
    // onDestroy erases the registry entry by mGroup, so it must be the same name the list is filed
    // under on the next line.
    list->mGroup = rgroup;
    rankListDic()[rgroup].emplace_back(list);
    return list;
}

std::vector<ActiveRankList*> ActiveRankList::groupLists(const std::string& group) {
    std::vector<ActiveRankList*> out;
    auto it = rankListDic().find(group);
    if (it == rankListDic().end()) return out;
    for (const auto& ref : it->second)
        if (ref) out.push_back(ref.get());
    return out;
}

// Drops the handles only. Lists still on screen live on, but no longer close one another.
void ActiveRankList::ClearGroups() { rankListDic().clear(); }

void ActiveRankList::SetBtByType() {
    if (mOnOffBt) {
        if (Type == RankListType::Left) {
            mOnOffBt->transform().setLocalEulerAngles({0, 0, -180});
            if (mBtPos0) mOnOffBt->transform().setLocalPosition(mBtPos0->transform().localPosition());
        } else if (Type == RankListType::Right) {
            mOnOffBt->transform().setLocalEulerAngles({0, 0, 0});
            if (mBtPos1) mOnOffBt->transform().setLocalPosition(mBtPos1->transform().localPosition());
        }
    }
    if (mOn) mOn->setActive(IsOpen);
    if (mOff) mOff->setActive(!IsOpen);
}

void ActiveRankList::start() {
    engine::Ref<ActiveRankList> self(this);
    // The handlers hold a handle and test it, so a click after the list is gone does nothing.
    if (mOnOffBt)
        m_subs += gui::UIEventListener::Get(*mOnOffBt)->subscribeClick(
            [self](engine::GameObject&) { if (self) self->OnClickSwitch(); }, this);
    for (int i = 0; i < 2; ++i)
        if (const engine::Ref<engine::GameObject>& tab = i == 0 ? mTab0 : mTab1)
            m_subs += gui::UIEventListener::Get(*tab)->subscribeClick(
                [self, i](engine::GameObject&) {
                    // The tab already chosen changes nothing.
                    if (self && self->mTabIndex != i) self->OnClickTab(i);
                },
                this);
}

void ActiveRankList::OnClickSwitch() {
    SwitchState();
    // Closing a list leaves the others alone. When it opens, those still open are toggled shut,
    // and SwitchState sends no request for them.
    if (!IsOpen) return;
    for (ActiveRankList* other : groupLists(mGroup))
        if (other != this && other->IsOpen) other->SwitchState();
}

void ActiveRankList::SwitchState() {
    // Flipped first, because PlayAnimation and the test below read the new state.
    IsOpen = !IsOpen;
    PlayAnimation();
    if (IsOpen) OpenSnowRankReq();
}

void ActiveRankList::PlayAnimation() {
    // Measured from the anchor, where Creat put the list at zero: closed is x 0, open is 300 on
    // the left side and -300 on the right.
    const float x = !IsOpen ? 0.f : Type == RankListType::Left ? kSlide : -kSlide;
    engine::Ref<ActiveRankList> self(this);
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*gameObject(), kSlideSeconds, {x, 0, 0});
    // Reads IsOpen when the slide ends, not when it starts, so a second press during the slide
    // still leaves the right marker showing.
    auto finish = [self] {
        if (!self) return;
        if (self->mOn) self->mOn->setActive(self->IsOpen);
        if (self->mOff) self->mOff->setActive(!self->IsOpen);
    };
    if (tween)
        tween->onFinished.addOneShot(finish);
    else
        finish();
}

void ActiveRankList::OnClickTab(int index) {
    mTabIndex = index;
    mtabType = index == 0 ? TabType::Contribute : TabType::Destroy;
    OpenSnowRankReq();
}

void ActiveRankList::ClearRankListOldData() {
    for (const auto& row : mRankList)
        if (row) row->transform().setLocalScale(engine::Vec3::zero());
}

void ActiveRankList::OpenSnowRankReq() {
    // Done before the reply is there, so the ranks of the former tab do not stand under the new
    // one meanwhile.
    ClearRankListOldData();
    if (const HolidayEvent* event = openHolidayEvent()) event->rankReq(static_cast<int32_t>(mtabType), mcampId);
}

void ActiveRankList::SetRankListData() {
    if (mItemPro) mItemPro->setActive(true);
    ClearRankListOldData();
    const HolidayEvent* event = openHolidayEvent();
    // Stays null without an open event or without an entry for the key. An entry with no items is
    // no error: the rows just stay hidden.
    const std::vector<HolidayRankItem>* items = nullptr;
    if (event) {
        const auto& dict = event->data().RankDict();
        auto it = dict.find(HolidayActiveData::GetRankItemKey(mcampId, static_cast<int32_t>(mtabType)));
        if (it != dict.end()) items = &it->second;
    }
    if (!items) {
        engine::Log::error("the rank list is null");
        if (mItemPro) mItemPro->setActive(false);
        return;
    }
    // Rows past the end keep the zero scale set above: with 4 items after an earlier 10, rows 5 to
    // 10 stay hidden.
    for (size_t i = 0; i < static_cast<size_t>(NumMax) && i < items->size(); ++i) {
        RankItem* row = i < mRankList.size() ? mRankList[i].get() : nullptr;
        if (!row && mItemPro && mItemRoot) {
            engine::GameObject* go = engine::instantiate(*mItemPro, mItemRoot.get());
            row = go->getComponent<RankItem>();
            if (!row) continue;
            mRankList.emplace_back(row);
        }
        if (!row) continue;
        // The third item (i = 2) sits at y -72 and gets order 3.
        row->transform().setLocalPosition({0, -kRowStep * static_cast<float>(i), 0});
        row->transform().setLocalScale({1, 1, 1});
        row->SetData(&(*items)[i], static_cast<int>(i) + 1);
    }
    if (mItemPro) mItemPro->setActive(false);
}

void ActiveRankList::onDestroy() {
    // The whole group leaves the registry with any of its lists.
    rankListDic().erase(mGroup);
}

void ActiveRankList::describe(engine::Fields& f) {
    f.ref("mTab0", &ActiveRankList::mTab0)
        .ref("mTab1", &ActiveRankList::mTab1)
        .ref("mOnOffBt", &ActiveRankList::mOnOffBt)
        .ref("mOn", &ActiveRankList::mOn)
        .ref("mOff", &ActiveRankList::mOff)
        .ref("mItemPro", &ActiveRankList::mItemPro)
        .ref("mItemRoot", &ActiveRankList::mItemRoot)
        .ref("mBtPos0", &ActiveRankList::mBtPos0)
        .ref("mBtPos1", &ActiveRankList::mBtPos1);
}

void registerActiveRankList() {
    engine::ComponentTypes::add<ActiveRankList>("ActiveRankList");
    engine::ComponentTypes::add<RankItem>("RankItem");
}

}  // namespace features::events
