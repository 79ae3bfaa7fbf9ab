// Toasts: short messages that float up on the alert layer, stay for their time and fade out by
// themselves. `ToastTemplate` is the toast screen ("panels/ToastCommon"); `ToastManager` keeps
// the stack of at most three, newest at the bottom, and moves the older ones up by the heights
// of the newer ones.
#pragma once

#include "core/singleton.h"
#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/layer_services.h"
#include "ui/framework/panel_base.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ui {

class AttrChangeCommon;
class JoinAndResonateCommon;

class ToastData {
public:
    ToastData(std::string content_, float duration_)
        : content(std::move(content_)), duration(duration_) {}
    // Stay times from the UI timing parameters.
    static ToastData ToastShort(std::string content);
    static ToastData ToastMedium(std::string content);
    static ToastData ToastLong(std::string content);

    std::string content;
    float duration = 0;  // seconds fully visible
};

class ToastTemplate : public PanelBase {
public:
    static constexpr double kNotCounting = std::numeric_limits<double>::max();

    PanelBaseDelegate onDie;
    float margin = 20;
    engine::Ref<engine::Transform> mRoot;
    engine::Ref<gui::UILabel> mTextContent;
    double mLifeTimeLeft = kNotCounting;
    double mLifeTime = 0;
    float mHeight = 0;

    void InitData(const ToastData& data);
    void LayoutBackground();
    float getHeight() const { return mHeight; }
    // Starts the stay; the frame it starts in does not count.
    void beginDie();

    // The panel start, then the toast's sound (audio-table entry kToastSound).
    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

    static constexpr int kToastSound = 8088;

private:
    int64_t m_lifeStartFrame = -1;
    bool m_bound = false;
    std::vector<engine::Ref<gui::UIWidget>> m_backgrounds;
};

class ToastManager : public core::Singleton<ToastManager> {
public:
    int mMaxCount = 3;
    float mToastDistance = 0;
    float mFadeInDuration = 0.2f;
    float mFadeOutDuration = 0.5f;

    void Init(engine::Transform* root) { mToastRoot = root; }
    void ShowToast(ToastTemplate* toast);
    void DieToast(PanelBase* toast);
    void DieToastImmediate(PanelBase* toast);
    // The combat-power changes at (0, -120) and the bond messages at (0, -300), three of each.
    void ShowAttrChange(AttrChangeCommon* item);
    void ShowJoinAndResonate(JoinAndResonateCommon* item);
    void DieAttr(engine::GameObject* item) { fadeOut(m_attrs, item); }
    void DieJoin(engine::GameObject* item) { fadeOut(m_joins, item); }
    float mAttrComHeight = 200;
    float mJoinComHeight = 40;
    std::vector<engine::GameObject*> attrChanges() const { return live(m_attrs); }
    std::vector<engine::GameObject*> joinMessages() const { return live(m_joins); }
    // Shown toasts, newest first.
    std::vector<engine::GameObject*> toasts() const;

private:
    // One stack of items, newest first, laid out upward from the newest position.
    struct Stack {
        std::vector<engine::Ref<engine::GameObject>> items;
        engine::Vec3 newest;
        float gap = 0;
        std::function<float(engine::GameObject&)> height;
    };
    // Steps 1 to 6 of showing an item: insert, push out the surplus, place, fade in, restack.
    void show(Stack& stack, engine::GameObject& item, std::function<void()> lifeStarts);
    void fadeOut(Stack& stack, engine::GameObject* item);

    static std::vector<engine::GameObject*> live(const Stack& stack);

    engine::Ref<engine::Transform> mToastRoot;
    Stack m_toasts{{}, {0, 0, 0}, 0, {}};
    Stack m_attrs{{}, {0, -120, 0}, 200, {}};
    Stack m_joins{{}, {0, -300, 0}, 40, {}};
};

// Registers the toast screen's component class.
void registerToastComponents();

}  // namespace ui
