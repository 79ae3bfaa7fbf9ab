// Another player's team, read-only, from one role-information reply: the role's summary (name,
// id, total power, title, VIP level, month card), a strip of the six team positions, and for
// the selected hero its picture, name, level, aptitude, orientation and power over five tab
// views. It sends nothing and watches no local message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "protocol/message_id.h"
#include "features/team/picture_cross_fade.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class UIRadioButton;
}
namespace module_core {
class PBMsgHeroDetailInfoRes;
}
namespace module_hero {
class PBHeroDetailInfo;
}

namespace features::heroes {
class HeroCard;
class HeroOrientation;
}  // namespace features::heroes
namespace features::team {

class UserBase;

// Opens another player's team from a role-information reply (1073): the one door every screen
// that asked for a role's details goes through (rank lists, role cards, guild-match members).
void showUserTeam(std::shared_ptr<const module_core::PBMsgHeroDetailInfoRes> res);
// The role-information reply's handler (1073): shows the team whoever asked.
void onRankRoleInfo(protocol::MessageId id, std::shared_ptr<module_core::PBMsgHeroDetailInfoRes> res);
// Registers that handler with the rank replies' owner for the next network manager built.
void installUserTeamHandler();

// One team position of the strip.
class UserHeroItem : public core::MonoBase {  // the component's template name
public:
    std::function<void(int teamPos)> OnClickState;  // the name other code uses

    engine::Ref<engine::GameObject> mGoEmptyPos, mGoSelectIcon, mGoDragObject;
    engine::Ref<gui::UILabel> mLabelLevel;

    // Shows `info` at a team position (none: the position is empty).
    void onRefreshData(int teamPos, const module_hero::PBHeroDetailInfo* info, int FaceID, int fashionId);
    void setStateSelect(bool value);
    bool StateSelect() const { return mStateSelect; }
    int teamPos() const { return mTeamPos; }
    bool posEmpty() const { return mPosEmpty; }
    heroes::HeroCard* card() const { return mHeroCard.get(); }

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    bool mPosEmpty = true;
    bool mStateSelect = false;
    engine::Ref<heroes::HeroCard> mHeroCard;
};

// The strip: the role's item and the items of team positions 1 to 5, always six.
class UserTeamHerosTop : public core::MonoBase {  // the component's template name
public:
    static constexpr float mDistance = 95;
    static constexpr int kItems = 6;

    std::function<void(int Index)> SelectItem;  // the name other code uses

    engine::Ref<engine::Transform> mTransRoleRoot, mTransRoot;
    engine::Ref<UserHeroItem> mUserHeroItem;

    void onInitInfo(const std::vector<const module_hero::PBHeroDetailInfo*>& list, int faceId, int fashionId);
    void onSelectIndex(int teamPos);
    void OnChangeIndex(int teamPos) { onSelectIndex(teamPos); }

    int curIndex() const { return mCurIndex; }
    const std::vector<engine::Ref<UserHeroItem>>& items() const { return mHeroItems; }

    static void describe(engine::Fields& f);

private:
    bool init = false;
    int mCurIndex = 0;
    std::vector<engine::Ref<UserHeroItem>> mHeroItems;
};

class UserTeamPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/UserTeamPopup";
    static constexpr int kTabs = 5;
    // The team has six positions; entries beyond them are not shown.
    static constexpr int kMaxHeroes = 6;
    static constexpr float kVipShift = 30;

    // Bundle: "res", the reply (shared_ptr<const PBMsgHeroDetailInfoRes>).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onDestroy() override;

    void onSelectHero(int index);
    void onSelectTab(int index);
    void onNext();
    void onPreview();
    void onCardsRootSlide(int direction);

    // The series of the shown player's team and support heroes, support first, each once.
    const std::vector<int>& UserSeries() const { return mHeroSeries; }
    int heroIndex() const { return mHeroIndex; }
    int baseIndex() const { return mBaseIndex; }
    int heroCount() const;
    UserBase* curBase() const { return mCurBase.get(); }
    const std::string& texName() const { return mTexName; }
    // Digit sprite names of the VIP row now shown.
    std::vector<std::string> vipSprites() const;

    // Bound widgets (inspection).
    std::vector<engine::Ref<UserBase>> mBaseParts;
    std::vector<engine::Ref<ui::UIRadioButton>> mTabs;
    engine::Ref<engine::GameObject> mBtnCard, mBtnBack, mDragBottom, mGoMonthCard, mVipHolder;
    engine::Ref<UserTeamHerosTop> mUserHeros;
    engine::Ref<gui::UITexture> mTexBg, mTexRoleCard;
    engine::Ref<heroes::HeroOrientation> mHeroType;
    engine::Ref<gui::UILabel> mLabelName, mLabelPower, mLabelZiZhi, mLabelRoleName, mLabelRoleId,
        mLabelTotlePower;
    std::vector<engine::Ref<gui::UISprite>> mSpritesVipLevel;
    engine::Ref<gui::UISprite> mSpriteCh;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void onReFreshHeroCard(int heroId, int level);
    void loadPicture(bool heroPicture, const std::string& name);
    void onResLoaded(bool heroPicture, std::shared_ptr<engine::Texture2D> texture);
    void showVip(int vipLevel, bool monthCard);

    std::vector<module_hero::PBHeroDetailInfo> mDetailInfos;
    std::vector<int> mHeroSeries;
    std::string mRoleLevel, mRoleName, mTexName;
    int mFaceId = 0;
    int mFashionId = 0;
    int mHeroIndex = -1;
    int mBaseIndex = -1;
    bool mHaveCh = false;
    int mChPower = -1;
    engine::Ref<UserBase> mCurBase;
    // The battle picture and the background, cross-faded as they load.
    PictureCrossFade m_heroFade, m_bgFade;
};

}  // namespace features::team
