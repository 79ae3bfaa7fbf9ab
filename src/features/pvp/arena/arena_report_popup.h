// The arena's fight log ("panels/ArenaReportPopup"): one line per past fight with its result,
// age and description, sliding in one after another inside the shared list frame, in a list
// that scrolls (a drag on a line or its replay button moves it); a line's replay plays the
// cached report or fetches it once by id, and acts only on the report it asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace ui {
class ScrollFrame;
}
namespace module_arena {
class PBArenaFightLog2;
}
namespace module_fight {
class PBMsgS2CLoadFightReport;
}

namespace features::pvp {

class ArenaReportItem : public core::MonoBase {
public:
    static constexpr float kEnterX = 550;
    static constexpr double kSlideSeconds = 0.15;
    static constexpr double kDelayPerLine = 0.07;

    // The age line of a fight that lies `seconds` away from now: whole hours, truncated.
    static std::string ageText(std::int64_t seconds);
    void SetArenaFightLog(const module_arena::PBArenaFightLog2* log);
    // Slides in from the right to (0, y) after `delay` seconds.
    void slideIn(float y, double delay);
    std::int64_t ReportId() const { return mLogId; }
    bool IsWin() const { return mIsWin; }
    int Result() const { return mIsWin ? 1 : 2; }
    std::function<void(ArenaReportItem&)> onReplay;

protected:
    void update() override;

private:
    std::int64_t mLogId = 0;
    bool mIsWin = false;
    double m_elapsed = 0, m_delay = 0;
    float m_y = 0;
    bool m_sliding = false;
    engine::Subscriptions m_subs;
};

class ArenaReportPopup : public ui::PanelBase {
public:
    static constexpr float ITEM_SPACE = -135;
    // The frame's height: the title over about five lines.
    static constexpr int kFrameHeight = 780;

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void OnClickReplay(ArenaReportItem& item);
    const std::vector<engine::Ref<ArenaReportItem>>& lines() const { return mReportItemList; }
    std::int64_t waitingFor() const { return m_waitingId; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();
    void onReplayer(const core::BundlePtr& bundle);
    void replay(const module_fight::PBMsgS2CLoadFightReport& record, int result);
    engine::Ref<engine::GameObject> m_template, m_parent, _topClick, _bottomClick;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
    std::vector<engine::Ref<ArenaReportItem>> mReportItemList;
    // The report asked for by id; 0 while none is on its way. A refusal opens the guard.
    std::int64_t m_waitingId = 0;
    // A replay started from this popup and not ended yet: further taps wait for its end.
    bool m_replaying = false;
    net::PendingRequest m_replayGuard{{}, 0, "arena replay"};
};

}  // namespace features::pvp
