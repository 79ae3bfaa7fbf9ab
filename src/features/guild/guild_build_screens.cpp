/*
 * Runs two guild popups, each from its own editable copy of a server reply. initialize takes the
 * copy out of the bundle, refresh turns it into label texts and button states, and a later reply
 * changes one number in the copy and calls refresh again, so the screen follows the replies and
 * not the clicks. In the build popup a click goes from the row through its onBuild callback to the
 * popup, which sends the request. bindWidgets has to run before bindEvents, because the handlers
 * are attached to the objects it finds.
 */
#include "features/guild/guild_build_screens.h"

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/guild/guild_manage_rules.h"
#include "features/guild/guild_paths.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_screen_kit.h"
#include "features/items/items_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "net/net_manager.h"
#include "protocol/module_guild.pb.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::guild {

using namespace guild_kit;
using core::LanguageUtil;
namespace mg = module_guild;

// ---- a build row ----

void GuildBuildItem::start() {
    // onBuild is read at click time, so the popup may set it after this has run. mBuildType is -1
    // until SetData, and a click before then does nothing; 0 passes as a type.
    onChildClick(gameObject(), "ButtonBuild", m_subs, [this] {
        if (mBuildType >= 0 && onBuild) onBuild(mBuildType);
    });
}

// Both gains are kept in fields because PlayEffect shows them again after a build. Activating the
// row comes last and undoes the hiding done in GuildBuildPopup::initialize.
void GuildBuildItem::SetData(const mg::PBGuildBuild& build) {
    mBuildType = build.build_type();
    mContributionNum = build.role_get_contribution();
    mMateralNum = build.guild_get_materials();
    childText(gameObject(), "Cost", std::to_string(build.need_money()));
    childText(gameObject(), "Gain1", LanguageUtil::Get("Guild_Build_Contribution", {std::to_string(mContributionNum)}));
    childText(gameObject(), "Gain2", LanguageUtil::Get("Guild_Build_Contribution_", {std::to_string(mMateralNum)}));
    gameObject()->setActive(true);
}

void GuildBuildItem::SetButtonEnable(bool flag) {
    if (auto* b = findChildComponent<gui::UIButton>(gameObject(), "ButtonBuild"))
        b->setIsEnabled(flag);
}

// The const_cast only lets a const method reach the child lookup; nothing is changed through it. A
// row without the button reports false.
bool GuildBuildItem::buttonEnabled() const {
    auto* b = findChildComponent<gui::UIButton>(const_cast<GuildBuildItem*>(this)->gameObject(),
                                                "ButtonBuild");
    return b && b->isEnabled();
}

void GuildBuildItem::PlayEffect() {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(8086);
    // Materials go in first and contribution second, so the placeholders of the text have to keep
    // that order.
    toast(LanguageUtil::Get("Guild_Build_Get_Contribution", {std::to_string(mMateralNum), std::to_string(mContributionNum)}));
    // Counts the calls, not the effects shown: it goes up even when no effect object can be made
    // below.
    ++m_effects;
    // One effect object per row, replayed: a new instance per build would pile up.
    if (m_effect) {
        m_effect->setActive(false);
        m_effect->setActive(true);
        return;
    }
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    // A failed lookup leaves m_effect empty, so the next build on this row tries again.
    auto record = effects ? effects->getEffect(kEffectId) : nullptr;
    if (!record) {
        engine::Log::error("can not find the effect from config");
        return;
    }
    if (!engine::Templates::exists(record->effecturl())) {
        engine::Log::error("can not find the effect");
        return;
    }
    // Without an EffectAnchor child the effect hangs on the row itself. Its local position, scale
    // and angles are then reset, so values stored in the template do not shift it.
    engine::GameObject* anchor = findChild(gameObject(), "EffectAnchor");
    engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), anchor ? anchor : gameObject());
    if (!effect) return;
    effect->transform().setLocalPosition({0, 0, 0});
    effect->transform().setLocalScale({1, 1, 1});
    effect->transform().setLocalEulerAngles({0, 0, 0});
    m_effect = engine::Ref<engine::GameObject>(effect);
}

// ---- the build popup ----

GuildBuildPopup::GuildBuildPopup()
    : m_guard({core::MsgID::GUILD_BUILD_RES}, net::NetManager::waitTimeOut(), "guild build") {}

void GuildBuildPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBuildPopup::bindWidgets() {
    m_silver = bind<GuildBuildItem>("Silver");
    m_gold = bind<GuildBuildItem>("Gold");
    m_count = bind<gui::UILabel>("Count");
    m_close = bindObject("ButtonClose");
}

void GuildBuildPopup::bindEvents() {
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    engine::Ref<GuildBuildPopup> self(this);
    // The callback tests self before it touches the popup. m_buildsLeft is 0 until a refresh has
    // run with data, so a click before that sends nothing.
    for (GuildBuildItem* row : {m_silver.get(), m_gold.get()})
        if (row) row->onBuild = [self](int type) {
            // Paid: one build at a time until its reply or a refusal.
            if (self && self->m_buildsLeft > 0) self->m_guard.send([type] { GuildRequests::GuildBuildReq(type); });
        };
    // The reply brings the new running count, which replaces the old one and is not added to it.
    // The count has to be stored before refresh, which works out the builds left from it.
    subscribe(core::MsgID::GUILD_BUILD_RES, [this](int32_t, const core::BundlePtr& b) {
        auto res = b && b->contains(guild::kRes) ? b->getValue<std::shared_ptr<const mg::PBMsgGuildBuildRes>>(guild::kRes)
                                                 : nullptr;
        if (!res) {
            engine::Log::error("bundle has some error");
            return;
        }
        if (mGuildBuild) mGuildBuild->set_cur_build_num(res->cur_guild_num());
        // The reply names the build type, so only a row holding that type plays its effect and
        // announces its gains.
        for (GuildBuildItem* row : {m_silver.get(), m_gold.get()})
            if (row && row->buildType() == res->build_type()) row->PlayEffect();
        refresh();
    });
}

bool GuildBuildPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildBuildPopup::initialize(const core::BundlePtr& bundle) {
    childText(gameObject(), "Title", LanguageUtil::Get("Guild_Member_Build"));
    // Both rows are hidden first, so a bundle without usable offers leaves an empty popup and not
    // rows with template texts.
    for (GuildBuildItem* row : {m_silver.get(), m_gold.get()})
        if (row) row->gameObject()->setActive(false);
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgEnterGuildBuildRes>>(guild::kRes) : nullptr;
    const GuildBuildRules::Offers offers = res ? GuildBuildRules::OffersOf(*res) : GuildBuildRules::Offers{};
    // Offers made without a reply must fail valid(), because *res is read right below.
    if (!offers.valid()) {
        engine::Log::error("Holy Shit.");
        return;
    }
    // The message in the bundle is const and may have other holders. The popup copies it so that
    // it can write the new build count after each reply.
    mGuildBuild = std::make_shared<mg::PBMsgEnterGuildBuildRes>(*res);
    if (m_silver) m_silver->SetData(*offers.silver);
    if (m_gold) m_gold->SetData(*offers.gold);
}

// Does nothing until initialize has stored a reply. Both rows draw on the same number of builds
// left, so their buttons switch on and off together.
void GuildBuildPopup::refresh() {
    if (!mGuildBuild) return;
    m_buildsLeft = GuildBuildRules::BuildsLeft(mGuildBuild->total_build_num(), mGuildBuild->cur_build_num());
    setText(m_count, LanguageUtil::Get("Common_Num1OfNum2_C", {std::to_string(m_buildsLeft),
                                                               std::to_string(mGuildBuild->total_build_num())}));
    for (GuildBuildItem* row : {m_silver.get(), m_gold.get()})
        if (row) row->SetButtonEnable(m_buildsLeft > 0);
}

// ---- the study popup ----

void GuildStudyPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildStudyPopup::bindWidgets() {
    m_left = bind<gui::UILabel>("Left");
    m_exp = bind<gui::UILabel>("Exp");
    m_silver = bind<gui::UILabel>("Silver");
    m_study = bindObject("ButtonStudy");
    m_collect = bindObject("ButtonCollect");
    m_close = bindObject("ButtonClose");
}

void GuildStudyPopup::bindEvents() {
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    // Tests only that there is experience to gain; the limit on studies is kept by refresh, which
    // disables the button when none are left.
    onClick(m_study.get(), [this] {
        if (mGuildStudy && mGuildStudy->student_get_role_exp() > 0) GuildRequests::GuildStudyReq();
    });
    onClick(m_collect.get(), [this] {
        if (mGuildStudy && mGuildStudy->master_get_silver() > 0) GuildRequests::GetStudyAwardReq();
    });
    // Only the study count is taken into the copy. The experience in the toast comes from this
    // reply, while the label keeps the value from the enter reply.
    subscribe(core::MsgID::GUILD_STUDY_RES, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGuildStudyRes>>(guild::kRes) : nullptr;
        if (!res || !mGuildStudy) return;
        mGuildStudy->set_cur_study_num(res->cur_study_num());
        refresh();
        // The level check is an optional hook, so it is tested before the call. It runs here
        // because a study has just given the role experience.
        if (items::itemsServices().checkLevelUp) items::itemsServices().checkLevelUp(0, 0);
        toast(LanguageUtil::Get("Guild_Study_Role_Exp", {std::to_string(res->student_get_role_exp())}));
    });
    // The waiting silver is lowered by what the server says was collected, not set to zero
    // outright. refresh then hides the collect button if nothing is left.
    subscribe(core::MsgID::GUILD_GET_STUDY_AWARD_RES, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGetStudyAwardRes>>(guild::kRes) : nullptr;
        if (!res || !mGuildStudy) return;
        mGuildStudy->set_master_get_silver(
            GuildBuildRules::SilverAfterCollect(mGuildStudy->master_get_silver(), res->get_silver()));
        refresh();
        toast(LanguageUtil::Get("Guild_Study_Gain_Silver", {std::to_string(res->get_silver())}));
    });
}

bool GuildStudyPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

// On a missing reply mGuildStudy is left as it was. While it is null, refresh, both request
// buttons and both reply handlers do nothing, and waitingSilver gives 0.
void GuildStudyPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle && bundle->contains(guild::kRes)
                   ? bundle->getValue<std::shared_ptr<const mg::PBMsgEnterGuildStudyRes>>(guild::kRes)
                   : nullptr;
    if (!res) {
        engine::Log::error("GuildStudyPopup : bundle error!");
        return;
    }
    mGuildStudy = std::make_shared<mg::PBMsgEnterGuildStudyRes>(*res);
}

int64_t GuildStudyPopup::waitingSilver() const { return mGuildStudy ? mGuildStudy->master_get_silver() : 0; }

void GuildStudyPopup::refresh() {
    if (!mGuildStudy) return;
    // With a total of 3 and 1 study done, left is 2, the label is given 2 and 3, and the study
    // button is enabled. At 3 done, left is 0 and the button is disabled.
    const int left = mGuildStudy->total_study_num() - mGuildStudy->cur_study_num();
    setText(m_left, LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(left), std::to_string(mGuildStudy->total_study_num())}));
    setText(m_exp, std::to_string(mGuildStudy->student_get_role_exp()));
    setText(m_silver, std::to_string(mGuildStudy->master_get_silver()));
    setShown(m_collect, mGuildStudy->master_get_silver() > 0);
    if (auto* b = m_study ? m_study->getComponent<gui::UIButton>() : nullptr) b->setIsEnabled(left > 0);
}

// Each type is registered under the string given here, so a renamed class needs its string kept in
// step with whatever looks it up.
void registerGuildBuildComponents() {
    engine::ComponentTypes::add<GuildBuildItem>("GuildBuildItem");
    engine::ComponentTypes::add<GuildBuildPopup>("GuildBuildPopup");
    engine::ComponentTypes::add<GuildStudyPopup>("GuildStudyPopup");
}

}  // namespace features::guild
