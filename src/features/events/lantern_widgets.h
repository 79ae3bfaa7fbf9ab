// The widgets of the second lantern layout: `DengLongItem`, a lamp that reveals its word or
// item with a turn about y, and `LanternExchangeBar`, a word task on one or two lines with an
// item tip and an exchange confirmation. A host screen gives them their lantern index, open
// flag, word lines and held words.
#pragma once

#include <vector>

#include "engine/object.h"
#include "protocol/module_active.pb.h"
#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/subscription.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::items {
class ChooseBattleItemInfo;
}  // namespace features::items
namespace features::events {

class DengLongItem : public core::MonoBase {
public:
    static constexpr float kTurnSeconds = 0.3f;
    engine::Ref<engine::GameObject> mGoLantern, mGoLamp, mGoCard, mGoCount, mGoWordItem, mGoBoxCollider;
    engine::Ref<gui::UISprite> mSpriteWord;
    engine::Ref<gui::UILabel> mLabelCount;

    bool IsOpen() const { return mIsOpen; }
    void setIsOpen(bool open) { mIsOpen = open; }
    int Index() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    engine::GameObject* GoLamp() const { return mGoLantern.get(); }

    void start() override;
    engine::GameObject* InitItem(const module_props::PBPropsInfo& info);
    void onShowItem(int wordId, const std::vector<module_props::PBPropsInfo>& list);
    void onOpenLantern(int wordId, const std::vector<module_props::PBPropsInfo>& list, int poetryId);
    void InitLantern() {}
    void OnClick();
    // Whether the reveal's second turn (of the card or the word) was started.
    bool secondTurnStarted() const { return mSecondTurn; }
    static void describe(engine::Fields& f);

private:
    void revealed(int wordId, const std::vector<module_props::PBPropsInfo>& list);
    bool mIsOpen = false;
    int mIndex = -1;
    bool mSecondTurn = false;
    engine::Subscriptions m_subs;
};

class LanternExchangeBar : public core::MonoBase {
public:
    engine::Ref<gui::UISprite> mSpriteBg;
    engine::Ref<engine::GameObject> mButtonExchange, mButtonAwardTip, mWordList1, mWordList2;
    std::vector<engine::Ref<gui::UISprite>> mSprites;
    engine::Ref<gui::UILabel> mLabelTip;
    engine::Ref<items::ChooseBattleItemInfo> cItemInfo;

    int TaskId() const { return mTaskId; }
    int WordLine() const { return mWordLine; }
    void setWordLine(int lines) { mWordLine = lines; }
    const module_drop::PBDropList& DropList() const { return mDropList; }
    float PositionY();

    void start() override;
    void InitInfo(const module_active::PBWordCollectTask& task, const std::vector<int>& have);
    void refreshInfo(const std::vector<int>& have);
    void InitWordSprite();
    void OnClick();
    void OnPress(bool pressed);
    // The toolkit's press on the bar's collider.
    void onPress(bool pressed) override { OnPress(pressed); }
    void onClickTip();
    void OnExchange();
    static void describe(engine::Fields& f);

private:
    std::string itemText() const;
    int mTaskId = 0;
    int mWordLine = 1;
    module_drop::PBDropList mDropList;
    std::vector<int> mWordIds, mHaveWords;
    engine::Subscriptions m_subs;
};

void registerLanternWidgets();

}  // namespace features::events
