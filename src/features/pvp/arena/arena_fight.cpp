/*
 * Replays a finished arena fight and shows its outcome. The start call wraps the report in a
 * replay provider and posts it in a bundle; when the battle ends, the installed route reads the
 * fight reply from the bundle and chooses between the result popup and the common defeat screen.
 * The popup fills its rank change, two portraits and award blocks from that one reply, which it
 * holds for its lifetime, and takes the star count from the shared fight data. Closing it posts
 * the end of the fight.
 */
#include "features/pvp/arena/arena_fight.h"

#include <cstdio>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "battle/logic/report_provider.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/pvp/arena/arena_panel.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "script/tweeners.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::pvp {

namespace {

namespace ma = module_arena;
using ArenaResPtr = std::shared_ptr<const ma::PBMsgArenaFightRes>;

constexpr int kArenaWinTrigger = 44;  // arena_win
// Base depth handed to the depth fixer for a newly made portrait card.
constexpr int kPortraitDepth = 5;

// No bundle and no "res" entry both come out as null, so callers need a single test.
ArenaResPtr fightResOf(const core::BundlePtr& bundle) {
    return bundle && bundle->contains("res") ? bundle->getValue<ArenaResPtr>("res") : nullptr;
}

// The parent is set first because the position and scale that follow are local to it. Without a
// card or a root nothing is moved.
void placeCard(ui::CardBase* card, engine::Transform* root) {
    if (!card || !root) return;
    card->transform().setParent(root, false);
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({1, 1, 1});
}

}  // namespace

// Works on the caller's own bundle when there is one, so entries already in it, such as the fight
// reply, travel on with the start message. An existing "report" or "fightType" is set anew.
void ArenaFight::StartFight(const module_fight::PBFightEndReport& report, core::BundlePtr bundle) {
    if (!bundle) bundle = core::Bundle::create();
    // Converted to the interface pointer before it is stored, so the entry's type is the provider
    // interface and not the replay class.
    bundle->setValue("report", std::shared_ptr<::battle::IFightReportProvider>(
                                   std::make_shared<::battle::FightReportReplayProvider>(report)));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::Arena));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

void installArenaEndRoute() {
    battle::FightData::Instance().setEndRoute(
        battle::FightData::Arena, [](const battle::FightData::EndContext& ctx) {
            // A missing reply counts as a lost fight: the popup can't be filled without one, so
            // the route falls through to the defeat screen.
            ArenaResPtr res = fightResOf(ctx.bundle);
            if (res && res->fight_result() == 1) {
                ui::PanelManager::Instance().ShowPopup(kArenaResultPopup, ctx.bundle);
                return;
            }
            // The defeat screen gets the context and a separate bundle, which stays empty when
            // there is no reply; the start bundle is not changed here.
            core::BundlePtr extra = core::Bundle::create();
            if (res) extra->setValue("res", res);
            battle::showDefeat(ctx, extra);
        });
}

// ---- the portrait ----

void ResultRoleInfo::awake() {
    // Without an "Icon" child the root stays unset, and placeCard then leaves the card where it
    // was created.
    if (auto* root = cachedTransform()->find("Icon")) _roleIconRoot = engine::Ref(root);
    _roleNameLabel = engine::Ref(FindChildComp<gui::UILabel>("Name"));
    _roleLevelLabel = engine::Ref(FindChildComp<gui::UILabel>("Level"));
    _rolePowerLabel = engine::Ref(FindChildComp<gui::UILabel>("Power"));
}

// Fills the portrait from a display record. A computer player gets a card looked up by its face
// id, a real player a face built from the whole record; both factories receive the loser flag. May
// be called again: the earlier card is replaced.
void ResultRoleInfo::SetData(const module_define::PBRoleDisplay& role, bool winer) {
    m_winer = winer;
    ui::CardBase* card = nullptr;
    if (role.is_npc()) {
        card = ui::CardCreater::CreateHeroCard(ArenaPanel::GetIdByFaceId(1, role.face_id()), true,
                                               !winer);
    } else {
        card = ui::CardCreater::CreateHeroFace(role, !winer);
    }
    // The previous card goes at once, so two portraits are never left under the root. If the
    // factory returned null, the reference ends up empty and the texts below are still set.
    if (mCard) engine::destroyNow(mCard->gameObject());
    mCard = engine::Ref(card);
    placeCard(card, _roleIconRoot.get());
    if (card) {
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kPortraitDepth);
        // Full saturation for the winner, none for the loser, which turns the picture grey.
        card->setSaturation(winer ? 1.0f : 0.0f);
    }
    // The player's own name: escaped before the colour wrap, so it cannot restyle the label.
    m_name = role.is_npc() && card ? card->CardName() : role.role_name();
    // Without a card there is no colour to read, and -1 is passed on instead. The raw name stays
    // in m_name; only the label text is escaped.
    const int color = card ? card->CardColor() : -1;
    ui::setText(_roleNameLabel.get(),
             core::ConstDefine::GetColoredString(gui::escapeMarkup(m_name), color));
    ui::setText(_roleLevelLabel.get(),
             core::LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(role.role_lvl())}));
    ui::setText(_rolePowerLabel.get(), std::to_string(role.power()));
}

// The plainer form, for a report without display records: it sets name, level and power but
// neither creates nor removes a card, and the name has no colour wrap.
void ResultRoleInfo::SetData(const module_fight::PBClientSquare& client, bool winer) {
    m_winer = winer;
    m_name = client.name();
    ui::setText(_roleNameLabel.get(), gui::escapeMarkup(m_name));
    ui::setText(_roleLevelLabel.get(),
             core::LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(client.level())}));
    ui::setText(_rolePowerLabel.get(), std::to_string(client.power()));
}

// ---- award blocks ----

std::string ArenaResultMoneyAndHonour::formatAmount(std::int64_t n) {
    if (n < 10000) return std::to_string(n);
    // Cuts off everything below the hundreds before the division, so that printing can't round up:
    // 19999 becomes 19900 and shows 1.99, not 2.00.
    const std::int64_t m = (n / 100) * 100;
    const int hundreds = static_cast<int>((n / 100) % 10);
    const int thousands = static_cast<int>((n / 1000) % 10);
    char text[64];
    // The lowest digit that is not zero decides the decimals: 12345 gives 1.23, 12000 gives 1.2
    // and 20000 gives 2. For 10500 the hundreds digit is 5, hence 1.05.
    if (hundreds != 0) {
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m) / 10000.0);
    } else if (thousands != 0) {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m) / 10000.0);
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(m / 10000));
    }
    return text + core::LanguageUtil::Get("Common_Ten_Thousand");
}

void ArenaResultMoneyAndHonour::SetPropsInfo(int32_t id, int32_t infoId, int32_t type,
                                             std::int64_t num) {
    if (ui::CardBase* card = ui::CardCreater::CreateCard(id, infoId, type))
        placeCard(card, cachedTransform());
    if (auto* count = FindChildComp<gui::UILabel>("Count"))
        count->setText(core::LanguageUtil::Get("Common_Num", {formatAmount(num)}));
}

float ArenaResultAward::itemX(int i, int count) {
    // Even indexes go right and odd ones left, in steps of 100 starting 50 from the middle: 0, 1,
    // 2, 3 land at 50, -50, 150, -150. An odd count above one therefore has one item more on the
    // right.
    if (count <= 1) return 0;
    return i % 2 == 0 ? static_cast<float>((i / 2) * 100 + 50)
                      : static_cast<float>(-((i / 2) * 100) - 50);
}

void ArenaResultAward::SetDropTitle(int type, int value) {
    // Types other than 2 and 3 have no title and leave the labels as the template set them;
    // SetArenaDrop still places their items.
    const char* key = type == 3 ? "Arena_end_Combo" : type == 2 ? "Arena_obtain_Combo" : nullptr;
    if (!key) return;
    ui::setText(FindChildComp<gui::UILabel>("TypeLabel"), core::LanguageUtil::Get(key));
    ui::setText(FindChildComp<gui::UILabel>("CountLabel"), std::to_string(value));
    ui::setText(FindChildComp<gui::UILabel>("TypeLabel1"), core::LanguageUtil::Get("Arena_Combo1"));
}

void ArenaResultAward::SetArenaDrop(const ma::PBArenaDrop& drop) {
    SetDropTitle(drop.drop_type(), drop.value());
    engine::Transform* item = cachedTransform()->find("Item");
    if (!item) return;
    // The "Item" child serves only as a pattern. It is hidden before the cloning, which is why
    // each clone is switched on explicitly, and with an empty list it simply stays hidden.
    item->gameObject()->setActive(false);
    const int count = drop.drop().props_list_size();
    for (int i = 0; i < count; ++i) {
        const auto& props = drop.drop().props_list(i);
        engine::GameObject* clone = engine::instantiate(*item->gameObject(), gameObject());
        clone->setName("Item" + std::to_string(i));
        clone->setActive(true);
        clone->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        clone->transform().setLocalPosition({itemX(i, count), 0, 0});
        if (auto* cell = clone->getComponent<ArenaResultMoneyAndHonour>())
            cell->SetPropsInfo(props.props_id(), props.props_info_id(), props.props_type(),
                               props.props_num());
    }
}

// ---- the popup ----

void ArenaResultPopup::bindWidgets() {
    _rankChange = engine::Ref(bindObject("Center/RankChange"));
    _before = engine::Ref(bind<gui::UILabel>("Center/RankChange/Before"));
    _now = engine::Ref(bind<gui::UILabel>("Center/RankChange/Now"));
    _winTitle = engine::Ref(bindObject("Center/WinLabel"));
    _loseTitle = engine::Ref(bindObject("Center/LoseLabel"));
    _starSprite = engine::Ref(bind<gui::UISprite>("Center/WinLabel/Sprite"));
    _awardRoot = engine::Ref(bindObject("Center/Awards"));
    _awardTemplate = engine::Ref(bindObject("Center/Awards/Template"));
    _btnClose = engine::Ref(bind<gui::UIButton>("Center/BtnClose"));
    RoleInfo1 = engine::Ref(bind<ResultRoleInfo>("Center/RoleInfo1"));
    RoleInfo2 = engine::Ref(bind<ResultRoleInfo>("Center/RoleInfo2"));
}

void ArenaResultPopup::bindEvents() {
    // The audio manager may be absent; the close button is wired up either way.
    if (auto* audio = assets::AudioManager::Instance()) {
        audio->PlayMusic("stop");
        audio->PlayOneShortSound("audio/sound/zd_shengli");
    }
    onClick(_btnClose.get(), [this] { OnClickClose(); });
}

void ArenaResultPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) {
        engine::Log::error("bundle is null.");
        return;
    }
    // Kept in a member because ShowRewards reads the drops from it later, and the shared pointer
    // keeps the reply alive until then. Without a reply the popup stays as its template left it.
    mFightResult = fightResOf(bundle);
    if (!mFightResult) {
        engine::Log::error("arena result without a fight reply");
        return;
    }
    const ma::PBMsgArenaFightRes& res = *mFightResult;
    // Rank 0 means there is no change to show, so the whole block is hidden. The earlier rank is
    // not in the reply but comes from the bundle, with 0 when the entry is missing.
    if (res.cur_rank() != 0) {
        const int before = bundle->contains("playRank") ? bundle->getValue<int>("playRank") : 0;
        ui::setText(_before.get(), std::to_string(before));
        ui::setText(_now.get(), std::to_string(res.cur_rank()));
    } else if (_rankChange) {
        _rankChange->setActive(false);
    }
    mIsWin = res.fight_result() == 1;
    setRoleinfo(res);
    if (mIsWin) {
        // The guide's arena_win trigger, at once.
        core::BundlePtr trigger = core::Bundle::create();
        trigger->setValue("trigger", kArenaWinTrigger);
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
    }
    SetFightResult();
    ShowRewards(mIsWin && res.has_fight_drop());
}

// Puts the player's own side in the first portrait as winner and the opponent in the second as
// loser. The sides are told apart by role name: if the first is not the player's, the second is
// taken as own.
void ArenaResultPopup::setRoleinfo(const ma::PBMsgArenaFightRes& res) {
    const module_fight::PBFightEndReport& report = res.fight_report().report();
    const std::string& own = app::PlayerData::Instance().roleName;
    // Both display records are needed for this path; with only one of them the two sides are drawn
    // from the plain client records instead, so the portraits always come from the same kind of
    // source.
    if (report.has_role_display1() && report.has_role_display2()) {
        const bool firstIsOwn = report.role_display1().role_name() == own;
        const auto& mine = firstIsOwn ? report.role_display1() : report.role_display2();
        const auto& other = firstIsOwn ? report.role_display2() : report.role_display1();
        if (RoleInfo1) RoleInfo1->SetData(mine, true);
        if (RoleInfo2) RoleInfo2->SetData(other, false);
        return;
    }
    const bool srcIsOwn = report.src_client().name() == own;
    const auto& mine = srcIsOwn ? report.src_client() : report.dec_client();
    const auto& other = srcIsOwn ? report.dec_client() : report.src_client();
    if (RoleInfo1) RoleInfo1->SetData(mine, true);
    if (RoleInfo2) RoleInfo2->SetData(other, false);
}

// Always shows the win title, in keeping with the end route, which opens this popup only for a won
// fight.
void ArenaResultPopup::SetFightResult() {
    if (_winTitle) _winTitle->setActive(true);
    if (_loseTitle) _loseTitle->setActive(false);
    if (_winTitle) {
        if (engine::Transform* glow = _winTitle->transform().find("Glow")) {
            auto* tween = script::TweenerRotationZ::By(*glow->gameObject(), 10.0f, 360.0f);
            // A full turn repeated without end brings the glow back to its starting angle each
            // time, so no jump is visible.
            if (tween) tween->loop = script::TweenerBase::LoopStyle::Loop;
        }
    }
    _star = battle::FightData::Instance().Star;
    // One star and three stars have their own title picture; every other count gets the middle
    // one.
    const char* sprite = _star == 1 ? "txt_xiansheng" : _star == 3 ? "txt_wansheng" : "txt_shengli";
    if (_starSprite) _starSprite->setSpriteName(sprite);
}

// Builds one block per drop below the award root, or hides the root when there is nothing to show.
void ArenaResultPopup::ShowRewards(bool show) {
    if (!_awardRoot) return;
    if (!show || !_awardTemplate || !mFightResult) {
        _awardRoot->setActive(false);
        return;
    }
    const auto& drops = mFightResult->fight_drop().arena_drop();
    if (drops.empty()) {
        _awardRoot->setActive(false);
        return;
    }
    // Active while it is being copied, because the clones are not switched on one by one here; it
    // is hidden again once the last copy exists.
    _awardTemplate->setActive(true);
    std::vector<engine::GameObject*> clones;
    for (int i = 0; i < drops.size(); ++i) {
        engine::GameObject* clone = engine::instantiate(*_awardTemplate, _awardRoot.get());
        clone->setName("Award" + std::to_string(i));
        clone->transform().setLocalScale({1, 1, 1});
        if (auto* block = clone->getComponent<ArenaResultAward>()) block->SetArenaDrop(drops[i]);
        clones.push_back(clone);
    }
    _awardTemplate->setActive(false);
    const std::vector<float> xs =
        ui::PositionCalc::calcPositions(0, static_cast<int>(clones.size()), 280);
    // Positions are computed after the cloning, when the number of blocks is known. The double
    // bound guards against a list shorter than the clones.
    for (size_t i = 0; i < clones.size() && i < xs.size(); ++i)
        clones[i]->transform().setLocalPosition({xs[i], 0, 0});
}

// Counts by name prefix, since the root also holds the template; only the clones are named "Award"
// plus an index. A hidden root counts as none.
int ArenaResultPopup::awardCount() const {
    if (!_awardRoot || !_awardRoot->activeSelf()) return 0;
    int count = 0;
    for (engine::GameObject* child : _awardRoot->children())
        if (child->name().rfind("Award", 0) == 0) ++count;
    return count;
}

void ArenaResultPopup::OnClickClose() {
    // A second click before the popup is gone must not post FIGHT_END twice.
    if (m_closed) return;
    m_closed = true;
    core::BundlePtr bundle = core::Bundle::create();
    // A constant, as the route sends lost fights to the other screen.
    bundle->setValue("win", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::pvp
