/*
 * Builds the popup by copying two scene templates, one for slots and one for bond sections, and
 * fills the copies from PlayerData. bindWidgets has to run before bindEvents, which attaches the
 * close handler to the frame made there. initialize records the height at which each section lies,
 * and onClickTeamHero later scrolls by that record. Both kinds of slot are drawn by
 * MyTeamProto::onSetHeroCard, which looks its hero up again on each call, so a refresh just calls
 * it once more.
 */
#include "features/team/hero_support_popup.h"

#include <cmath>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_join_lists.h"
#include "features/team/team_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

// ---- MyTeamProto ----

void MyTeamProto::describe(engine::Fields& f) {
    f.ref("mGoFrame", &MyTeamProto::mGoFrame)
        .ref("mGOIconAdd", &MyTeamProto::mGOIconAdd)
        .ref("mLabelLimitLevel", &MyTeamProto::mLabelLimitLevel)
        .ref("mLabelName", &MyTeamProto::mLabelName)
        .ref("mGoLabelBg", &MyTeamProto::mGoLabelBg);
}

// The listener keeps a reference and tests it before use, so a click that arrives after the slot
// is gone does nothing.
void MyTeamProto::start() {
    engine::Ref<MyTeamProto> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->OnClick();
        },
        this);
}

// Can be called again on the same slot: the lock is reset, the card is reused and the texts are
// rewritten. The index counts from 1, while both team lookups count from 0, hence index - 1. A
// missing team reads as -1, an empty slot.
void MyTeamProto::onSetHeroCard(int index, ProtoType type) {
    mType = type;
    mIndex = index;
    mLock = false;
    const app::PlayerData& player = app::PlayerData::Instance();
    int packPos = -1;
    if (type == ProtoType::team) {
        packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(index - 1) : -1;
        ui::setShown(mGoFrame, false);
        ui::setShown(mGOIconAdd, false);
        if (mLabelLimitLevel) mLabelLimitLevel->gameObject()->setActive(false);
    } else {
        packPos = player.heroSupportTeam ? player.heroSupportTeam->getHeroPosAtSupportTeamIndex(index - 1) : -1;
        ui::setShown(mGoFrame, packPos < 0);
        ui::setShown(mGoLabelBg, packPos > 0);
        if (packPos < 0) {
            auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
            // The six support slots continue the numbering of the unlock table after position 6:
            // slot 1 asks for "TeamPos_Pos7" and slot 6 for "TeamPos_Pos12".
            const int openLevel = unlocks ? unlocks->GetModuleUnlockLevel("TeamPos_Pos" + std::to_string(index + 6))
                                          : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
            // A player exactly at the required level has the slot open. The add icon and the level
            // label exclude each other, so each branch sets both, as the slot may have been in the
            // other state before.
            if (player.level < openLevel) {
                mLock = true;
                ui::setShown(mGOIconAdd, false);
                if (mLabelLimitLevel) {
                    mLabelLimitLevel->gameObject()->setActive(true);
                    mLabelLimitLevel->setText(core::LanguageUtil::Get("HeroSupPos_UnLock", {std::to_string(openLevel)}));
                }
            } else {
                ui::setShown(mGOIconAdd, true);
                if (mLabelLimitLevel) mLabelLimitLevel->gameObject()->setActive(false);
            }
        }
    }
    if (packPos > 0) {
        const module_hero::PBHero* hero = player.getHeroPkgInfoAt(packPos);
        if (hero == nullptr) {
            engine::Log::error(" the HeroPos  is Errow : " + std::to_string(packPos));
            return;
        }
        // The card is made once, when the slot first gets a hero, and kept in mHeroCard. Later
        // calls only change the hero on it; if the creation failed, the next call tries again.
        if (!mHeroCard) {
            if (heroes::HeroCard* card =
                    heroes::HeroCard::createHeroCard(heroes::HeroCard::CardSize::Small)) {
                card->transform().setParent(&transform(), false);
                card->transform().setLocalScale({kCardScale, kCardScale, kCardScale});
                card->transform().setLocalPosition({0, 0, 0});
                card->gameObject()->setLayer(gameObject()->layer());
                ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
                mHeroCard = card;
            }
        }
        if (!mHeroCard) return;
        mHeroCard->gameObject()->setActive(true);
        // A slot refilled with a hero no longer offers to add one, nor shows an open level.
        ui::setShown(mGOIconAdd, false);
        if (mLabelLimitLevel) mLabelLimitLevel->gameObject()->setActive(false);
        // The name reads on its own dark band over the screen's ground.
        ui::setShown(mGoLabelBg, true);
        const int heroId = hero->base_info().hero_id();
        // The first team slot is the player's own role: its card also takes the worn fashion, and
        // its label shows the player's name, escaped so that typed markup is not interpreted.
        // Other slots take the name from the card.
        if (type == ProtoType::team && index == 1) {
            mHeroCard->setHeroCard(heroId, heroId, player.fashionId);
            if (mLabelName) mLabelName->setText(gui::escapeMarkup(player.roleName));
        } else {
            mHeroCard->heroId(heroId);
            if (mLabelName) mLabelName->setText(mHeroCard->CardName());
        }
        // The colour is asked of the card, so this has to follow the calls that give it its hero.
        if (mLabelName) mLabelName->setColor(core::ConstDefine::GetColor(mHeroCard->CardColor()));
        return;
    }
    // A slot without a hero hides its card instead of destroying it, ready for the next hero.
    if (mHeroCard) mHeroCard->gameObject()->setActive(false);
    if (mLabelName) mLabelName->setText("");
}

void MyTeamProto::OnClick() {
    // Only an empty support slot below its level is locked; team slots always pass their click on.
    if (mLock) return;
    if (itemClick) itemClick(mIndex);
}

// ---- HeroSupportPopup ----

void HeroSupportPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mProtoInfos", &HeroSupportPopup::mProtoInfos)
        .ref("mProtoHero", &HeroSupportPopup::mProtoHero)
        .ref("mTransRoot", &HeroSupportPopup::mTransRoot)
        .ref("mTransTeamRoot", &HeroSupportPopup::mTransTeamRoot)
        .ref("mTransSupRoot", &HeroSupportPopup::mTransSupRoot)
        .ref("mWidgetFrame", &HeroSupportPopup::mWidgetFrame)
        .ref("mGoSelect", &HeroSupportPopup::mGoSelect);
}

void HeroSupportPopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    // The frame hangs under Center, or directly under the popup when there is no such object.
    if (ui::ScrollFrame* frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform())) {
        frame->SetButtonCloseKey("HeroSupport_btnclose");
        frame->SetTitleKey("HeroSupPopup_Title");
        // In front of the frame's own touch box.
        frame->AdjustButtonCloseZAxis(-1);
        m_frame = frame;
    }
}

void HeroSupportPopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { onClickBack(); });
    subscribe(core::MsgID::UPDATE_HERO_SUPPORTTEAM,
              [this](int32_t, const core::BundlePtr&) { onSupportTeamChanged(); });
}

void HeroSupportPopup::initialize(const core::BundlePtr&) {
    const app::PlayerData& player = app::PlayerData::Instance();
    // The number of team slots is fixed at opening; the main team is not watched.
    const int teams = player.heroTeam ? player.heroTeam->heros() : 0;
    if (mProtoInfos && mTransRoot) {
        // The template is switched on only while it is being copied, so that the copies start
        // visible and the template itself does not stay on the screen.
        mProtoInfos->setActive(true);
        float y = -30;
        for (int t = 0; t < teams; ++t) {
            engine::GameObject* copy = engine::instantiate(*mProtoInfos, mTransRoot->gameObject());
            auto* section = copy ? copy->getComponent<heroes::HeroJoinInfos>() : nullptr;
            if (section == nullptr) continue;
            copy->transform().setLocalScale({1, 1, 1});
            copy->transform().setLocalPosition({0, y, 0});
            // The key counts from 1 like the index a team slot reports on a click, while
            // SetContent takes the position from 0.
            mDicIndexPosese[t + 1] = y;
            const float height = section->SetContent(t);
            mJoinInfos.emplace_back(section);
            // Sections stack downwards by the height each reports. With heights 200 and 150 they
            // lie at -30 and -230, y ends at -380, and the frame becomes 380 high.
            y -= height;
        }
        if (mWidgetFrame) mWidgetFrame->setHeight(static_cast<int>(std::trunc(-y)));
        mProtoInfos->setActive(false);
    }
    if (!mProtoHero) return;
    mProtoHero->setActive(true);
    engine::Ref<HeroSupportPopup> self(this);
    // Copies the slot template under a row and places it 85 further right per slot, so i = 2 lies
    // at x 170. Gives null when the row is missing or the copy carries no MyTeamProto, and the
    // loops below then skip that slot.
    auto makeSlot = [this](engine::Transform* parent, int i) -> MyTeamProto* {
        if (parent == nullptr) return nullptr;
        engine::GameObject* copy = engine::instantiate(*mProtoHero, parent->gameObject());
        auto* slot = copy ? copy->getComponent<MyTeamProto>() : nullptr;
        if (slot == nullptr) return nullptr;
        copy->transform().setLocalScale({1, 1, 1});
        copy->transform().setLocalPosition({kSlotStep * static_cast<float>(i), 0, 0});
        return slot;
    };
    // Each slot is named by its row and number ("Team1", "Support2"), so that a script or a
    // tutorial step finds one slot among the six alike.
    for (int i = 0; i < teams; ++i) {
        MyTeamProto* slot = makeSlot(mTransTeamRoot.get(), i);
        if (slot == nullptr) continue;
        slot->gameObject()->setName("Team" + std::to_string(i + 1));
        slot->itemClick = [self](int index) {
            if (self) self->onClickTeamHero(index);
        };
        slot->onSetHeroCard(i + 1, MyTeamProto::ProtoType::team);
        mTeams.emplace_back(slot);
    }
    for (int j = 0; j < kSupportSlots; ++j) {
        MyTeamProto* slot = makeSlot(mTransSupRoot.get(), j);
        if (slot == nullptr) continue;
        slot->gameObject()->setName("Support" + std::to_string(j + 1));
        slot->onSetHeroCard(j + 1, MyTeamProto::ProtoType::support);
        slot->itemClick = [self](int index) {
            if (self) self->onClickSupportHero(index);
        };
        mSupports.emplace_back(slot);
        ui::ButtonBase::Creat(slot->gameObject(), "HeroSupport_teamProto_" + std::to_string(j + 1));
    }
    mProtoHero->setActive(false);
}

// Marks the tapped slot and scrolls its section up. An index without a recorded section changes
// nothing, not even the marker.
void HeroSupportPopup::onClickTeamHero(int index) {
    auto it = mDicIndexPosese.find(index);
    if (it == mDicIndexPosese.end() || !mTransRoot) return;
    if (mGoSelect) {
        mGoSelect->setActive(true);
        // The same step as in makeSlot, so that the marker lies at its slot's x: index 3 gives
        // 170.
        mGoSelect->transform().setLocalPosition({static_cast<float>(index - 1) * kSlotStep, -5, 0});
    }
    // The root moves against the section's own offset: a section at -230 needs the root at 92 +
    // 230 = 322. Every section so ends at the same height, 92. The handlers are cleared so that
    // none left on the tween runs when the scroll ends.
    if (auto* tween = gui::TweenPosition::Begin(*mTransRoot->gameObject(), kScrollSeconds, {0, 92 - it->second, 0}))
        tween->onFinished.clear();
}

void HeroSupportPopup::onClickSupportHero(int index) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("hero", 2);  // HeroStatus SupportTeam
    // The chooser is given the slot counted from 0, so the first support slot sends 0.
    bundle->setValue("teamIndex", index - 1);
    core::callIfSet(teamServices().showPopup, "panels/partner/PartnerChangePopup", bundle);
}

// Redraws the existing slots and sections in place; nothing is created here. Slots are numbered
// from 1 and sections from 0.
void HeroSupportPopup::onSupportTeamChanged() {
    for (size_t k = 0; k < mSupports.size(); ++k)
        if (mSupports[k]) mSupports[k]->onSetHeroCard(static_cast<int>(k) + 1, MyTeamProto::ProtoType::support);
    for (size_t t = 0; t < mJoinInfos.size(); ++t)
        if (mJoinInfos[t]) mJoinInfos[t]->RefresContent(static_cast<int>(t));
}

bool HeroSupportPopup::onBackKey() {
    onClickBack();
    return true;
}

// The frame's close button and the back key both end here.
void HeroSupportPopup::onClickBack() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::team
