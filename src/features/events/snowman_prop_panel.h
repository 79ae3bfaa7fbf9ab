// The props and buffs of the holiday camp screen's activity page, shared by both camp events:
// the props panel (one card per prop of the open event's definition, with its bag count and its
// cooldown; a tap uses the prop on a camp), the buff icons of a camp and the camp's state tip.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "core/mono_base.h"
#include "engine/object.h"
#include "features/activities/active_proto.h"
#include "features/events/holiday_data.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui
namespace ui {
class CardBase;
}
namespace engine {
class Fields;
}

namespace features::events {

struct HolidayEvent;
// The open camp event (snowman or dumpling); null while neither is open.
const HolidayEvent* openHolidayEvent();

class SnowmanPropItem : public core::MonoBase {
public:
    enum class PropType { None = 0, ToMyCamp = 1, ToOtherCamp = 2 };
    using PropItemClickCallback = std::function<void(SnowmanPropItem& item)>;
    static constexpr float kCardScale = 0.9f;

    PropItemClickCallback callback;
    engine::Ref<gui::UILabel> _propName, _propNum;
    engine::Ref<engine::GameObject> _iconRoot, _awardPopup;
    engine::Ref<gui::UISprite> _mask;

    int ItemId = 0;
    PropType Type = PropType::None;
    bool isinCD = false;
    int cdTime = 0;
    float angleperse = 0;

    ui::CardBase* Card() const;
    const std::string& PropName() const { return mPropName; }
    int PropNum() const { return mPropNum; }
    int ItemColor() const { return mItemColor; }
    int GetItemId() const { return ItemId; }
    bool greyed() const { return mGrey; }

    void SetData(const activities::active::proto::PropItem& definition);
    void RefreshPropNum();
    // Grey while out of stock, full colour again once the bag holds the prop.
    void SetCardColorGray();
    void SetCardCD();
    void OnClickItem();

    void start() override;
    void fixedUpdate() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> mItemCard;
    std::string mPropName;
    int mPropNum = 0;
    int mItemColor = 0;
    bool mGrey = false;
    engine::Subscriptions m_clicks;
};

class SnowmanPropPanel : public core::MonoBase {
public:
    static constexpr float kItemStep = 117;
    static constexpr float kFlightSeconds = 0.2f;

    engine::Ref<engine::GameObject> _itemPro, _itemRoot, _targetPos0, _targetPos1;
    bool isLock = false;

    void InitData(const std::vector<activities::active::proto::PropItem>* list);
    void ReFreshPropNum();
    void ReFreshCD();
    // The lock follows the loop's state both ways.
    void SetPanelLock(bool locked = true) { isLock = locked; }
    void SortPropItemList();
    static bool SortPropItems(const SnowmanPropItem& a, const SnowmanPropItem& b);
    void OnClickPropItem(SnowmanPropItem& item);
    void PlayClickAnimation(SnowmanPropItem& item);
    const std::vector<engine::Ref<SnowmanPropItem>>& items() const { return mPopList; }
    bool usePending() const { return mUse.pending(); }

    void start() override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<SnowmanPropItem>> mPopList;
    bool mBuilt = false;
    engine::Subscriptions m_subs;
    // One use on its way at a time: released by the cooldown message, a refusal or a time-out.
    net::PendingRequest mUse{{core::MsgID::SNOWMAN_PROP_CD, core::MsgID::DUMPLING_PROP_CD}, 5, "holiday prop"};
};

// A buff icon on a camp.
class buffItem : public core::MonoBase {
public:
    using PressCallback = std::function<void(int32_t campId, bool pressed)>;
    static constexpr float kCardScale = 0.4f;
    PressCallback OnPressCallback;
    engine::Ref<engine::GameObject> mIconroot;
    int32_t CampId = 0;
    int32_t buffId = 0;

    void SetData(int32_t id, const HolidayCampBuff* buff);
    void OnPressItem(bool isPress);
    void onPress(bool pressed) override { OnPressItem(pressed); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> mItemCard;
};

// One buff row of the state tip.
class TipItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> mIconRoot;
    engine::Ref<gui::UILabel> mNumDes, mDescribe;
    int Height = 0;

    void SetData(const HolidayCampBuff& buff);
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> mItemCard;
};

// A camp's progress and buffs, shown while a camp's bar or buff icon is held.
class StateDesTip : public core::MonoBase {
public:
    static constexpr int kBaseHeight = 90;
    engine::Ref<gui::UIWidget> mBg;
    engine::Ref<gui::UILabel> mTitle;
    engine::Ref<engine::GameObject> mitmPoro, mitmRoot;

    void SetData(int32_t campId);
    void CreateIconList(const std::vector<HolidayCampBuff>* list);
    const std::map<int32_t, engine::Ref<TipItem>>& rows() const { return mTipItemDict; }
    static void describe(engine::Fields& f);

private:
    std::map<int32_t, engine::Ref<TipItem>> mTipItemDict;
};

void registerSnowmanPropComponents();

}  // namespace features::events
