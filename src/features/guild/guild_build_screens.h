// The guild build popup with its silver and gold rows, and the guild study popup. The server
// decides every build and study; the popups show the offers, send the choice and the gains.
#pragma once

#include <memory>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}
namespace module_guild {
class PBGuildBuild;
class PBMsgEnterGuildBuildRes;
class PBMsgEnterGuildStudyRes;
}  // namespace module_guild

namespace features::guild {

class GuildBuildPopup;

// One way of building: its price, gains and build button.
class GuildBuildItem : public core::MonoBase {
public:
    static constexpr int kEffectId = 9000000;
    void SetData(const module_guild::PBGuildBuild& build);
    void SetButtonEnable(bool flag);
    bool buttonEnabled() const;
    int buildType() const { return mBuildType; }
    // The build effect, one instance per row replayed on every build.
    void PlayEffect();
    int effectsPlayed() const { return m_effects; }
    std::function<void(int buildType)> onBuild;
    void start() override;

private:
    int mBuildType = -1;
    int mContributionNum = 0;
    uint32_t mMateralNum = 0;
    int m_effects = 0;
    engine::Ref<engine::GameObject> m_effect;
    engine::Subscriptions m_subs;
};

class GuildBuildPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBuildPopup";
    GuildBuildPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    int buildsLeft() const { return m_buildsLeft; }
    GuildBuildItem* silverRow() const { return m_silver.get(); }
    GuildBuildItem* goldRow() const { return m_gold.get(); }
    const net::PendingRequest& buildGuard() const { return m_guard; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    std::shared_ptr<module_guild::PBMsgEnterGuildBuildRes> mGuildBuild;
    int m_buildsLeft = 0;
    net::PendingRequest m_guard;
    engine::Ref<GuildBuildItem> m_silver, m_gold;
    engine::Ref<gui::UILabel> m_count;
    engine::Ref<engine::GameObject> m_close;
};

class GuildStudyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildStudyPopup";
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    int64_t waitingSilver() const;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    std::shared_ptr<module_guild::PBMsgEnterGuildStudyRes> mGuildStudy;
    engine::Ref<gui::UILabel> m_left, m_exp, m_silver;
    engine::Ref<engine::GameObject> m_study, m_collect, m_close;
};

void registerGuildBuildComponents();

}  // namespace features::guild
