// The battle list page of the activity-battles hub (the inner office, the imperial kitchen and
// the Jinghong hall): three battles from the activity-battle list table, each unlocked by the
// player's power or level, the attempts left of the maximum, the battle information popup for a
// chosen battle, and for the first two activities the purchase of more attempts once none are
// left. It refills on every activity refresh and role update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/activities/active_battle_popup.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui

namespace features::activities {

// One battle of a list row and its unlock test.
struct ListBattle {
    enum class ReconmendType { None = 0, Power = 1, Level = 2 };
    int32_t BattleId = 0;
    int32_t BattleRecommend = 0;
    ReconmendType BattleRecommendType = ReconmendType::None;
    std::string BattleTex;
    // Open when the player's level or best power reaches the value; `None` keeps `wasOpen`.
    bool unlocked(int32_t level, int32_t maxPower, bool wasOpen) const;
};
// The three battles of an activity's row of the list table, and its character picture.
struct ActiveBattleListData {
    int32_t ActiveId = 0;
    ListBattle battle1, battle2, battle3;
    int32_t ResId = -1;
};
std::optional<ActiveBattleListData> activeBattleListData(int32_t activeId);
// The page body's height for a layout height: -110 at 960 and below, -170 at 1136 and above.
float listContentY(float screenHeight);

class ActiveTemplateListItem : public core::MonoBase {
public:
    using OnItemClick = std::function<void(int32_t battleId)>;
    void setData(const ListBattle& data, OnItemClick callback, int32_t num);
    bool isOpen() const { return mIsOpen; }
    int32_t battleId() const { return mBattleId; }
    void onClick() override;
    static void describe(engine::Fields& f) {}

private:
    engine::GameObject* part(const char* path);
    int32_t mBattleId = 0;
    bool mIsOpen = false;
    OnItemClick mOnItemClick;
};

class ActiveTemplateList : public ActiveTemplateBase {
public:
    static constexpr int kNeiWuFuBuy = 40;
    static constexpr int kYuShanFangBuy = 41;
    void setData(const ActiveClass& info) override;
    void setBattleData();
    void onItemClick(int32_t battleId);
    void OnVipBuyClick();
    int32_t num() const { return mNum; }
    ActiveTemplateListItem* item(int index) const;
    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f) { HubPage::describe(f); }

private:
    void setNum();
    engine::GameObject* part(const char* path);
    gui::UILabel* label(const char* path);
    int32_t mActiveId = 0;
    int32_t mNum = 0;
    int32_t mBaseNum = 0;
    std::shared_ptr<engine::Texture2D> mRoleTexture;
};

void registerActiveTemplateList();

}  // namespace features::activities
