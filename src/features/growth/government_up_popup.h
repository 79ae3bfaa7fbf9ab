// The official rank-up popup ("panels/GovernmentUpPopup"): a scroll that unrolls with the role
// name and the new rank's title, closed by a tap on the scroll or the back key once it has
// opened. A scroll picture that cannot be had leaves the popup without it, still opening and
// closing, so it can always be left.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "ui/framework/panel_base.h"

namespace features::growth {

class GovernmentUpPopup : public ui::PanelBase {
public:
    static constexpr const char* kScroll = "textures/government/frame_shengzhi.png";
    static constexpr const char* kRoller = "textures/government/frame_zhou.png";
    float openDuration = 0.5f;
    float closeDuration = 0.2f;

    void start() override;
    bool onBackKey() override;
    // The confirming tap: closes once the opening has ended.
    void onConfirm();
    bool isAniming() const { return m_animing; }
    bool closing() const { return m_closing; }
    static void describe(engine::Fields& f);
    void PreDestroy() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void open();
    void close();
    // Loads a picture of the downloads; `shown` gets it (null when there is none) while the popup
    // lives, which keeps it until it is destroyed.
    void loadPicture(const char* path, std::function<void(GovernmentUpPopup&, std::shared_ptr<engine::Texture2D>)> shown);

    engine::Ref<engine::GameObject> _contentGo, _left, _right;
    float mLeftOverPosX = 0, mRightOverPosX = 0, mLeftStartPosX = 0, mRightStartPosX = 0;
    bool m_animing = true;
    bool m_closing = false;
    bool m_picturesAsked = false;
    std::vector<std::shared_ptr<engine::Texture2D>> m_pictures;
};

}  // namespace features::growth
