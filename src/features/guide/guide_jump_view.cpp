/*
 * Shows the jump hint and turns its go button into a screen change. SetData loads the link row and
 * keeps the callback; after the arming time, OnClickGo runs that callback first and then hands the
 * stored path and parameter to openJumpTarget. jumpActionFor makes the choice as plain data,
 * without opening anything, and openJumpTarget carries it out. The callback has to come first
 * because the guide manager uses it to set up what it expects of the panel change that follows.
 */
#include "features/guide/guide_jump_view.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "assets/audio_manager.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guide/guide_link_panel_config.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/framework/panel_manager.h"

namespace features::guide {

GuideJumpView* GuideJumpView::CreateGuideJumpView(engine::Transform* parent) {
    engine::GameObject* go =
        engine::Templates::instantiate(kTemplate, parent ? parent->gameObject() : nullptr);
    GuideJumpView* view = go ? go->getComponent<GuideJumpView>() : nullptr;
    if (!view) {
        engine::Log::error("GuideJumpView doesn't load successfully!");
        // An instance that lacks the component is removed at once, so a failed creation leaves
        // nothing under the parent.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // Bound here already, so that the buttons need not wait for start; the m_bound flag makes
    // start's second call do nothing.
    view->bindWidgets();
    return view;
}

void GuideJumpView::describe(engine::Fields& f) {
    f.ref("mWords", &GuideJumpView::mWords);
    f.ref("mGo", &GuideJumpView::mGo);
    f.ref("mSkip", &GuideJumpView::mSkip);
    f.ref("m_liuzhu", &GuideJumpView::m_liuzhu);
}

void GuideJumpView::start() {
    bindWidgets();
    // The hint fades in over half a second.
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setAlpha(0);
    // The alpha is set to 0 above so that the hint is not seen at full strength before the tween's
    // first step.
    if (auto* fade = gui::TweenAlpha::Begin(*gameObject(), kFadeSeconds, 1.0f)) fade->setFrom(0.0f);
}

void GuideJumpView::bindWidgets() {
    if (m_bound) return;
    m_bound = true;
    if (mGo)
        m_subs += gui::UIEventListener::Get(*mGo)->subscribeClick(
            [this](engine::GameObject&) { OnClickGo(); }, this);
    if (mSkip)
        m_subs += gui::UIEventListener::Get(*mSkip)->subscribeClick(
            [this](engine::GameObject&) { OnClickSkip(); }, this);
}

void GuideJumpView::SetData(int linkId, int guideId, std::function<void()> callBack) {
    m_callBack = std::move(callBack);
    m_guideId = guideId;
    // Each new filling starts the arming time again, also when the view is reused for another
    // guide.
    m_armLeft = kArmSeconds;
    // Everything from an earlier row is cleared first, so an unknown link id cannot leave the old
    // destination behind the go button.
    m_words.clear();
    m_jumpTo.clear();
    m_panelParam.clear();
    m_picture.clear();
    auto config = config::ProtoManager::Instance().getProto<GuideLinkPanelConfig>();
    if (auto row = config ? config->getRecord(linkId) : nullptr) {
        m_words = row->talkworlds();
        m_jumpTo = row->jumptopanel();
        m_panelParam = row->panelparam();
        m_picture = "textures/guide/" + row->talkres();
        if (m_liuzhu) m_liuzhu->loadImage(m_picture);
        if (assets::AudioManager* audio = assets::AudioManager::Instance()) {
            audio->PlayTalkSound("stop");
            audio->PlayTalkSound("guide_talk_" + row->music());
        }
    } else {
        engine::Log::error("can't find the JumpPanel which id is:" + std::to_string(linkId));
    }
    if (mWords) mWords->setText(m_words);
}

void GuideJumpView::update() {
    if (m_armLeft > 0) m_armLeft -= world().time().deltaTime();
}

void GuideJumpView::OnChangePanel(const std::string&) {}

void GuideJumpView::OnClickGo() {
    if (!armed()) return;
    // The callback and the panel change can reach the guide manager, which may destroy this hint,
    // so what is still needed is copied to locals and the object is tested again through self
    // before it is destroyed.
    std::function<void()> callBack = m_callBack;
    const std::string target = m_jumpTo;
    const std::string param = m_panelParam;
    engine::Ref<engine::GameObject> self(gameObject());
    if (callBack) {
        if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
        callBack();
    }
    if (!target.empty()) {
        ui::PanelManager::Instance().CloseAllPopups();
        openJumpTarget(target, param);
    }
    // The hint has done its work: it goes whatever the destination did.
    if (self) engine::destroy(self.get());
}

void GuideJumpView::OnClickSkip() {
    if (!armed()) return;
    GuideManager& manager = GuideManager::Instance();
    // Guides of the new player's road stay pending when their hint is skipped; later ones are
    // given up for good.
    if (m_guideId >= GuideManager::kNewPlayerRoadBound) manager.GuideUnitComplete();
    else manager.CloseHint();
}

// With 10 characters a line and 2 left, 25 characters end in a line of 5, which fits into 8, and
// stay as they are; 29 end in a line of 9 and get 10 - 9 + 3 = 4 spaces.
std::string GuideJumpView::WordsBlockSet(const std::string& text, int perLine, int left) {
    const int length = static_cast<int>(text.size());
    // perLine 0 is caught before the modulo, which would otherwise divide by zero.
    const int last = perLine == 0 ? length : perLine == -1 ? 0 : length % perLine;
    if (perLine - left >= last) return text;
    return text + std::string(static_cast<std::size_t>(std::max(0, perLine - last + 3)), ' ');
}

namespace {

std::optional<int> parsed(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one int: "12" and "-3" pass, while "", "12a", "+5" and a number too
    // large for int give nullopt.
    if (error != std::errc{} || at != end || text.empty()) return std::nullopt;
    return value;
}

core::BundlePtr bundleOf(const std::string& key, int value) {
    auto bundle = core::Bundle::create();
    bundle->setValue(key, value);
    return bundle;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // Without the length test the subtraction below would wrap around for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The campaign's battle kinds and the task screen's tabs as those screens read them.
constexpr int kNormalBattles = 0;
constexpr int kEliteBattles = 1;
constexpr int kMainTaskTab = 1;
constexpr int kDailyTaskTab = 2;

}  // namespace

// The order matters: paths with a rule of their own are tested before the suffix rule at the end,
// or panels/TaskPopup would open as a plain popup instead of entering its feature.
JumpAction jumpActionFor(const std::string& path, const std::string& param) {
    using Kind = JumpAction::Kind;
    const auto popup = [&](core::BundlePtr bundle) { return JumpAction{Kind::Popup, path, std::move(bundle), 0}; };
    const auto feature = [](const char* name, core::BundlePtr bundle) {
        return JumpAction{Kind::Feature, name, std::move(bundle), 0};
    };
    if (path == "panels/ArenaPanel") return feature(guide_entry::Arena, nullptr);
    if (path == "panels/MilitaryPanel") return feature(guide_entry::Military, nullptr);
    if (path == "panels/HeDengPanel") {
        const bool elite = param == "Risk_Elite" || param == "Risk_Elite_New";
        const bool normal = param == "Risk_Normal" || param == "Risk_Normal_New";
        if (!elite && !normal) return {};
        auto bundle = bundleOf("battleType", elite ? kEliteBattles : kNormalBattles);
        // Risk_Elite_New gives battleType 1 and enter_stage true; Risk_Elite gives battleType 1
        // and leaves the second key out.
        if (endsWith(param, "_New")) bundle->setValue("enter_stage", true);
        return JumpAction{Kind::Panel, path, std::move(bundle), 0};
    }
    // A parameter that is no number still opens the popup, with id 0.
    if (path == "panels/ActiveBattlePopup") return popup(bundleOf("ActiveId", parsed(param).value_or(0)));
    if (path == "panels/AwardPopup") return popup(bundleOf("AwardId", parsed(param).value_or(0)));
    if (path == "panels/palace/PalacePlayerPopup") return popup(nullptr);
    if (path == "panels/HeroTeamPopup") {
        const std::optional<int> type = parsed(param);
        // Testing the optional first keeps *type from being read when nothing was parsed; 1 and 5
        // are both accepted.
        if (!type || *type < 1 || *type > 5) {
            engine::Log::error("PanelParam hase something wrong ");
            return {};
        }
        auto bundle = bundleOf("teamPos", 0);
        bundle->setValue("type", *type);
        return popup(std::move(bundle));
    }
    if (path == "panels/ShopPopup") {
        const std::optional<int> index = parsed(param);
        if (!index || *index < 1 || *index > 8) {
            engine::Log::error("PanelParam hase something wrong ");
            return {};
        }
        return JumpAction{Kind::CommonShop, path, nullptr, *index};
    }
    if (path == "panels/PlunderPopup") {
        const std::optional<int> item = parsed(param);
        if (!item) return {};
        return feature(guide_entry::Plunder, bundleOf("item", *item));
    }
    // Every parameter other than the exact text DailyTask, the empty one included, leads to the
    // main task tab.
    if (path == "panels/TaskPopup")
        return feature(guide_entry::TaskList,
                       bundleOf("tabIndex", param == "DailyTask" ? kDailyTaskTab : kMainTaskTab));
    if (endsWith(path, "Popup")) return popup(nullptr);
    return JumpAction{Kind::Panel, path, nullptr, 0};
}

void openJumpTarget(const std::string& path, const std::string& panelParam) {
    JumpAction action = jumpActionFor(path, panelParam);
    switch (action.kind) {
    case JumpAction::Kind::Popup: ui::PanelManager::Instance().ShowPopup(action.target, action.bundle); break;
    case JumpAction::Kind::Panel: ui::PanelManager::Instance().ChangePanel(action.target, action.bundle); break;
    case JumpAction::Kind::Feature: guideServices().enterFeature(action.target, action.bundle); break;
    case JumpAction::Kind::CommonShop: guideServices().commonShopInfo(action.shopIndex); break;
    case JumpAction::Kind::Nothing: break;
    }
}

}  // namespace features::guide
