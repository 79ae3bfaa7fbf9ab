// One row of the plunder target list: the target's name in its quality colour, level, chance of
// the fragment, title, VIP and month-card marks, its heroes as small cards, and the challenge
// buttons (one for a player, one and five-at-once for a non-player team).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace module_define {
class PBTitleDisplay;
}

namespace features::pvp {

class PlunderTargetItem : public core::MonoBase {
public:
    // roleId, target type (ePlunderTargetType), five at once.
    using OnBtnClick = std::function<void(int roleId, int type, bool isMulti)>;
    static constexpr float kCardSpacing = 85.0f;
    static constexpr float kCardScale = 0.8f;
    static constexpr int kChallengeAudio = 3003;

    void awake() override;

    // The setters update the row at once; the names are the row's own property names.
    void MultiPlunder(bool on) { mMultiPlunder = on; }
    void TargetType(int type);
    void RoleId(int roleId);
    void RoleColor(int color);
    void RoleName(const std::string& name);
    void Title(const module_define::PBTitleDisplay& title);
    void RoleLevel(int level);
    void Probability(int probability);
    void IsMonth(bool on);
    void VipLevel(int level);
    void FaceId(int faceId) { mFaceId = faceId; }
    void FashionId(int fashionId) { mFashionId = fashionId; }
    void Heros(std::vector<int> heroIds);
    OnBtnClick onBtnClick;

    int roleId() const { return mRoleId; }
    int targetType() const { return mTargetType; }
    const std::vector<int>& heroes() const { return mHeros; }
    // The drag of the cards is on: more than four heroes.
    bool cardsDrag() const;
    // The sprite names of a VIP level: none at 0, the label alone below 0, else the label and
    // one sprite a decimal digit.
    static std::vector<std::string> vipSprites(int level);
    // The text key of a chance; empty for a value outside the four.
    static std::string probabilityKey(int probability);

    static void describe(engine::Fields& f);

private:
    void click(bool multi);
    void showName();

    engine::Subscriptions m_subs;
    std::vector<engine::Ref<engine::GameObject>> m_cards;
    int mTargetType = 0;
    int mRoleId = 0;
    int mRoleColor = 1;
    std::string mRoleName;
    int mFaceId = 0;
    int mFashionId = 0;
    bool mMultiPlunder = false;
    std::vector<int> mHeros;
};

void registerPlunderTargetItem();

}  // namespace features::pvp
