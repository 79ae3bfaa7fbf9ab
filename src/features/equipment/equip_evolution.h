// The detail popup's evolution view (`EquipEvolution`): the piece before and after its next
// evolution step, both attribute lines, up to four materials held against needed
// (`MaterialItem`), the silver cost, the evolve request, and the finishing animation of the
// reply (dots flying from the materials, the effect, the new piece fading in).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/equipment/equip_base.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

// What a material slot's count shows: "held/needed", red when short, and the background width
// (13 per character, at most 70).
struct EvoMaterialView {
    std::string text;
    bool enough = false;
    int bgWidth = 0;
};

class EquipEvoRules {
public:
    static EvoMaterialView materialView(int held, int needed);
    // Every shown material held at least as often as needed and silver strictly above the cost.
    static bool canEvolve(const std::vector<std::pair<int, int>>& heldNeeded, std::int64_t silver, int cost);
    // The compact cost, behind "[ff0000]" when silver is below it.
    static std::string costText(int cost, std::int64_t silver);
};

class MaterialItem : public core::MonoBase {  // the component's template name
public:
    static constexpr int kEmptyId = -23;
    engine::Ref<gui::UILabel> _nameLabel, _numLabel;
    engine::Ref<gui::UISprite> _numBg;

    void SetMaterial(int id, int num);
    // Shows `value` held; true when it reaches the number needed.
    bool SetMaterialNumInPack(int value);
    void ClearItemSlot();
    int ItemId() const { return mItemId; }
    int MaxCount() const { return mMax; }
    int Num() const { return mNum; }
    void onClick() override;

    static void describe(engine::Fields& f);

private:
    void ensureCard(float scale);

    engine::Ref<items::ItemCard> _itemCard;
    int mItemId = 0;
    int mNum = 0;
    int mMax = 0;
};

class EquipEvolution : public EquipBase {  // the component's template name
public:
    static constexpr int MATERIAL_MAX_AMOUNT = 4;
    static constexpr float EQUIP_PART_FROM_ABS = 445;
    static constexpr float EQUIP_PART_TO_ABS = 120;
    static constexpr int kEffectId = 6000010;
    static constexpr double kDotFlight = 0.5;
    static constexpr double kFadeSeconds = 1.5;
    static constexpr double kEvolveTimeout = 10.0;

    engine::Ref<engine::GameObject> m_matItemProto, m_btnEvo, m_btnEffect;
    engine::Ref<gui::UILabel> m_cost;
    engine::Ref<engine::GameObject> _effectRoot;
    std::vector<engine::Ref<engine::GameObject>> m_dotsEffects;
    engine::Ref<engine::GameObject> mTransRootBefore, mTransRootAfter, mGoAfterLevel;
    engine::Ref<gui::UILabel> mLabelLevel1, mLabelFirst1, mLabelFirstValue1, mLabelSecond1, mLabelSecondValue1;
    engine::Ref<gui::UILabel> mLabelEquipName2, mLabelLevel2, mLabelFirst2, mLabelFirstValue2, mLabelSecond2,
        mLabelSecondValue2;

    void RefreshInfos(int teamPos, int index, const items::GridPtr& props) override;
    void onChangeTab(mEquipSelectCallBack callBack) override;
    void onClickEvo();

    // The random source of the dots' delays (tests seed it).
    engine::Random& random() { return m_random; }
    const net::PendingRequest& guard() const { return m_guard; }
    const std::vector<engine::Ref<MaterialItem>>& materials() const { return m_matItems; }
    bool nextExist() const { return m_nextExist; }
    int dotsInFlight() const { return m_dotsLeft; }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void buildOnce();
    void countMaterials();
    void fill();
    void fillAttributes(int id, int nextId);
    void showCost();
    void onEvolveReply(const core::BundlePtr& bundle);
    void startFinish();
    void onDotLanded();
    void showResult();
    void endFinish();
    void clearDots();

    std::vector<engine::Ref<MaterialItem>> m_matItems;
    std::map<int, int> mStuffInPack;
    bool m_nextExist = false;
    bool isInit = false;
    int m_evoCost = 0;
    engine::Ref<items::ItemCard> mEquipAfter;
    int mEquipIndex = -1;
    items::GridPtr mProps;
    float m_duration = 0.2f;
    std::vector<engine::Ref<engine::GameObject>> m_dotEffectList;
    int m_dotsLeft = 0;
    int m_run = 0;  // the finishing run the pending callbacks belong to
    engine::Random m_random;
    engine::Subscriptions m_subs;
    net::PendingRequest m_guard{{core::MsgID::EQUIP_ADVANCED_FINISH}, kEvolveTimeout, "equipment evolution"};
};

}  // namespace features::equipment
