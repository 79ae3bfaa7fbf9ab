#include "features/shop/draw_card_info.h"
#include "features/base/layer_services.h"

#include "core/time_driver.h"
#include "engine/world.h"

#include <cmath>

namespace shop {

namespace {
std::function<void()>& freeDrawDot() {
    static std::function<void()> raise;
    return raise;
}

// Counts a countdown down by `seconds`; true when it reached zero now.
bool countDown(int64_t& value, int64_t seconds) {
    if (value <= 0) return false;
    value = value > seconds ? value - seconds : 0;
    return value == 0;
}
}  // namespace

DrawCardInfo::~DrawCardInfo() {
    if (m_hook) core::TimeDriver::removeFrameHook(m_hook);
}

void DrawCardInfo::setFreeDrawDot(std::function<void()> raise) { freeDrawDot() = std::move(raise); }

void DrawCardInfo::refresh(int64_t normalFreeSeconds, int64_t diamondFreeSeconds,
                           int64_t halfPriceSeconds) {
    m_normalFree = normalFreeSeconds > 0 ? normalFreeSeconds : 0;
    m_diamondFree = diamondFreeSeconds > 0 ? diamondFreeSeconds : 0;
    m_halfPrice = halfPriceSeconds > 0 ? halfPriceSeconds : 0;
    if (!m_hook) {
        core::TimeDriver::Instance()->Begin();
        // The singleton may be cleared at logout; the hook goes with it in the destructor.
        m_hook = core::TimeDriver::addFrameHook("DrawCardInfo", [] {
            if (DrawCardInfo::isInstance()) DrawCardInfo::Instance().Update();
        });
    }
}

void DrawCardInfo::Update() {
    m_accumulated += engine::World::current().time().unscaledDeltaTime();
    if (m_accumulated < 1.0) return;
    double whole = std::floor(m_accumulated);
    m_accumulated -= whole;
    auto seconds = static_cast<int64_t>(whole);
    bool available = countDown(m_normalFree, seconds);
    available = countDown(m_diamondFree, seconds) || available;
    countDown(m_halfPrice, seconds);
    if (available && freeDrawDot()) freeDrawDot()();
}

}  // namespace shop

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledDrawCardInfo0 = features::services().onReset(
    "shop::DrawCardInfo free draw dot", [] { shop::freeDrawDot() = nullptr; });
}  // namespace
