// The main plunder screen's treasure widgets: the container of one treasure (its picture with
// the fragments on an ellipse round it, and the compound flight), the fragment widget, the
// carousel that swaps containers with a slide, and the treasure strip entry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "protocol/module_plunder.pb.h"

namespace engine {
class Material;
}
namespace ui {
class CardBase;
}

namespace features::pvp {

using AnimFinishCallback = std::function<void()>;

// One fragment: its card, the count held, the empty label and its effect.
class PlunderFragmentItem : public core::MonoBase {
public:
    static constexpr int kEffect = 5000002;
    std::function<void(int fragId, int fragNum)> onFragmentClick;
    void awake() override;
    void ItemId(int id);
    void ItemNum(int num);
    int itemId() const { return mItemId; }
    int itemNum() const { return mItemNum; }
    void fixDepth(int baseDepth);
    void PlayEffect();
    void OnClick();
    bool grey() const { return m_grey; }

private:
    engine::Ref<ui::CardBase> mCard;
    engine::Ref<engine::GameObject> mEffect;
    engine::Subscriptions m_subs;
    int mItemId = 0;
    int mItemNum = 0;
    bool m_grey = false;
};

// One treasure: the picture in the middle and its fragments on the ellipse.
class PlunderFragmentContainer : public core::MonoBase {
public:
    static constexpr float CircleAngle = 360.0f;
    static constexpr int kEffect = 5000001;
    static constexpr const char* kGuideKey = "plunder_framentItem_";
    engine::Vec2 CircleSize{200, 150};
    float startAngle = 90;

    // The angles of n fragments: the four corners for exactly four, else evenly from `start`.
    static std::vector<float> angles(int n, float start);
    static engine::Vec3 point(engine::Vec2 size, float degrees);

    void awake() override;
    void onDestroy() override;
    void setData(int materialId, const std::vector<module_plunder::PBPlunderFragInfo>& datas);
    // Refreshes the counts of the fragments shown.
    void refreshCounts();
    void compoundAnim(AnimFinishCallback callback);
    void OnClick();
    void onFragmentItemClick(int fragId, int fragNum);
    int materialId() const { return mMaterialId; }
    const std::string& picturePath() const { return mMatPath; }
    const std::vector<engine::Ref<PlunderFragmentItem>>& items() const { return mList; }
    static void describe(engine::Fields& f);

private:
    void onTextureLoaded(const std::shared_ptr<engine::Material>& material);
    std::vector<module_plunder::PBPlunderFragInfo> mDatas;
    std::vector<engine::Ref<PlunderFragmentItem>> mList;
    engine::Ref<engine::GameObject> mEffect;
    engine::Subscriptions m_subs;
    std::string mMatPath;
    int mMaterialId = 0;
    bool m_holding = false;
};

// The owner's side of the carousel: input blocking, the compound glow and the strip scroll.
struct PlunderCarouselOwner {
    std::function<void(bool)> setDataing;
    std::function<void(bool)> setBtnOkState;
    std::function<void(int index, bool left)> fixMaterialContainerPos;
};

// Shows one treasure at a time and slides to the neighbouring one.
class PlunderFragmentRootScript : public core::MonoBase {
public:
    enum Directions { Unsure = 0, Up = 1, Down = 2, Left = 4, Right = 8 };
    static constexpr double kSlideSeconds = 0.25;
    static constexpr float kSlideX = 640;
    using SlideCallback = std::function<void(int index)>;
    PlunderCarouselOwner panel;

    // Slides on the carousel's own area move between treasures as the container's do.
    void awake() override;
    void Init(std::vector<module_plunder::PBPlunderFragListInfo> list, int index, SlideCallback callback);
    // Replaces the list, keeping the shown container when it shows the same treasure.
    void Refresh(std::vector<module_plunder::PBPlunderFragListInfo> list, int index);
    void ChangeFragmentAtIndex(int index, bool frist);  // spelled as its callers name it
    void setMask(bool enabel);
    void playCombineAnim(AnimFinishCallback callback, std::vector<module_plunder::PBPlunderFragListInfo> list);
    void onFragmentSlide(int direction);
    int index() const { return mIndex; }
    PlunderFragmentContainer* current() const { return mPerContiner.get(); }
    bool masked() const { return m_masked; }

private:
    PlunderFragmentContainer* makeContainer();
    void showAtOnce();
    void showWithTransition(bool fromRight);
    engine::Ref<PlunderFragmentContainer> mPerContiner;
    std::vector<module_plunder::PBPlunderFragListInfo> mInfoList;
    SlideCallback mSlideCallback;
    int mIndex = 0;
    bool m_masked = false;
};

// One entry of the treasure strip.
class PlunderMaterial : public core::MonoBase {
public:
    using OnSelectCall = std::function<void(PlunderMaterial&, bool first)>;
    void CreateItem(int itemId, int index, int select, int compoundId, OnSelectCall callback);
    void Select(bool isSelect);
    void Dot(bool on);
    void OnClick();
    // Presses and drags go on to the strip's scrolling panel (DragPanel, else the nearest
    // scroll view above the entry), so the strip scrolls under the finger.
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);
    engine::Ref<engine::GameObject> DragPanel;
    int Index() const { return mIndex; }
    int ItemId() const { return mItemId; }
    int CompoundId() const { return mCompoundId; }
    bool selected() const { return isSelect; }

private:
    engine::GameObject* dragTarget();
    engine::Ref<ui::CardBase> mCrad;  // spelled as the strip names it
    engine::Subscriptions m_subs;
    OnSelectCall mSelectCallback;
    int mIndex = 0;
    int mItemId = 0;
    int mCompoundId = 0;
    bool isSelect = false;
};

// A UI effect of the effect table under `parent`, at its origin and inactive; null without a
// record or template.
engine::GameObject* plunderUiEffect(int id, engine::GameObject* parent);

void registerFragmentWidgetComponents();

}  // namespace features::pvp
