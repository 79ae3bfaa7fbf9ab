#include "features/battle/result_screens.h"

#include "battle/logic/layer_services.h"
#include "core/slots.h"
#include "features/battle/battle_drop_effects.h"
#include "features/battle/battle_hud.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "engine/world.h"
#include "protocol/module_arena.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"

namespace battle {

namespace {

ResultServices& storage() {
    static ResultServices services;
    return services;
}

engine::GameObject* findGo(engine::GameObject& root, std::string_view path) {
    engine::Transform* t = root.transform().find(path);
    return t ? t->gameObject() : nullptr;
}
engine::GameObject* findGo(const engine::Component& owner, std::string_view path) {
    return findGo(*owner.gameObject(), path);
}

void setActive(const engine::Component& owner, std::string_view path, bool on) {
    if (engine::GameObject* go = findGo(owner, path)) go->setActive(on);
}

void setText(engine::GameObject& root, std::string_view path, const std::string& text) {
    if (engine::GameObject* go = findGo(root, path)) {
        if (auto* label = go->getComponent<gui::UILabel>()) label->setText(text);
    }
}
void setText(const engine::Component& owner, std::string_view path, const std::string& text) {
    setText(*owner.gameObject(), path, text);
}

std::string text(std::string_view key, std::vector<std::string> args = {}) {
    if (key.empty()) return {};
    return args.empty() ? core::LanguageUtil::Get(key) : core::LanguageUtil::Get(key, args);
}

void onTap(engine::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    gui::UIEventListener::Get(*go)->setOnClick(
        fn ? gui::UIEventListener::VoidFn([fn](engine::GameObject&) { fn(); }) : nullptr);
}

void onButton(ui::PanelBase& screen, engine::Subscriptions& subs, std::string_view path,
              std::function<void()> fn) {
    if (engine::GameObject* go = findGo(screen, path)) {
        if (auto* button = go->getComponent<gui::UIButton>())
            subs += button->onClicked.subscribe(std::move(fn), &screen);
    }
}

void playSound(const std::string& path) {
    if (storage().playSound) storage().playSound(path);
}

void sendTriggers(std::initializer_list<const char*> triggers) {
    if (!storage().sendTrigger) return;
    for (const char* trigger : triggers) {
        try {
            storage().sendTrigger(trigger, nullptr);
        } catch (const std::exception& e) {
            // A failing guide must not keep the result screen from closing.
            engine::Log::error(std::string("result screen: guide trigger ") + trigger +
                               " failed: " + e.what());
        }
    }
}

// The hero row as the player's state and the tables give it.
HeroRowInput heroRowInput() {
    HeroRowInput in;
    app::PlayerData& player = app::PlayerData::Instance();
    const features::HeroTeam* team = player.heroTeam.get();
    in.teamSize = team ? team->GetHeroCount() : 0;
    in.heroAt = [&player, team](int32_t index) -> std::optional<int32_t> {
        if (!team) return std::nullopt;
        const int pos = team->getHeroPosAtTeamIndex(index);
        const module_hero::PBHero* hero = player.getHeroPkgInfoAt(pos);
        if (!hero) return std::nullopt;
        // The main heroine (pack position 1) shows her face.
        if (pos == 1) return app::PlayerData::getFaceId(hero->base_info().hero_id(), player.cur_face_id, true);
        return hero->base_info().hero_id();
    };
    in.isOwnHeroine = [team](int32_t index) {
        return team && team->getHeroPosAtTeamIndex(index) == 1;
    };
    in.unlockArmCount = player.UnlockArmCount();
    in.playerLevel = player.level;
    if (auto unlock = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>())
        in.showLevel = unlock->GetModuleUnlockLevel("Battle_Win_Army_Unlock_Show_Level");
    in.unlockLevelByPos = [&player](int32_t index) { return player.UnlockLevelByPos(index); };
    in.base = [](int32_t level, bool role) -> std::optional<int64_t> {
        auto table = config::ProtoManager::Instance().getProto<features::HeroExpConfig>();
        if (!table) return std::nullopt;
        auto row = table->getExpConfigData(level);
        if (!row) return std::nullopt;
        return role ? row->roleExp : row->exp;
    };
    return in;
}

// Places the planned cards under `root`, cloned from its hidden child "HeroTpl".
std::vector<BattleWinHeroItem*> placeHeroRow(engine::GameObject* root,
                                             const std::vector<HeroCardPlan>& plan,
                                             int64_t firstGain, int64_t otherGain,
                                             std::function<void(BattleWinHeroItem&)> onClick) {
    std::vector<BattleWinHeroItem*> cards;
    if (!root) return cards;
    engine::Transform* tpl = root->transform().find("HeroTpl");
    if (!tpl) {
        engine::Log::warning("result screen: no hero card template; the team row stays empty");
        return cards;
    }
    for (const HeroCardPlan& p : plan) {
        engine::GameObject* go = engine::instantiate(*tpl->gameObject(), root);
        go->setName("Hero" + std::to_string(p.teamIndex));
        go->setActive(true);
        engine::Vec3 pos = tpl->localPosition();
        pos.x = p.x;
        go->transform().setLocalPosition(pos);
        auto* item = go->getComponent<BattleWinHeroItem>();
        if (!item) item = go->addComponent<BattleWinHeroItem>();
        item->setHeroId(p.heroId, p.ownHeroine ? app::PlayerData::Instance().fashionId : 0);
        if (p.heroId < 0) {
            item->setUnlockLevel(p.unlockLevel);
        } else {
            item->setLevel(p.level);
            item->setExpAdd(p.firstPlaced ? firstGain : otherGain);
            if (p.bar) {
                item->setExpBar(p.bar->startVal, p.bar->startTotal);
                item->scrollExpBar(p.bar->endVal, p.bar->endTotal, p.bar->wraps, 1.45);
            }
        }
        item->onHeroClick = onClick;
        cards.push_back(item);
    }
    return cards;
}

}  // namespace

ResultServices& resultServices() {
    return storage();
}

void resetResultServices() {
    storage() = ResultServices{};
}

// ---- open functions ----

engine::GameObject* showVictory(const FightData::EndContext& ctx,
                                std::shared_ptr<const module_battle::PBMsgPassBattleDrop> drop,
                                core::BundlePtr extra) {
    core::BundlePtr bundle = extra ? extra : core::Bundle::create();
    if (drop) bundle->setValue("drop", drop);
    (void)ctx;  // the stars and the battle type are read from FightData, which the end set
    return ui::PanelManager::Instance().ShowPopup(kWinPopup, bundle);
}

engine::GameObject* showDefeat(const FightData::EndContext&, core::BundlePtr extra) {
    return ui::PanelManager::Instance().ShowPopup(kLosePopup, extra);
}

engine::GameObject* showSweepResult(std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops,
                                    int32_t battleType) {
    auto bundle = core::Bundle::create();
    bundle->setValue("drops", std::move(drops));
    bundle->setValue("BattleType", battleType);
    return ui::PanelManager::Instance().ShowPopup(kSweepPopup, bundle);
}

// ---- BattleWinHeroItem ----

engine::GameObject* BattleWinHeroItem::child(const char* path) const {
    engine::Transform* t = gameObject()->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

void BattleWinHeroItem::start() {
    onTap(gameObject(), [this] {
        if (onHeroClick) onHeroClick(*this);
    });
}

void BattleWinHeroItem::setHeroId(int32_t id, int32_t fashionId) {
    m_heroId = id;
    if (id > 0 && m_cardFor != id) {
        if (mCard) engine::destroyNow(mCard->gameObject());
        m_cardFor = id;
        mCard = ui::CardCreater::CreateHeroCard(id, false);
        // The player's own heroine wears her fashion.
        if (auto* hero = dynamic_cast<features::HeroCard*>(mCard); hero && fashionId > 0)
            hero->setHeroCard(id, id, fashionId);
        if (mCard) {
            mCard->gameObject()->setParent(gameObject(), false);
            mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            mCard->gameObject()->transform().setLocalScale(engine::Vec3::one());
        }
    }
    if (mCard) mCard->gameObject()->setActive(id > 0);
    const char* groups[] = {"Normal", "Lock1", "Lock2", "Lock3"};
    const int shown = id > 0 ? 0 : (id >= -3 ? -id : -1);
    for (int i = 0; i < 4; ++i) {
        if (engine::GameObject* go = child(groups[i])) go->setActive(i == shown);
    }
}

void BattleWinHeroItem::setUnlockLevel(int32_t level) {
    if (engine::GameObject* go = child("Lock3/UnlockLevel"))
        if (auto* l = go->getComponent<gui::UILabel>())
            l->setText(text("BattleResult_HeroUnlockLevel", {std::to_string(level)}));
}

void BattleWinHeroItem::setExpAdd(int64_t amount) {
    if (engine::GameObject* go = child("Normal/AddExp"))
        if (auto* l = go->getComponent<gui::UILabel>())
            l->setText(text("BattleResult_ExpAdd", {std::to_string(amount)}));
}

void BattleWinHeroItem::setLevel(int32_t level) {
    if (engine::GameObject* go = child("Normal/Level"))
        if (auto* l = go->getComponent<gui::UILabel>()) l->setText(std::to_string(level));
}

void BattleWinHeroItem::setLevelUp(bool up) {
    if (m_levelUp) return;  // once shown the tag stays
    m_levelUp = up;
    if (engine::GameObject* go = child("Normal/LevelUp")) go->setActive(up);
}

void BattleWinHeroItem::setExpBar(float val, float total) {
    m_fill = total > 0 ? std::clamp(val / total, 0.0f, 1.0f) : 1.0f;
    if (engine::GameObject* go = child("Normal/ExpBar"))
        if (auto* s = go->getComponent<gui::UISprite>())
            s->setWidth(std::max(1, static_cast<int>(std::lround(100 * m_fill))));
}

void BattleWinHeroItem::scrollExpBar(float val, float total, int32_t circles, double delay) {
    m_from = m_fill;
    m_to = total > 0 ? std::clamp(val / total, 0.0f, 1.0f) : 1.0f;
    m_wraps = std::max(0, circles);
    m_wrapsDone = 0;
    m_wait = delay;
    m_elapsed = 0;
    m_scrolling = true;
}

void BattleWinHeroItem::finishScroll() {
    if (!m_scrolling) return;
    m_elapsed = m_wait + 2.0;
    update();
}

void BattleWinHeroItem::update() {
    if (!m_scrolling) return;
    if (gameObject() && m_elapsed < m_wait + 2.0) m_elapsed += engine::World::current().time().deltaTime();

    const double t = std::clamp((m_elapsed - m_wait) / 2.0, 0.0, 1.0);
    if (m_elapsed < m_wait) return;
    // Progress in bar lengths from the start fill: the wraps, then the final fraction.
    const double span = m_wraps + m_to - m_from;
    const double at = m_from + span * t;
    const int32_t wraps = std::min(m_wraps, static_cast<int32_t>(std::floor(at)));
    while (m_wrapsDone < wraps) {
        ++m_wrapsDone;
        setLevelUp(true);
    }
    const double frac = t >= 1.0 ? m_to : at - std::floor(at);
    setExpBar(static_cast<float>(frac), 1.0f);
    if (t >= 1.0) m_scrolling = false;
}

// ---- BattleWinDropItem ----

void BattleWinDropItem::SetPropsInfo(const module_props::PBPropsInfo& props, float cardScale) {
    m_props = props;
    if (props.props_type() == -1) {
        mCard = ui::CardCreater::CreateHeroCard(props.props_id(), true);
    } else {
        mCard = ui::CardCreater::CreateCard(props.props_id(), props.props_info_id(),
                                            props.props_type());
    }
    if (mCard) {
        mCard->gameObject()->setParent(gameObject(), false);
        mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        mCard->gameObject()->transform().setLocalScale({cardScale, cardScale, cardScale});
    }
    if (engine::Transform* t = gameObject()->transform().find("Amount")) {
        if (auto* l = t->gameObject()->getComponent<gui::UILabel>())
            l->setText(props.props_num() >= 1
                           ? text("Common_Multiply", {std::to_string(props.props_num())})
                           : std::string());
    }
}

// ---- BattleWinPopup ----

BattleWinPopup::~BattleWinPopup() {
    if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
}

void BattleWinPopup::later(double delay, std::function<void()> fn) {
    // Kept so that a tap can run it at once (the opening animation's finish-all); a step run
    // early is no longer found when its time comes.
    const int key = ++m_seq;
    m_pending.emplace_back(key, std::move(fn));
    invoke(delay, [this, key] {
        auto it = std::find_if(m_pending.begin(), m_pending.end(),
                               [key](const auto& p) { return p.first == key; });
        if (it == m_pending.end()) return;
        auto step = std::move(it->second);
        m_pending.erase(it);
        step();
    });
}

void BattleWinPopup::finishAll() {
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& step : pending) step.second();
    for (BattleWinHeroItem* hero : m_heroes) hero->finishScroll();
}

void BattleWinPopup::setMaskTap(bool on) {
    onTap(findGo(*this, "mask"), on ? std::function<void()>([this] { onEndAni(); }) : nullptr);
}

void BattleWinPopup::bindWidgets() {
    for (const char* path : {"Offset/Stars/Star1", "Offset/Stars/Star2", "Offset/Stars/Star3",
                             "Offset/LabelGo/TeamDeadTip", "SubPanel/NoDrops", "SubPanel/Heroes/HeroTpl",
                             "Offset/ExpBar", "WorldBossInfo", "HitOrRound"}) {
        setActive(*this, path, false);
    }
    if (FightData::Instance().fightType == FightData::Normal && app::PlayerData::Instance().level <= 10) {
        // Too early for a second go: OK takes the middle.
        engine::GameObject* ok = findGo(*this, "buttonOK");
        engine::GameObject* again = findGo(*this, "buttonEnterAgain");
        if (ok && again) {
            engine::Vec3 p = ok->transform().localPosition();
            p.x = (p.x + again->transform().localPosition().x) / 2;
            ok->transform().setLocalPosition(p);
            again->setActive(false);
        }
    }
    onButton(*this, m_subs, "buttonOK", [this] { onBack(); });
    onButton(*this, m_subs, "buttonEnterAgain", [this] { onEnterAgain(); });
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.AddMsgHandler(core::MsgID::ON_SERVER_ERROR, this);
    bus.AddMsgHandler(core::MsgID::CLOSE_LEVEL_UP_PANEL, this);
    bus.AddMsgHandler(core::MsgID::AUTO_CLOSE_WINPOPUP, this);
    playSound("audio/sound/zd_shengli");
}

void BattleWinPopup::initialize(const core::BundlePtr& bundle) {
    auto value = [&bundle](const char* key, auto fallback) {
        using T = decltype(fallback);
        return bundle && bundle->contains(key) ? bundle->getValue<T>(key) : fallback;
    };
    const int32_t activeId = value("ActiveBattleId", 0);
    isShowFlower = !(activeId == 31 || activeId == 32 || value("isGuildBoss", false) ||
                     value("isWorldBoss", false) || value("BattleType", 0) == 5);
    islevelup = storage().checkLevelUp ? storage().checkLevelUp(1, 1) : false;
    if (islevelup) {
        setActive(*this, "buttonOK", false);
        setActive(*this, "buttonEnterAgain", false);
        setMaskTap(false);
        invoke(1.5, [this] { setMaskTap(true); });
    } else {
        setMaskTap(true);
    }
    auto drop = bundle ? bundle->getValue<std::shared_ptr<const module_battle::PBMsgPassBattleDrop>>("drop")
                       : nullptr;
    static const module_battle::PBMsgPassBattleDrop kEmpty;
    const module_battle::PBMsgPassBattleDrop& record = drop ? *drop : kEmpty;
    battleId = record.battle_id();
    m_stars = FightData::Instance().Star;

    const ResultTitle title = winTitle(m_stars, isShowFlower);
    if (engine::GameObject* go = findGo(*this, "Offset/Title/Sprite")) {
        if (auto* sprite = go->getComponent<gui::UISprite>()) {
            sprite->setSpriteName(title.sprite);
            if (!isShowFlower) sprite->setWidth(kTitleEndWidth);
        }
    }
    setText(*this, "Offset/LabelGo/TeamDeadTip", text(title.tipKey));

    WinStrip strip;
    if (record.has_battle_drop() && record.battle_drop().has_drop_list())
        strip = buildWinStrip(record.battle_drop().drop_list());
    m_strip = strip.shown;
    if (record.has_battle_drop() && record.battle_drop().has_drop_list()) {
        if (m_strip.empty()) {
            setActive(*this, "SubPanel/NoDrops", true);
        } else {
            later(2.2, [this] { fillStrip(); });
        }
    }
    if (record.has_battle_drop() && record.battle_drop().has_drop_detail()) {
        const HeroRowInput in = heroRowInput();
        m_teamSize = in.teamSize;
        m_heroes = placeHeroRow(findGo(*this, "SubPanel/Heroes"),
                                planHeroRow(record.battle_drop().drop_detail(), in), strip.roleExp,
                                strip.heroExp, [this](BattleWinHeroItem& item) {
                                    if (item.slotCode() != slot::kOpenEmpty) return;
                                    auto data = core::Bundle::create();
                                    data->setValue("Index", m_teamSize);
                                    onBack(2, data);  // the formation, at the first empty slot
                                });
    }

    // The opening: stars one by one, the tip and the role bar, then the panels.
    const int32_t stars = isShowFlower ? std::clamp(m_stars, 0, 3) : 0;
    for (int32_t i = 0; i < stars; ++i) {
        later(0.1 + 0.3 * (i + 1), [this, i] {
            setActive(*this, "Offset/Stars/Star" + std::to_string(i + 1), true);
            ++m_shownStars;
            playSound("audio/sound/zd_pingjia");
        });
    }
    later(0.1 + 0.6 + 0.3 * stars, [this, stars] {
        if (isShowFlower) setActive(*this, "Offset/LabelGo/TeamDeadTip", true);
        if (stars > 0) {
            setActive(*this, "Offset/ExpBar", true);
            setText(*this, "Offset/ExpBar/Level",
                    text("RoleLevel", {std::to_string(app::PlayerData::Instance().level)}));
        }
    });
    later(0.1 + 1.9, [this] { m_endAni = 2; });

    if (bundle && bundle->contains("MyRankInfo")) {
        setActive(*this, "WorldBossInfo", true);
        setActive(*this, "SubPanel", false);
        const int rank = bundle->getValue<int>("MyRankInfo");
        setText(*this, "WorldBossInfo/Rank",
                text("World_Boss_Result_RankLab",
                     {rank < 1 ? text("World_Boss_Result_OverRank") : std::to_string(rank)}));
        if (bundle->contains("MyDamage"))
            setText(*this, "WorldBossInfo/Damage",
                    text("World_Boss_Result_Damage",
                         {std::to_string(bundle->getValue<int64_t>("MyDamage"))}));
    }
    if (bundle && bundle->contains("BossDamage")) {
        setActive(*this, "HitOrRound", true);
        setText(*this, "HitOrRound",
                text("Guild_Boss_Demage_Num") +
                    text("OrVel_BattleEndLabel_Mid",
                         {std::to_string(bundle->getValue<int64_t>("BossDamage"))}) +
                    text(value("isKilledBoss", false) ? "Guild_Boss_Demage_Num3"
                                                      : "Guild_Boss_Demage_Num2"));
    } else if (bundle && bundle->contains("ActiveRoundOrDamage") && (activeId == 31 || activeId == 32)) {
        setActive(*this, "HitOrRound", true);
        const std::string amount = activeId == 32
                                       ? std::to_string(bundle->getValue<int64_t>("ActiveRoundOrDamage"))
                                       : std::to_string(bundle->getValue<int>("ActiveRoundOrDamage"));
        setText(*this, "HitOrRound",
                activeId == 32 ? text("OrVel_BattleEndLabel_Front") +
                                     text("OrVel_BattleEndLabel_Mid", {amount}) +
                                     text("OrVel_BattleEndLabel_Back")
                               : text("QLT_BattleEndLabel_Front") +
                                     text("QingLiangTai_Round", {amount}) +
                                     text("QLT_BattleEndLabel_Back"));
    }
}

void BattleWinPopup::fillStrip() {
    if (m_stripFilled) return;
    m_stripFilled = true;
    engine::GameObject* root = findGo(*this, "SubPanel/Drops");
    engine::Transform* tpl = root ? root->transform().find("DropTpl") : nullptr;
    if (!tpl) {
        engine::Log::warning("BattleWinPopup: no drop cell template; the strip stays empty");
        return;
    }
    tpl->gameObject()->setActive(false);
    float x = 0;
    for (const module_props::PBPropsInfo& p : m_strip) {
        engine::GameObject* cell = engine::instantiate(*tpl->gameObject(), root);
        cell->setName("Drop" + std::to_string(static_cast<int>(x / 125)));
        cell->setActive(true);
        cell->transform().setLocalPosition({x, 0, 0});
        x += 125;
        auto* item = cell->getComponent<BattleWinDropItem>();
        if (!item) item = cell->addComponent<BattleWinDropItem>();
        item->SetPropsInfo(p, 1.0f);
    }
    if (engine::GameObject* drag = findGo(*this, "SubPanel/Drops/DropItemsRoot_dragarea")) {
        if (islevelup) {
            invoke(1.5, [this, drag] { onTap(drag, [this] { onBack(); }); });
        } else {
            onTap(drag, [this] { onBack(); });
        }
    }
}

void BattleWinPopup::onEndAni() {
    if (m_endAni == 0) {
        finishAll();
        m_endAni = 1;
        invoke(1.5, [this] { m_endAni = 2; });
        return;
    }
    if (m_endAni == 1) return;
    if (!islevelup) {
        onBack();
        return;
    }
    if (m_hasWaitLevelUp == 0) {
        m_hasWaitLevelUp = 1;
        invoke(1.5, [this] { m_hasWaitLevelUp = 2; });
    } else if (m_hasWaitLevelUp != 1) {
        onBack();
    }
}

void BattleWinPopup::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    if (msgID == core::MsgID::ON_SERVER_ERROR) {
        mEnteringAgain = false;
    } else if (msgID == core::MsgID::AUTO_CLOSE_WINPOPUP) {
        onBack();
    } else if (msgID == core::MsgID::CLOSE_LEVEL_UP_PANEL) {
        setMaskTap(true);
        if (m_endAni != 2) {
            m_hasWaitLevelUp = 2;
        } else if (m_hasWaitLevelUp == 0) {
            m_hasWaitLevelUp = 1;
            invoke(1.5, [this] { m_hasWaitLevelUp = 2; });
        }
    }
}

void BattleWinPopup::onEnterAgain() {
    if (mEnteringAgain) return;
    const int32_t type = FightData::Instance().fightType;
    if (type == FightData::Normal && storage().enterBattle) {
        mEnteringAgain = true;
        storage().enterBattle(battleId);
    } else if (type == FightData::Active && storage().activeEnterBattle) {
        mEnteringAgain = true;
        storage().activeEnterBattle(battleId);
    }
}

void BattleWinPopup::onBack(int32_t jump, core::BundlePtr jumpData) {
    // One close only: the OK button, the mask, the strip, the back key and the automatic close
    // may all arrive before the popup is gone.
    if (m_closing) return;
    m_closing = true;
    if (storage().sendTrigger) {
        auto data = core::Bundle::create();
        data->setValue("battleId", battleId);
        storage().sendTrigger("COMPLETE_BATTLE", data);
    }
    const int32_t id = battleId;
    const int32_t type = FightData::Instance().fightType;
    // The popup may be gone when a story ends; the result is posted all the same.
    engine::Ref<engine::GameObject> self(gameObject());
    auto then = [self, jump, jumpData, type] {
        sendTriggers({"EQUIP_ENABLE", "JEWEL_ENABLE", "XINGWU_ENABLE", "equip_evolution_avaliable",
                      "hero_soul_drop"});
        auto bundle = core::Bundle::create();
        bundle->setValue("win", true);
        bundle->setValue("jump", type == FightData::WhereGo ? 8 : jump);
        if (jumpData) bundle->setValue("jump_data", jumpData);
        core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
        if (self) ui::PanelManager::Instance().ClosePopup(self.get(), 0.2);
    };
    if (storage().storyPassBattle) {
        storage().storyPassBattle(id, then);
    } else {
        then();
    }
}

bool BattleWinPopup::onBackKey() {
    m_pending.clear();
    onBack();
    return true;
}

// ---- BattleLosePopup ----

namespace {
const char* const kAdviceButtons[] = {"buttonAdviceToChouka",    "buttonAdviceToShangZhen",
                                      "buttonAdviceToEquip",     "buttonAdviceToUpgrade",
                                      "buttonAdviceToHeroEvo",   "buttonAdviceToEquipEvo",
                                      "buttonAdviceToGemInlay"};
}  // namespace

BattleLosePopup::~BattleLosePopup() {
    // Destroyed before any way out was taken (another screen change): the battle still ends.
    if (!m_FightEndCalled && core::MsgManager::isInstance())
        core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, nullptr, 0.0);
}

void BattleLosePopup::bindWidgets() {
    for (const char* name : kAdviceButtons) setActive(*this, std::string("Offset/") + name, false);
    setActive(*this, "Offset/Drop", false);
    onTap(findGo(*this, "mask"), [this] { jumpToAndBack(0); });
    for (int kind = 1; kind <= 7; ++kind) {
        onButton(*this, m_subs, std::string("Offset/") + kAdviceButtons[kind - 1],
                 [this, kind] { jumpToAndBack(adviceJump(kind)); });
    }
}

void BattleLosePopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_arena::PBMsgArenaFightRes>>("res")
                      : nullptr;
    if (res && res->has_fight_drop() && res->fight_drop().arena_drop_size() > 0 &&
        res->fight_drop().arena_drop(0).drop().props_list_size() > 0) {
        setActive(*this, "Offset/Drop", true);
        setText(*this, "Offset/Drop/Count",
                text("Common_Num", {std::to_string(
                                       res->fight_drop().arena_drop(0).drop().props_list(0).props_num())}));
    }
    const int audio = bundle && bundle->contains("AudioId") ? bundle->getValue<int>("AudioId") : -1;
    if (audio != -1) {
        playSound("voice/" + std::to_string(audio));
    } else {
        playSound("audio/sound/zd_lose");
    }
    _star = FightData::Instance().Star;
    engine::GameObject* title = findGo(*this, "Offset/Title");
    if (!title) return;  // no title: the mask and the back key still leave
    const ResultTitle t = loseTitle(_star);
    if (auto* sprite = title->getComponent<gui::UISprite>()) sprite->setSpriteName(t.sprite);
    setText(*this, "Offset/LoseTips", text(t.tipKey));
    std::vector<int32_t> kinds = storage().advices ? storage().advices() : std::vector<int32_t>{1};
    if (kinds.empty()) kinds = {1};
    for (int32_t kind : kinds) {
        if (kind < 1 || kind > 7 || btnGos.size() == 2) continue;
        if (engine::GameObject* go = findGo(*this, std::string("Offset/") + kAdviceButtons[kind - 1])) {
            go->setActive(true);
            btnGos.push_back(go);
        }
    }
    engine::GameObject* first = findGo(*this, "Offset/buttonAdviceToChouka");
    const engine::Vec3 anchor = first ? first->transform().localPosition() : engine::Vec3::zero();
    const std::vector<float> xs = adviceRow(btnGos.size());
    for (size_t i = 0; i < btnGos.size(); ++i)
        btnGos[i]->transform().setLocalPosition({xs[i], anchor.y, anchor.z});
}

void BattleLosePopup::jumpToAndBack(int32_t jump) {
    // Posted once: a second action during the closing delay is ignored.
    if (m_FightEndCalled) return;
    if (storage().guideRunning && storage().guideRunning())
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    const int32_t type = FightData::Instance().fightType;
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.2, this);
    auto bundle = core::Bundle::create();
    bundle->setValue("jump", type == FightData::Military ? 6 : jump);
    bundle->setValue("win", false);
    m_FightEndCalled = true;
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle, 0.0);
}

bool BattleLosePopup::onBackKey() {
    jumpToAndBack(0);
    return true;
}

// ---- BattleSweepResultPopup ----

void BattleSweepResultPopup::bindWidgets() {
    setActive(*this, "Center/List/EntryTpl", false);
    setActive(*this, "Center/Heroes/HeroTpl", false);
    onTap(findGo(*this, "Center/List"), [this] { onClickBg(); });
    onTap(findGo(*this, "Center/TopCollider"), [this] { onClickBg(); });
    onTap(findGo(*this, "Center/BottomCollider"), [this] { onClickBg(); });
    onButton(*this, m_subs, "Center/Close", [this] { onBack(); });
    playSound("audio/sound/zd_shengli");
}

void BattleSweepResultPopup::initialize(const core::BundlePtr& bundle) {
    if (storage().checkLevelUp) storage().checkLevelUp(0, 0);
    auto drops = bundle ? bundle->getValue<std::vector<std::shared_ptr<module_battle::PBBattleDrop>>>("drops")
                        : std::vector<std::shared_ptr<module_battle::PBBattleDrop>>{};
    if (bundle && bundle->contains("BattleType")) mBattleType = bundle->getValue<int>("BattleType");
    int32_t ranking = 0;
    for (const auto& drop : drops) {
        if (!drop) continue;
        ++ranking;
        mSweepDatas.push_back(Entry{nullptr, drop, ranking, sweepEntryHeight(*drop)});
        for (const auto& p : drop->drop_list().props_list()) {
            if (p.props_type() != numerical::kType) continue;
            if (p.props_id() == numerical::kExp) playerAddExp += p.props_num();
            if (p.props_id() == numerical::kHeroExp) heroAddExp += p.props_num();
        }
    }
    const module_battle::PBBattleDrop* last = drops.empty() ? nullptr : drops.back().get();
    if (!last || !last->has_drop_detail()) {
        setActive(*this, "Center/Heroes", false);
    } else {
        m_heroes = placeHeroRow(findGo(*this, "Center/Heroes"),
                                planHeroRow(last->drop_detail(), heroRowInput()), playerAddExp,
                                heroAddExp, [this](BattleWinHeroItem& item) {
                                    if (item.slotCode() != slot::kOpenEmpty) return;
                                    auto data = core::Bundle::create();
                                    data->setValue("teamPos", 0);
                                    data->setValue("type", 0);
                                    ui::PanelManager::Instance().ShowPopup("panels/HeroTeamPopup", data);
                                    onBack();
                                });
    }
    if (mSweepDatas.empty()) {
        // Nothing was swept: the empty result shows, and the list can be dragged at once.
        setActive(*this, "Center/Empty", true);
        m_draggable = true;
        return;
    }
    setActive(*this, "Center/Empty", false);
    appendNext(0.2);
}

void BattleSweepResultPopup::appendNext(double delay) {
    if (mSweepDatas.empty()) {
        m_draggable = true;
        return;
    }
    m_draggable = false;
    Entry entry = mSweepDatas.front();
    mSweepDatas.pop_front();
    invoke(delay, [this, entry] { showEntry(entry); });
}

void BattleSweepResultPopup::showEntry(Entry entry) {
    engine::GameObject* list = findGo(*this, "Center/List");
    engine::Transform* tpl = list ? list->transform().find("EntryTpl") : nullptr;
    float y = 0;
    for (const Entry& e : m_entries) y -= static_cast<float>(e.height);
    if (tpl) {
        entry.go = engine::instantiate(*tpl->gameObject(), list);
        entry.go->setName("Entry" + std::to_string(entry.ranking));
        entry.go->setActive(true);
        entry.go->transform().setLocalPosition({0, y, 0});
    } else {
        engine::Log::warning("BattleSweepResultPopup: no entry template; the entry is not drawn");
    }
    const SweepEntry shown = buildSweepEntry(entry.drop->drop_list());
    if (entry.go) {
        setText(*entry.go, "Heading",
                text(mBattleType == 5 ? "Tower_SweepRanking" : "Battle_SweepRanking",
                     {std::to_string(entry.ranking)}));
        if (shown.expAgrees) {
            setText(*entry.go, "Exp", std::to_string(shown.exp));
        }
        if (engine::Transform* silver = entry.go->transform().find("Silver")) {
            silver->gameObject()->setActive(shown.silver > 0);
            setText(*silver->gameObject(), "Label", std::to_string(shown.silver));
        }
        if (engine::Transform* tip = entry.go->transform().find("Tip")) {
            tip->gameObject()->setActive(shown.cells.empty());
            if (auto* l = tip->gameObject()->getComponent<gui::UILabel>())
                l->setText(text("Battle_Sweep_Empty"));
        }
        engine::Transform* cellTpl = entry.go->transform().find("Drops/CellTpl");
        if (cellTpl) cellTpl->gameObject()->setActive(false);
        for (size_t i = 0; i < shown.cells.size() && cellTpl; ++i) {
            engine::GameObject* cell =
                engine::instantiate(*cellTpl->gameObject(), cellTpl->parent()->gameObject());
            cell->setName("Cell" + std::to_string(i));
            cell->setActive(true);
            cell->transform().setLocalPosition(
                {static_cast<float>(i % 5) * 100.0f, -96.0f * static_cast<float>(i / 5), 0});
            auto* item = cell->getComponent<BattleWinDropItem>();
            if (!item) item = cell->addComponent<BattleWinDropItem>();
            item->SetPropsInfo(shown.cells[i], 0.8f);
        }
    }
    if (!shown.expAgrees)
        engine::Log::error("BattleSweepResultPopup: role experience " + std::to_string(shown.exp) +
                           " and heroine experience " + std::to_string(shown.heroExp) + " differ");
    m_entries.push_back(entry);
    // The drops land one after another; an entry without drops (or without a drop list) reports
    // after its own wait, so the entries behind it always follow.
    const double wait = shown.cells.empty() ? m_noDropFinishDelty
                                            : m_durationTime * static_cast<double>(shown.cells.size());
    invoke(wait, [this] { onSweepItemFinish(); });
}

void BattleSweepResultPopup::onSweepItemFinish() {
    appendNext(appendDeltaTime);
}

void BattleSweepResultPopup::onClickBg() {
    ++m_clickTimes;
    if (m_clickTimes == 1) {
        m_durationTime = 0.001;
        m_noDropFinishDelty = 0;
        appendDeltaTime = 0.001;
        for (BattleWinHeroItem* hero : m_heroes) hero->finishScroll();
    } else if (m_clickTimes == 2) {
        onBack();
    }
}

void BattleSweepResultPopup::onBack() {
    if (m_closing) return;
    m_closing = true;
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.2, this);
    sendTriggers({"EQUIP_ENABLE", "JEWEL_ENABLE", "XINGWU_ENABLE", "equip_evolution_avaliable"});
}

bool BattleSweepResultPopup::onBackKey() {
    onBack();
    return true;
}

void registerResultComponents() {
    registerDropEffectComponents();
    registerHudComponents();
    engine::ComponentTypes::add<BattleWinPopup>("BattleWinPopup");
    engine::ComponentTypes::add<BattleLosePopup>("BattleLosePopup");
    engine::ComponentTypes::add<BattleSweepResultPopup>("BattleSweepResultPopup");
    engine::ComponentTypes::add<BattleWinHeroItem>("BattleWinHeroItem");
    engine::ComponentTypes::add<BattleWinDropItem>("BattleWinDropItem");
}

}  // namespace battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledResultScreens0 =
    battle::services().onReset("battle::ResultServices", [] { battle::resetResultServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<battle::ResultServices>("battle::ResultServices", &battle::resultServices)
        .slot("checkLevelUp", "installed by the gaps branch", &battle::ResultServices::checkLevelUp)
        .slot("advices", "features/home", &battle::ResultServices::advices)
        .slot("guideRunning", "installed by the gaps branch", &battle::ResultServices::guideRunning)
        .slot("sendTrigger", "installed by the gaps branch", &battle::ResultServices::sendTrigger)
        .slot("storyPassBattle", "installed by the gaps branch",
              &battle::ResultServices::storyPassBattle)
        .slot("enterBattle", "features/campaign", &battle::ResultServices::enterBattle)
        .slot("activeEnterBattle", "installed by the gaps branch",
              &battle::ResultServices::activeEnterBattle)
        .slot("playSound", "installed by the gaps branch", &battle::ResultServices::playSound)
        .declare();
}  // namespace
