// The smithy screen ("panels/SmithyPanel"): the Melt, Rebirth, Gem and Pet tabs over the smithy
// model, six melt slots or one rebirth slot for the selection, the preview of what it yields,
// the currency its melts give, auto-select, the melt and rebirth buttons (both asking first
// where the outcome is costly or cannot be undone), the melt animation with its skip, and the
// buttons to the matching shops.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/smithy/cache_smith_data.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace script {
class TweenerDelay;
}
namespace ui {
class CardBase;
}

namespace features::shop {

class SmithPreviewItem;

// One slot of the smithy: empty (an add hint) or showing one selected entry with its remove
// button.
class MeltSlot final : public engine::Behaviour {
public:
    enum class SlotState : int { Empty = 0, Fill = 1 };

    engine::Ref<engine::GameObject> _addIcon, _btnRemove, _effectSlot;
    engine::Ref<gui::UILabel> _SoulNum;

    std::function<void()> AddMeltItemDelegate;
    std::function<void(int propPos, int soltIndex)> RemoveMeltItemDelegate;

    void start() override;
    void onClick() override;
    // Shows the entry at `pos` of the mode; a record that is gone leaves the slot empty.
    void SetData(CacheSmithData::SmithType type, int pos, int soltIndex);
    void ClearData();
    // Restarts the slot's effect and switches it off after 3 s.
    void PlayEffect();
    void StopPlayEffect();
    void onRemove();

    SlotState state() const { return mSlotState; }
    int propPos() const { return mPropPos; }
    ui::CardBase* card() const { return mIconObject.get(); }

    static void describe(engine::Fields& f);

private:
    SlotState mSlotState = SlotState::Empty;
    engine::Ref<ui::CardBase> mIconObject;
    CacheSmithData::SmithType m_smithType = CacheSmithData::SmithType::None;
    int mPropPos = -1;
    int m_SoltIndex = 0;
    engine::Ref<script::TweenerDelay> TDSoltEffect;
};

// The preview list: one entry per drop, stacked upwards, with a title above them.
class SmithPreview final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _item, _itemTitle;
    engine::Ref<engine::Transform> _itemRoot;

    void Refresh(const std::vector<module_props::PBPropsInfo>& drops);
    int entries() const { return static_cast<int>(items.size()); }

    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<SmithPreviewItem>> items;
};

class SmithyPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SmithyPanel";
    static constexpr int MELT_SLOT_MAX_AMOUNT = 6;
    enum class TabIndex : int { None = 0, Melt = 1, Rebirth = 2, Gem = 3, Pet = 4 };

    engine::Ref<engine::GameObject> m_btnBack, _btnSoulShop, _gemShopBtn, _petShopBtn, meltBtnRoot,
        GemBtnRoot, PetBtnRoot, m_TabMelt, m_TabRebirth, m_TabGem, m_TabPet, _slotProto,
        m_maskCollider, m_PageMelt, _btnAddHero, _btnAddSoul, _btnMelt, _btnAddGem, _btnAddPet,
        m_PageRebirth, m_BtnRebirth, _effectMelt, _effectFire;
    engine::Ref<gui::UILabel> _valueNameText, _valueText, m_PreviewTitle, m_RebirthCost, _title;
    engine::Ref<gui::UISprite> _valueIcon;
    engine::Ref<SmithPreview> smithPreview;
    engine::Ref<engine::Transform> m_PreviewMeltBasePos, m_PreviewRebirthBasePos, _partLeft,
        _partRight, m_RebirthSlotParent;

    // The tab a mode opens on.
    static TabIndex tabOfMode(CacheSmithData::SmithType type);
    // The x of each of `n` visible tabs, 150 apart around the centre.
    static std::vector<float> tabPositions(int n);
    // The rebirth's gold cost: the text entry "Smithy_Rebirth_Num", 100 when it is no integer.
    static int rebirthCost();

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void SetTabIndex(TabIndex index);
    TabIndex tabIndex() const { return m_TabIndex; }
    // The melt button: asks first when the selection holds a costly entry.
    void OnClickMelt();
    // The rebirth button: asks first (the rebirth costs gold and cannot be undone).
    void OnClickRebirth();
    // Ends a running melt animation at once: the gained items show and the slots clear.
    void closeEffect();
    bool animating() const { return m_maskCollider && ui_shown(m_maskCollider.get()); }

    MeltSlot* slot(int i) const { return i < static_cast<int>(mSlots.size()) ? mSlots[i].get() : nullptr; }
    MeltSlot* rebirthSlot() const { return m_RebirthSlot.get(); }
    engine::GameObject* fireCopy() const { return m_fireCopy.get(); }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // Draws over the main scene: the build waits until it has loaded.
    void onEnable() override;

private:
    static bool ui_shown(const engine::GameObject* go);
    void clearAllSlots();
    void layoutSlots();
    void onRemoveSlot(int pos, int index);
    void RefreshValue();
    void showRebirthCost();
    void onMeltResult();
    void onRebirthResult();
    void onToast();
    void finishMelt();
    int valueOfTab() const;

    CacheSmithData* cacheData = nullptr;
    std::vector<engine::Ref<MeltSlot>> mSlots;
    engine::Ref<MeltSlot> m_RebirthSlot;
    int CurrentSlotIndex = -1;
    TabIndex m_TabIndex = TabIndex::None;
    engine::Ref<script::TweenerDelay> TDfireGoS, TDfireGoE, TDEffectS, TDEffectE;
    engine::Ref<engine::GameObject> m_fireCopy;
    std::array<int, 3> mLastValues{0, 0, 0};  // TempSoul, Tempbead, TempShouhun
    std::vector<module_props::PBPropsInfo> m_meltGain;
    bool mStarted = false;
};

// Registers the smithy's component types; safe to call again.
void registerSmithyComponents();

}  // namespace features::shop
