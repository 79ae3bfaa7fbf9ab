// Small helpers the PvP screens share: texts, children by path, labels, sprites, the paid
// alert and the countdown to a server moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
class Object;
class Subscriptions;
}
namespace ui {
class CardBase;
}

namespace features::pvp::gsa_ui {

std::string text(const std::string& key, std::vector<std::string> args = {});
// The number in decimal with a leading zero when it takes one character ("7" -> "07").
std::string twoDigits(std::int64_t v);
engine::GameObject* childAt(engine::GameObject* root, std::string_view path);
void setLabel(engine::GameObject* root, std::string_view path, const std::string& value);
void setSprite(engine::GameObject* root, std::string_view path, const std::string& name);
std::string spriteOf(engine::GameObject* root, std::string_view path);
std::string labelOf(engine::GameObject* root, std::string_view path);
void setShown(engine::GameObject* go, bool shown);
bool shown(engine::GameObject* root, std::string_view path);
// The paid alert of the arena: white content of size 22 with a Cancel button.
void paidAlert(std::string content, std::function<void()> ok);
// Counts down on the label at `path` to the Unix second `targetSeconds`, the text of `formatKey`
// as the time pattern; false (the label left alone) when that moment has passed.
bool countdownTo(engine::GameObject* root, std::string_view path, std::int64_t targetSeconds,
                 const std::string& formatKey);
// Runs `fn` on a tap of `go` for as long as `subs` holds the registration.
void onTap(engine::Subscriptions& subs, engine::GameObject* go, std::function<void()> fn,
           const engine::Object* owner);
// Replaces the card kept in `slot` by `card`, shown under `holder` at its origin and `scale`.
// A `baseDepth` of 0 or more moves the card's widgets up so the lowest has that depth (the
// card then draws above the holder's own face); a negative one keeps the card's depths.
void placeCard(engine::Ref<ui::CardBase>& slot, ui::CardBase* card, engine::GameObject* holder, float scale = 1.0f,
               int baseDepth = -1);
void stopCountdown(engine::GameObject* root, std::string_view path);

}  // namespace features::pvp::gsa_ui
