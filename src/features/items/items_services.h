// What the bag reaches of the subsystems above it: the notification dots the props notice
// refreshes, and the equipment and keepsake lookups (worn grids, wear slots). Each owner assigns
// its slots at start-up; an empty slot is inert (no dot refreshed, nothing worn, no slot known).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Texture;
}

namespace features::items {

// What the bag and the cards read of a keepsake's definition.
struct TokenDefine {
    int TokenIndex = 0;         // the keepsake slot kind, 1 or 2
    int TokenPropertyType = 0;  // 1 or 2
};

// The dot refreshes a bag change asks for, in the home screen's dot manager.
struct BagDotHooks {
    // The bag dot (a box whose key is held).
    std::function<void()> calcBagDotStatus;
    // The total experience of the experience books in the bag.
    std::function<void()> calExpBook;
    // Every team position's dots; without force only while the home scene shows.
    std::function<void(bool force)> onRefreshAll;
    std::function<void()> setSoulCombine;
    // The equipment, keepsake and jewel bag dots.
    std::function<void()> onBagChangeRefresh;
    std::function<void()> onBagChangeRefershToken;  // the name other code uses
    std::function<void()> onBagChangeRefreshJewel;
};

// The jigsaw picture and the part of it a piece id shows (the challenge modes' jigsaw manager).
struct JigsawPieces {
    std::function<std::shared_ptr<engine::Texture>()> texture;
    std::function<engine::Rect(int pieceId)> pieceRect;
};

struct ItemsServices {
    BagDotHooks dots;
    // The hero-team place wearing the grid at a bag position as equipment or as a keepsake, -1
    // when not worn. Empty while the equipment teams do not exist: nothing counts as worn.
    std::function<int(int packPos)> equipTeamPosAtPackPos;
    std::function<int(int packPos)> tokenTeamPosAtPackPos;
    // The wear slot of an equipment item and the keepsake definition of a keepsake, none without
    // a record.
    std::function<std::optional<int>(int itemId)> equipPosOf;
    std::function<std::optional<TokenDefine>(int itemId)> tokenDefineOf;
    // The tip manager's press tip on an object: the id is read when the tip shows; tipType 0
    // an item, 1 a hero. Empty: no tip.
    std::function<void(engine::GameObject* object, std::function<int()> getId, int tipType)>
        registerTipEvent;
    // The tips node shared by the item controls, made on first need.
    engine::Ref<engine::GameObject> tipsNode;
    // The shop's information request for a shop type shown on a shop page.
    std::function<void(int shopType, int page)> shopGetInfo;
    // The shop's offer of one item in a server shop type; its reply opens the buy popup.
    std::function<void(int infoId, int shopType)> shopGoodsInfoByInfoId;
    // The holiday activity open now (60 the snowman, 71 the dumplings), 0 when neither is open.
    std::function<int()> openHolidayActivity;
    // The sprite of a currency's icon (a player value type); empty keeps the template's.
    std::function<std::string(int valueType)> currencyIcon;
    // The campaign: the cached status bits of a battle (none without information), and the
    // question which of the battles are open (answered by WHEREGO_BATLLE_STATUS).
    std::function<std::optional<int>(int battleId)> battleStatus;
    std::function<void(const std::vector<int>& battleIds)> requestBattleStatus;
    // Whether the player's campaign progress holds the stage (a jump to an unknown stage has
    // nothing to show).
    std::function<bool(int stageId)> stageKnown;
    // Activities: whether one exists, and whether its unlock status is open.
    std::function<bool(int activityId)> activityExists;
    std::function<bool(int activityId)> activityOpen;
    // Shows a player value (2 silver, 3 gold) in a screen's money cell object.
    std::function<void(engine::GameObject& cell, int valueType)> refreshMoneyCell;
    JigsawPieces jigsaw;
    // The growth feature's level-up result: shows the role's pending level-up (after delay1
    // seconds) and answers whether one was pending.
    std::function<bool(float delay1, float delay2)> checkLevelUp;
    // The object of the rising-toast queue (GainPropManager), once one woke.
    engine::Ref<engine::GameObject> toastQueue;
};

ItemsServices& itemsServices();
void resetItemsServices();

// Calls a slot when it is assigned.
template <typename F, typename... Args>
void callItemsSlot(const F& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}

}  // namespace features::items
