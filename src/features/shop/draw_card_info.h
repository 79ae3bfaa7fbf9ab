// The card draw's free-draw countdowns, ticked once a frame by the time driver: whole seconds
// of unscaled time count the normal and the diamond free draw (and a running half-price offer)
// down, and a free draw that becomes available raises the shop's notification dot.
#pragma once

#include "core/singleton.h"
#include "features/base/layer_services.h"

#include <cstdint>
#include <functional>

namespace shop {

class DrawCardInfo : public core::Singleton<DrawCardInfo> {
public:
    ~DrawCardInfo();

    // New countdowns from the server, in seconds (0: available now; a half-price time of 0 or
    // less: no offer running). The first refresh makes sure the time driver exists and ticks
    // this object.
    void refresh(int64_t normalFreeSeconds, int64_t diamondFreeSeconds,
                 int64_t halfPriceSeconds = 0);

    // Once a frame: adds the unscaled frame time and counts whole seconds down.
    void Update();

    int64_t normalFreeSeconds() const { return m_normalFree; }
    int64_t diamondFreeSeconds() const { return m_diamondFree; }
    int64_t halfPriceSeconds() const { return m_halfPrice; }
    bool isHalfPriceRunning() const { return m_halfPrice > 0; }

    // Raises the shop's notification dot; inert until the shop screen's dot engine installs it.
    static void setFreeDrawDot(std::function<void()> raise);

private:
    friend class core::Singleton<DrawCardInfo>;
    DrawCardInfo() = default;

    int64_t m_normalFree = 0;
    int64_t m_diamondFree = 0;
    int64_t m_halfPrice = 0;
    double m_accumulated = 0;
    int m_hook = 0;
};

}  // namespace shop
