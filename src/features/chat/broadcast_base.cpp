#include "features/chat/broadcast_base.h"

#include "core/bundle.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/tweens.h"
#include "protocol/module_chat.pb.h"

namespace features {

float BroadcastBase::clampedSpeed(float value) {
    if (value >= kMinSpeed) return value;
    engine::Log::warning("broadcast: speed " + std::to_string(value) + " is below " +
                         std::to_string(kMinSpeed) + "; " + std::to_string(kMinSpeed) + " is used");
    return kMinSpeed;
}

void BroadcastBase::StartLifeTimer(double seconds, LifeTimeEnd onEnd) {
    m_lifeTime = seconds;
    m_onLifeEnd = std::move(onEnd);
    m_timerRunning = true;
}

void BroadcastBase::update() {
    if (!m_timerRunning) return;
    engine::World* world = engine::World::currentOrNull();
    m_lifeTime -= world ? world->time().deltaTime() : 0;
    if (m_lifeTime >= 0) return;
    // Asked each frame until the lane takes the banner down; then the timer is done.
    if (m_onLifeEnd && m_onLifeEnd(gameObject())) m_timerRunning = false;
}

std::string BroadcastBase::textOf(const core::BundlePtr& bundle) {
    return bundle && bundle->contains("content") ? bundle->getValue<std::string>("content") : std::string();
}

void BroadcastBase::initialize(const core::BundlePtr& bundle) {
    scrollText(textOf(bundle));
}

void BroadcastBase::scrollText(const std::string& text) {
    gui::UILabel* label = _label.get();
    if (!label) return;
    label->setText(text);
    engine::Vec3 start = label->gameObject()->transform().localPosition();
    start.x = kStripHalfWidth;
    label->gameObject()->transform().setLocalPosition(start);
    const float width = label->printedSize().x;
    const engine::Vec3 exit{-kStripHalfWidth - width, start.y, start.z};
    m_scrollTime = static_cast<double>(start.x - exit.x) / clampedSpeed(speed);
    gui::TweenPosition* move = gui::TweenPosition::Begin(*label->gameObject(), m_scrollTime, exit);
    if (!move) return;
    move->setMethod(gui::TweenMethod::Linear);
    m_tweens += move->onFinished.subscribe([this] { playOut(); }, this);
}

void BroadcastBase::playOut() {
    engine::GameObject* target = _offset ? _offset.get() : gameObject();
    engine::Vec3 at = target->transform().localPosition();
    at.x -= kMoveDistance;
    gui::TweenPosition* out = gui::TweenPosition::Begin(*target, kMoveDuration, at);
    auto finish = [this] {
        if (onDie) onDie(gameObject());
    };
    if (!out) return finish();
    m_tweens += out->onFinished.subscribe(finish, this);
}

void BroadcastBase::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_label", &BroadcastBase::_label).ref("_offset", &BroadcastBase::_offset).value("speed", &BroadcastBase::speed);
}

std::string LoudSpeakerBroadcastTransparent::textOf(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("newLoudSpeaker")) return {};
    auto line = bundle->getValue<std::shared_ptr<const module_chat::PBChatContent2>>("newLoudSpeaker");
    if (!line) return {};
    // The speaker and the line are the player's own words: escaped before the lane's colour.
    return ChatCommon::getColorStr(gui::escapeMarkup(line->speaker_name()) + ": " +
                                       escapeChatText(line->content().content()),
                                   std::string_view("fff837"));
}

}  // namespace features
