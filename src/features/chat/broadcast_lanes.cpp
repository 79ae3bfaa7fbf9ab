/*
 * Turns queued broadcast lines into banners through one lane template that three singletons share,
 * each with its own settings and bundle. A line enters by ShowBroadcast, waits in mQueue, and
 * showStep moves it into a new banner recorded in mCurrents. The banner's callbacks return through
 * DieToast or LifeTimeEndCallback, which free its place and run showStep again. Hold keys stop a
 * new line from being shown at once, and BroadcastOnOff sets or lifts them on several lanes by bit
 * mask. Init has to run before the first banner is made, or the banner gets no parent.
 */
#include "features/chat/broadcast_lanes.h"
#include "features/chat/broadcast_base.h"
#include "features/chat/chat_mini_manager.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "net/net_services.h"
#include "gui/tweens.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

template <typename Line>
BroadcastLane<Line>::BroadcastLane(Settings settings)
    : MaxCount(settings.maxCount), m_settings(settings) {}

template <typename Line>
void BroadcastLane<Line>::Init(engine::Transform* root) {
    mToastRoot = root;
}

template <typename Line>
void BroadcastLane<Line>::ShowBroadcast(Line line) {
    mQueue->push_back(std::move(line));
    // The check follows the push, so the newest line survives: with 30 waiting, the next makes 31
    // and the front one goes.
    if (mQueue->size() > kMaxQueue) {
        mQueue->pop_front();
        engine::Log::warning(std::string("broadcast: more than ") + std::to_string(kMaxQueue) + " lines wait on " +
                             m_settings.templatePath + "; the oldest is dropped");
    }
    if (EnableBroadcast()) showStep();
}

template <typename Line>
void BroadcastLane<Line>::SetBroadcastDisableKey(const std::string& key) {
    // A key is stored once however often it is set, so holds are not counted: two Disable calls
    // with one key are undone by a single Enable.
    if (std::find(mDisableKeys.begin(), mDisableKeys.end(), key) == mDisableKeys.end())
        mDisableKeys.push_back(key);
}

template <typename Line>
void BroadcastLane<Line>::SetBroadcastEnableKey(const std::string& key) {
    std::erase(mDisableKeys, key);
    if (EnableBroadcast() && !mQueue->empty()) showStep();
}

template <typename Line>
void BroadcastLane<Line>::OnOffCurrentAll(bool on) {
    for (auto& banner : mCurrents)
        if (banner) banner->setActive(on);
}

// The queue is emptied in place, not replaced, because loudspeaker banners hold the same queue
// object through their bundle. No showStep follows, as nothing is left to show.
template <typename Line>
void BroadcastLane<Line>::Clear() {
    for (auto& banner : mCurrents)
        if (banner) engine::destroy(banner.get());
    mCurrents.clear();
    mQueue->clear();
    mDisableKeys.clear();
}

template <typename Line>
void BroadcastLane<Line>::DieToast(engine::GameObject* banner) {
    if (banner == nullptr) return;
    // The place is freed before showStep counts the banners; with MaxCount 1 the next line would
    // otherwise find the lane full.
    std::erase_if(mCurrents, [&](const auto& b) { return !b || b.get() == banner; });
    engine::destroy(banner);
    showStep();
}

// Returning true tells the calling banner that it has been destroyed; on false it is left
// untouched. A banner gives way only when its place is needed, so an empty queue, a held lane or a
// lane with a free place leaves it running.
template <typename Line>
bool BroadcastLane<Line>::LifeTimeEndCallback(engine::GameObject* banner) {
    if (banner == nullptr || !EnableBroadcast() || mQueue->empty()) return false;
    std::erase_if(mCurrents, [](const auto& b) { return !b; });
    if (static_cast<int>(mCurrents.size()) != MaxCount) return false;
    // The panel's PreDestroy has to run while the banner still exists, and showStep comes last so
    // that it finds the freed place.
    if (auto* panel = banner->getComponent<ui::PanelBase>()) panel->PreDestroy();
    std::erase_if(mCurrents, [&](const auto& b) { return b.get() == banner; });
    engine::destroy(banner);
    showStep();
    return true;
}

// The result is a separate list, so a caller such as laneFull can loop over it while its calls
// change mCurrents.
template <typename Line>
std::vector<engine::GameObject*> BroadcastLane<Line>::currents() const {
    std::vector<engine::GameObject*> out;
    for (const auto& banner : mCurrents)
        if (banner) out.push_back(banner.get());
    return out;
}

// Makes at most one banner a call; further lines wait for the next ShowBroadcast, lifted key or
// departing banner. With nothing waiting it only closes the gaps between the banners left.
template <typename Line>
void BroadcastLane<Line>::showStep() {
    // Banners destroyed from outside no longer take a place.
    std::erase_if(mCurrents, [](const auto& b) { return !b; });
    if (mQueue->empty()) {
        relayout();
        return;
    }
    if (static_cast<int>(mCurrents.size()) >= MaxCount) {
        if (EnableBroadcast()) laneFull();
        return;
    }
    if (!engine::Templates::exists(m_settings.templatePath)) {
        // The line waits until a banner can be made for it.
        if (!m_missingTemplateTold) {
            m_missingTemplateTold = true;
            engine::Log::warning(std::string("broadcast: no banner template ") +
                                 m_settings.templatePath + "; lines wait");
        }
        return;
    }
    beforeNewBanner();
    engine::GameObject* parent = mToastRoot ? mToastRoot->gameObject() : nullptr;
    engine::GameObject* banner = engine::Templates::instantiate(m_settings.templatePath, parent);
    if (banner == nullptr) return;
    ui::PanelBase* panel = banner->getComponent<ui::PanelBase>();
    // Without a panel there is nothing to hand the line to. The line is popped here so that it
    // does not block the head of the queue.
    if (panel == nullptr) {
        engine::Log::error(std::string("broadcast: ") + m_settings.templatePath +
                           " has no PanelBase; the line is dropped");
        engine::destroy(banner);
        mQueue->pop_front();
        return;
    }
    // The line leaves the queue before bundleFor runs, so the queue a loudspeaker banner receives
    // holds only the lines behind its own.
    Line line = std::move(mQueue->front());
    mQueue->pop_front();
    bannerMade(*banner);
    panel->setBundle(bundleFor(std::move(line)));
    // The banner's panels move to the lane's depth and keep their order.
    gui::setPanelTreeDepth(*banner, m_settings.depth);
    mCurrents.emplace_back(banner);
    if (auto* base = dynamic_cast<BroadcastBase*>(panel)) {
        // The callbacks live in the banner and hold the lane weakly: they don't keep it alive, and
        // once it is gone onDie does nothing and the life timer's answer is false.
        std::weak_ptr<BroadcastLane> lane = weakSelf();
        base->onDie = [lane](engine::GameObject* gone) {
            if (auto alive = lane.lock()) alive->DieToast(gone);
        };
        base->StartLifeTimer(m_settings.minLifeTime, [lane](engine::GameObject* expired) {
            auto alive = lane.lock();
            return alive && alive->LifeTimeEndCallback(expired);
        });
    }
    // The banner is already in mCurrents, so its index is size - 1. It is put straight into its
    // slot, which leaves relayout no distance to move it.
    banner->transform().setLocalPosition({0, yOf(static_cast<int>(mCurrents.size()) - 1), 0});
    banner->transform().setLocalScale(engine::Vec3::one());
    relayout();
}

// Slides each banner to the slot of its index. In the system lane the slots are at -132 and -182:
// when the first banner leaves, the second becomes index 0 and moves up 50 in 0.2 s.
template <typename Line>
void BroadcastLane<Line>::relayout() {
    for (size_t n = 0; n < mCurrents.size(); ++n) {
        if (engine::GameObject* banner = mCurrents[n].get()) {
            gui::TweenPosition::Begin(*banner, mFadeInDuration,
                                      {0, yOf(static_cast<int>(n)), 0});
        }
    }
}

// The member templates are defined in this source file, so other files can link only to the line
// types instantiated here. A lane with a new line type needs its own entry.
template class BroadcastLane<std::string>;
template class BroadcastLane<LoudSpeakerLine>;

// ---- the lanes ----

namespace {
core::BundlePtr contentBundle(std::string line) {
    auto bundle = core::Bundle::create();
    bundle->setValue("content", std::move(line));
    return bundle;
}
}  // namespace

// The first banner's y is -82 - 50 = -132, which leaves room above for the loudspeaker band (82)
// and the GM band (50).
BroadcastManager::BroadcastManager()
    : BroadcastLane({"panels/BroadcastTransparent", 2, 800,
                     -LoudSpeakerBroadcastManager::BroadCastHeight - BroadCastHeight, 500}) {}

core::BundlePtr BroadcastManager::bundleFor(std::string line) {
    return contentBundle(std::move(line));
}

GMBroadcastManager::GMBroadcastManager()
    : BroadcastLane({"panels/GMBroadcastTransparent", 1, 998,
                     -LoudSpeakerBroadcastManager::BroadCastHeight, 500}) {}

core::BundlePtr GMBroadcastManager::bundleFor(std::string line) {
    return contentBundle(std::move(line));
}

LoudSpeakerBroadcastManager::LoudSpeakerBroadcastManager()
    : BroadcastLane({"panels/LoudSpeakerBroadcastTransparent", 1, 998, 8, 60}) {}

// Copies the message into a shared constant object, so the queue and the banner don't depend on
// the caller's message.
void LoudSpeakerBroadcastManager::ShowBroadcast(const module_chat::PBChatContent2& message) {
    BroadcastLane::ShowBroadcast(std::make_shared<const module_chat::PBChatContent2>(message));
}

// The bundle gets the live queue, not a copy, so the banner can see lines that arrive after it was
// made.
core::BundlePtr LoudSpeakerBroadcastManager::bundleFor(LoudSpeakerLine line) {
    auto bundle = core::Bundle::create();
    bundle->setValue("newLoudSpeaker", std::move(line));
    bundle->setValue("loudSpeakerQueue", mQueue);
    bundle->setValue("broadcastType", kLoudSpeakerType);
    return bundle;
}

// m_last is set by bannerMade. Whatever remains of the previous banner goes before the next is
// instantiated, so the lane has one banner object at a time.
void LoudSpeakerBroadcastManager::beforeNewBanner() {
    if (m_last) engine::destroy(m_last.get());
    m_last = nullptr;
}

// Only a banner that lingers with deleteState set is sent off; one still entering or in its first
// wait finishes that part.
void LoudSpeakerBroadcastManager::laneFull() {
    for (engine::GameObject* banner : currents())
        if (auto* loud = banner->getComponent<LoudSpeakerBroadcastTransparent>(); loud && loud->deleteState) loud->Back();
}

void LoudSpeakerBroadcastManager::Clear() {
    BroadcastLane::Clear();
    if (m_last) engine::destroy(m_last.get());
    m_last = nullptr;
}

namespace {
// The key is set or lifted before the banners are switched. With "StoryComic" and "NpcTalk" both
// holding a lane, lifting one leaves its banners hidden.
template <typename Lane>
void holdLane(Lane& lane, const std::string& key, bool hold) {
    if (hold) {
        lane.SetBroadcastDisableKey(key);
        lane.OnOffCurrentAll(false);
    } else {
        lane.SetBroadcastEnableKey(key);
        // Shown banners come back only once nothing else holds their lane.
        if (lane.EnableBroadcast()) lane.OnOffCurrentAll(true);
    }
}
}  // namespace

// Each bit is tested by itself: type 5 (1 + 4) holds the system and GM lanes and leaves the
// loudspeaker lane and mini chat alone.
void BroadcastOnOff::Disable(const std::string& key, int type) {
    if (type & ModifyBroadcast) holdLane(BroadcastManager::Instance(), key, true);
    if (type & ModifyLoudSpeaker) holdLane(LoudSpeakerBroadcastManager::Instance(), key, true);
    if (type & ModifyGMBroadcast) holdLane(GMBroadcastManager::Instance(), key, true);
    if (type & ModifyChat) ChatMiniManager::Create().CloseChatMini(key);
}

void BroadcastOnOff::Enable(const std::string& key, int type) {
    if (type & ModifyBroadcast) holdLane(BroadcastManager::Instance(), key, false);
    if (type & ModifyLoudSpeaker) holdLane(LoudSpeakerBroadcastManager::Instance(), key, false);
    if (type & ModifyGMBroadcast) holdLane(GMBroadcastManager::Instance(), key, false);
    if (type & ModifyChat) ChatMiniManager::Create().ShowChatMini(key);
}

void BroadcastOnOff::Clear(int type) {
    if (type & ModifyBroadcast) BroadcastManager::Instance().Clear();
    if (type & ModifyLoudSpeaker) LoudSpeakerBroadcastManager::Instance().Clear();
    if (type & ModifyGMBroadcast) GMBroadcastManager::Instance().Clear();
}

void installBroadcastLanes() {
    ui::BroadcastLaneHooks lanes;
    lanes.init = [](engine::Transform* root) {
        BroadcastManager::Instance().Init(root);
        GMBroadcastManager::Instance().Init(root);
        LoudSpeakerBroadcastManager::Instance().Init(root);
    };
    lanes.showBroadcast = [](const std::string& text) {
        BroadcastManager::Instance().ShowBroadcast(text);
    };
    lanes.showSystemBroadcast = [](const std::string& text) {
        GMBroadcastManager::Instance().ShowBroadcast(text);
    };
    lanes.showLoudSpeakerBroadcast = [](const module_chat::PBChatContent2& message) {
        LoudSpeakerBroadcastManager::Instance().ShowBroadcast(message);
    };
    // This hook and the loudspeaker one below change only the key: banners already on screen stay
    // visible, unlike under BroadcastOnOff, which hides them too.
    lanes.holdSystemLane = [](const std::string& key, bool enable) {
        if (enable) {
            BroadcastManager::Instance().SetBroadcastEnableKey(key);
        } else {
            BroadcastManager::Instance().SetBroadcastDisableKey(key);
        }
    };
    lanes.holdLoudSpeakerLane = [](const std::string& key, bool enable) {
        if (enable) {
            LoudSpeakerBroadcastManager::Instance().SetBroadcastEnableKey(key);
        } else {
            LoudSpeakerBroadcastManager::Instance().SetBroadcastDisableKey(key);
        }
    };
    ui::PanelManager::setBroadcastLanes(std::move(lanes));
    // The network client clears the lanes by bits (1 system, 2 loudspeaker, 4 GM; 15 all) when
    // it sends the player back to the login screen.
    net::netServices().clearBroadcasts = [](int modifyType) { BroadcastOnOff::Instance().Clear(modifyType); };
}

}  // namespace features::chat
