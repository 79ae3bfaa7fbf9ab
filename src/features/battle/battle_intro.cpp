#include "features/battle/battle_intro.h"

#include <memory>

#include "app/hero_data/hero_res_config.h"
#include "battle/logic/layer_services.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/slots.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"

namespace battle {

namespace {

void setActiveIf(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}

}  // namespace

engine::GameObject* WordEffectPopup::label() const {
    engine::Transform* t = gameObject()->transform().find("_endWord");
    return t ? t->gameObject() : nullptr;
}

void WordEffectPopup::bindWidgets() {
    engine::Transform* mask = gameObject()->transform().find("maskCollider");
    if (!mask) return;
    gui::UIEventListener::Get(*mask->gameObject())
        ->setOnClick([this](engine::GameObject&) { Click(); });
}

void WordEffectPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("callback")) callback = bundle->getValue<FCallBack>("callback");
        if (bundle->contains("key")) key = bundle->getValue<std::string>("key");
        if (bundle->contains("count")) maxIndex = bundle->getValue<int>("count");
        if (bundle->contains("fontSize")) fontSize = bundle->getValue<int>("fontSize");
    }
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::CUT_FIRST_BATTLE, this);
    engine::GameObject* text = label();
    if (text) {
        text->transform().setLocalPosition(engine::Vec3::zero());
        if (auto* l = text->getComponent<gui::UILabel>()) l->setFontSize(fontSize);
    }
    if (key.empty() || maxIndex < 1) {
        EndFirstBattle();
        return;
    }
    if (text) {
        if (auto* l = text->getComponent<gui::UILabel>()) l->setAlpha(0);
    }
    AniRun();
}

void WordEffectPopup::AniRun() {
    wordTweenGroup(1);
}

void WordEffectPopup::wordTweenGroup(int32_t index) {
    if (index > maxIndex) {
        EndFirstBattle();
        return;
    }
    currentIndex = index;
    const int page = ++m_page;
    engine::GameObject* text = label();
    if (text) {
        if (auto* l = text->getComponent<gui::UILabel>())
            l->setText(core::LanguageUtil::Get(key + std::to_string(index)));
    }
    if (isEnd) return;
    // The fade out and the next page follow the hold; a page left early (tap) drops them.
    auto fadeOut = [this, page, index] {
        if (isEnd || page != m_page) return;
        engine::GameObject* t = label();
        auto next = [this, page, index] {
            if (isEnd || page != m_page) return;
            if (index >= maxIndex) {
                EndFirstBattle();
            } else {
                wordTweenGroup(index + 1);
            }
        };
        if (!t) {
            next();
            return;
        }
        WordTween(*t, pageFadeOut, 1, 0, next);
    };
    auto hold = [this, page, fadeOut] {
        if (isEnd || page != m_page) return;
        invoke(pageDelay, fadeOut);
    };
    if (!text) {
        hold();
        return;
    }
    WordTween(*text, pageFadeIn, 0, 1, hold);
}

void WordEffectPopup::WordTween(engine::GameObject& go, float duration, float startAlpha,
                                float endAlpha, FCallBack done) {
    if (auto* running = go.getComponent<gui::TweenAlpha>()) {
        running->onFinished.clear();
        running->setEnabled(false);
    }
    if (auto* l = go.getComponent<gui::UILabel>()) l->setAlpha(startAlpha);
    gui::TweenAlpha* tween = gui::TweenAlpha::Begin(go, duration, endAlpha);
    if (!tween) {
        if (done) done();
        return;
    }
    tween->setMethod(gui::TweenMethod::EaseIn);
    tween->onFinished.set([done] {
        if (done) done();
    }, true);
}

void WordEffectPopup::Click() {
    if (isEnd) return;
    if (currentIndex >= maxIndex) {
        EndFirstBattle();
    } else {
        wordTweenGroup(currentIndex + 1);
    }
}

void WordEffectPopup::EndFirstBattle() {
    if (isEnd) return;
    isEnd = true;
    if (engine::GameObject* text = label()) {
        if (auto* running = text->getComponent<gui::TweenAlpha>()) {
            running->onFinished.clear();
            running->setEnabled(false);
        }
    }
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void WordEffectPopup::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    if (msgID != core::MsgID::CUT_FIRST_BATTLE || isEnd) return;
    // Cut short by the first battle's skip: the popup goes without running its callback.
    callback = nullptr;
    isEnd = true;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void showWordEffect(const std::string& key, std::function<void()> done) {
    if (!engine::Templates::exists(kWordEffectPopup)) {
        engine::Log::warning(std::string("no ") + kWordEffectPopup + "; the story text is skipped");
        if (done) done();
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("count", 1);
    bundle->setValue("fontSize", 34);
    bundle->setValue("key", key);
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    bundle->setValue("callback", WordEffectPopup::FCallBack([once] {
                         if (*once) (*once)();
                     }));
    // A popup that cannot open still lets the battle go on.
    if (!ui::PanelManager::Instance().ShowPopup(kWordEffectPopup, bundle) && *once) (*once)();
}

// ---- FightIntroPopup ----

namespace {

IntroServices& introStorage() {
    static IntroServices services;
    return services;
}

engine::GameObject* child(const engine::Component& owner, std::string_view path) {
    engine::Transform* t = owner.gameObject()->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void bindPress(engine::GameObject* go, engine::Subscriptions& subs, const engine::Object* owner,
               std::function<void()> fn) {
    if (!go) return;
    if (auto* button = go->getComponent<gui::UIButton>()) {
        subs += button->onClicked.subscribe(std::move(fn), owner);
    } else {
        gui::UIEventListener::Get(*go)->setOnClick(
            [fn = std::move(fn)](engine::GameObject&) { fn(); });
    }
}

IntroServices& introServices() {
    return introStorage();
}

void resetIntroServices() {
    introStorage() = IntroServices{};
}

void FightIntroPopup::bindWidgets() {
    setActiveIf(child(*this, "mItemPerfab"), false);
    if (engine::GameObject* root = child(*this, "buzhenRoot")) {
        if (introStorage().makeFormationView) introStorage().makeFormationView(*root);
        bindPress(root, m_subs, this, [this] { OnBuZhen(); });
    }
    bindPress(child(*this, "buttonClose"), m_subs, this, [this] { OnBack(); });
    bindPress(child(*this, "buttonFight"), m_subs, this, [this] { OnBattle(); });
}

void FightIntroPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    battleId = bundle->contains("battleId") ? bundle->getValue<int>("battleId") : 0;
    // Filled in order; the first missing row leaves the rest as the template shows it.
    std::optional<IntroBattleRow> row;
    if (introStorage().battleRow) row = introStorage().battleRow(battleId);
    if (!row) return;
    auto pictures = config::ProtoManager::Instance().getProto<features::HeroResConfig>();
    auto picture = pictures ? pictures->getHeroResConfigData(row->imageResId) : nullptr;
    if (!picture) return;
    if (engine::GameObject* stage = child(*this, "stageImage")) {
        if (auto* texture = stage->getComponent<gui::UITexture>())
            texture->setTexturePath(picture->battleImage);
        engine::Vec3 at = stage->transform().localPosition();
        at.x = row->imageOffset;
        stage->transform().setLocalPosition(at);
    }
    // The enemy: the last non-player team of the row (team 0 when it lists none).
    const int32_t npcId = row->npcHeroIds.empty() ? 0 : row->npcHeroIds.back();
    std::vector<Entry> enemies;
    if (auto teams = config::ProtoManager::Instance().getProto<config::NPCConfig>()) {
        if (auto team = teams->getNPCConfigData(npcId)) {
            for (int32_t hero : team->npcHeroIds) enemies.push_back({4, hero});
        }
    }
    std::vector<Entry> drops;
    for (const auto& [type, id] : row->drops) drops.push_back({type, id});
    CreateItems(drops, child(*this, "mDropItemRoot"));
    CreateItems(enemies, child(*this, "mNpcRoot"));
    RefreshDescribe(*row);
}

void FightIntroPopup::CreateItems(const std::vector<Entry>& entries, engine::GameObject* parent) {
    engine::GameObject* tpl = child(*this, "mItemPerfab");
    if (entries.empty() || !parent || !tpl) return;
    const std::vector<float> xs = ui::PositionCalc::calcPositions(
        0, static_cast<int>(entries.size()), 150);
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*tpl, parent);
        go->transform().setLocalPosition({xs[i], 0, 0});
        go->transform().setLocalScale(engine::Vec3::one());
        go->transform().setLocalRotation(engine::Quat::identity());
        go->setActive(true);
        const Entry& e = entries[i];
        ui::CardBase* card = e.type == 4 ? ui::CardCreater::CreateHeroCard(e.id, true)
                                         : ui::CardCreater::CreateCard(e.id, e.id, e.type);
        if (card) card->gameObject()->setParent(go, false);
    }
}

void FightIntroPopup::RefreshDescribe(const IntroBattleRow& row) {
    auto setText = [this](const char* path, const std::string& text) {
        engine::GameObject* go = child(*this, path);
        if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(text);
    };
    setText("mBattleContentLabel", row.talk);
    setText("mSubTitle", row.battleName);
}

void FightIntroPopup::OnBattle() {
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    if (introStorage().whereGoFight) introStorage().whereGoFight(battleId);
}

void FightIntroPopup::OnBuZhen() {
    ui::PanelManager::Instance().ShowPopup("panels/BuZhenPopup");
}

void FightIntroPopup::OnBack() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool FightIntroPopup::onBackKey() {
    OnBack();
    return true;
}

void registerIntroComponents() {
    engine::ComponentTypes::add<WordEffectPopup>("WordEffectPopup");
    engine::ComponentTypes::add<FightIntroPopup>("FightIntroPopup");
}

}  // namespace battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledBattleIntro0 =
    battle::services().onReset("battle::IntroServices", [] { battle::resetIntroServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<battle::IntroServices>("battle::IntroServices", &battle::introServices)
        .slot("battleRow", "installed by the gaps branch", &battle::IntroServices::battleRow)
        .slot("makeFormationView", "features/campaign", &battle::IntroServices::makeFormationView)
        .slot("whereGoFight", "features/challenges (the hunt)",
              &battle::IntroServices::whereGoFight)
        .declare();
}  // namespace
