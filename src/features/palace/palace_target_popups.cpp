/*
 * Decides what a visitor may do to another player's palace, and runs the popups that offer,
 * confirm and conclude it. targetSections turns the shared palaceModel() state into three plain
 * sections for bless, curse and rob, with texts and an action for the button;
 * PanelTargetPopup::refresh draws and stores them, and press runs the stored action. A rob passes
 * through robStep, which may divert it to a price request, a toast or a confirmation.
 * PalaceConfirmPopup builds its wording from the type and values in its bundle, and onOk calls the
 * matching request. PalaceAttackRltPopup shows a won fight with its drops and sends FIGHT_END when
 * closed.
 */
#include "features/palace/palace_target_popups.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/items/pack_data.h"
#include "features/items/pack_popup.h"
#include "features/items/items_services.h"
#include "features/battle/result_heading.h"
#include "assets/audio_manager.h"
#include "core/call_if_set.h"
#include "engine/physics.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_define.pb.h"
#include "features/palace/palace_display.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_more_popups.h"
#include "features/items/item_config.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "assets/atlas/icon_atlas.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_rich_label.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_rooms.h"
#include "features/social/title_manager.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_sprites.h"

namespace features::palace {

namespace {

namespace mp = module_palace;
using core::MsgID;

std::string text(const std::string& key) { return core::LanguageUtil::Get(key); }
void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastMedium(text(key)));
}
// The origins from which cursing and robbing are offered. Blessing has its own test in
// blessSection, for the friend origin alone, so no origin offers both blessing and robbing.
bool visitByRival(EPalaceTargetType from) {
    return from == mp::E_PALACE_TARGET_TYPE_EXPLORE || from == mp::E_PALACE_TARGET_TYPE_REVENGE ||
           from == mp::E_PALACE_TARGET_TYPE_HELP_LINEK;
}

}  // namespace

// ---------------------------------------------------------------- price line

void PalaceConsumeLabel::describe(engine::Fields& f) {
    using L = PalaceConsumeLabel;
    f.ref("_leftLabel", &L::_leftLabel)
        .ref("_centerSprite", &L::_centerSprite)
        .ref("_rightLabel", &L::_rightLabel)
        .ref("_singleLabel", &L::_singleLabel);
}

// An empty text hides the parent object, so whatever frames the line goes with it; a line without
// a parent is left as it is. Other text goes to the three-part version with two empty strings,
// which selects its single-label layout.
void PalaceConsumeLabel::SetData(const std::string& centerLabel) {
    if (centerLabel.empty()) {
        if (engine::Transform* parent = transform().parent()) parent->gameObject()->setActive(false);
        return;
    }
    SetData(centerLabel, std::string(), std::string());
}

void PalaceConsumeLabel::SetData(const std::string& left, const std::string& spriteName,
                                 const std::string& right) {
    gameObject()->setActive(true);
    // The layout follows from the arguments: with neither sprite nor right text only _singleLabel
    // shows, otherwise the left, sprite and right row does. ("Tip", "", "") gives one label;
    // ("Loot", "icon", "20") gives the row.
    const bool single = spriteName.empty() && right.empty();
    auto show = [](auto& ref, bool on) {
        if (auto* w = ref.get()) w->gameObject()->setActive(on);
    };
    show(_singleLabel, single);
    show(_leftLabel, !single);
    show(_centerSprite, !single);
    show(_rightLabel, !single);
    // The left text goes to both labels because either may be the visible one; the other is
    // inactive at this point, so the text never appears twice.
    ui::setText(_singleLabel, left);
    ui::setText(_leftLabel, left);
    if (gui::UISprite* sprite = _centerSprite.get()) sprite->setSpriteName(spriteName);
    ui::setText(_rightLabel, right);
}

// ---------------------------------------------------------------- sections

namespace {

using Action = TargetSection::Action;
// A lower line that is set but blank. It differs from an unset `lower`: refresh passes a blank one
// to SetData, which hides the line's holder, while an unset one leaves the line as it was.
const TargetSection::Lower kEmptyLower{};

// Builds a section whose button only explains why the action is denied. `title` and `toastKey` are
// language keys but `upper` is finished text; the title is looked up here, the toast key only when
// the button is pressed.
TargetSection refusal(const char* title, std::string upper, const char* toastKey) {
    TargetSection s;
    s.title = text(title);
    s.upper = std::move(upper);
    s.lower = kEmptyLower;
    s.action = Action::Toast;
    s.toast = toastKey;
    return s;
}

// The bless count: the bag's count of the blessing's price item, red when none is held.
std::optional<std::string> blessCount(const C_PSHost& host) {
    // No result while the host's blessing price is unknown; callers then leave the count label
    // alone instead of showing a zero.
    if (!host.BlessConsume) return std::nullopt;
    // The `true` counts worn items as well. onBlessClick tests the same number the same way, so a
    // red zero here matches a press that leads to the shop.
    const int n = features::items::PackData::Instance().GetPropNumById(
        host.BlessConsume->props_info_id(), true);
    return core::LanguageUtil::Get(n != 0 ? "Palace_Consume" : "Palace_ConsumeRed", {std::to_string(n)});
}

std::string xinjiIcon() {
    return features::items::itemSmallIcon(module_props::NUMERICAL_XINJI_EXP);
}

// The tests run from the most general refusal to the most specific. A blessing by this player is
// tested before the target-wide one, so the palace the player blessed gets the "has blessed" title
// and buff text, and the target's other palaces get the "not now" line.
TargetSection blessSection(EPalaceTargetType from, const C_PSTarget& target, const C_PSHost& host,
                           const CPalace& palace, bool gold) {
    if (from != mp::E_PALACE_TARGET_TYPE_FRIEND || gold)
        return refusal("Palace_Bless", text("Palace_CanNotBless"), "Palace_Friend");
    if (palace.PalaceIfTnteractedByme().m_bIfBlessedByMe)
        return refusal("Palace_HasBlessed", text("Palace_BlessBuff"), "Palace_CurrPalaceHasBeenBlessByMe");
    if (target.OnePalaceHasBeenBlessed())
        return refusal("Palace_Bless", text("Palace_RobNotTime"), "Palace_CurrPalaceHasBeenBlessByMe");
    TargetSection s;
    s.title = text("Palace_Bless");
    s.upper = blessCount(host);
    s.lower = TargetSection::Lower{text("Palace_BlessTip"), "", ""};
    s.action = Action::Bless;
    return s;
}

// Besides texts, this section steers two visibility switches that refresh applies: upperHolder for
// the object around the upper line, and noneShown for the choice between the "none" sprite and the
// curse picture. Left unset, either one keeps the widgets as they are.
TargetSection curseSection(EPalaceTargetType from, const C_PSTarget& target, const CPalace& palace, bool gold) {
    TargetSection s;
    if (!visitByRival(from) || gold) {
        s = refusal("Palace_Curse", text("Palace_CanNotCurse"), "Palace_FriendCurse");
        s.noneShown = true;
        return s;
    }
    // The action is set before the laid curse is looked up, so the button stays usable on a palace
    // this player has already cursed; the confirmation then names both the old and the new curse.
    s.action = Action::Curse;
    const int laid = palace.PalaceIfTnteractedByme().m_bCursedId;
    if (laid > 0) {
        auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
        auto record = curses ? curses->getNaughtyConfig(laid) : nullptr;
        // A laid curse without a config record returns with the action alone, so refresh changes
        // none of the curse texts or pictures.
        if (!record) return s;
        s.upperHolder = true;
        s.title = record->usedtitle();
        s.lower = kEmptyLower;
        s.upper = record->naughtydes();
        s.noneShown = false;
        s.curseItem = record->naughtyitem();
        return s;
    }
    s.title = text("Palace_Curse");
    s.lower = kEmptyLower;
    s.noneShown = true;
    // Reached when this palace bears no curse from the player. The target may still count as
    // cursed, for instance through another of its palaces; then the upper line says so.
    if (target.OnePalaceHasBeenCursed()) {
        s.upperHolder = true;
        s.upper = text("Palace_RobNotTime");
        s.action = Action::None;  // one curse per visit: the button does nothing
    } else {
        s.upperHolder = false;
    }
    return s;
}

// Works through the cases in order: wrong origin, gold palace, already robbed by this player,
// target already robbed, and finally robbable. cdSecs holds the remaining cooldown only when
// cdLineSecs finds one that applies. The gold palace is handled apart because its loot is the
// first entry of a drop list, not the produced value.
TargetSection robSection(EPalaceTargetType from, const C_PSTarget& target, const CPalace& palace, bool gold,
                         std::optional<int> cdSecs) {
    if (!visitByRival(from)) return refusal("Palace_Plunder", text("Palace_CanNotRob"), "Palace_Friend");
    const C_PSPalaceInteractionWithMe& mine = palace.PalaceIfTnteractedByme();
    TargetSection s;
    if (gold) {
        const auto& drop = palace.IdentityAndProduceInfo().m_goldPalaceDrop;
        // With no loot to name, the section goes back without any text, and refresh leaves the rob
        // labels untouched.
        if (!drop || drop->props_list_size() == 0) return s;
        const module_props::PBPropsInfo& prize = drop->props_list(0);
        const std::string icon = features::items::itemSmallIcon(prize.props_info_id());
        if (mine.m_bIfRobedByMe) {
            s.lower = kEmptyLower;
            // A gold palace already robbed reports what was taken. No title or action is set here,
            // so the title label keeps its text.
            s.upper = core::LanguageUtil::Get("Palace_HasBeenRobed", {inlineItemIcon(prize.props_info_id()),
                                                                      std::to_string(prize.props_num())});
            return s;
        }
        s.lower = TargetSection::Lower{text("Palace_Static_CanRob"), icon,
                                       core::LanguageUtil::Get("Common_Num", {std::to_string(prize.props_num())})};
        s.title = text("Palace_Plunder");
        // The cooldown replaces only the text. The action stays Rob, because the press goes
        // through robStep, which asks for the price of clearing the cooldown.
        s.upper = cdSecs ? plunderCdLine(*cdSecs) : text("Palace_Static_CanRob");
        s.action = Action::Rob;
        return s;
    }
    if (mine.m_bIfRobedByMe) {
        s = refusal("Palace_HasRobed",
                    core::LanguageUtil::Get("Palace_HasBeenRobed",
                                            {inlineItemIcon(module_props::NUMERICAL_XINJI_EXP),
                                             std::to_string(target.PlayerInfo().m_iPlunderedGain)}),
                    "Palace_CurrPalaceHasBeenRobByMe");
        return s;
    }
    if (target.OnePalaceHasBeenRobed())
        return refusal("Palace_Plunder", text("Palace_RobNotTime"), "Palace_CurrPalaceHasBeenRobByMe");
    s.title = text("Palace_Plunder");
    // Revenge ignores the cooldown, the same exception robStep makes; showing the countdown here
    // would announce a wait that the press does not enforce.
    if (cdSecs && from != mp::E_PALACE_TARGET_TYPE_REVENGE) {
        s.upper = plunderCdLine(*cdSecs);
    } else {
        // The comparison is strict: power 900 against 1000 gives the danger text, 1000 against
        // 1000 the "could enter" one. refresh colours the power line by the same rule.
        const bool weaker = app::PlayerData::Instance().power < target.PlayerInfo().m_iPlayerBattlePowerValue;
        s.upper = text(weaker ? "Palace_RobHasDanger" : "Palace_RobCouldEnter");
    }
    s.lower = TargetSection::Lower{
        text("Palace_Static_CanRob"), xinjiIcon(),
        core::LanguageUtil::Get("Common_Num",
                                {std::to_string(palace.IdentityAndProduceInfo().m_iCurrCouldBeenRobXinjiValue)})};
    s.action = Action::Rob;
    return s;
}

// A section's upper line: the rob line is a rich label, whose item icons come from the icon atlas.
void setUpperLine(const engine::Ref<gui::UILabel>& label, const std::string& line) {
    ui::setText(label, line);
}
void setUpperLine(const engine::Ref<ui::UIRichLabel>& label, const std::string& line) {
    setRichText(label, line);
}

}  // namespace

// Formats the red cooldown line. refresh compares a section's upper text with this function's
// result to learn whether the countdown is on display, so the line has to be built here wherever
// it is shown.
std::string plunderCdLine(int secs) {
    return "[ff0000]" +
           core::LanguageUtil::Get("Palace_PlunderCD2", {core::LanguageUtil::FormatTime(secs, "{hh}:{mm}:{ss}")}) +
           "[-]";
}

// Pure evaluation: it reads the model and returns data without touching a widget. A special NPC
// target is what the rest of the code calls gold. The braces fill the result by position, so the
// calls must stay in the order bless, curse, rob.
TargetSections targetSections(EPalaceTargetType from, const C_PSTarget& target, const C_PSHost& host,
                              const CPalace& palace, std::optional<int> cdSecs) {
    const bool gold = target.PlayerInfo().m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC;
    return {blessSection(from, target, host, palace, gold), curseSection(from, target, palace, gold),
            robSection(from, target, palace, gold, cdSecs)};
}

// The first matching obstacle wins, so the order sets what the player is asked. On a revenge visit
// with the host over the rob limit, a production period of 2 and a shield on one own palace, the
// limit is skipped, the period passes, and the result is ConfirmShield.
RobStep robStep(EPalaceTargetType from, const C_PSHost& host, const CPalace& palace) {
    if (from != mp::E_PALACE_TARGET_TYPE_REVENGE && host.PlayerInfo().m_iRobOverFlow) return RobStep::AskClearPrice;
    // Nothing can be robbed before the first production period is complete: period 0 gives NotYet,
    // period 1 lets the rob go on.
    if (palace.IdentityAndProduceInfo().m_iCurrProducePeriodNum < 1) return RobStep::NotYet;
    // One shielded palace of the host's own is enough to ask, whichever it is, because confirming
    // drops the shields of them all.
    for (const auto& [id, own] : host.DTotalPalaces())
        if (own.m_bUseShield) return RobStep::ConfirmShield;
    return RobStep::Rob;
}

// ---------------------------------------------------------------- target popup

PanelTargetPopup::PanelTargetPopup()
    : m_guard({MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "palace rob") {}

void PanelTargetPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PanelTargetPopup;
    f.ref("_title", &P::_title)
        .ref("_labelBlessTitle", &P::_labelBlessTitle)
        .ref("_labelBlessTopLabel", &P::_labelBlessTopLabel)
        .ref("_labelBlessBottomLabel", &P::_labelBlessBottomLabel)
        .ref("_labelCurseTitle", &P::_labelCurseTitle)
        .ref("_labelCurseTopLabel", &P::_labelCurseTopLabel)
        .ref("_labelCurseBottomLabel", &P::_labelCurseBottomLabel)
        .ref("_labelRobTitle", &P::_labelRobTitle)
        .ref("_labelRobTopLabel", &P::_labelRobTopLabel)
        .ref("_labelRobBottomLabel", &P::_labelRobBottomLabel)
        .ref("_btnBless", &P::_btnBless)
        .ref("_btnCurse", &P::_btnCurse)
        .ref("_btnStruggle", &P::_btnStruggle)
        .ref("_none", &P::_none)
        .ref("_naughtyTexture", &P::_naughtyTexture)
        .ref("_btnClose", &P::_btnClose)
        .ref("_labelAttackPlayerNameAndLevel", &P::_labelAttackPlayerNameAndLevel)
        .ref("_labelAttackPlayerPower", &P::_labelAttackPlayerPower)
        .ref("_labelTip", &P::_labelTip)
        .ref("_normalPanel", &P::_normalPanel)
        .ref("_goldPanel", &P::_goldPanel)
        .ref("_labelAttackPlayerVip", &P::_labelAttackPlayerVip)
        .ref("_labelAttackPlayerYueka", &P::_labelAttackPlayerYueka)
        .ref("HaremAnimRoot", &P::HaremAnimRoot)
        .ref("_targetPlayerHeadImage", &P::_targetPlayerHeadImage)
        .ref("_targetTitle", &P::_targetTitle);
}

// Looks the palace up again on each call, as only its id is kept here. The result is null for an
// unknown id, so callers test it before use.
CPalace* PanelTargetPopup::palace() const {
    return palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(m_palaceId);
}

void PanelTargetPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void PanelTargetPopup::bindEvents() {
    // The handlers read m_sections when pressed, not when bound, so a refresh changes what a
    // button does without binding it again.
    onClick(_btnBless.get(), [this] { press(m_sections.bless); });
    onClick(_btnCurse.get(), [this] { press(m_sections.curse); });
    onClick(_btnStruggle.get(), [this] { press(m_sections.rob); });
    onClick(_btnClose.get(), [this] { close(); });
    // The rob button's press sound is its own click sound only.
    if (gui::UIButton* rob = _btnStruggle.get())
        if (auto* common = rob->getComponent<ui::ButtonCommon>()) common->AudioEffect = false;
    // These messages all lead to a full refresh, since palace data, the cooldown and the bag each
    // feed at least one of the three sections.
    for (int32_t id : {MsgID::PALACE_INNER_FLUSH_DATA, MsgID::PALACE_REFRESH_PLUNDER_CD, MsgID::PACK_UPDATE})
        subscribe(id, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // The curse picture's rob button presses this popup's rob button, whatever it does now.
    subscribe(MsgID::PALACE_SHOWNAUGHTY_ROB, [this](int32_t, const core::BundlePtr&) { press(m_sections.rob); });
}

// Keys that are absent leave their members at the defaults. "CD" carries a reference to a
// countdown widget living elsewhere, which this popup only reads, so it is fetched through
// mCD.get() and tested at each use.
void PanelTargetPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("SelfPalaceID")) m_palaceId = bundle->getValue<int>("SelfPalaceID");
    if (bundle && bundle->contains("From"))
        m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bundle && bundle->contains("CD")) mCD = bundle->getValue<engine::Ref<ui::UILabelCountDown>>("CD");
    // An id the target does not have closes the popup at once; refresh makes the same test, so a
    // refresh that still arrives draws nothing.
    if (palace() == nullptr) {
        engine::Log::warning("target palace popup for an unknown palace " + std::to_string(m_palaceId));
        close();
    }
}

// Gives the seconds left only when a countdown is present, has at least 1 second to go and the
// host is over the rob limit. A running countdown alone is not enough: without the limit flag,
// robStep would not stop the rob either.
std::optional<int> PanelTargetPopup::cdLineSecs() const {
    const ui::UILabelCountDown* cd = mCD.get();
    if (!cd || cd->curSecs() < 1 || !palaceModel().HostPlayer().PlayerInfo().m_iRobOverFlow) return std::nullopt;
    return cd->curSecs();
}

// Redraws the popup from the model and recomputes the sections that the buttons act on. It can run
// repeatedly, since it is also the handler for the data messages, so steps that hold resources or
// should happen once guard themselves (showCurseIcon, showHaremPicture).
void PanelTargetPopup::refresh() {
    CPalace* p = palace();
    if (p == nullptr) return;
    C_PSTarget& target = palaceModel().TargetPlayer();
    C_PSHost& host = palaceModel().HostPlayer();
    // Drawn ahead of the sections so the count appears even if the role display is missing. When
    // blessing is refused, the refusal's upper line overwrites it further down.
    if (auto count = blessCount(host)) ui::setText(_labelBlessTopLabel, *count);
    ui::setText(_title, p->IdentityAndProduceInfo().m_sPalaceName);
    const C_PSPlayerInfo& info = target.PlayerInfo();
    if (TargetPlayerHead* head = _targetPlayerHeadImage.get()) head->setData(info, 0.8f);
    const auto& role = info.m_RoleDisplay;
    // Without a role display the rest is skipped, sections included, so the buttons keep the
    // actions of the last complete refresh.
    if (!role) return;
    const std::optional<int> quality = targetQuality(info);
    if (gui::UILabel* name = _labelAttackPlayerNameAndLevel.get()) {
        name->setText(core::LanguageUtil::Get("Palace_TargetPlayerNameAndLevel_None",
                                              {safeName(role->role_name()), std::to_string(info.m_iPlayerLevel)}));
        name->setColor(quality ? core::ConstDefine::GetColor(*quality) : engine::Color{0, 0, 0, 0});
    }
    if (engine::GameObject* month = _labelAttackPlayerYueka.get()) month->setActive(role->is_month_active() > 0);
    if (ui::UISprites* vip = _labelAttackPlayerVip.get()) vip->setSpriteNames(vipSprites(role->vip_lvl()));
    showTargetTitle(mTargetTitle, _targetTitle.get(), _labelAttackPlayerVip.get(), *role);
    m_vipAnchor.mark();
    const int64_t mine = app::PlayerData::Instance().power;
    // The target's power is red when it exceeds the player's own: 900 against 1000 is red, equal
    // values take the brown tag.
    ui::setText(_labelAttackPlayerPower,
            core::LanguageUtil::Get("Palace_PowerComparision",
                                    {mine < info.m_iPlayerBattlePowerValue ? "FF0000" : "874d19",
                                     std::to_string(info.m_iPlayerBattlePowerValue), std::to_string(mine)}));
    const bool gold = info.m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC;
    if (engine::GameObject* go = _normalPanel.get()) go->setActive(!gold);
    if (engine::GameObject* go = _goldPanel.get()) go->setActive(gold);
    ui::setText(_labelTip, text(gold ? "Palace_Target_Tip_Special" : "Palace_Target_Tip_Normal"));
    showHaremPicture(*p);

    // Read once and used for both the sections and the comparison below; a second reading could
    // fall on the next second, and the texts would no longer match.
    const std::optional<int> cd = cdLineSecs();
    m_sections = targetSections(m_from, target, host, *p, cd);
    // -1 means no countdown is on screen and keeps update away from the rob line. Comparing the
    // text avoids repeating robSection's rules: on a revenge visit with a cooldown the line holds
    // the danger or "could enter" text, so m_cdShown stays -1.
    m_cdShown = -1;
    if (cd && m_sections.rob.upper == plunderCdLine(*cd)) m_cdShown = *cd;
    // Draws only the parts a section has set; an unset one leaves its widget alone. `upper` is
    // generic because the rob line is a rich label and the other two are plain ones, and the
    // matching setUpperLine overload is chosen by type.
    auto draw = [](const TargetSection& s, const engine::Ref<gui::UILabel>& title, const auto& upper,
                   const engine::Ref<PalaceConsumeLabel>& lower) {
        if (s.title) ui::setText(title, *s.title);
        if (s.upper) setUpperLine(upper, *s.upper);
        if (s.lower)
            if (PalaceConsumeLabel* line = lower.get()) {
                // A text without icon and right part takes the one-argument SetData, because only
                // that one hides the holder when the text is blank. The three-part version would
                // show an empty label.
                if (s.lower->sprite.empty() && s.lower->right.empty()) line->SetData(s.lower->left);
                else line->SetData(s.lower->left, s.lower->sprite, s.lower->right);
            }
    };
    draw(m_sections.bless, _labelBlessTitle, _labelBlessTopLabel, _labelBlessBottomLabel);
    draw(m_sections.curse, _labelCurseTitle, _labelCurseTopLabel, _labelCurseBottomLabel);
    draw(m_sections.rob, _labelRobTitle, _labelRobTopLabel, _labelRobBottomLabel);
    const TargetSection& curse = m_sections.curse;
    if (curse.upperHolder)
        if (gui::UILabel* upper = _labelCurseTopLabel.get())
            if (engine::Transform* holder = upper->transform().parent()) holder->gameObject()->setActive(*curse.upperHolder);
    if (curse.noneShown) {
        // The "none" sprite and the curse picture share one flag with opposite senses, so one of
        // them is shown and the other hidden.
        if (gui::UISprite* none = _none.get()) none->gameObject()->setActive(*curse.noneShown);
        if (gui::UITexture* tex = _naughtyTexture.get()) tex->gameObject()->setActive(!*curse.noneShown);
    }
    if (curse.curseItem != 0) showCurseIcon(curse.curseItem);
}

// Shows the item icon of the laid curse. The popup holds at most one icon from the atlas, and
// mNaughtyRes names it: each successful getItem is matched by one releaseItem, here when the icon
// changes or in onDestroy.
void PanelTargetPopup::showCurseIcon(int itemId) {
    auto items = config::ProtoManager::Instance().getProto<features::items::ItemConfig>();
    auto record = items ? items->getItemConfigData(itemId) : nullptr;
    // A record that carries another id counts as missing, so no icon of a different item is shown
    // for the curse.
    if (!record || record->ItemId != itemId || !assets::IconAtlas::isInstance()) return;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (!mNaughtyRes.empty() && mNaughtyRes != record->ItemRes) {
        atlas.releaseItem(mNaughtyRes);
        mNaughtyRes.clear();
    }
    // The icon is already held and on the widget. Without this return each refresh would take it
    // from the atlas again, while onDestroy releases it only once.
    if (mNaughtyRes == record->ItemRes) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    gui::UITexture* tex = _naughtyTexture.get();
    // A failed getItem leaves mNaughtyRes empty, so nothing is released for it later and the next
    // refresh tries again.
    if (!tex || !atlas.getItem(record->ItemRes, material, uv)) return;
    tex->setMaterial(material);
    tex->setUvRect(uv);
    mNaughtyRes = record->ItemRes;
}

// Returns the held icon. The isInstance test covers a shutdown in which the atlas is gone before
// this popup.
void PanelTargetPopup::onDestroy() {
    if (!mNaughtyRes.empty() && assets::IconAtlas::isInstance()) assets::IconAtlas::Instance().releaseItem(mNaughtyRes);
    mNaughtyRes.clear();
    PanelBase::onDestroy();
}

void PanelTargetPopup::update() {
    gui::UILabel* title = _labelAttackPlayerNameAndLevel.get();
    m_vipAnchor.step(_labelAttackPlayerVip.get(), _labelAttackPlayerYueka.get(),
                     title ? title->gameObject() : nullptr, mTargetTitle.get());
    // The cooldown line follows the main screen's countdown, a tick at a time.
    if (m_cdShown >= 0)
        if (const ui::UILabelCountDown* cd = mCD.get(); cd && cd->curSecs() != m_cdShown) {
            // The line is rewritten only when the second changes: with 61 shown, the first update
            // that reads 60 writes it, and later ones do nothing until 59.
            m_cdShown = cd->curSecs();
            setRichText(_labelRobTopLabel, plunderCdLine(m_cdShown));
        }
}

// Runs the action stored by the last refresh, so a press matches the texts on screen. The switch
// has no default, which lets the compiler warn when an action is added and not handled.
void PanelTargetPopup::press(const TargetSection& section) {
    switch (section.action) {
        case Action::None: return;
        case Action::Toast: toast(section.toast); return;
        case Action::Bless: onBlessClick(); return;
        case Action::Curse: OnCurseTarget(); return;
        case Action::Rob: onStruggleClick(); return;
    }
}

void PanelTargetPopup::showHaremPicture(const CPalace& palace) {
    // Once per popup: a missing record ends the attempt.
    if (m_pictureTried) return;
    m_pictureTried = true;
    showHeroPicture(HaremAnimRoot.get(), palace.IdentityAndProduceInfo().m_iHaremID);
}

// Either offers the item or opens the confirmation; the blessing itself is given from
// PalaceConfirmPopup::onOk. Nothing happens while the price is unknown.
void PanelTargetPopup::onBlessClick() {
    const auto& price = palaceModel().HostPlayer().BlessConsume;
    if (!price) return;
    // Without the blessing's item in the bag (worn items count) the palace shop offers it.
    if (features::items::PackData::Instance().GetPropNumById(price->props_info_id(), true) < 1) {
        PalaceGameRequest::SendGetGoodsConsume(price->props_info_id());
        return;
    }
    // PalaceConfirmPopup::initialize reads these keys back as int, hence the casts of both enums;
    // key names and value types must agree on the two sides.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::Bless));
    bundle->setValue("From", static_cast<int>(m_from));
    bundle->setValue("PalaceId", m_palaceId);
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
}

// Only asks for the curse method; the curse is sent from PalaceConfirmPopup::onOk once the player
// has chosen and confirmed one.
void PanelTargetPopup::OnCurseTarget() { PalaceGameRequest::PalaceGetNaughtyMethod(m_palaceId, m_from); }

void PanelTargetPopup::onStruggleClick() {
    CPalace* p = palace();
    if (p == nullptr) return;
    // Evaluated at the press, not taken from the last refresh, because the cooldown, the
    // production period and the shields are not part of the stored section.
    switch (robStep(m_from, palaceModel().HostPlayer(), *p)) {
        case RobStep::AskClearPrice: PalaceGameRequest::PalaceGetClearCDConsume(); return;
        case RobStep::NotYet: toast("Palace_TimeNotReachRobTime"); return;
        case RobStep::ConfirmShield: {
            assets::AudioManager::Instance()->PlayAudio(1015);
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::AvoidingPlunder));
            bundle->setValue("From", static_cast<int>(m_from));
            bundle->setValue("PalaceId", m_palaceId);
            ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
            return;
        }
        case RobStep::Rob: break;
    }
    // Copied into locals so that the callback captures values and not `this`; it then does not
    // depend on the popup, which closes right after sending.
    const int id = m_palaceId;
    const EPalaceTargetType from = m_from;
    // If send returns false, the popup stays open with its button, and the player can press again.
    if (!m_guard.send([id, from] {
            palaceModel().TargetPlayer().GiveStruggle(id, from);
            PalaceGameRequest::GetHostPlayerInfo();
        }))
        return;
    close();
}

bool PanelTargetPopup::onBackKey() {
    close();
    return true;
}

// ---------------------------------------------------------------- confirmation

std::optional<int> targetQuality(const C_PSPlayerInfo& target) {
    // The colour grade of the hero that stands for the target, or nothing when the display or a
    // config record on the way is missing; callers must handle the empty case.
    const auto& role = target.m_RoleDisplay;
    if (!role) return std::nullopt;
    auto& protos = config::ProtoManager::Instance();
    // An NPC's grade takes two lookups: its role id finds the NPC record, whose leader finds the
    // NPC hero. A player's main hero is looked up directly in the hero config.
    if (target.m_TargetType == mp::E_TARGET_TYPE_NPC || target.m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC) {
        auto npcs = protos.getProto<config::NPCConfig>();
        auto npc = npcs ? npcs->getNPCConfigData(role->role_id()) : nullptr;
        auto npcHeroes = protos.getProto<config::NPCHeroConfig>();
        auto hero = npc && npcHeroes ? npcHeroes->getNPCHeroConfigData(npc->leader) : nullptr;
        if (!hero) return std::nullopt;
        return hero->color;
    }
    auto heroes = protos.getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(role->main_hero_id()) : nullptr;
    if (!hero) return std::nullopt;
    return hero->color;
}

namespace {

// A null list and an empty one both give null, so callers need one test. The result points into
// the list and is valid only as long as the list lives.
const module_props::PBPropsInfo* first(const module_drop::PBConsume* list) {
    return list && list->props_list_size() > 0 ? &list->props_list(0) : nullptr;
}
const module_props::PBPropsInfo* first(const module_drop::PBDropList* list) {
    return list && list->props_list_size() > 0 ? &list->props_list(0) : nullptr;
}
std::string icon(int itemId) {
    return inlineItemIcon(itemId);
}
std::string count(int64_t n) { return std::to_string(n); }
std::shared_ptr<const db_configs::naughty_config> curseRecord(int id) {
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    return curses ? curses->getNaughtyConfig(id) : nullptr;
}
// The visited player's colour tag and escaped name; nothing without a display.
std::optional<std::pair<std::string, std::string>> targetNameParts() {
    const C_PSPlayerInfo& target = palaceModel().TargetPlayer().PlayerInfo();
    if (!target.m_RoleDisplay) return std::nullopt;
    const std::optional<int> quality = targetQuality(target);
    // An unknown grade gives an empty colour tag and still returns the name, so the tip is worded
    // the same, only without the colour.
    return std::pair{quality ? std::string(core::ConstDefine::GetColorString(*quality)) : std::string(),
                     safeName(target.m_RoleDisplay->role_name())};
}

}  // namespace

// Builds the wording for one confirmation without touching its widgets. Optional texts left unset
// keep their labels unchanged, and `close` tells refresh that something required is missing. The
// price of a blessing comes from the host; Naughty, Speedup and ClearCD take theirs from
// `consume`.
ConfirmContent PalaceConfirmPopup::content(ConfirmType type, int palaceId, int naughtyId,
                                           const module_drop::PBConsume* consume,
                                           const module_drop::PBDropList* drop) {
    ConfirmContent c;
    using core::LanguageUtil;
    C_PSTarget& target = palaceModel().TargetPlayer();
    switch (type) {
        case Bless: {
            c.ok = text("Palace_Bless_Cfm_BtnOk");
            // A target takes one blessing, so the count left is 0 once any of its palaces has been
            // blessed and 1 before.
            c.left = LanguageUtil::Get("Palace_Cfm_LeftTime", {target.OnePalaceHasBeenBlessed() ? "0" : "1"});
            const auto& price = palaceModel().HostPlayer().BlessConsume;
            if (!price) {
                c.close = true;
                return c;
            }
            c.right = LanguageUtil::Get("Palace_Cfm_Consume", {icon(price->props_info_id()), count(price->props_num())});
            if (auto name = targetNameParts()) c.tip = LanguageUtil::Get("Palace_Bless_Cfm_Tip", {name->first, name->second});
            return c;
        }
        case AvoidingPlunder:
            c.hideLeft = c.hideRight = true;
            c.tip = text("Palace_Plunder_Cfm_Tip");
            c.ok = text("Palace_Plunder_Cfm_BtnOk");
            return c;
        case Naughty: {
            c.hideLeft = true;
            auto chosen = curseRecord(naughtyId);
            const module_props::PBPropsInfo* price = first(consume);
            if (!chosen || !price) {
                c.close = true;
                return c;
            }
            c.ok = chosen->normaltitle();
            c.right = LanguageUtil::Get("Palace_Cfm_Consume", {icon(price->props_info_id()), count(price->props_num())});
            int current = 0;
            // A negative id means the curse is aimed at the player and not at one palace, so the
            // curse now in force is read from the target itself. onOk splits its requests by the
            // same test.
            if (palaceId < 0) {
                current = target.NaughtyId;
            } else if (const CPalace* p = target.GetPalaceAccordingPalaceID(palaceId)) {
                current = p->PalaceIfTnteractedByme().m_bCursedId;
            } else {
                // An unknown palace still shows the button text and the price, only without a tip.
                return c;
            }
            // Curse ids start at 1, so anything lower means none is laid, and the plain tip is
            // enough.
            if (current < 1) {
                if (auto name = targetNameParts())
                    c.tip = LanguageUtil::Get("Palace_Naughty_Cfm_Tip", {name->first, name->second, chosen->normaltitle(),
                                                                        chosen->naughtydes()});
                return c;
            }
            // A curse is already in force, so the tip sets the old against the new. With curse 2
            // laid and 5 chosen, the arguments after the name are title of 2, title of 5, effect
            // of 2, effect of 5; the language text relies on that order.
            auto laid = curseRecord(current);
            if (!laid) {
                c.close = true;
                return c;
            }
            if (auto name = targetNameParts())
                c.tip = LanguageUtil::Get("Palace_Naughty_Cfm_TipAlready",
                                          {name->first, name->second, laid->normaltitle(), chosen->normaltitle(),
                                           laid->naughtydes(), chosen->naughtydes()});
            return c;
        }
        case Harvest: {
            c.hideLeft = c.hideRight = true;
            const CPalace* own = palaceModel().HostPlayer().GetPalaceAccordingPalaceID(palaceId);
            // An id the host does not own shows a gain of 0; unlike a missing price, it does not
            // close the popup.
            const int gain = own ? own->IdentityAndProduceInfo().m_iCurrentProducedXinjiValue : 0;
            c.tip = LanguageUtil::Get("Palace_Harvest_Cfm_Tip", {icon(module_props::NUMERICAL_XINJI_EXP), count(gain)});
            c.ok = text("Palace_Harvest_Cfm_BtnOk");
            return c;
        }
        case Speedup: {
            c.hideLeft = c.hideRight = true;
            const module_props::PBPropsInfo* price = first(consume);
            const module_props::PBPropsInfo* gain = first(drop);
            // The tip names both what is paid and what is gained, so a speedup lacking either
            // cannot be confirmed.
            if (!price || !gain) {
                c.close = true;
                return c;
            }
            c.tip = LanguageUtil::Get("Palace_Speedup_Cfm_Tip",
                                      {icon(price->props_info_id()), count(price->props_num()),
                                       icon(gain->props_info_id()), count(gain->props_num())});
            c.ok = text("Palace_Speedup_Cfm_BtnOk");
            return c;
        }
        case ClearCD: {
            c.hideLeft = c.hideRight = true;
            const module_props::PBPropsInfo* price = first(consume);
            if (!price) {
                c.close = true;
                return c;
            }
            c.tip = LanguageUtil::Get("Palace_PlunderCDClear_Cfm_Tip",
                                      {icon(price->props_info_id()), count(price->props_num())});
            c.ok = text("Palace_PlunderCDClear_Cfm_BtnOk");
            return c;
        }
        case None: break;
    }
    return c;
}

void PalaceConfirmPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceConfirmPopup;
    f.ref("_tip", &P::_tip)
        .ref("_laftTip", &P::_laftTip)
        .ref("_rightTip", &P::_rightTip)
        .ref("_btnOkLabel", &P::_btnOkLabel)
        .ref("_btnOk", &P::_btnOk)
        .ref("_btnCancel", &P::_btnCancel)
        .ref("_btnBack", &P::_btnBack);
}

void PalaceConfirmPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void PalaceConfirmPopup::bindEvents() {
    onClick(_btnOk.get(), [this] { onOk(); });
    onClick(_btnCancel.get(), [this] { close(); });
    onClick(_btnBack.get(), [this] { close(); });
}

// "Type" has to be read first, because the reads further down depend on m_type. The price and drop
// lists are held as shared pointers, which keeps them alive for the raw pointers refresh passes to
// content.
void PalaceConfirmPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return close();
    if (bundle->contains("Type")) m_type = static_cast<ConfirmType>(bundle->getValue<int>("Type"));
    if (bundle->contains("From")) m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bundle->contains("PalaceId")) m_palaceId = bundle->getValue<int>("PalaceId");
    if (m_type == Naughty && bundle->contains("NaughtyId")) m_naughtyId = bundle->getValue<int>("NaughtyId");
    if ((m_type == Naughty || m_type == Speedup || m_type == ClearCD) && bundle->contains("Consume"))
        m_consume = bundle->getValue<std::shared_ptr<const module_drop::PBConsume>>("Consume");
    if (m_type == Speedup && bundle->contains("Drop"))
        m_drop = bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("Drop");
}

void PalaceConfirmPopup::refresh() {
    const ConfirmContent c = content(m_type, m_palaceId, m_naughtyId, m_consume.get(), m_drop.get());
    // Tested before a widget is changed, so an incomplete confirmation closes without showing half
    // its texts.
    if (c.close) {
        engine::Log::warning("palace confirmation without its price or curse; closed");
        close();
        return;
    }
    // Finds the object around a label. Hiding that parent, not the label alone, also removes
    // whatever else sits in it; a missing label or parent gives null and is skipped.
    auto holder = [](const auto& label) -> engine::GameObject* {
        auto* l = label.get();
        engine::Transform* parent = l ? l->transform().parent() : nullptr;
        return parent ? parent->gameObject() : nullptr;
    };
    if (c.hideLeft)
        if (engine::GameObject* go = holder(_laftTip)) go->setActive(false);
    if (c.hideRight)
        if (engine::GameObject* go = holder(_rightTip)) go->setActive(false);
    // The tip and the right line can carry inline item icons and need the rich text path; the
    // button and the left line are plain text.
    if (c.tip) setRichText(_tip, *c.tip);
    if (c.ok) ui::setText(_btnOkLabel, *c.ok);
    if (c.left) ui::setText(_laftTip, *c.left);
    if (c.right) setRichText(_rightTip, *c.right);
}

// Carries out the confirmed action and then closes, whatever the type; the calls return nothing
// that is waited for here.
void PalaceConfirmPopup::onOk() {
    C_PSTarget& target = palaceModel().TargetPlayer();
    switch (m_type) {
        case Bless: target.GiveBless(m_palaceId, m_from); break;
        case AvoidingPlunder: {
            // Robbing gives up the shields of one's own palaces.
            C_PSHost& host = palaceModel().HostPlayer();
            const int own = static_cast<int>(host.DTotalPalaces().size());
            // Own palaces are addressed by ids counted from 1: with three palaces the loop visits
            // 1, 2 and 3. An id without a palace is skipped.
            for (int id = 1; id <= own; ++id)
                if (CPalace* p = host.GetPalaceAccordingPalaceID(id)) p->m_bUseShield = false;
            target.GiveStruggle(m_palaceId, m_from);
            // Asks for the host's data after the rob, as the direct rob in onStruggleClick does.
            PalaceGameRequest::GetHostPlayerInfo();
            break;
        }
        case Naughty:
            if (m_palaceId < 0) target.GiveCursePlayer(m_from, m_naughtyId);
            else target.GiveCurse(m_palaceId, m_from, m_naughtyId);
            // The popup in which the curse was chosen is closed too, so the player returns past it
            // once the curse is sent.
            ui::PanelManager::Instance().ClosePopup(PalaceNaughtyPopup::kPath);
            break;
        case Harvest: CPalace::HavestXinjiValue(m_palaceId); break;
        case Speedup: CPalace::SpeedUpHavest(m_palaceId); break;
        case ClearCD: PalaceGameRequest::PalaceClearCD(); break;
        case None: break;
    }
    close();
}

bool PalaceConfirmPopup::onBackKey() {
    close();
    return true;
}

// ---------------------------------------------------------------- victory

std::string PalaceAttackRltPopup::starSprite(int star) { return battle::winStarSprite(star); }

// Centres a row of drops around x = 0. With width 100, three drops land at -100, 0 and 100, two at
// -50 and 50. The division by 2.f keeps the half steps that integer division would lose.
float PalaceAttackRltPopup::dropX(int count, int index, float width) {
    return (index - (count - 1) / 2.f) * width;
}

void PalaceAttackRltPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceAttackRltPopup;
    f.ref("RoleInfo1", &P::RoleInfo1)
        .ref("RoleInfo2", &P::RoleInfo2)
        .ref("WinTitle", &P::WinTitle)
        .ref("_title", &P::_title)
        .ref("_mask", &P::_mask)
        .ref("_root", &P::_root)
        .ref("_DropItem", &P::_DropItem);
}

void PalaceAttackRltPopup::bindWidgets() {
    if (engine::GameObject* drop = _DropItem.get())
        if (auto* box = drop->getComponent<engine::BoxCollider>()) mSize = {box->size().x, box->size().y};
    assets::AudioManager::Instance()->PlayMusic(std::string("stop"));
    assets::AudioManager::Instance()->PlayOneShortSound(std::string("audio/sound/zd_shengli"));
    if (engine::GameObject* title = _title.get()) {
        title->setActive(true);
        // Only x is reset, which centres the title while its height and depth stay as laid out.
        engine::Vec3 at = title->transform().localPosition();
        at.x = 0;
        title->transform().setLocalPosition(at);
    }
}

void PalaceAttackRltPopup::bindEvents() {
    if (engine::GameObject* mask = _mask.get()) onClick(mask, [this] { close(); });
}

void PalaceAttackRltPopup::initialize(const core::BundlePtr& bundle) {
    // The level-up check is a hook supplied by the items feature; callIfSet makes it optional, so
    // the popup also works when none is installed.
    core::callIfSet(features::items::itemsServices().checkLevelUp, 0.f, 0.f);
    auto report = bundle && bundle->contains("Report")
                      ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("Report")
                      : nullptr;
    auto drop = bundle && bundle->contains("Drop")
                    ? bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("Drop")
                    : nullptr;
    assets::AudioManager::Instance()->PlayTalkSound(CPalaceStruggleManager::AUDIO_PALACE_WIN);
    // A missing report counts as not won. The roles, the glow and the stars are then left alone,
    // but the drops below are still laid out.
    mIsWin = report && report->fight_result() == 1;
    if (mIsWin) {
        battle::showResultRole(RoleInfo1.get(), report->role_display1(), true);
        battle::showResultRole(RoleInfo2.get(), report->role_display2(), false);
        battle::spinWinGlow(WinTitle.get());
        if (engine::GameObject* label = gameObject()->findPath("Offset/WinLabel/Sprite"))
            if (auto* sprite = label->getComponent<gui::UISprite>())
                sprite->setSpriteName(starSprite(battle::FightData::Instance().Star));
    }
    engine::GameObject* tpl = _DropItem.get();
    // The drops need the list, the template and a root to hang them on; if one is missing the row
    // stays empty and the rest of the popup still works.
    if (drop && tpl && _root) {
        const int n = drop->props_list_size();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = engine::instantiate(*tpl, _root.get());
            go->setName("Drop" + std::to_string(i));
            go->transform().setLocalPosition({dropX(n, i, mSize.x), 0, 0});
            go->transform().setLocalScale({1, 1, 1});
            // Each copy is switched on explicitly, so it shows even when the template itself is
            // inactive.
            go->setActive(true);
            const module_props::PBPropsInfo& entry = drop->props_list(i);
            if (auto* item = go->getComponent<features::items::PackItemBase>())
                item->setItem(entry.props_info_id(), entry.props_info_id(), entry.props_type(), entry.props_num(), 0);
        }
        m_drops = n;
    }
    // Hidden after the copying, and also when there were no drops, so the template never shows as
    // an extra item.
    if (tpl) tpl->setActive(false);
}

void PalaceAttackRltPopup::close() {
    // The battle ends now; the popup goes a moment later, with the return to the palace.
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
    ui::PanelManager::Instance().ClosePopup(kPath, 0.2f);
}

bool PalaceAttackRltPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::palace
