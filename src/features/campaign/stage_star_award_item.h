// One chest of the chapter map's star bar: its box style by position, the idle pulse while it
// can be claimed, the received marks that fade in once it is claimed, and its click, which
// shows the opening burst only when claimable and then tells its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/mono_base.h"
#include "engine/object.h"

namespace engine {
class Fields;
}
namespace gui {
class UISprite;
class UILabel;
}  // namespace gui
namespace module_battle {
class PBStarAward;
}

namespace features::campaign {

class StageStarAwardItem : public core::MonoBase {
public:
    // Status names as the chest items use them.
    enum class eStatus : int32_t { None = 0, Unavaliable = 1, Avaliable = 2, Gotton = 3 };

    int32_t index = 0;
    std::shared_ptr<module_battle::PBStarAward> data;
    // The owner's click handler.
    std::function<void(StageStarAwardItem&)> onChestClick;
    engine::Ref<gui::UISprite> _box;
    engine::Ref<gui::UILabel> _textStars;
    engine::Ref<engine::GameObject> _receivedTag;
    engine::Ref<engine::GameObject> _avaliableEff;
    engine::Ref<engine::GameObject> _openEff;

    static constexpr const char* kIdleScript =
        "Sequence(Repeat(10000,Sequence(Delay(rand*1+1),ScaleTo(0.9,0.9,0.9,0.1),"
        "ScaleTo(1.1,1.1,1.1,0.12),ScaleTo(1,1,1,0.5,easeOutElastic))))";

    eStatus status() const { return mStatus; }
    void setStatus(eStatus status);
    int32_t stars() const { return mStars; }
    void setStars(int32_t stars);
    int32_t level() const { return mLevel; }
    // 0 to 2 are kept; anything else stores 2.
    void setLevel(int32_t level) { mLevel = level >= 0 && level <= 2 ? level : 2; }
    // Whether the idle pulse is attached to the box.
    bool idling() const;
    // Whether the received marks are fading in (or have).
    bool receivedShown() const { return m_receivedFade; }
    // Back to a closed, still chest without its received mark or click (kept in a pool).
    void resetForReuse();

    void onClick() override;
    static void describe(engine::Fields& f);
    // The box sprite names of a style, none for an index without a style.
    static const char* closedSprite(int32_t index);
    static const char* openSprite(int32_t index);

private:
    eStatus mStatus = eStatus::None;
    int32_t mStars = 0;
    int32_t mLevel = 0;
    bool m_receivedFade = false;
};

}  // namespace features::campaign
