// The card draw's state as the server last sent it: free-draw countdowns and counts, the costs
// of the four draws with their icons and ticket flags, the half-price offer, the guarantee count
// and the showcase heroes. Counted down once a second of real time between replies; the draw
// panel, the result panels and the home screen's shop dot read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/subscription.h"

namespace module_drop {
class PBConsume;
}
namespace module_shop {
class PBMsgShopCardsInfoRes;
class PBShowHeroCard;
}  // namespace module_shop

namespace features::shop {

inline constexpr int NORMAL_TICKET_ITEM = 20802;
inline constexpr int DIAMOND_TICKET_ITEM = 20803;

// The fields keep the names the draw screens read them by (misspellings included).
class DrawCardInfo : public core::Singleton<DrawCardInfo> {
public:
    enum class ShowType : int { Gold = 0, Diamond = 1 };

    ShowType curShowType = ShowType::Gold;
    int32_t _diamondFreeTime = 0;
    int32_t _normalFreeTime = 0;
    int32_t _normalFreeTimes = 0;
    int32_t _normalMaxFreeTimes = 0;
    int32_t _diamondTimes = 0;
    int32_t _normalOneCost = 0;
    int32_t _normalTenCost = 0;
    bool _isNormalTicket = false;
    bool _isNormalTicketTen = false;
    std::string _normalOneSprite;
    std::string _normalTenSprite;
    int32_t _diamondOneCost = 0;
    int32_t _diamondTenCost = 0;
    bool _isDiamondTicket = false;
    bool _isDiamondTicketTen = false;
    std::string _diamondOneSprite;
    std::string _diamondTenSprite;
    bool _isHalfActive = false;
    double _activeLeftTime = 999999;
    // Unix seconds, 64-bit: the end of the half-price offer.
    int64_t _activeEndTime = 0;
    double _passOverTime = 0;
    bool _sceondChange = false;
    bool _changeFlag = false;
    // One latch per countdown: its reaching zero raises the change once until the next refresh.
    bool _changeNormalTime = false;
    bool _changeDiamondTime = false;
    bool isHaveFreeDraw = false;
    std::vector<int32_t> _configNormalHeroIds{300101, 320401, 322301, 323901,
                                              330431, 330911, 331311, 331821};
    std::vector<int32_t> _configDiamondHeroIds{323901, 320401, 330911, 323901,
                                               330431, 330911, 331311, 320401};

    // A new server state; absent (the shop reply without one): only the free-draw flag is
    // computed again from the old values.
    void ReflashData(const module_shop::PBMsgShopCardsInfoRes* res);
    // Replaces both showcase lists; absent keeps them.
    void refreshConfigHeros(const module_shop::PBShowHeroCard* heroCards);
    const std::vector<int32_t>& getCurConfigHeroIds() const;

    static int32_t GetSafeNum(const module_drop::PBConsume* consume);
    static int32_t GetSafeId(const module_drop::PBConsume* consume);
    // The item table's small icon of an item id; empty for 0 or an unknown id.
    static std::string getIconName(int id);

    // Computes isHaveFreeDraw and posts DRAW_CARD_REFRESH_MAIN_DOT with "active".
    void showShopDot();
    void MarkChange() { _changeFlag = true; }
    void RestChange() { _changeFlag = false; }
    bool IsChange() const { return _changeFlag; }
    bool IsSceondChange() const { return _sceondChange; }

    // Once a frame from the time driver, with the real-time frame delta.
    void Update();
    void onUpdate(double deltaTime);

private:
    friend class core::Singleton<DrawCardInfo>;
    DrawCardInfo() = default;

    // The time driver's tick, held as a subscription so that it goes with this state (at logout
    // or at the end of the process, whichever list goes first).
    engine::Subscription m_hook;
};

// Registers the state's clearing at logout.
void installDrawCardState();

}  // namespace features::shop
