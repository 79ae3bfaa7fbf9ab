// The loudspeaker: the popup ("panels/LoudSpeakerPopup") that says one line to every player,
// and the line's split over the banner's two rows. A character below U+0080 is half as wide as
// any other.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UIInput;
class UILabel;
class UISprite;
}  // namespace gui

namespace features::chat {

struct LoudSpeakerLayout {
    static constexpr float mMainLineWidth = 366;
    static constexpr int kDefaultMaxInput = 15;
    // 54 + 18 a digit (54 for a negative level, 0 for none), times the row's scale.
    static float vipWidth(int vip, float scale);
    static float textWidth(std::string_view utf8, int fontSize);
    struct Split {
        std::string first, second;
    };
    // The longest beginning that fits `room`, and the rest.
    static Split split(std::string_view utf8, int fontSize, float room);
    // The limit from the text "LoudSpeakerMaxNum", 15 when it is no number.
    static int maxInputNum();
};

class LoudSpeakerPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/LoudSpeakerPopup";
    engine::Ref<gui::UILabel> mTipLabel;
    engine::Ref<gui::UIInput> mInputLabel;
    engine::Ref<gui::UIButton> mBtnClose;
    engine::Ref<gui::UIButton> mBtnSend;
    engine::Ref<gui::UILabel> mCostLabel;
    engine::Ref<gui::UILabel> mCostText;
    engine::Ref<gui::UISprite> mCostSprite;
    int maxInputNum = LoudSpeakerLayout::kDefaultMaxInput;

    void OnSend();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void close();
};

}  // namespace features::chat
