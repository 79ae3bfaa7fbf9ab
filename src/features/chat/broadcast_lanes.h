// The three banner lanes across the top of every screen: the system lane (server broadcasts,
// the panel manager's ShowBroadcast), the GM notice lane and the loudspeaker lane (players'
// loudspeaker chat messages). Each lane is a process-wide manager with its own queue of waiting
// lines, its own limit of banners shown at once, its own drawing depth and its own hold keys:
// while any key holds a lane, lines wait and no banner is made on it.
//
// A banner is an instance of the lane's template under the alert root, handed its line through
// its panel's bundle; the banner's own motion and end (its panel class) call DieToast when it
// has left, which makes room for the next line.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "features/base/layer_services.h"
#include "protocol/module_chat.pb.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace features::chat {

template <typename Line>
class BroadcastLane {
public:
    using Queue = std::deque<Line>;

    // Vertical distance between the banners of one lane; the re-layout move's length.
    static constexpr float mToastDistance = -50;
    // Lines beyond this many waiting drop the oldest (a long hold must not pile them up).
    static constexpr size_t kMaxQueue = 30;
    static constexpr double mFadeInDuration = 0.2;

    struct Settings {
        const char* templatePath;
        int maxCount;
        int depth;
        // The local y of the lane's first banner (the bands of the lanes above it).
        float top;
        double minLifeTime;
    };

    virtual ~BroadcastLane() = default;

    // The parent of the banners (the alert root).
    void Init(engine::Transform* root);
    // Queues the line; when the lane is not held, shows what fits.
    void ShowBroadcast(Line line);
    void SetBroadcastDisableKey(const std::string& key);
    // Lifts the key; when no key is left and lines wait, shows what fits.
    void SetBroadcastEnableKey(const std::string& key);
    bool EnableBroadcast() const { return mDisableKeys.empty(); }
    // Shows or hides the banners on screen (nothing new is made or removed).
    void OnOffCurrentAll(bool on);
    // Destroys every banner shown and forgets the waiting lines and the hold keys.
    virtual void Clear();
    // The banner has left: it is removed and destroyed, and the next line may show.
    void DieToast(engine::GameObject* banner);
    // The banner's life time is over: while the lane is full, free and a line waits, the banner
    // makes room for it (true: it was taken down).
    bool LifeTimeEndCallback(engine::GameObject* banner);

    int MaxCount = 1;
    const Settings& settings() const { return m_settings; }
    const Queue& queue() const { return *mQueue; }
    const std::vector<std::string>& disableKeys() const { return mDisableKeys; }
    // The banners shown, oldest first (gone ones left out).
    std::vector<engine::GameObject*> currents() const;
    // The local y of the n-th banner shown.
    float yOf(int n) const { return mToastDistance * n + m_settings.top; }

protected:
    explicit BroadcastLane(Settings settings);
    // The banner's bundle for the line taken from the queue.
    virtual core::BundlePtr bundleFor(Line line) = 0;
    // The lane as its banners' callbacks hold it: they never outlive it.
    virtual std::weak_ptr<BroadcastLane> weakSelf() = 0;
    // Called before a new banner is made (the loudspeaker lane keeps one banner object).
    virtual void beforeNewBanner() {}
    virtual void bannerMade(engine::GameObject&) {}
    // The lane is full and a line waits (the loudspeaker lane cuts a lingering banner short).
    virtual void laneFull() {}

    std::shared_ptr<Queue> mQueue = std::make_shared<Queue>();

private:
    void showStep();
    void relayout();

    Settings m_settings;
    engine::Ref<engine::Transform> mToastRoot;
    std::vector<engine::Ref<engine::GameObject>> mCurrents;
    std::vector<std::string> mDisableKeys;
    bool m_missingTemplateTold = false;
};

// The system lane: two banners at once unless the player chose one.
class BroadcastManager : public core::Singleton<BroadcastManager>,
                         public BroadcastLane<std::string> {
public:
    static constexpr float BroadCastHeight = 50;
    BroadcastManager();
    void setMaxCount(int count) { MaxCount = count; }

protected:
    core::BundlePtr bundleFor(std::string line) override;
    std::weak_ptr<BroadcastLane> weakSelf() override { return sharedInstance(); }
};

class GMBroadcastManager : public core::Singleton<GMBroadcastManager>,
                           public BroadcastLane<std::string> {
public:
    static constexpr float BroadCastHeight = 50;
    GMBroadcastManager();

protected:
    core::BundlePtr bundleFor(std::string line) override;
    std::weak_ptr<BroadcastLane> weakSelf() override { return sharedInstance(); }
};

using LoudSpeakerLine = std::shared_ptr<const module_chat::PBChatContent2>;

class LoudSpeakerBroadcastManager : public core::Singleton<LoudSpeakerBroadcastManager>,
                                    public BroadcastLane<LoudSpeakerLine> {
public:
    static constexpr float BroadCastHeight = 82;
    // The bundle's "broadcastType" of a loudspeaker banner.
    static constexpr int kLoudSpeakerType = 2;
    LoudSpeakerBroadcastManager();
    void ShowBroadcast(const module_chat::PBChatContent2& message);
    void Clear() override;

protected:
    core::BundlePtr bundleFor(LoudSpeakerLine line) override;
    std::weak_ptr<BroadcastLane> weakSelf() override { return sharedInstance(); }
    void beforeNewBanner() override;
    void bannerMade(engine::GameObject& banner) override { m_last = &banner; }
    void laneFull() override;

private:
    engine::Ref<engine::GameObject> m_last;
};

// Named holds over several lanes at once, by bits: 1 the system lane, 2 the loudspeaker lane,
// 4 the GM lane, 8 the home screen's mini chat (15 all). A hold also hides the banners shown;
// they show again once no key holds their lane.
class BroadcastOnOff : public core::Singleton<BroadcastOnOff> {
public:
    enum ModifyType { None = 0, ModifyBroadcast = 1, ModifyLoudSpeaker = 2, ModifyGMBroadcast = 4, ModifyChat = 8, ModifyAll = 15 };
    // The screens' keys, each equal to its name.
    static constexpr const char* StoryComic = "StoryComic";
    static constexpr const char* QinPu = "QinPu";
    static constexpr const char* Sleeping = "Sleeping";
    static constexpr const char* NpcTalk = "NpcTalk";
    static constexpr const char* LoginPanel = "LoginPanel";

    void Disable(const std::string& key, int type);
    void Enable(const std::string& key, int type);
    // Empties the lanes of the bits (the mini chat's holds stay).
    void Clear(int type);
};

// Gives the panel manager the three lanes (its banner operations forward to them) and the
// network client their clearing.
void installBroadcastLanes();

}  // namespace features::chat
