/*
 * Presents a won battle: stars, tip, role bar, team row, drops and boss figures, and posts the
 * result when it closes. initialize turns the bundle and FightData into members and queues the
 * opening's steps through later; the steps change those members, and refresh draws from them, so
 * it can run again at any point. Taps on the mask go through onEndAni, which first completes the
 * opening and later closes. Every close passes through onBack, which lets a story play, if there
 * is a service for it, before sending FIGHT_END.
 */
#include "features/battle/battle_win_popup.h"

#include <algorithm>
#include <memory>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_cards.h"
#include "features/battle/result_screens.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::battle {

using result::text;

void BattleWinPopup::bindWidgets() {
    m_mask = bindObject("mask");
    m_title = bind<gui::UISprite>("Offset/Title");
    for (size_t i = 0; i < m_starGos.size(); ++i)
        m_starGos[i] = bindObject("Offset/Stars/Star" + std::to_string(i + 1));
    m_tip = bind<gui::UILabel>("Offset/LabelGo/TeamDeadTip");
    m_expBar = bindObject("Offset/ExpBar");
    m_expLevel = bind<gui::UILabel>("Offset/ExpBar/Level");
    m_subPanel = bindObject("SubPanel");
    m_noDrops = bindObject("SubPanel/NoDrops");
    m_heroRoot = bindObject("SubPanel/Heroes");
    // The team card template stays hidden; its copies show.
    ui::setShown(bindObject("SubPanel/Heroes/HeroTpl"), false);
    m_dropRoot = bindObject("SubPanel/Drops");
    // The drop cell template stays hidden too, whether the strip fills or not.
    m_dropTpl = bindObject("SubPanel/Drops/DropTpl");
    ui::setShown(m_dropTpl, false);
    m_dragArea = bindObject("SubPanel/Drops/DropItemsRoot_dragarea");
    m_hitOrRound = bind<gui::UILabel>("HitOrRound");
    m_worldBoss = bindObject("WorldBossInfo");
    m_rank = bind<gui::UILabel>("WorldBossInfo/Rank");
    m_damage = bind<gui::UILabel>("WorldBossInfo/Damage");
    m_ok = bind<gui::UIButton>("buttonOK");
    m_again = bind<gui::UIButton>("buttonEnterAgain");
}

void BattleWinPopup::bindEvents() {
    onClick(m_ok.get(), [this] { onBack(); });
    onClick(m_again.get(), [this] { onEnterAgain(); });
    // The handlers stay bound and the flags decide whether a tap counts, so the mask and the strip
    // can be opened to taps later without binding again.
    onClick(m_mask.get(), [this] {
        if (m_maskTap) onEndAni();
    });
    onClick(m_dragArea.get(), [this] {
        if (m_dragTap) onBack();
    });
    // A server error releases the latch set by onEnterAgain, so the button can send a new request.
    subscribe(core::MsgID::ON_SERVER_ERROR,
              [this](int32_t, const core::BundlePtr&) { mEnteringAgain = false; });
    subscribe(core::MsgID::AUTO_CLOSE_WINPOPUP, [this](int32_t, const core::BundlePtr&) { onBack(); });
    subscribe(core::MsgID::CLOSE_LEVEL_UP_PANEL, [this](int32_t, const core::BundlePtr&) {
        setMaskTap(true);
        // m_hasWaitLevelUp is 0 before the level-up wait, 1 during it and 2 once it is over. If
        // the level-up panel closes before the opening has ended, the wait counts as over at once;
        // after the opening, 1.5 s must still pass before a mask tap closes.
        if (m_endAni != 2) {
            m_hasWaitLevelUp = 2;
        } else if (m_hasWaitLevelUp == 0) {
            m_hasWaitLevelUp = 1;
            invoke(1.5, [this] { m_hasWaitLevelUp = 2; });
        }
    });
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
        // The step is moved out and erased before it runs, so a step that calls later itself
        // cannot disturb the entry in use.
        m_pending.erase(it);
        step();
    });
}

void BattleWinPopup::finishAll() {
    // The list is taken over first, so the timers still to come find no key and do nothing. The
    // steps run in the order they were queued, not by their delays: the strip, queued first, fills
    // before the stars.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& step : pending) step.second();
    for (BattleWinHeroItem* hero : m_heroes) hero->finishScroll();
}

void BattleWinPopup::setMaskTap(bool on) {
    m_maskTap = on;
}

void BattleWinPopup::initialize(const core::BundlePtr& bundle) {
    result::playSound("audio/sound/zd_shengli");
    auto value = [&bundle](const char* key, auto fallback) {
        using T = decltype(fallback);
        // The type read from the bundle is that of the fallback, so the fallback's type matters as
        // much as its value: false reads a bool, 0 an int.
        return bundle && bundle->contains(key) ? bundle->getValue<T>(key) : fallback;
    };
    if (FightData::Instance().fightType == FightData::Normal && app::PlayerData::Instance().level <= 10 &&
        m_ok && m_again) {
        // Too early for a second go: OK takes the middle.
        m_okAloneX = (m_ok->transform().localPosition().x + m_again->transform().localPosition().x) / 2;
    }
    const int32_t activeId = value("ActiveBattleId", 0);
    // When this is false, no stars are counted, the tip stays hidden, the role bar does not appear
    // and the title gets its own width.
    isShowFlower = !(activeId == 31 || activeId == 32 || value("isGuildBoss", false) ||
                     value("isWorldBoss", false) || value("BattleType", 0) == 5);
    islevelup = resultServices().checkLevelUp ? resultServices().checkLevelUp(1, 1) : false;
    if (islevelup) {
        // With a level-up the mask ignores taps for 1.5 s, or until the level-up panel reports its
        // closing, whichever comes first.
        setMaskTap(false);
        invoke(1.5, [this] { setMaskTap(true); });
    } else {
        setMaskTap(true);
    }
    auto drop = bundle ? bundle->getValue<std::shared_ptr<const module_battle::PBMsgPassBattleDrop>>("drop")
                       : nullptr;
    // A missing drop record is replaced by an empty one, so the code below needs no null checks:
    // the battle id is 0 and no drop section is present.
    static const module_battle::PBMsgPassBattleDrop kEmpty;
    const module_battle::PBMsgPassBattleDrop& record = drop ? *drop : kEmpty;
    battleId = record.battle_id();
    m_stars = FightData::Instance().Star;
    m_titleLook = winTitle(m_stars, isShowFlower);

    WinStrip strip;
    if (record.has_battle_drop() && record.battle_drop().has_drop_list())
        strip = buildWinStrip(record.battle_drop().drop_list());
    m_strip = strip.shown;
    // Three cases: without a drop list neither strip nor note appears, a list with nothing to show
    // gives the note, and anything else fills the strip after 2.2 s.
    if (record.has_battle_drop() && record.battle_drop().has_drop_list()) {
        if (m_strip.empty()) {
            m_noDropsShown = true;
        } else {
            later(2.2, [this] { fillStrip(); });
        }
    }
    if (record.has_battle_drop() && record.battle_drop().has_drop_detail()) {
        const HeroRowInput in = result::heroRowInput();
        m_teamSize = in.teamSize;
        m_heroPlan = planHeroRow(record.battle_drop().drop_detail(), in);
        m_roleGain = strip.roleExp;
        m_heroGain = strip.heroExp;
        m_heroRowPending = true;
    }

    // The opening: stars one by one, the tip and the role bar, then the panels.
    const int32_t stars = isShowFlower ? std::clamp(m_stars, 0, 3) : 0;
    for (int32_t i = 0; i < stars; ++i) {
        // Three stars appear at 0.4, 0.7 and 1.0 s, and the tip and role bar follow at 1.6 s.
        // Without stars that last step comes at 0.7 s.
        later(0.1 + 0.3 * (i + 1), [this] {
            ++m_shownStars;
            refresh();
            result::playSound("audio/sound/zd_pingjia");
        });
    }
    later(0.1 + 0.6 + 0.3 * stars, [this, stars] {
        if (isShowFlower) m_tipShown = true;
        if (stars > 0) m_expShown = true;
        refresh();
    });
    // This must stay the last step queued: onEndAni relies on finishAll having run it before it
    // sets its own state.
    later(0.1 + 1.9, [this] { m_endAni = 2; });

    if (bundle && bundle->contains("MyRankInfo")) {
        // A rank below 1 means the player is outside the ranking and gets a text instead of a
        // number. The presence of the rank, whatever its value, switches refresh to the world boss
        // panel.
        const int rank = bundle->getValue<int>("MyRankInfo");
        m_rankText = text("World_Boss_Result_RankLab",
                          {rank < 1 ? text("World_Boss_Result_OverRank") : std::to_string(rank)});
        if (bundle->contains("MyDamage"))
            m_damageText = text("World_Boss_Result_Damage",
                                {std::to_string(bundle->getValue<int64_t>("MyDamage"))});
    }
    // Boss damage takes precedence; the round or damage of activities 31 and 32 is looked at only
    // without it.
    if (bundle && bundle->contains("BossDamage")) {
        m_hitOrRoundText = text("Guild_Boss_Demage_Num") +
                           text("OrVel_BattleEndLabel_Mid",
                                {std::to_string(bundle->getValue<int64_t>("BossDamage"))}) +
                           text(value("isKilledBoss", false) ? "Guild_Boss_Demage_Num3"
                                                             : "Guild_Boss_Demage_Num2");
    } else if (bundle && bundle->contains("ActiveRoundOrDamage") && (activeId == 31 || activeId == 32)) {
        // The same key is read as a 64-bit value for activity 32 and as an int for 31, so the
        // sender has to store the matching type.
        const std::string amount = activeId == 32
                                       ? std::to_string(bundle->getValue<int64_t>("ActiveRoundOrDamage"))
                                       : std::to_string(bundle->getValue<int>("ActiveRoundOrDamage"));
        m_hitOrRoundText = activeId == 32 ? text("OrVel_BattleEndLabel_Front") +
                                                text("OrVel_BattleEndLabel_Mid", {amount}) +
                                                text("OrVel_BattleEndLabel_Back")
                                          : text("QLT_BattleEndLabel_Front") +
                                                text("QingLiangTai_Round", {amount}) +
                                                text("QLT_BattleEndLabel_Back");
    }
}

void BattleWinPopup::refresh() {
    // The flag drops before the row is built, since refresh runs again for each star and must not
    // place the cards twice.
    if (m_heroRowPending) {
        // The team row is built on the first draw; its experience scrolls start with it.
        m_heroRowPending = false;
        m_heroes = result::placeHeroRow(m_heroRoot.get(), m_heroPlan, m_roleGain, m_heroGain,
                                        [this](BattleWinHeroItem& item) {
                                            if (item.slotCode() != slot::kOpenEmpty) return;
                                            auto data = core::Bundle::create();
                                            // Slots count from 0, so the team size is the index of
                                            // the first empty one: a team of three fills 0 to 2
                                            // and the jump goes to 3.
                                            data->setValue("Index", m_teamSize);
                                            onBack(2, data);  // the formation, at the first empty slot
                                        });
    }
    if (gui::UISprite* title = m_title.get()) {
        title->setSpriteName(m_titleLook.sprite);
        if (!isShowFlower) title->setWidth(kTitleEndWidth);
    }
    // Stars fill from the left: with m_shownStars at 2, indexes 0 and 1 show and the rest stay
    // hidden.
    for (size_t i = 0; i < m_starGos.size(); ++i)
        ui::setShown(m_starGos[i], static_cast<int32_t>(i) < m_shownStars);
    if (m_tip) m_tip->setText(text(m_titleLook.tipKey));
    ui::setShown(m_tip, m_tipShown);
    ui::setShown(m_expBar, m_expShown);
    if (m_expShown && m_expLevel)
        m_expLevel->setText(text("RoleLevel", {std::to_string(app::PlayerData::Instance().level)}));
    ui::setShown(m_noDrops, m_noDropsShown);
    // A level-up result takes the place of both buttons; the mask leaves.
    ui::setShown(m_ok, !islevelup);
    ui::setShown(m_again, !islevelup && !m_okAloneX);
    if (m_okAloneX && m_ok) {
        engine::Vec3 p = m_ok->transform().localPosition();
        p.x = *m_okAloneX;
        m_ok->transform().setLocalPosition(p);
    }
    ui::setShown(m_worldBoss, m_rankText.has_value());
    // The rank panel and the sub panel exclude each other; the team row and the drops sit under
    // the sub panel and disappear with it.
    ui::setShown(m_subPanel, !m_rankText);
    if (m_rankText && m_rank) m_rank->setText(*m_rankText);
    if (m_damageText && m_damage) m_damage->setText(*m_damageText);
    ui::setShown(m_hitOrRound, m_hitOrRoundText.has_value());
    if (m_hitOrRoundText && m_hitOrRound) m_hitOrRound->setText(*m_hitOrRoundText);
}

void BattleWinPopup::fillStrip() {
    if (m_stripFilled) return;
    // Set before the template check, so a failed attempt is not repeated and the warning is logged
    // once.
    m_stripFilled = true;
    engine::GameObject* root = m_dropRoot.get();
    engine::GameObject* tpl = m_dropTpl.get();
    if (!root || !tpl) {
        engine::Log::warning("BattleWinPopup: no drop cell template; the strip stays empty");
        return;
    }
    tpl->setActive(false);
    float x = 0;
    for (const module_props::PBPropsInfo& p : m_strip) {
        engine::GameObject* cell = engine::instantiate(*tpl, root);
        // The name comes from the position: the third cell stands at x = 250 and is called Drop2.
        cell->setName("Drop" + std::to_string(static_cast<int>(x / 125)));
        cell->setActive(true);
        cell->transform().setLocalPosition({x, 0, 0});
        x += 125;
        auto* item = cell->getComponent<BattleWinDropItem>();
        if (!item) item = cell->addComponent<BattleWinDropItem>();
        item->SetPropsInfo(p, 1.0f);
    }
    if (m_dragArea) {
        // Taps on the strip close the popup only once it is filled, and after a level-up 1.5 s
        // later still, so that an early tap does not skip the result.
        if (islevelup) {
            invoke(1.5, [this] { m_dragTap = true; });
        } else {
            m_dragTap = true;
        }
    }
}

void BattleWinPopup::onEndAni() {
    if (m_endAni == 0) {
        finishAll();
        // This has to follow finishAll, whose last step sets m_endAni to 2. In the other order
        // that 2 would overwrite the 1, and the next tap could close the popup without the 1.5 s
        // pause.
        m_endAni = 1;
        invoke(1.5, [this] { m_endAni = 2; });
        return;
    }
    // Taps during the pause are dropped, so a quick double tap completes the opening but does not
    // close the popup.
    if (m_endAni == 1) return;
    if (!islevelup) {
        onBack();
        return;
    }
    // After a level-up the first tap here only starts a 1.5 s wait, taps during it do nothing, and
    // a later one closes. If the wait is already over, this tap closes at once.
    if (m_hasWaitLevelUp == 0) {
        m_hasWaitLevelUp = 1;
        invoke(1.5, [this] { m_hasWaitLevelUp = 2; });
    } else if (m_hasWaitLevelUp != 1) {
        onBack();
    }
}

void BattleWinPopup::onEnterAgain() {
    // The latch blocks a second request while one is under way. It is set only when a service
    // takes the request, so other fight types, or an absent service, leave the button as it was.
    if (mEnteringAgain) return;
    const int32_t type = FightData::Instance().fightType;
    ResultServices& services = resultServices();
    if (type == FightData::Normal && services.enterBattle) {
        mEnteringAgain = true;
        services.enterBattle(battleId);
    } else if (type == FightData::Active && services.activeEnterBattle) {
        mEnteringAgain = true;
        services.activeEnterBattle(battleId);
    }
}

void BattleWinPopup::onBack(int32_t jump, core::BundlePtr jumpData) {
    // One close only: the OK button, the mask, the strip, the back key and the automatic close
    // may all arrive before the popup is gone.
    if (m_closing) return;
    m_closing = true;
    ResultServices& services = resultServices();
    if (services.sendTrigger) {
        auto data = core::Bundle::create();
        data->setValue("battleId", battleId);
        services.sendTrigger("COMPLETE_BATTLE", data);
    }
    const int32_t id = battleId;
    // Read now rather than in the callback, because FightData is shared and may have changed by
    // the time a story ends.
    const int32_t type = FightData::Instance().fightType;
    // The popup may be gone when a story ends; the result is posted all the same.
    engine::Ref<engine::GameObject> self(gameObject());
    auto then = [self, jump, jumpData, type] {
        result::sendTriggers({"EQUIP_ENABLE", "JEWEL_ENABLE", "XINGWU_ENABLE",
                              "equip_evolution_avaliable", "hero_soul_drop"});
        auto bundle = core::Bundle::create();
        bundle->setValue("win", true);
        // A WhereGo fight replaces whatever jump the caller asked for with 8; jump_data is still
        // passed on if there is any.
        bundle->setValue("jump", type == FightData::WhereGo ? 8 : jump);
        if (jumpData) bundle->setValue("jump_data", jumpData);
        // The result goes out before the popup closes and does not depend on it: if the popup is
        // already gone, only the close is skipped.
        core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
        if (self) ui::PanelManager::Instance().ClosePopup(self.get(), 0.2);
    };
    if (services.storyPassBattle) {
        services.storyPassBattle(id, then);
    } else {
        then();
    }
}

bool BattleWinPopup::onBackKey() {
    // Dropping the queued steps leaves their timers nothing to run while the popup closes. The
    // back key does not wait for the opening or for the level-up pause.
    m_pending.clear();
    onBack();
    return true;
}

}  // namespace features::battle
