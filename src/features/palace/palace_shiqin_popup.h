// The attending screen ("panels/palace/PalaceShiQinPopup"): before the start, the customer, the
// three prices and the drawn servant plates with the draw and start buttons; after it, the
// progress on the server clock, the awards, the pair's picture and caption, and the claim. The
// server keeps the state; each record it sends redraws the page it calls for.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/palace/shiqin_image_data.h"
#include "net/pending_request.h"
#include "protocol/module_shiqin.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UITexture;
}  // namespace gui
namespace ui {
class ExperienceBar;
class ScrollFrame;
class UIRichLabel;
}  // namespace ui

namespace features::palace {

// One drawn servant: it flips over in 0.8 s and only then shows the servant and can be chosen.
class PaiziItem : public core::MonoBase {
public:
    using Callback = std::function<void(int seriesId, PaiziItem&)>;
    static constexpr double kFlipSeconds = 0.8;

    engine::Ref<gui::UILabel> mName;
    engine::Ref<engine::Transform> mfaceroot;
    engine::Ref<engine::GameObject> mgoBg, mSelect;

    Callback callback;
    // The servant series, -1 until the flip has ended and the plate is filled.
    int mseriseId = -1;
    int mType = 0;
    bool isSelected = false;

    // Starts the flip; the servant shows when it ends.
    void onRefersh(const module_shiqin::PBServant& servant);
    void SetData(const module_shiqin::PBServant& servant);
    void setSelected(bool selected);
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    void flipStep(int step, module_shiqin::PBServant servant);
    engine::Ref<engine::GameObject> itemcard;
    engine::Subscription m_flip;
};

// One award of the running service: its item card and count.
class AwardItem : public core::MonoBase {
public:
    engine::Ref<engine::Transform> mCardRoot;
    engine::Ref<gui::UILabel> mNum;

    void SetData(int id, int num);
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> mItemCard;
};

class PreStartPage : public core::MonoBase {
public:
    engine::Ref<gui::UITexture> mKingTex;
    engine::Ref<gui::UIButton> mbtnChangeKing, mbtnChangeFei, mbthStart;
    engine::Ref<engine::Transform> mItemRoot;
    engine::Ref<engine::GameObject> mItemProto, mbtnEffect;
    engine::Ref<ui::UIRichLabel> mKingChangecost, mFeiChangecost, mStartChangecost;
    engine::Ref<gui::UILabel> mTimeType;

    int mCurrentHero = -1;
    int mDefaultHero = -1;
    int SelectedItem = -1;
    int start_consume_id = 0;
    int start_need_num = 0;
    int start_consume_num = 0;

    PreStartPage();
    void InitPageData(const module_shiqin::PBShiqinInfo& info);
    void CreatePaiZiList(
        const google::protobuf::RepeatedPtrField<module_shiqin::PBServant>& servants);
    void SetPaiziItemSelected(int id, PaiziItem& item);
    void OnClickSelectKing();
    void OnClickChangeFei();
    void OnClickStart();
    const std::map<int, engine::Ref<PaiziItem>>& plates() const { return mPaiziDict; }
    bool startPending() const { return m_start.pending(); }

    void awake() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    std::map<int, engine::Ref<PaiziItem>> mPaiziDict;
    std::vector<engine::Ref<engine::GameObject>> m_plates;
    // The draw's timed lock: seconds left, -1 when idle.
    double _lock = -1;
    bool isavaliable = true;
    // A start is sent once until its record or a refusal arrives.
    net::PendingRequest m_start;
    engine::Subscriptions m_subs;
};

class StartedPage : public core::MonoBase {
public:
    engine::Ref<ui::ExperienceBar> mProcessBar;
    engine::Ref<gui::UIButton> mBtnChakan, mBtnLingqu;
    engine::Ref<engine::Transform> mItemRoot;
    engine::Ref<engine::GameObject> mItemProto;
    engine::Ref<gui::UILabel> mCountDown, mtag;
    engine::Ref<gui::UITexture> mTopTex;

    int total_time = 0;
    int left_time = 0;
    int customer = 0, servant = 0, type = 0;
    std::optional<shiqin::Image::imageItem> ImageData;
    std::string content;

    StartedPage();
    void InitPageData(const module_shiqin::PBShiqinInfo& info);
    void GetImgaeData();
    void RefreshCDTime();
    void CreateAwardList(const module_drop::PBDropList& items);
    void SetTopTagText();
    void OnClickChaKan();
    void OnClickLingQu();
    bool finished() const { return _status; }
    void setFinished(bool finished);
    bool claimPending() const { return m_claim.pending(); }

    void awake() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    bool _status = false;
    // The server-time end of the service in Unix milliseconds; 0 without a countdown.
    int64_t m_endMs = 0;
    std::vector<engine::Ref<engine::GameObject>> mAwardList;
    // A claim is sent once until its record or a refusal arrives.
    net::PendingRequest m_claim;
    engine::Subscriptions m_subs;
};

class PalaceShiQinPopup : public ui::PanelBase {
public:
    enum class ShiQinState : int32_t { None = 0, PreStart = 1, Started = 2, Finished = 3 };
    static constexpr const char* kPath = "panels/palace/PalaceShiQinPopup";

    engine::Ref<PreStartPage> mprePage;
    engine::Ref<StartedPage> mstartedPage;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void RefreshData(const module_shiqin::PBShiqinInfo& info);
    void SetShiQinState(ShiQinState state);
    ShiQinState state() const { return mstate; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    ShiQinState mstate = ShiQinState::None;
    ui::ScrollFrame* m_frame = nullptr;
};

}  // namespace features::palace
