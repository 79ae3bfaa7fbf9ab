/*
 * Fills the hero and training tabs of the team popup for one team position and routes their
 * buttons to popups, toasts and server requests. A tab's InitInfos turns the team position into a
 * pack position, reads the hero from the player data and passes the details to labels, cards and
 * slots. Later messages repeat parts of that fill from the stored position, so InitInfos has to
 * run before the buttons or messages have a hero to work on. Screens and toasts go through the
 * team services, and deferred callbacks hold a Ref that is tested before use.
 */
#include "features/team/team_tab_views.h"

#include "app/game_status.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/heroes/hero_join_lists.h"
#include "features/heroes/hero_requests.h"
#include "features/items/hero_picture.h"
#include "features/items/item_card.h"
#include "features/items/pack_data.h"
#include "features/shop/shop_requests.h"
#include "features/team/team_services.h"
#include "features/wardrobe/pets.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

namespace {

constexpr double kLongToast = 0.8;
constexpr double kShortToast = 0.6;
constexpr int kFashionDepth = 8;
constexpr int kPetCardDepth = 5;
constexpr int kTaskMainTab = 1;  // the task popup's main-task tab
constexpr int kPetListTab = 1;   // the pet change popup's pet list

// Without the unlock table the default required level applies, so callers get a level in either
// case.
int unlockLevel(std::string_view key) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return table ? table->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

core::BundlePtr teamPosBundle(int teamPos) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", teamPos);
    return bundle;
}

// Goes through the service slot rather than straight to the panel manager, so a replaced slot sees
// the path and bundle of the routes in this file.
void show(const std::string& path, core::BundlePtr bundle = nullptr) {
    core::callIfSet(teamServices().showPopup, path, std::move(bundle));
}

void toast(const std::string& text, double seconds) {
    core::callIfSet(teamServices().showToast, text, seconds);
}

template <typename F>
void click(engine::Subscriptions& subs, const engine::Ref<engine::GameObject>& button,
           engine::Behaviour* owner, F fn) {
    // A button that is not wired in the template is skipped, and the rest of the view keeps
    // working.
    if (!button) return;
    subs += gui::UIEventListener::Get(*button)->subscribeClick([fn](engine::GameObject&) { fn(); },
                                                               owner);
}

}  // namespace

// ---- TpInfoPet ----

void TpInfoPet::describe(engine::Fields& f) {
    f.ref("mTransLevelBg", &TpInfoPet::mTransLevelBg)
        .ref("mLabelLevel", &TpInfoPet::mLabelLevel)
        .ref("mLabelUnLockLevel", &TpInfoPet::mLabelUnLockLevel)
        .ref("mAdd", &TpInfoPet::mAdd)
        .ref("mTransform", &TpInfoPet::mTransform);
}

void TpInfoPet::start() {
    // The handler keeps a Ref and tests it, so a click that arrives after the component is gone
    // does nothing.
    engine::Ref<TpInfoPet> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClickPet();
        },
        this);
}

// The first call creates the card and leaves the fill to a delayed call. Later calls find the card
// and fill at once. If the card could not be created, the labels are still filled after the delay
// and the next call tries to create it again.
void TpInfoPet::onRefreshPetInfo(int teamPos) {
    mTeamPos = teamPos;
    unLockLevel = unlockLevel("Pet_Unlock");
    if (mPetCard) {
        onDelayForLoadTex();
        return;
    }
    if (heroes::HeroCard* card =
            heroes::HeroCard::createHeroCard(heroes::HeroCard::CardSize::Small)) {
        // Without a wired parent the card hangs under this component's own transform. It takes
        // over the parent's layer so that it is drawn with it.
        engine::Transform* parent = mTransform ? mTransform.get() : &transform();
        card->transform().setParent(parent, false);
        card->transform().setLocalPosition({0, 0, 0});
        card->transform().setLocalScale({1, 1, 1});
        card->gameObject()->setLayer(parent->gameObject()->layer());
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kPetCardDepth);
        mPetCard = card;
    }
    engine::Ref<TpInfoPet> self(this);
    // The delayed fill reads mTeamPos when it runs, so a position set in the meantime is the one
    // shown.
    invoke("onDelayForLoadTex", kLoadDelay, [self] {
        if (self) self->onDelayForLoadTex();
    });
}

// Puts the slot into one of three states: a pet is there and is shown with its level; no pet is
// there but the player may choose one, so the plus sign shows; or the slot is locked and shows a
// grey placeholder with the unlock level. onClickPet relies on the mPet and mCanSelectPet left
// behind here.
void TpInfoPet::onDelayForLoadTex() {
    // The choosable state below hides the card by scaling it to 0, so the scale and the plus sign
    // are reset before a state is picked.
    if (mPetCard) mPetCard->transform().setLocalScale({1, 1, 1});
    if (mAdd) mAdd->setActive(false);
    mPet = wardrobe::Pets::getPetHeroByTeamPos(mTeamPos);
    const int playerLevel = app::PlayerData::Instance().level;
    if (mPet != nullptr) {
        if (mLabelUnLockLevel) mLabelUnLockLevel->gameObject()->setActive(false);
        if (mPetCard) {
            mPetCard->heroId(mPet->hero().base_info().hero_id());
            mPetCard->isGray(false);
        }
        if (mTransLevelBg) mTransLevelBg->setLocalScale({1, 1, 1});
        ui::setText(mLabelLevel, std::to_string(mPet->hero().base_info().hero_level()));
        // With a pet in place this flag has no effect on clicks, because onClickPet tests mPet
        // first.
        mCanSelectPet = false;
        return;
    }
    // From here on there is no pet. The locked look is set up first and partly undone below if the
    // player's level is high enough.
    if (mTransLevelBg) mTransLevelBg->setLocalScale({0, 0, 0});
    if (mLabelUnLockLevel) {
        mLabelUnLockLevel->gameObject()->setActive(true);
        mLabelUnLockLevel->setText(core::LanguageUtil::Get("HeroDetail_Fate", {std::to_string(unLockLevel)}));
    }
    if (mPetCard) {
        mPetCard->heroId(kPlaceholderHero);
        mPetCard->isGray(true);
    }
    // The unlock level itself is enough: with an unlock level of 30, a player at 30 may choose and
    // one at 29 may not.
    mCanSelectPet = playerLevel >= unLockLevel;
    if (mCanSelectPet) {
        if (mLabelUnLockLevel) mLabelUnLockLevel->gameObject()->setActive(false);
        if (mAdd) mAdd->setActive(true);
        if (mPetCard) mPetCard->transform().setLocalScale({0, 0, 0});
    }
}

// The order of the tests decides the route: a pet in the slot opens its details, a locked slot
// gives a toast, a player without pets is sent to the main tasks, and otherwise the pet list opens
// for this position.
void TpInfoPet::onClickPet() {
    if (mPet != nullptr) {
        show("panels/PetDetailPopup", teamPosBundle(mTeamPos));
        return;
    }
    if (!mCanSelectPet) {
        toast(core::LanguageUtil::Get("PetChangeTip_HaveNull"), kLongToast);
        return;
    }
    if (wardrobe::Pets::GetPetInfos().empty()) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("tabIndex", kTaskMainTab);
        show("panels/TaskPopup", bundle);
        return;
    }
    core::BundlePtr bundle = teamPosBundle(mTeamPos);
    bundle->setValue("index", kPetListTab);
    show("panels/PetChangePopup", bundle);
}

// ---- TpInfos ----

void TpInfos::describe(engine::Fields& f) {
    // The base class adds its own fields first, then this view adds its own to the same
    // description.
    HeroTeamBase::describe(f);
    f.ref("mTpPanel", &TpInfos::mTpPanel)
        .ref("mTpDragPanel", &TpInfos::mTpDragPanel)
        .ref("mTransDragRoot", &TpInfos::mTransDragRoot)
        .ref("mLabelBattle", &TpInfos::mLabelBattle)
        .ref("mLabelBlood", &TpInfos::mLabelBlood)
        .ref("mLabelAtcType", &TpInfos::mLabelAtcType)
        .ref("mLabelAtc", &TpInfos::mLabelAtc)
        .ref("mLabelwDef", &TpInfos::mLabelwDef)
        .ref("mLabelfDef", &TpInfos::mLabelfDef)
        .ref("mLabelZz", &TpInfos::mLabelZz)
        .ref("mLabelCommonTitle", &TpInfos::mLabelCommonTitle)
        .ref("mLabelCommonDes", &TpInfos::mLabelCommonDes)
        .ref("mLabelSpeTitle", &TpInfos::mLabelSpeTitle)
        .ref("mLabelSpeDes", &TpInfos::mLabelSpeDes)
        .ref("mTexCommon", &TpInfos::mTexCommon)
        .ref("mTexSpecil", &TpInfos::mTexSpecil)
        .ref("mTransTalent", &TpInfos::mTransTalent)
        .ref("mTeamTalent", &TpInfos::mTeamTalent)
        .ref("mTeamJoins", &TpInfos::mTeamJoins)
        .refs("mGoRedDots", &TpInfos::mGoRedDots)
        .ref("mPetInfo", &TpInfos::mPetInfo)
        .ref("mFashionRoot", &TpInfos::mFashionRoot)
        .ref("mBtnUp", &TpInfos::mBtnUp)
        .ref("mBtnEvo", &TpInfos::mBtnEvo)
        .ref("mBtnChange", &TpInfos::mBtnChange)
        .ref("mBtnBuZhen", &TpInfos::mBtnBuZhen)
        .ref("mBtnTrain", &TpInfos::mBtnTrain)
        .ref("mBtnEquipUp", &TpInfos::mBtnEquipUp)
        .ref("mBtnResonate", &TpInfos::mBtnResonate)
        .ref("mBtnHeros", &TpInfos::mBtnHeros);
}

// Wires the buttons, subscribes to pet changes and reads the training level. A button missing from
// the template is passed over by click(), so the view can be used with part of its buttons.
void TpInfos::start() {
    click(m_subs, mBtnUp, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onHeroUpgrade(); });
    click(m_subs, mBtnEvo, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onHeroEvolution(); });
    click(m_subs, mBtnBuZhen, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickBuZhen(); });
    click(m_subs, mBtnChange, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickChange(); });
    click(m_subs, mBtnTrain, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickTrain(); });
    click(m_subs, mFashionRoot, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickFashion(); });
    click(m_subs, mBtnEquipUp, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickUp(); });
    click(m_subs, mBtnResonate, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickResonate(); });
    click(m_subs, mBtnHeros, this, [self = engine::Ref<TpInfos>(this)] { if (self) self->onClickHeros(); });
    engine::Ref<TpInfos> self(this);
    // Kept while the view manager hides the view, so a pet change still refreshes the slot.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::PET_CHANGE_NOTIFY,
        [self](int32_t, const core::BundlePtr&) {
            if (self && self->mPetInfo) self->mPetInfo->onRefreshPetInfo(self->mTeamPos);
        },
        this, "TpInfos");
    // Read once here and compared with the player's level in onClickTrain.
    mTrainLevel = unlockLevel("HERO_TRAIN_LEVEL");
}

// Gives back the two skill icons whose paths showSkillPart recorded. An empty path means nothing
// is held. The atlas is tested first because it may already be gone when the view is destroyed,
// and asking for its instance then must be avoided.
void TpInfos::onDestroy() {
    if (!assets::IconAtlas::isInstance()) return;
    if (!mIconPath1.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath1);
    if (!mIconPath2.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath2);
}

// The content panel goes one above the popup and the drag panel one above that: a main depth of 10
// gives 11 and 12.
void TpInfos::setDepth(int mainDepth) {
    if (mTpPanel) mTpPanel->setDepth(mainDepth + 1);
    if (mTpDragPanel) mTpDragPanel->setDepth(mainDepth + 2);
}

// Shows a team position from scratch: the pack position is looked up first, because onDetailInfos
// reads the hero through mPackPos.
void TpInfos::InitInfos(int teamPos) {
    // The comparison needs the old mTeamPos, so it comes before the assignment. A refresh of the
    // same position leaves the dragged content where the player put it; a change of position
    // returns it to mStartPos.
    if (teamPos != mTeamPos && mTransDragRoot) mTransDragRoot->setLocalPosition(mStartPos);
    mTeamPos = teamPos;
    const app::PlayerData& player = app::PlayerData::Instance();
    // Without a main team the pack position is -1.
    mPackPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    onDetailInfos();
    if (mPetInfo) {
        mPetInfo->gameObject()->setActive(true);
        mPetInfo->onRefreshPetInfo(mTeamPos);
    }
    if (mFashionRoot) {
        // The wardrobe card belongs to team position 0 and is hidden for the others. It is created
        // the first time that position is shown and reused afterwards; if creation fails, the next
        // visit tries again.
        const bool role = mTeamPos == 0;
        mFashionRoot->setActive(role);
        if (role && !fashionCard) {
            if (ui::CardBase* card = ui::CardCreater::CreateCard(kFashionCardItem, kFashionCardItem, 2)) {
                card->transform().setParent(&mFashionRoot->transform(), false);
                card->transform().setLocalPosition({0, 0, 0});
                card->transform().setLocalScale({1, 1, 1});
                card->gameObject()->setLayer(mFashionRoot->layer());
                ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kFashionDepth);
                fashionCard = card;
            }
        }
    }
}

// Fills labels, talents, bonds and skills from the hero at mPackPos. When the hero or its table
// record is missing it returns before touching anything, so the earlier content stays on screen.
void TpInfos::onDetailInfos() {
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(mPackPos);
    if (hero == nullptr) return;
    const int heroId = hero->base_info().hero_id();
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) return;
    const module_hero::PBHeroFightInfo& fight = hero->fight_info();
    ui::setText(mLabelBattle, std::to_string(fight.power()));
    ui::setText(mLabelBlood, std::to_string(fight.hp()));
    ui::setText(mLabelAtc, std::to_string(fight.atk()));
    ui::setText(mLabelwDef, std::to_string(fight.wuli_def()));
    ui::setText(mLabelfDef, std::to_string(fight.fashu_def()));
    // An atkType of 1 takes the first text; other values take the second.
    ui::setText(mLabelAtcType, core::LanguageUtil::Get(record->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    ui::setText(mLabelZz, std::to_string(record->aptitude));
    if (mTeamTalent) {
        // The height returned here is what places the bonds below, so the talents have to be
        // filled first.
        const float height = mTeamTalent->SetTalentDetails(record->seriesId, record->evolution);
        if (mTeamJoins && mTransTalent) {
            // The bonds follow the talents.
            engine::Vec3 at = mTeamJoins->transform().localPosition();
            // With the talent block at y -200 and a height of 120, the bonds go to -200 - 120 + 45
            // = -275. The x and z of the bonds are kept.
            at.y = mTransTalent->localPosition().y - height + 45;
            mTeamJoins->transform().setLocalPosition(at);
        }
    }
    if (mTeamJoins) {
        // A hero with player-defined bonds is shown from that bond data. Without them the other
        // overload is used, which gets the hero id and the pack position instead.
        if (hero->has_luck_info() && hero->luck_info().card_luck_size() > 0) {
            mTeamJoins->SetContent(hero->luck_info(), heroId);
        } else {
            mTeamJoins->SetContent(heroId, mPackPos);
        }
    }
    // There is room for two skills, so further ids are ignored. A hero with a single skill leaves
    // the second part as it was.
    for (size_t i = 0; i < record->skillIds.size() && i < 2; ++i)
        SetSkillContent(record->skillIds[i], static_cast<int>(i));
}

// Index 0 selects the common widgets and other values the special ones. The icon path is passed by
// reference, so showSkillPart can record there what onDestroy has to release.
void TpInfos::SetSkillContent(int skillId, int index) {
    const bool first = index == 0;
    showSkillPart(skillId, !first, first ? mLabelCommonTitle : mLabelSpeTitle,
                  first ? mLabelCommonDes : mLabelSpeDes, first ? mTexCommon : mTexSpecil,
                  first ? mIconPath1 : mIconPath2);
}

// Shows one skill and swaps its icon. heldIcon is both input and output: it names the atlas item
// held for this part so far and afterwards the new one, or is empty if none was obtained. The
// caller keeps it between calls, with a separate string for each part. An unknown skill id changes
// nothing, including the held icon.
void showSkillPart(int skillId, bool second, const engine::Ref<gui::UILabel>& title,
                   const engine::Ref<gui::UILabel>& desc, const engine::Ref<gui::UITexture>& icon,
                   std::string& heldIcon) {
    auto skills = config::ProtoManager::Instance().getProto<app::hero_data::SkillDescConfig>();
    auto skill = skills ? skills->getSkill(skillId) : nullptr;
    if (!skill) return;
    std::string suffix;
    switch (skill->skillType) {
        case 1: suffix = core::LanguageUtil::Get("SKILL_PUTONG"); break;
        case 2: suffix = core::LanguageUtil::Get("SKILL_JINNEG"); break;
        case 3: suffix = core::LanguageUtil::Get("SKILL_NUQI"); break;
        // An unknown type is logged, and the skill is still shown, just without a suffix after its
        // name.
        default:
            engine::Log::error("skill_desc_config skill type error, skillId " + std::to_string(skillId));
            break;
    }
    auto fetchIcon = [&] {
        if (!assets::IconAtlas::isInstance()) return;
        assets::IconAtlas& atlas = assets::IconAtlas::Instance();
        // The old item is released before the new one is fetched. The path is cleared at once, so
        // that a failed fetch does not leave a path that would be released a second time.
        if (!heldIcon.empty()) atlas.releaseItem(heldIcon);
        heldIcon.clear();
        std::shared_ptr<engine::Material> material;
        engine::Rect uv;
        if (atlas.getItem(skill->skillIcon, material, uv) && icon) {
            icon->setMaterial(material);
            icon->setUvRect(uv);
            heldIcon = skill->skillIcon;
        }
    };
    if (second) fetchIcon();  // the second skill's icon comes before its labels
    ui::setText(title, skill->skillName + suffix);
    ui::setText(desc, skill->skillDesc);
    if (!second) fetchIcon();
}

// Sets the dots on the upgrade and evolution buttons from the position's record. A key that is
// absent counts as false and hides the dot, and the size tests allow for a template with fewer
// than two dots.
void TpInfos::onRefreshStatus(const TeamPosStatus& status) {
    auto flag = [&status](const char* key) {
        auto it = status.mDicHeroInfos.find(key);
        return it != status.mDicHeroInfos.end() && it->second;
    };
    if (mGoRedDots.size() > 0 && mGoRedDots[0]) mGoRedDots[0]->setActive(flag("canUp"));
    if (mGoRedDots.size() > 1 && mGoRedDots[1]) mGoRedDots[1]->setActive(flag("canEvo"));
}

void TpInfos::onHeroUpgrade() {
    show("panels/HeroUpPopup", teamPosBundle(mTeamPos));
}

void TpInfos::onHeroEvolution() {
    // A running guide is told to go on before the popup opens. An empty isGuiding slot counts as
    // no guide.
    if (teamServices().isGuiding && teamServices().isGuiding())
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    show("panels/HeroEvolutionPopup", teamPosBundle(mTeamPos));
}

void TpInfos::onClickBuZhen() {
    if (teamServices().isGuiding && teamServices().isGuiding())
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    show("panels/BuZhenPopup");
}

void TpInfos::onClickChange() {
    // Team position 0 cannot be exchanged, so the click ends in a toast; the other positions go on
    // to the partner list.
    if (mTeamPos == 0) {
        toast(core::LanguageUtil::Get("HeroTeamPopup_canChange"), kLongToast);
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("hero", 1);  // HeroStatus Team
    bundle->setValue("teamIndex", mTeamPos);
    show("panels/partner/PartnerChangePopup", bundle);
}

void TpInfos::onClickTrain() {
    // Reaching the training level is enough: with mTrainLevel at 20, a player at 19 gets the toast
    // and one at 20 sends the request.
    if (app::PlayerData::Instance().level < mTrainLevel) {
        toast(core::LanguageUtil::Get("HeroTrainPopup_TrainLevelTip", {std::to_string(mTrainLevel)}),
              kLongToast);
        return;
    }
    heroes::HeroRequests::EnterHeroTrain(mTeamPos);
}

void TpInfos::onClickFashion() {
    core::callIfSet(teamServices().changePanel, "panels/FashionPanel", core::BundlePtr());
}

// Answers -1 when nothing is worn, 1 when at least one worn piece has a props_param1 below the
// player's level, and 0 when none has. For a player at level 40, pieces at 40 and 38 give 1, while
// 40 and 40 give 0. onClickUp picks its request or its toast by the sign.
int TpInfos::onCheckCanUp() const {
    const std::vector<int> worn = teamServices().wornEquipment ? teamServices().wornEquipment(mTeamPos)
                                                               : std::vector<int>{};
    if (worn.empty()) return -1;
    const int playerLevel = app::PlayerData::Instance().level;
    for (int bagPos : worn) {
        items::GridPtr grid = items::PackData::Instance().GetPropByPos(bagPos);
        // A bag position without a grid is passed over; if that leaves nothing to compare, the
        // answer is 0 and not -1.
        if (grid && grid->props().props_info().props_param1() < playerLevel) return 1;
    }
    return 0;
}

// One upgradable piece is enough to send the request, which covers the team position as a whole
// and goes through m_upGuard. Otherwise the toast tells an empty set from one that is already at
// the top.
void TpInfos::onClickUp() {
    const int check = onCheckCanUp();
    if (check > 0) {
        heroes::HeroRequests::EquipUpAll(mTeamPos, m_upGuard);
        return;
    }
    toast(core::LanguageUtil::Get(check < 0 ? "Equip_Have_Null" : "Equip_Up_Top"), kShortToast);
}

void TpInfos::onClickResonate() {
    // Just the number of worn pieces counts here; their levels play no part. An empty slot
    // function counts as nothing worn.
    const size_t worn = teamServices().wornEquipment ? teamServices().wornEquipment(mTeamPos).size() : 0;
    if (static_cast<int>(worn) >= kResonateMinWorn) {
        show("panels/EquipResonatePopup", teamPosBundle(mTeamPos));
        return;
    }
    toast(core::LanguageUtil::Get("Equip_Unhave_All"), kShortToast);
}

void TpInfos::onClickHeros() {
    show("panels/partner/PartnerPopup");
}


// ---- TpTrainEquip ----

void TpTrainEquip::describe(engine::Fields& f) {
    f.ref("mLabelLock", &TpTrainEquip::mLabelLock)
        .ref("mGoLock", &TpTrainEquip::mGoLock)
        .ref("mGoPlus", &TpTrainEquip::mGoPlus)
        .ref("mGoCompose", &TpTrainEquip::mGoCompose);
}

void TpTrainEquip::start() {
    engine::Ref<TpTrainEquip> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClick();
        },
        this);
}

// Stores the slot's data and redraws it. A lockLevel above 0 locks the slot and is also the level
// named in its label; TpTrain passes -1 for an open slot, which clears the label. The fields must
// be set before refresh(), which takes no arguments and reads them.
void TpTrainEquip::onInitInfos(int index, int itemId, int isWear, int packPos, int lockLevel) {
    mIndex = index;
    mItemId = itemId;
    mEquiped = isWear;
    mPackPos = packPos;
    mLockLevel = lockLevel;
    mLocked = lockLevel > 0;
    if (mLabelLock)
        mLabelLock->setText(mLocked ? core::LanguageUtil::Get("HeroTeamPopup_Common_Unlock", {std::to_string(lockLevel)})
                                    : std::string());
    refresh();
}

// Locks the slot without naming a level, for a hero who cannot awaken at all. The item id becomes
// -1 so that the piece of the hero shown before does not linger.
void TpTrainEquip::onInitLock(int index) {
    mIndex = index;
    mItemId = -1;
    mLockLevel = -1;
    mLocked = true;
    if (mLabelLock) mLabelLock->setText(std::string());
    refresh();
}

int TpTrainEquip::cardItemId() const { return mItemCard ? mItemCard->ItemId() : -1; }

// Both saturation switches are turned on before the value is set, so that it covers the frame as
// well as the content. The callers use 0 for grey and 1 for full colour.
void TpTrainEquip::setCardSaturation(float saturation) {
    if (!mItemCard) return;
    mItemCard->frameSaturation = true;
    mItemCard->contentSaturation = true;
    mItemCard->setSaturation(saturation);
}

void TpTrainEquip::refresh() {
    const bool created = !mItemCard;
    if (created) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            card->gameObject()->setParent(gameObject(), false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            mItemCard = card;
        }
    }
    auto showObject = [](const engine::Ref<engine::GameObject>& go, bool shown) {
        if (go) go->setActive(shown);
    };
    engine::Ref<TpTrainEquip> self(this);
    if (mLocked) {
        // Slots count from 1 and mDefineIds from 0, so slot 3 takes mDefineIds[2]. An index
        // outside 1 to 4 is logged and leaves the card's item as it is.
        if (mIndex < 1 || mIndex > 4) {
            engine::Log::error(" index :  " + std::to_string(mIndex));
        } else if (mItemCard) {
            mItemCard->setItemId(mDefineIds[mIndex - 1]);
        }
        showObject(mGoPlus, false);
        showObject(mGoCompose, false);
        // A locked slot counts as not worn, which also makes the saturation set below 0, so the
        // card turns grey.
        mEquiped = 0;
        // mEquiped is read when the callback runs. If the slot has been opened with a worn piece
        // in the meantime, the card is coloured and not greyed.
        invoke(0.1, [self] {
            if (self) self->setCardSaturation(static_cast<float>(self->mEquiped));
        });
        showObject(mGoLock, true);
        return;
    }
    // Ids of 0 and below mean that there is no piece for the slot; they count as 0 without asking
    // the bag.
    const int count = mItemId > 0 ? items::PackData::Instance().GetPropNumById(mItemId, true) : 0;
    // A worn piece needs no mark. One that is in the bag but not worn gets the plus, and for one
    // not in the bag the compose sign shows if the hook is installed and says that it can be made.
    if (mEquiped >= 1) {
        showObject(mGoPlus, false);
        showObject(mGoCompose, false);
    } else if (count >= 1) {
        showObject(mGoPlus, true);
        showObject(mGoCompose, false);
    } else {
        showObject(mGoPlus, false);
        const auto& composable = heroes::heroDotHooks().onCheckZbCombine;
        showObject(mGoCompose, mItemId > 0 && composable && composable(mItemId));
    }
    showObject(mGoLock, false);
    if (mItemCard) {
        mItemCard->gameObject()->transform().setLocalScale({1, 1, 1});
        mItemCard->setItemId(mItemId);
        // Clamped so that a value above 1 still means plain full colour: 0 stays 0, and 1 and 2
        // both give 1.
        setCardSaturation(static_cast<float>(std::min(mEquiped, 1)));
        // A new card draws its picture a moment later: grey or colour it again then.
        if (created)
            invoke(0.05, [self] {
                if (self) self->setCardSaturation(static_cast<float>(std::min(self->mEquiped, 1)));
            });
    }
}

void TpTrainEquip::onClick() {
    // A locked slot has no piece to open, and without a positive pack position there is no hero to
    // wear it.
    if (mLocked || mPackPos <= 0) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("itemId", mItemId);
    bundle->setValue("heroPos", mPackPos);
    bundle->setValue("index", mIndex);
    // Passed on as a bool, whereas the field itself is a number.
    bundle->setValue("equiped", mEquiped > 0);
    show(kPiecePopup, bundle);
}


// ---- TpTrain ----

void TpTrain::describe(engine::Fields& f) {
    HeroTeamBase::describe(f);
    f.refs("_trainEquips", &TpTrain::_trainEquips)
        .ref("_protoEquip", &TpTrain::_protoEquip)
        .ref("_transStarRoot", &TpTrain::_transStarRoot)
        .ref("_spriteFrame", &TpTrain::_spriteFrame)
        .ref("_spriteFill", &TpTrain::_spriteFill)
        .ref("_redDotAwake", &TpTrain::_redDotAwake)
        .ref("_tpPanel", &TpTrain::_tpPanel)
        .ref("_tpDragPanel", &TpTrain::_tpDragPanel)
        .ref("_transRoot", &TpTrain::_transRoot)
        .ref("_btnAwake", &TpTrain::_btnAwake)
        .ref("_btnEquips", &TpTrain::_btnEquips)
        .ref("_btnShop", &TpTrain::_btnShop)
        .ref("_btnCheck", &TpTrain::_btnCheck);
}

// Sizes the star row, wires the buttons, makes the drag copies and subscribes to the two awakening
// messages.
void TpTrain::start() {
    mMaxStar = app::programConfig().HeroAwakenMaxStar;
    // The row moves left by 19.5 for each possible star: with a maximum of 5 it starts at x -97.5.
    // The frame's width grows by mIconWidth per star in the same way.
    if (_transStarRoot) _transStarRoot->setLocalPosition({static_cast<float>(mMaxStar) * -19.5f, -680, 0});
    if (_spriteFrame) _spriteFrame->setWidth(static_cast<int>(static_cast<float>(mMaxStar) * mIconWidth));
    engine::Ref<TpTrain> self(this);
    click(m_subs, _btnAwake, this, [self] { if (self) self->onClickAwake(); });
    click(m_subs, _btnEquips, this, [self] { if (self) self->onClickEquips(); });
    click(m_subs, _btnShop, this, [self] { if (self) self->onClickShop(); });
    click(m_subs, _btnCheck, this, [self] { if (self) self->onClickCheck(); });
    onInitProto();
    // Kept while the view manager hides the view.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::HEROAWAKEN_NOTIFY,
        [self](int32_t, const core::BundlePtr&) {
            // After an awakening the stars and level may differ, so the whole view is filled
            // again. A negative position has no hero to show and is skipped.
            if (self && self->mTeamPos >= 0) self->InitInfos(self->mTeamPos);
        },
        this, "TpTrain");
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::AWKENEQUIP_NOTIFY,
        [self](int32_t, const core::BundlePtr&) {
            // A change of pieces leaves the stars alone, so redrawing the slots is enough.
            // InitEquips fetches the hero again and thus sees the new data.
            if (self && self->hasWakenInfo) self->InitEquips();
        },
        this, "TpTrain");
}

// Makes the drag copies from the prototype, once. It is called from start() and also from the fill
// paths, so the copies exist whichever of them runs first. Without a prototype it returns before
// setting Init, and a later call can still do the work.
void TpTrain::onInitProto() {
    if (Init || !_protoEquip) return;
    Init = true;
    engine::GameObject* proto = _protoEquip->gameObject();
    // The prototype is active while it is copied and is switched off after the loop, so that it
    // does not show beside its copies.
    proto->setActive(true);
    engine::GameObject* parent = _transRoot ? _transRoot->gameObject() : gameObject();
    for (int i = 0; i < kEntries; ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, parent);
        auto* item = copy ? copy->getComponent<TpEquipDragItem>() : nullptr;
        if (item == nullptr) continue;
        // The copies are stacked by mDisHeight: the first sits at y 0, the third at twice that
        // height.
        copy->transform().setLocalPosition({0, static_cast<float>(i) * mDisHeight, 0});
        copy->transform().setLocalScale({1, 1, 1});
        mDragItems.emplace_back(item);
    }
    proto->setActive(false);
}

void TpTrain::setDepth(int mainDepth) {
    if (_tpPanel) _tpPanel->setDepth(mainDepth + 1);
    if (_tpDragPanel) _tpDragPanel->setDepth(mainDepth + 2);
}

// Reads the hero of a team position, keeps the series, level and awakening state that the buttons
// use later, and hands the slots to InitEquips. If the hero or its record is missing, it logs and
// returns with the slots as they were.
void TpTrain::InitInfos(int teamPos) {
    // A negative value means that the level has not been read yet, so the table is asked the first
    // time and not on each fill.
    if (mUnlockLevel < 0) mUnlockLevel = unlockLevel("HERO_AWAKE_LEVEL");
    mTeamPos = teamPos;
    const app::PlayerData& player = app::PlayerData::Instance();
    mPackPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(mPackPos);
    if (hero == nullptr) {
        engine::Log::error(" can not find the hero, heroPos :  " + std::to_string(mPackPos));
        return;
    }
    app::hero_data::HeroConfig::DataPtr record =
        app::hero_data::heroRecord(hero->base_info().hero_id());
    if (!record) {
        engine::Log::error(" can not find heroData , heroId :  " +
                           std::to_string(hero->base_info().hero_id()));
        return;
    }
    mSeriesId = record->seriesId;
    curHeroLevel = hero->base_info().hero_level();
    if (!hero->has_hero_waken()) {
        // With this flag down, onClickCheck and the equipment message do nothing, as the stored
        // star and level would belong to another hero.
        hasWakenInfo = false;
        engine::Log::error(" the wakenInfo is null, heroPos :  " + std::to_string(mPackPos));
        // Without an awakening record the hero cannot awaken: her slots show locked rather than
        // keep the pieces of the hero shown before.
        canWaken = false;
        showLockedSlots();
        return;
    }
    hasWakenInfo = true;
    wakenStar = hero->hero_waken().waken_star();
    wakenLevel = hero->hero_waken().waken_level();
    // The fill uses the same icon width as the frame, so 3 stars cover 3 icons. It is capped at
    // the maximum: 7 stars with a maximum of 5 fill 5 icons and do not run past the frame.
    if (_spriteFill)
        _spriteFill->setWidth(static_cast<int>(static_cast<float>(std::min(wakenStar, mMaxStar)) * mIconWidth));
    InitEquips();
}

// Fills the slots from the hero's current awakening record. It is also called from the equipment
// message, so it fetches the hero again and does not rely on a pointer from InitInfos. The star
// and level in the record pick a table row, and that row gives the item for each slot index.
void TpTrain::InitEquips() {
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(mPackPos);
    if (hero == nullptr || !hero->has_hero_waken()) return;
    const module_hero::PBClientHeroWakenInfo& waken = hero->hero_waken();
    // Stored before anything else is drawn, because heroMayAwaken() decides by it when a button is
    // clicked.
    canWaken = waken.is_can_waken();
    onInitProto();
    const int slots = static_cast<int>(_trainEquips.size());
    if (!canWaken) {
        showLockedSlots();
        return;
    }
    // showLockedSlots() hides the stars, so they have to be shown again when a hero who can awaken
    // follows.
    if (_transStarRoot) _transStarRoot->gameObject()->setActive(true);
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroAwakeConfig>();
    auto awake = table ? table->getHeroAwakeByParm(mSeriesId, waken.waken_star(), waken.waken_level()) : nullptr;
    if (!awake) {
        engine::Log::error("can not find HeroAwakeData, by   SeriesId : " + std::to_string(mSeriesId) +
                           "   star :  " + std::to_string(waken.waken_star()) + "  level :  " +
                           std::to_string(waken.waken_level()));
        return;
    }
    if (!waken.has_waken_pos_list() || waken.waken_pos_list().waken_pos_size() == 0) {
        engine::Log::error(" WakenPos is null   ");
        return;
    }
    // The slots lock by the hero's level, not the player's.
    const int lockLevel = curHeroLevel < mUnlockLevel ? mUnlockLevel : -1;
    for (const module_hero::PBHeroWakenPos& pos : waken.waken_pos_list().waken_pos()) {
        const int index = pos.index();
        // An index outside 1 to the number of slots ends the loop, so the entries after it are not
        // applied either.
        if (index < 1 || index > slots) break;
        auto it = awake->mDicIndexandIds.find(index);
        // A slot index without an item in the row becomes id 0, which the slot treats as having no
        // piece.
        const int itemId = it == awake->mDicIndexandIds.end() ? 0 : it->second;
        if (_trainEquips[index - 1])
            _trainEquips[index - 1]->onInitInfos(index, itemId, pos.is_wear(), mPackPos, lockLevel);
        // The drag copies are matched by the same index and may be fewer than the slots, hence the
        // separate bounds test.
        if (index - 1 < static_cast<int>(mDragItems.size()) && mDragItems[index - 1])
            mDragItems[index - 1]->onInitAdvance(itemId, pos.is_wear(), index, mTeamPos, lockLevel);
    }
}

// Shared by a hero without an awakening record and one whose record says that she cannot awaken.
// The stars are hidden, and both the slots and their drag copies get -1 as the item. It makes the
// copies first, since InitInfos can come here without passing through InitEquips.
void TpTrain::showLockedSlots() {
    onInitProto();
    if (_transStarRoot) _transStarRoot->gameObject()->setActive(false);
    const int slots = static_cast<int>(_trainEquips.size());
    for (int k = 1; k <= slots; ++k) {
        if (_trainEquips[k - 1]) _trainEquips[k - 1]->onInitLock(k);
        if (k - 1 < static_cast<int>(mDragItems.size()) && mDragItems[k - 1])
            mDragItems[k - 1]->onInitAdvance(-1, 0, k, mTeamPos, -1);
    }
}

void TpTrain::onRefreshStatus(const TeamPosStatus& status) {
    // The awakening dot is kept under key 1; without that entry the dot is hidden.
    auto it = status.mDicAdvances.find(1);
    if (_redDotAwake) _redDotAwake->setActive(it != status.mDicAdvances.end() && it->second);
}

// The common gate of the awake, equip and check buttons. It shows the toast for the first test
// that fails, so callers simply return on false. The level compared is the hero's, and reaching
// mUnlockLevel is enough.
bool TpTrain::heroMayAwaken() {
    if (!canWaken) {
        toast(core::LanguageUtil::Get("HeroAwakePopup_notAwakeTip"), kLongToast);
        return false;
    }
    if (curHeroLevel < mUnlockLevel) {
        toast(core::LanguageUtil::Get("HeroTeamPopup_Advance_UnlockLevel", {std::to_string(mUnlockLevel)}),
              kLongToast);
        return false;
    }
    return true;
}

void TpTrain::onClickAwake() {
    if (!heroMayAwaken()) return;
    show("panels/HeroAwakePopup", teamPosBundle(mTeamPos));
}

// Collects the unworn slots whose piece is in the bag and sends them in one request through
// m_wearGuard. With four slots, two worn and one of the other two in the bag, a single pair of
// slot index and item id goes out. When nothing can be sent, allWorn chooses between the toast for
// a full set and the one for missing pieces.
void TpTrain::onClickEquips() {
    if (!heroMayAwaken()) return;
    std::vector<std::pair<int, int>> pieces;
    bool allWorn = true;
    for (const engine::Ref<TpTrainEquip>& slot : _trainEquips) {
        // A slot that is not wired is skipped like a worn one and does not clear allWorn.
        if (!slot || slot->Equiped() >= 1) continue;
        allWorn = false;
        // Counted with worn items included: the server decides which bag item goes where.
        if (items::PackData::Instance().GetPropNumById(slot->itemId(), true) > 0)
            pieces.emplace_back(slot->index(), slot->itemId());
    }
    if (!pieces.empty()) {
        heroes::HeroRequests::AwakenWearAllEquip(mPackPos, pieces, m_wearGuard);
        return;
    }
    toast(core::LanguageUtil::Get(allWorn ? "HeroTeamPopup_Advance_Equipfull"
                                          : "HeroTeamPopup_Advance_EquipEmpty"),
          kLongToast);
}

void TpTrain::onClickShop() {
    // The shop goes by the player's level, whereas the awakening buttons go by the hero's, so one
    // can be open while the other is not.
    if (app::PlayerData::Instance().level < mUnlockLevel) {
        toast(core::LanguageUtil::Get("HeroTeamPopup_Advance_UnlockShop", {std::to_string(mUnlockLevel)}),
              kLongToast);
        return;
    }
    shop::ShopRequests::GemShopReq();
}

void TpTrain::onClickCheck() {
    // The second test gives no toast: without an awakening record there is no star or level to
    // show.
    if (!heroMayAwaken() || !hasWakenInfo) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("seriesId", mSeriesId);
    // These are the values kept by the last InitInfos, not read again from the hero.
    bundle->setValue("star", wakenStar);
    bundle->setValue("level", wakenLevel);
    show("panels/AwakeInfosPopup", bundle);
}

}  // namespace features::team
