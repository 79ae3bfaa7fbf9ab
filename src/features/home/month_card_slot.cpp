// The month-card slot the HUD's month-card mark reads; the charge feature fills it.
#include "features/home/home_least_forms.h"
#include "features/home/layer_services.h"

namespace ui::home {

// The slot's default: no month card used.
bool noMonthCardUsed() { return false; }

std::function<bool()>& monthCardUsed() {
    static std::function<bool()> used = noMonthCardUsed;
    return used;
}

}  // namespace ui::home

// Back to its default with the rest of the layer (ui::home::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledMonthCardSlot0 = ui::home::services().onReset(
    "ui::home::monthCardUsed", [] { ui::home::monthCardUsed() = ui::home::noMonthCardUsed; });
}  // namespace
