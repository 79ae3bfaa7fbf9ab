/*
 * Shows the result of a won team battle: a title chosen by stars, a row for each valid room member
 * with that member's drops, and a countdown set to 5. initialize builds this and starts the title
 * animation, which update then moves on by the frame time. A row is a component of its own, which
 * lays its drops out on a strip and slides that strip by one card per click. When the countdown
 * ends, timeFinished asks for the next mission, closes the popup and reports the end of the fight.
 */
#include "features/campaign/pve_screens.h"

#include "app/player_data.h"
#include "assets/effects/scene_effects.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_player_data.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_bitch.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::campaign {

namespace {
// A null object, a path that is not found or a child without a label is skipped, so a template may
// leave parts out.
void setLabel(engine::GameObject* go, const char* path, const std::string& text) {
    if (!go) return;
    if (engine::Transform* t = go->transform().find(path))
        if (auto* l = t->gameObject()->getComponent<gui::UILabel>()) l->setText(text);
}
void show(engine::GameObject* go, const char* path, bool shown) {
    if (!go) return;
    if (engine::Transform* t = go->transform().find(path)) t->gameObject()->setActive(shown);
}
constexpr int kWinEffect = 3000005;

// One and three stars have sprites of their own; two, and values outside 1 to 3, share the
// default.
const char* titleByStars(int32_t stars) {
    switch (stars) {
        case 1: return "txt_xiansheng";
        case 3: return "txt_wansheng";
        default: return "txt_shengli";
    }
}
}  // namespace

void PveBattleWinPopup::bindWidgets() {
    rowTemplate = bindObject("Center/RowTemplate");
    dropRoot = bindObject("Center/Rows");
    cdObject = bindObject("Center/Countdown");
    titleSprite = bind<gui::UISprite>("Offset/Title/TittleGo/Root/WordCliping/Title");
    subPanel = bind<gui::UIPanel>("Center");
    faceAni = bindObject("Offset/FaceAni");
    faceRoot = bindObject("Offset/face_qm_6");
    m_title.bind(*gameObject());
}

void PveBattleWinPopup::update() { m_title.step(engine::World::current().time().deltaTime()); }

// The face animation is timed to the end of the title's move: its start is the move time plus the
// same delay, so a longer delay shifts both. The glow and the panel's fade take fixed values that
// the delay does not change.
void PveBattleWinPopup::startAnim(double delay) {
    m_title.MoveTitleGo(delay);
    m_title.RotateGlow(0.5);
    m_title.showAt(faceAni.get(), m_title._moveTittleTime + delay);
    m_title.fadeIn(subPanel.get(), 0.9, 0.2);
}

void PveBattleWinPopup::initialize(const core::BundlePtr& bundle) {
    campaignServices().playSound("audio/sound/zd_shengli");
    if (faceRoot)
        if (auto* effects = assets::EffectManager::Instance())
            if (engine::GameObject* effect = effects->ShowSceneEffect(kWinEffect, &faceRoot->transform())) {
                effect->transform().setLocalScale({1, 1, 1});
                // Only x is replaced; y and z stay as the effect manager placed them.
                const engine::Vec3 p = effect->transform().localPosition();
                effect->transform().setLocalPosition({-20, p.y, p.z});
            }
    if (titleSprite) titleSprite->setSpriteName(titleByStars(battle::FightData::Instance().Star));
    // A level the fights raised shows its own popup over this one.
    if (const auto& checkLevelUp = battle::resultServices().checkLevelUp) checkLevelUp(1, 1);
    // An empty drop list still builds the member rows, just without drops in them; a null list
    // builds none.
    if (bundle) {
        if (auto drops = bundle->getValue<std::shared_ptr<std::vector<module_battle::PBBattleDrop>>>(
                "award"))
            CreateItem(*drops);
    }
    startAnim(0.1);
    if (cdObject) {
        auto* countdown = ui::UILabelCountDown::Set(*cdObject, 5);
        auto write = [](ui::UILabelCountDown& cd) {
            if (auto* l = cd.gameObject()->getComponent<gui::UILabel>())
                l->setText(pveText("Pve_Enter_Next_Mission",
                                   {core::LanguageUtil::FormatTime(cd.curSecs(), "{ss}")}));
        };
        countdown->onCountDown = write;
        // Written once by hand, so the label has its text before the first onCountDown call.
        write(*countdown);
        // The flag is shared by copies of the callback, so timeFinished runs at most once and its
        // messages are not sent twice.
        auto once = std::make_shared<bool>(false);
        countdown->onFinish = [this, once](ui::UILabelCountDown&) {
            if (*once) return;
            *once = true;
            timeFinished();
        };
    }
}

// i walks the room's places and k counts the rows made. With valid members in places 0 and 2, the
// rows get k 0 and 1, stand at y 0 and -110 and take drops 0 and 1. Drops are not matched by role
// id, so awardList has to follow the order of the valid members.
void PveBattleWinPopup::CreateItem(const std::vector<module_battle::PBBattleDrop>& awardList) {
    if (!rowTemplate || !dropRoot) return;
    const auto& data = PvePlayerData::Instance();
    const int32_t me = app::PlayerData::Instance().roleId;
    int k = 0;
    for (int i = 0; i < data.memberCount(); ++i) {
        const PveMember* m = data.member(i);
        if (!PvePlayerData::IsPlayerValid(m)) continue;
        engine::GameObject* go = engine::instantiate(*rowTemplate, dropRoot.get());
        go->setName("Row" + std::to_string(k));
        go->transform().setLocalPosition({0, -110.0f * static_cast<float>(k), 0});
        go->setActive(true);
        const auto& display = m->member_info().display_info();
        setLabel(go, "Level", std::to_string(display.role_lvl()));
        if (engine::Transform* face = go->transform().find("Face"))
            pveFaceCard(face->gameObject(), display, {1, 5, false});
        show(go, "Me", display.role_id() == me);
        // The player's own row gets the "Me" mark instead of this one. InGuild is asked before the
        // ids are compared, so a player without a guild matches nobody.
        show(go, "SameGuild", display.role_id() != me && InGuild() &&
                                  m->member_info().guild_id() == playerGuildId());
        // Rows and drops pair by the row's own index, bounded by the drops sent.
        if (auto* row = go->getComponent<PveResultItem>())
            row->CreateDropItem(k < static_cast<int>(awardList.size()) ? &awardList[k] : nullptr);
        m_rows.push_back(engine::Ref<engine::GameObject>(go));
        ++k;
    }
    // A mismatch is logged and otherwise tolerated: surplus rows stay without drops, and surplus
    // drops are not shown.
    if (k != static_cast<int>(awardList.size()))
        engine::Log::warningf("team mission: {} result rows for {} drop records", k,
                              awardList.size());
    rowTemplate->setActive(false);
}

// The buttons are found by child name. Where one is missing its binding is skipped, and the strip
// cannot be slid that way.
void PveResultItem::start() {
    auto bindButton = [this](const char* name, std::function<void()> fn) {
        if (engine::Transform* t = transform().find(name))
            if (auto* b = t->gameObject()->getComponent<gui::UIButton>())
                m_subs += b->onClicked.subscribe(std::move(fn), this);
    };
    bindButton("BtnPre", [this] { OnClickPreBtn(); });
    bindButton("BtnNext", [this] { OnClickNextBtn(); });
}

// A null drop or one without a list returns early and leaves the strip empty.
void PveResultItem::CreateDropItem(const module_battle::PBBattleDrop* drop) {
    if (!drop || !drop->has_drop_list()) return;
    engine::Transform* strip = transform().find("Strip");
    engine::Transform* tpl = transform().find("DropTemplate");
    if (!strip || !tpl) return;
    const auto& props = drop->drop_list().props_list();
    itemCount = props.size();
    // The number of steps the strip can move: if perpage were 4, six drops would give 2, so index
    // runs from 0 to 2. With fewer drops than a page holds it is negative, and OnClickNextBtn then
    // refuses just as it does at 0.
    maxStep = itemCount - perpage;
    for (int i = 0; i < itemCount; ++i) {
        engine::GameObject* go = engine::instantiate(*tpl->gameObject(), strip->gameObject());
        go->setName("Drop" + std::to_string(i));
        // The spacing of 100 has to equal the distance the two click handlers pass to moveStrip,
        // or a click would stop between cards.
        go->transform().setLocalPosition({100.0f * static_cast<float>(i), 0, 0});
        go->setActive(true);
        setLabel(go, "Count",
                 pveText("Common_Num", {core::LanguageUtil::CompressNumber(props[i].props_num())}));
        pveItemCard(go, props[i].props_info_id(), {0.8f, 5, false});
        pveItemTip(go, props[i].props_info_id());
    }
}

// Starts a slide that update carries out. Clicks are locked meanwhile, because the target is
// reckoned from the present position: a click halfway through a slide would leave the strip off
// the card grid.
void PveResultItem::moveStrip(float dx) {
    engine::Transform* strip = transform().find("Strip");
    if (!strip) return;
    isCanClick = false;
    m_from = strip->localPosition().x;
    m_to = m_from + dx;
    m_elapsed = 0;
}

// A negative m_elapsed means no slide is running. A slide takes 0.3: from 0 to -100, an elapsed
// 0.15 gives t 0.5 and x -50. Capping t at 1 makes the last frame land exactly on m_to, however
// long that frame was.
void PveResultItem::update() {
    if (m_elapsed < 0) return;
    engine::Transform* strip = transform().find("Strip");
    m_elapsed += engine::World::current().time().deltaTime();
    const double t = std::min(1.0, m_elapsed / 0.3);
    if (strip) strip->setLocalPosition({m_from + (m_to - m_from) * static_cast<float>(t), 0, 0});
    if (t >= 1.0) {
        m_elapsed = -1;
        isCanClick = true;
    }
}

// index is the number of cards moved off to the left, so going back shifts the strip right by one
// card and stops at 0.
void PveResultItem::OnClickPreBtn() {
    if (!isCanClick || index < 1) return;
    --index;
    moveStrip(100);
}

void PveResultItem::OnClickNextBtn() {
    if (!isCanClick || index >= maxStep) return;
    ++index;
    moveStrip(-100);
}

// The next-mission message is sent before the popup is asked to close, and FIGHT_END after that
// call.
void PveBattleWinPopup::timeFinished() {
    ui::setShown(cdObject, false);
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_PVE_NEXT_MISSION);
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END);
}

}  // namespace features::campaign
