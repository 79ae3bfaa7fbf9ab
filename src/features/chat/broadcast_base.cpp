/*
 * Moves chat banners across their strip and reports when they are done. The plain banner scrolls
 * its text through in one linear tween, then slides away and calls its death callback. The
 * loudspeaker banner first lays out the speaker's name, marks and text, then brings the text to
 * the centre, waits, and leaves by the same final slide. Its waiting time is counted in the frame
 * update, while its movements advance through tween callbacks, and a shared queue of further lines
 * decides whether it lingers.
 */
#include "features/chat/broadcast_base.h"

#include "core/bundle.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "features/chat/loud_speaker.h"
#include "features/heroes/hero_requests.h"
#include "core/language_util.h"
#include "engine/physics.h"
#include "gui/event_listener.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include <cmath>
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/tweens.h"
#include "protocol/module_chat.pb.h"

namespace features::chat {

// Raises a value below kMinSpeed to that minimum and logs it, because scrollText() divides the
// distance by the result.
float BroadcastBase::clampedSpeed(float value) {
    if (value >= kMinSpeed) return value;
    engine::Log::warning("broadcast: speed " + std::to_string(value) + " is below " +
                         std::to_string(kMinSpeed) + "; " + std::to_string(kMinSpeed) + " is used");
    return kMinSpeed;
}

// A second call replaces both the remaining time and the callback, so one timer runs at a time.
void BroadcastBase::StartLifeTimer(double seconds, LifeTimeEnd onEnd) {
    m_lifeTime = seconds;
    m_onLifeEnd = std::move(onEnd);
    m_timerRunning = true;
}

void BroadcastBase::update() {
    if (!m_timerRunning) return;
    engine::World* world = engine::World::currentOrNull();
    // Without a current world no time passes and the timer stands still.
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

// Starts the text at the right edge of the strip and ends it a full text width beyond the left
// edge, so the last letter has left before playOut() begins. The text is set before its printed
// size is read, since the exit depends on the new width.
void BroadcastBase::scrollText(const std::string& text) {
    gui::UILabel* label = _label.get();
    if (!label) return;
    label->setText(text);
    engine::Vec3 start = label->gameObject()->transform().localPosition();
    start.x = kStripHalfWidth;
    label->gameObject()->transform().setLocalPosition(start);
    const float width = label->printedSize().x;
    const engine::Vec3 exit{-kStripHalfWidth - width, start.y, start.z};
    // The time follows from the distance, so long and short texts move at the same pace: at a used
    // speed of 100, a distance of 900 takes 9 seconds. Linear easing below keeps that pace even.
    m_scrollTime = static_cast<double>(start.x - exit.x) / clampedSpeed(speed);
    gui::TweenPosition* move = gui::TweenPosition::Begin(*label->gameObject(), m_scrollTime, exit);
    if (!move) return;
    move->setMethod(gui::TweenMethod::Linear);
    m_tweens += move->onFinished.subscribe([this] { playOut(); }, this);
}

// Moves the offset object when there is one, otherwise the banner itself, by kMoveDistance to the
// left. The death callback gets the banner's own object in both cases.
void BroadcastBase::playOut() {
    engine::GameObject* target = _offset ? _offset.get() : gameObject();
    engine::Vec3 at = target->transform().localPosition();
    at.x -= kMoveDistance;
    gui::TweenPosition* out = gui::TweenPosition::Begin(*target, kMoveDuration, at);
    auto finish = [this] {
        if (onDie) onDie(gameObject());
    };
    // If no tween can be started the callback runs at once; otherwise nothing would report the
    // banner's end.
    if (!out) return finish();
    m_tweens += out->onFinished.subscribe(finish, this);
}

void BroadcastBase::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_label", &BroadcastBase::_label).ref("_offset", &BroadcastBase::_offset).value("speed", &BroadcastBase::speed);
}

// Places the parts left to right, each starting where the one before ends. With the name at 0 and
// widths of 100 for the name, 30 for the mark, 40 for the VIP row and 10 for the separator, the
// mark stands at 100, the VIP row at 130 and the separator at 170. The text's first line gets
// mMainLineWidth - 180, and the split puts what does not fit on the second line.
LoudSpeakerBroadcastTransparent::Row LoudSpeakerBroadcastTransparent::layoutRow(
    float nameX, float nameWidth, float markWidth, int vip, float vipScale, float separatorWidth, std::string_view text,
    int fontSize) {
    Row row;
    const float vipWidth = LoudSpeakerLayout::vipWidth(vip, vipScale);
    row.markX = nameX + nameWidth;
    row.vipX = row.markX + markWidth;
    row.titleX = row.vipX + vipWidth;  // the title slot stays empty
    row.separatorX = row.titleX;
    const float prefix = separatorWidth + nameWidth + markWidth + vipWidth;
    row.room = LoudSpeakerLayout::mMainLineWidth - prefix;
    const LoudSpeakerLayout::Split split = LoudSpeakerLayout::split(text, fontSize, row.room);
    row.line1 = split.first;
    row.line2 = split.second;
    return row;
}

// Draws the speaker's row and records in m_rowDrawn whether that succeeded. The flag is cleared
// first, so each early return leaves it false and textOf() falls back to the speaker's name and
// the text in one string.
void LoudSpeakerBroadcastTransparent::FixContent(const core::BundlePtr& bundle) {
    m_rowDrawn = false;
    mLoudContent = bundle && bundle->contains("newLoudSpeaker")
                       ? bundle->getValue<std::shared_ptr<const module_chat::PBChatContent2>>("newLoudSpeaker")
                       : nullptr;
    gui::UILabel* name = mNameLabel.get();
    if (!mLoudContent || !mLoudContent->has_role_display() || !mLoudContent->has_content() || !name) return;
    const module_chat::PBChatContent2& line = *mLoudContent;
    // The name is the player's own text, so it is escaped to keep its characters from acting as
    // label markup. It is set before the width is measured, as the whole row is placed from that
    // width.
    name->setText(gui::escapeMarkup(line.role_display().role_name()));
    const float nameWidth = std::floor(name->printedSize().x);
    if (auto* box = name->gameObject()->getComponent<engine::BoxCollider>()) {
        // The click area is fitted to the printed name and centred at half its width, so it covers
        // the name to the right of the label's origin.
        box->setSize({nameWidth, static_cast<float>(name->height()), 0});
        box->setCenter({nameWidth / 2, 0, box->center().z - 0.1f});
    }
    const engine::Ref<LoudSpeakerBroadcastTransparent> self(this);
    m_nameClick = gui::UIEventListener::Get(*name->gameObject())->subscribeClick([self](engine::GameObject&) {
        if (self) self->ShowRoleInfo();
    });
    gui::UILabel* separator = mMaoHao.get();
    if (separator) separator->setText(core::LanguageUtil::Get("LoudLinkSign"));
    const bool monthCard = line.month_card_active();
    // Stays 0 when the speaker has no active month card, so the VIP row moves up against the name
    // and leaves no gap for the hidden mark.
    float markWidth = 0;
    if (engine::GameObject* mark = mDiamond.get()) {
        mark->setActive(monthCard);
        if (auto* sprite = mark->getComponent<gui::UIWidget>(); sprite && monthCard) markWidth = static_cast<float>(sprite->width());
    }
    engine::GameObject* vipRow = mVipRoot.get();
    const float vipScale = vipRow ? vipRow->transform().localScale().x : 1;
    const int fontSize = _label ? _label->fontSize() : 22;
    m_row = layoutRow(name->gameObject()->transform().localPosition().x, nameWidth, markWidth, line.speaker_vip(), vipScale,
                      separator ? std::floor(separator->printedSize().x) : 0, line.content().content(), fontSize);
    const engine::Vec3 nameAt = name->gameObject()->transform().localPosition();
    if (engine::GameObject* mark = mDiamond.get()) mark->transform().setLocalPosition({m_row.markX, nameAt.y, nameAt.z});
    if (vipRow) {
        vipRow->setActive(line.speaker_vip() != 0);
        vipRow->transform().setLocalPosition({m_row.vipX, nameAt.y, nameAt.z});
        // The digits, most significant first, after the label sprite.
        const std::string digits = line.speaker_vip() > 0 ? std::to_string(line.speaker_vip()) : std::string();
        int k = 0;
        // The counter advances only for digit children, as the one named "label" is skipped. VIP
        // level 12 gives the first two digits the sprites txt_vip_1 and txt_vip_2 and hides the
        // others.
        for (engine::GameObject* digit : vipRow->children()) {
            if (digit->name() == "label") continue;
            const bool used = k < static_cast<int>(digits.size());
            digit->setActive(used);
            if (used)
                if (auto* sprite = digit->getComponent<gui::UISprite>())
                    sprite->setSpriteName("txt_vip_" + std::string(1, digits[static_cast<size_t>(k)]));
            ++k;
        }
    }
    if (separator) separator->gameObject()->transform().setLocalPosition({m_row.separatorX, nameAt.y, nameAt.z});
    // The second line shows when the text overflows the first; the background doubles for it.
    if (gui::UILabel* second = mLine2.get()) {
        second->gameObject()->setActive(!m_row.line2.empty());
        second->setText(ChatCommon::getColorStr(escapeChatText(m_row.line2), std::string_view("fff837")));
    }
    if (gui::UIWidget* bg = mLabelBg.get()) {
        // The height is measured once, before the first change. Measuring it on every call would
        // double a background that is already doubled: 40 would become 80 and then 160, where the
        // stored 40 gives 80 again.
        if (m_bgHeight < 0) m_bgHeight = bg->height();
        bg->setHeight(m_row.line2.empty() ? m_bgHeight : m_bgHeight * 2);
    }
    m_rowDrawn = true;
}

// Puts the icon behind the end of the last visible line, which is the second line when it is
// active. It relies on FixContent() having set the second line and on the first line's text being
// set already, because it reads the printed width.
void LoudSpeakerBroadcastTransparent::placeLoudIcon2() {
    engine::GameObject* icon = mLoudIcon2.get();
    if (!icon) return;
    gui::UILabel* second = mLine2.get();
    gui::UILabel* last = second && second->gameObject()->activeSelf() ? second : _label.get();
    if (!last) return;
    // The lines are centred labels: the text ends half its printed width right of the label.
    engine::GameObject* line = last->gameObject();
    icon->transform().setParent(&line->transform(), false);
    // A printed width of 201.6 is floored to 201, which places the icon at 100.5 plus kIconGap
    // from the label's centre.
    icon->transform().setLocalPosition({std::floor(last->printedSize().x) / 2 + kIconGap, 0, 0});
    icon->setActive(m_rowDrawn);
}

// Clones the background under the same parent at the given position, with the source's scale
// copied over. Returns null when there is no background or the clone fails, so callers have to
// check.
engine::GameObject* LoudSpeakerBroadcastTransparent::CreateLabelBg(engine::Vec3 position) {
    gui::UIWidget* bg = mLabelBg.get();
    if (!bg) return nullptr;
    engine::GameObject* source = bg->gameObject();
    engine::GameObject* copy = engine::instantiate(*source, source->parent());
    if (!copy) return nullptr;
    copy->transform().setLocalPosition(position);
    copy->transform().setLocalScale(source->transform().localScale());
    return copy;
}

// Compares the layout's computed text width with the given width; a text exactly as wide still
// fits. Without a name label a font size of 22 is assumed.
bool LoudSpeakerBroadcastTransparent::GetIsLineAllView(std::string_view text, float width) const {
    const int fontSize = mNameLabel ? mNameLabel->fontSize() : 22;
    return LoudSpeakerLayout::textWidth(text, fontSize) <= width;
}

void LoudSpeakerBroadcastTransparent::ShowRoleInfo() {
    // Nothing is requested for the player's own line or for a speaker id of 0.
    if (!mLoudContent || ChatCommon::isSelf(*mLoudContent) || mLoudContent->speaker_id() == 0) return;
    heroes::HeroRequests::RoleInfo(mLoudContent->speaker_id());
}

// Does not run the base scroll: the text enters to x 0 and stops there. The order matters, since
// textOf() needs the row drawn by FixContent(), and both the icon's place and the exit position
// need the text that has been set by then.
void LoudSpeakerBroadcastTransparent::initialize(const core::BundlePtr& bundle) {
    FixContent(bundle);
    using Queue = std::deque<std::shared_ptr<const module_chat::PBChatContent2>>;
    // The queue is held by shared pointer, so update() sees lines added or taken after this banner
    // was shown.
    mLoudQueue = bundle && bundle->contains("loudSpeakerQueue") ? bundle->getValue<std::shared_ptr<Queue>>("loudSpeakerQueue")
                                                               : nullptr;
    gui::UILabel* label = _label.get();
    if (!label) return;
    label->setText(textOf(bundle));
    placeLoudIcon2();
    engine::Vec3 start = label->gameObject()->transform().localPosition();
    start.x = kStripHalfWidth;
    label->gameObject()->transform().setLocalPosition(start);
    finalPos = {-kStripHalfWidth - label->printedSize().x, start.y, start.z};
    m_phase = Phase::Entering;
    gui::TweenPosition* in = gui::TweenPosition::Begin(*label->gameObject(), textMovetoCenter, {0, start.y, start.z});
    const engine::Ref<LoudSpeakerBroadcastTransparent> self(this);
    // Begins the wait at the centre. It also runs directly when no tween can be started, so the
    // banner still reaches the waiting phase and can leave.
    const auto arrived = [self] {
        if (!self) return;
        self->m_phase = Phase::Waiting;
        self->m_stay = loudWaitTime;
    };
    if (!in) return arrived();
    // Drops the subscription of an earlier movement before the new one is added, so only the
    // current tween can advance the phase.
    m_motion.reset();
    m_motion += in->onFinished.subscribe(arrived, this);
}

void LoudSpeakerBroadcastTransparent::update() {
    BroadcastBase::update();
    // Only the two standing phases count time; while the text moves, the tween callbacks change
    // the phase.
    if (m_phase != Phase::Waiting && m_phase != Phase::Lingering) return;
    engine::World* world = engine::World::currentOrNull();
    m_stay -= world ? world->time().deltaTime() : 0;
    if (m_stay > 0) return;
    // When the first wait ends with no further line queued, the banner stays for loudLastWaitTime
    // more and can be sent off through Back(). With lines waiting, or without any queue, it leaves
    // at once.
    if (m_phase == Phase::Waiting && mLoudQueue && mLoudQueue->empty()) {
        deleteState = true;
        m_phase = Phase::Lingering;
        m_stay = loudLastWaitTime;
        return;
    }
    leave();
}

// Works only while the banner lingers, as deleteState is set nowhere else in this code; a call
// during entry, the first wait or the exit is ignored.
void LoudSpeakerBroadcastTransparent::Back() {
    if (!deleteState) return;
    leave();
}

void LoudSpeakerBroadcastTransparent::leave() {
    // Cleared at once, so another Back() during the exit cannot start the movement again.
    deleteState = false;
    m_phase = Phase::Leaving;
    gui::UILabel* label = _label.get();
    const engine::Ref<LoudSpeakerBroadcastTransparent> self(this);
    // The text has to be off the strip before playOut() slides the banner away. Without a label or
    // a tween this runs directly, so the death callback is still reached.
    const auto gone = [self] {
        if (!self) return;
        self->m_phase = Phase::Gone;
        self->playOut();
    };
    gui::TweenPosition* out = label ? gui::TweenPosition::Begin(*label->gameObject(), textMovetoCenter, finalPos) : nullptr;
    if (!out) return gone();
    m_motion.reset();
    m_motion += out->onFinished.subscribe(gone, this);
}

void LoudSpeakerBroadcastTransparent::describe(engine::Fields& f) {
    BroadcastBase::describe(f);
    f.ref("mNameLabel", &LoudSpeakerBroadcastTransparent::mNameLabel)
        .ref("mDiamond", &LoudSpeakerBroadcastTransparent::mDiamond)
        .ref("mVipRoot", &LoudSpeakerBroadcastTransparent::mVipRoot)
        .ref("mMaoHao", &LoudSpeakerBroadcastTransparent::mMaoHao)
        .ref("mLine2", &LoudSpeakerBroadcastTransparent::mLine2)
        .ref("mLabelBg", &LoudSpeakerBroadcastTransparent::mLabelBg)
        .ref("mLoudIcon1", &LoudSpeakerBroadcastTransparent::mLoudIcon1)
        .ref("mLoudIcon2", &LoudSpeakerBroadcastTransparent::mLoudIcon2);
}

// Uses the row that FixContent() prepared, so it must run after it for the same bundle. Without a
// drawn row it reads the bundle itself, and a missing or null line gives an empty text.
std::string LoudSpeakerBroadcastTransparent::textOf(const core::BundlePtr& bundle) {
    // With the speaker's row drawn the strip carries the first line of the text only.
    if (m_rowDrawn) return ChatCommon::getColorStr(escapeChatText(m_row.line1), std::string_view("fff837"));
    if (!bundle || !bundle->contains("newLoudSpeaker")) return {};
    auto line = bundle->getValue<std::shared_ptr<const module_chat::PBChatContent2>>("newLoudSpeaker");
    if (!line) return {};
    // The speaker and the line are the player's own words: escaped before the lane's colour.
    return ChatCommon::getColorStr(gui::escapeMarkup(line->speaker_name()) + ": " +
                                       escapeChatText(line->content().content()),
                                   std::string_view("fff837"));
}

}  // namespace features::chat
