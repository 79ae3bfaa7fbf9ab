// The month-card slot the HUD's month-card mark reads; the charge feature fills it.
#include "features/home/home_least_forms.h"
#include "features/home/layer_services.h"

namespace features::home {

// The slot's default: no month card used.
bool noMonthCardUsed() { return false; }

std::function<bool()>& monthCardUsed() {
    static std::function<bool()> used = noMonthCardUsed;
    return used;
}

}  // namespace features::home

// Back to its default with the rest of the layer (features::home::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledMonthCardSlot0 = features::home::services().onReset(
    "ui::home::monthCardUsed",
    [] { features::home::monthCardUsed() = features::home::noMonthCardUsed; });
}  // namespace
