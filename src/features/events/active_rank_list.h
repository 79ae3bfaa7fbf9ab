// The sliding rank lists of the holiday camp screen's activity page: one per camp, tucked in at
// its side until its switch is pressed, then slid out with up to ten rows of the camp's
// contribution or destruction rank of the open event. Lists of one group open one at a time;
// the group registry holds weak handles, so a destroyed list is never reached through it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/events/holiday_data.h"

namespace gui {
class UILabel;
}
namespace engine {
class Fields;
class Transform;
}  // namespace engine

namespace features::events {

class RankItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _rankNum, _playerName, _value;
    engine::Ref<engine::GameObject> lightColorBg, deepColorBg;
    int colorFlag = -2;

    // The colour flag of a row: its order for the first three, -2 below, -1 for the player.
    static int colorFlagOf(int order, bool self);
    void SetData(const HolidayRankItem* item, int order);
    void SetItemBgColor(int rankNum);
    static void describe(engine::Fields& f);
};

class ActiveRankList : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/christmas/ChristmasRankList";
    enum class RankListType { Left = 1, Right = 2 };
    enum class TabType { Contribute = 1, Destroy = 2 };
    static constexpr int NumMax = 10;
    static constexpr float kSlide = 300;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kRowStep = 36;

    engine::Ref<engine::GameObject> mTab0, mTab1, mOnOffBt, mOn, mOff, mItemPro, mItemRoot, mBtPos0, mBtPos1;

    // Builds a list under `tran` and files it in its group.
    static ActiveRankList* Creat(engine::Transform* tran, RankListType type, const std::string& rgroup, int32_t campId);
    // The live lists of a group, in creation order.
    static std::vector<ActiveRankList*> groupLists(const std::string& group);
    // Forgets every group (logout).
    static void ClearGroups();

    RankListType Type = RankListType::Left;
    bool IsOpen = false;
    int32_t CampId() const { return mcampId; }
    void setCampId(int32_t id) { mcampId = id; }
    TabType tabType() const { return mtabType; }
    const std::string& group() const { return mGroup; }
    const std::vector<engine::Ref<RankItem>>& rankRows() const { return mRankList; }

    void SetBtByType();
    void OnClickSwitch();
    void SwitchState();
    void OnClickTab(int index);
    void OpenSnowRankReq();
    void ClearRankListOldData();
    void PlayAnimation();
    void SetRankListData();
    void RefreshRankData() {
        if (IsOpen) SetRankListData();
    }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<RankItem>> mRankList;
    engine::Subscriptions m_subs;
    std::string mGroup;
    int32_t mcampId = 0;
    int mTabIndex = 0;
    TabType mtabType = TabType::Contribute;
};

void registerActiveRankList();

}  // namespace features::events
