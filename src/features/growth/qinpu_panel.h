// The music score panel ("panels/QinpuPanel"): every poem of the score table as an item down a
// draggable column, which poems are open and ready, the first paragraph of the current poem
// with what its next level adds and costs, and the buttons that open a poem, raise its first
// paragraph, play it and sum what all paragraphs give. The info reply opens it; the upgrade and
// open replies refresh it and play their effect on the item.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/module_guqin.pb.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class DBQinqu;
class DBQinquNode;
}  // namespace db_configs
namespace gui {
class UIButton;
class UILabel;
class UITexture;
}  // namespace gui
namespace ui {
class UIDragableObject;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::growth {

// The "+value" text of a paragraph's attribute: a percentage attribute counts hundredths and
// shows no decimals for whole hundreds, one for whole tens, else two.
std::string qinpuAttrValueText(int value, bool percentage);
// The bag's count of an item, worn items included; 0 for item 0.
int qinpuHeld(int itemId);
// "Common_Num1OfNum2" of gain and need, red below the need, else green.
std::string qinpuCountText(int gain, int need);

class QinpuAttrItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> m_TextName, m_TextAttrType, m_TextAttrValue;

    void SetNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node);
    static void describe(engine::Fields& f);
};

class QinpuItem : public core::MonoBase {
public:
    using Callback = std::function<void(QinpuItem&)>;
    static constexpr double kUpgradeMarkSeconds = 1.2;

    engine::Ref<gui::UILabel> m_TextName;
    engine::Ref<engine::GameObject> m_SelectTag, m_RedDot;
    engine::Ref<gui::UITexture> m_Icon;
    int m_UpgradeEffectId = 15003;
    int m_UnlockEffectId = 15002;
    int Index = -1;

    void InitData(std::shared_ptr<const db_configs::DBQinqu> row, engine::GameObject* dragObject, Callback callback);
    // Null: the locked look.
    void SetData(const module_guqin::PBPoem* poem);
    bool Selected() const { return m_Seletcted; }
    void setSelected(bool value);
    void PlayUnlockEffect();
    void PlayUpgradeEffect();
    const std::shared_ptr<const db_configs::DBQinqu>& Qinqu() const { return mQinqu; }
    const std::shared_ptr<const db_configs::DBQinquNode>& QinpuNode() const { return mNode; }
    const std::string& LockTips();
    void setRedDotEnable(bool value);
    // The level of the poem's first paragraph, -1 while the poem is locked.
    int GetPoemLevel() const { return m_Level; }
    // Whether the server holds the poem as open.
    bool open() const { return m_open; }

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void playEffect(int effectId, engine::Ref<engine::GameObject>& kept, bool upgrade);

    std::shared_ptr<const db_configs::DBQinqu> mQinqu;
    std::shared_ptr<const db_configs::DBQinquNode> mNode;
    int m_Level = -1;
    bool m_open = false;
    bool m_Seletcted = false;
    Callback m_callback;
    engine::Ref<engine::GameObject> m_dragObject;
    engine::Ref<engine::GameObject> m_UpgradeEffect, m_UnlockEffect;
    std::string mLockTips;
    std::string m_iconPath;
};

class QinpuBottomInfo : public core::MonoBase {
public:
    enum ENodeStatus { LOCKED = 0, UPGRADE = 1, MAX_LEVEL = 2 };

    engine::Ref<engine::GameObject> m_CardRoot, m_MatGo, m_CostGo;
    engine::Ref<gui::UILabel> m_TextName, m_TextNum, m_TextUnlockTips, m_TextEmpty, m_TextSilver, m_LabelButton,
        m_TextMatsTitle;
    engine::Ref<QinpuAttrItem> m_AttrCurr, m_AttrNext;

    void SetCurrentItem(QinpuItem* item);
    void SetCurrentNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node);
    void SetAttrNextData(const std::shared_ptr<const db_configs::DBQinquNode>& node);
    void SetBottomStatus(ENodeStatus status);
    void SetMaterialIdNum(int itemId, int gain, int need);
    ENodeStatus status() const { return m_status; }
    int materialId() const;
    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<items::ItemCard> mItemCard;
    ENodeStatus m_status = LOCKED;
    engine::Subscriptions m_subs;
};

class QinpuPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/QinpuPanel";
    static constexpr const char* kScene = "scene_clear";
    static constexpr int kAudio = 3009;
    static constexpr double kTweenSeconds = 0.2;
    float m_ItemSpaceX = 104;
    engine::Vec3 m_FirstSelectedPos{0, 0, 0};
    const int m_MaxPoemLevel = 8;

    QinpuPanel();
    // The home's music button, the bag's score items and the jump popup come in here.
    static void ShowQinpuPanel();

    void onEnable() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    QinpuItem* CurrQinpuItem() const { return mCurrItem.get(); }
    void setCurrQinpuItem(QinpuItem* item);
    void onItemClick(QinpuItem& item);
    // Opens the current poem or raises its first paragraph, through the panel's guard.
    void onUpgrade();
    void onPlay();
    void onDetails();
    QinpuItem* item(int poemId) const;
    const std::vector<engine::Ref<QinpuItem>>& items() const { return mItems; }
    bool pending() const { return m_guard.pending(); }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void placeContent();
    void onReply(int32_t msgId, const core::BundlePtr& bundle);

    engine::Ref<gui::UIButton> m_BtnBack, m_BtnDetails, m_BtnSound, m_BtnUpgrade;
    engine::Ref<engine::GameObject> m_QinquProto, m_QinquRoot;
    engine::Ref<ui::UIDragableObject> m_DragObject;
    engine::Ref<QinpuBottomInfo> m_BottomInfo;
    std::vector<module_guqin::PBPoem> mList;
    std::map<int, engine::Ref<QinpuItem>> mDict;
    std::vector<engine::Ref<QinpuItem>> mItems;
    engine::Ref<QinpuItem> mCurrItem;
    std::shared_ptr<const db_configs::DBQinquNode> mCurrNode;
    net::PendingRequest m_guard;
};

void registerQinpuScreens();

}  // namespace features::growth
