// The two popups the award pages use when rewards change hands. The gain popup
// ("panels/award/AwardGainPropPopup") shows the rewards just gained as a grid of item icons, four
// to a row, and runs the caller's "callback" when it closes. The selection popup
// ("panels/partner/AwardSelectPopup") offers up to three rewards (a heroine or her souls) as
// cards and hands the chosen drop index to the caller's "callback" after it has closed; closing
// it any other way runs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui

namespace features::items {
class ItemIcon;
}  // namespace features::items
namespace features::activities {

// The grid of the gain popup: cell i at (130 x ((i mod 4) - 1.5), -150 x (i div 4)), the rows,
// the frame height, the lift of a tall block and the row's x for one to three entries.
struct GainGrid {
    std::vector<engine::Vec3> cells;
    int rows = 0;
    float frameHeight = 0;
    float lift = 0;
    std::optional<float> parentX;
};
GainGrid gainGrid(int count);
// The x of choice card i of n: one at 180, two at 60 and 300, three at 0, 180, 360, else 0.
float selectCardX(int count, int index);

class AwardGainPropPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/AwardGainPropPopup";
    static constexpr const char* kSound = "audio/sound/u_get";
    static constexpr const char* kDecoration = "textures/heros/battle/battle_bramble.png";
    // Entries with this id (hero experience) leave their cell empty.
    static constexpr int kHeroExpId = 14;
    using FCallBack = std::function<void()>;

    const std::vector<engine::Ref<items::ItemIcon>>& icons() const { return mIcons; }
    void close();
    bool onBackKey() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;

private:
    engine::Ref<engine::GameObject> _itemParent, _proto, _maskBtn, _btnPrev, _btnNext, _dragObj, _root,
        _CloseButton, _CloseText;
    engine::Ref<gui::UITexture> _zhuli;
    engine::Ref<gui::UISprite> _bg;
    std::vector<engine::Ref<items::ItemIcon>> mIcons;
    std::shared_ptr<engine::Texture2D> mZhuliTexture;
    FCallBack mCallback;
    bool mMaskCloses = false;
    bool mClosed = false;
};

// One choice card of the selection popup: the offered heroine's or souls' card, a selected
// mark and a highlight.
class AwardSelectCard : public core::MonoBase {
public:
    int32_t dropIndex = -1;
    std::function<void(AwardSelectCard&)> onChosen;
    // Fills the card from the choice's first reward; false (left unfilled) for another type or
    // an empty choice.
    bool setData(const module_drop::PBMultiDrop& choice);
    void setChosen(bool chosen);
    bool chosen() const;
    void onClick() override {
        if (onChosen) onChosen(*this);
    }
    static void describe(engine::Fields& f) {}
};

class AwardSelectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/partner/AwardSelectPopup";
    static constexpr const char* kCardBackground = "textures/palace/frame_xuanxiaozhubeijing.jpg";
    using FCallBackInt = std::function<void(int)>;

    int32_t selectIndex() const { return mSelectIndex; }
    const std::vector<engine::Ref<AwardSelectCard>>& cards() const { return HaremShowList; }
    void choose(AwardSelectCard& card);
    void confirm();
    void close();
    bool onBackKey() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;

private:
    void onBackground(std::shared_ptr<engine::Texture2D> texture);
    void buildCards();
    engine::Ref<engine::GameObject> HaremShowRoot, HaremShowInfo;
    engine::Ref<gui::UIButton> _btnOK;
    engine::Ref<gui::UILabel> _labelTip;
    std::vector<engine::Ref<AwardSelectCard>> HaremShowList;
    std::shared_ptr<engine::Texture2D> mItemBackgroundTex;
    module_drop::PBMultiDropList mDropList;
    FCallBackInt callBackInt;
    int32_t mSelectIndex = -1;
    bool mDestroy = false;
};

void registerAwardGainPopups();

}  // namespace features::activities
