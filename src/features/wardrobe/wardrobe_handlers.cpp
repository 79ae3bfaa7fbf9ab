/*
 * Turns the wardrobe's server replies into changes of player state and into messages or panels for
 * the screens. installWardrobeHandlers binds message ids to the static methods of WardrobeReceive.
 * A method first drops a reply that fails DataNullChecker, then updates the pet cache,
 * app::PlayerData or the face list where the reply calls for it, and usually ends by posting a
 * message or opening a panel. State is written before the message goes out, so a listener that
 * reads it back finds the new values. UpdatePlayerFashionsNotify is the exception to the null
 * rule: it posts even without data.
 */
#include "features/wardrobe/wardrobe_handlers.h"

#include <string>
#include <vector>

#include "app/fashion_data/fashion_manager.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/wardrobe/faces.h"
#include "features/wardrobe/pets.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::wardrobe {

namespace mp = module_pet;
namespace mf = module_fashion;
namespace mci = module_change_info;
namespace mc = module_core;

namespace {

// Without a second argument the message goes out with a null bundle, so listeners of payload-free
// messages such as PET_CHANGE_NOTIFY must not expect one.
void post(int id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// Pet replies before the role base reach no cache: logged, and the message still goes out.
Pets* pets(const char* what) {
    // May be null, so callers test the result and skip only the cache step.
    Pets* p = playerPets().get();
    if (p == nullptr) engine::Log::warning(std::string("pets: ") + what + " before the role base");
    return p;
}

// Takes a language key, not display text; the lookup happens here.
void toast(const std::string& key, double seconds) {
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData(core::LanguageUtil::Get(key), static_cast<float>(seconds)), 0);
}

// The lead hero's default fashion: the hero at team index 0, through the hero package.
int leadDefaultFashion() {
    // Read afresh at each call, so a changed line-up is picked up; the result is 0 when no hero
    // stands at index 0.
    app::PlayerData& player = app::PlayerData::Instance();
    const module_hero::PBHero* lead = player.heroAtTeamIndex(0);
    return lead ? app::fashion_data::FashionManager::GetPlayerDefaultFashionId(
                      lead->base_info().hero_id())
                : 0;
}

}  // namespace

// The registrations sit in a callback that receives the manager, so nothing is bound until that
// callback runs. In each Register call the message type, the id and the parameter type of the
// handler have to agree; a new reply needs its line here as well as its method.
void installWardrobeHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Wardrobe, [](net::NetManager& m) {
        using R = WardrobeReceive;
        m.Register<mp::PBMsgPetInfoNotify>(mp::ID_S2C_PET_INFO_NOTIFY, &R::onChangePet);
        m.Register<mp::PBMsgPetEatRes>(mp::ID_S2C_PET_EAT_RES, &R::onEatFinish);
        m.Register<mp::PBMsgEnterPetXiLianRes>(mp::ID_S2C_ENTER_PET_XI_LIAN_RES,
                                               &R::onEnterPetXilianRes);
        m.Register<mp::PBMsgPetXiLianRes>(mp::ID_S2C_PET_XI_LIAN_RES, &R::onPetXilianRes);
        m.Register<mp::PBMsgPetChooseRes>(mp::ID_S2C_CHOOSE_PET_RES, &R::onTeamChangePet);
        m.Register<mp::PBMsgPetEvoInfoRes>(mp::ID_S2C_PET_EVO_INFO_RES, &R::onPetEvoInfo);
        m.Register<mp::PBMsgPetEvoRes>(mp::ID_S2C_PET_EVO_RES, &R::onPetEvo);

        m.Register<mf::PBMsgEnterFashionRes>(mf::ID_S2C_ENTER_FASHION_RES, &R::EnterFashionRes);
        m.Register<mf::PBMsgChangeFashionRes>(mf::ID_S2C_CHANGE_FASHION_RES, &R::ChangeFashionRes);
        m.Register<mf::PBMsgRenewFashionInfoRes>(mf::ID_S2C_RENEW_FASHION_INFO_RES,
                                                 &R::RenewFashionInfoRes);
        m.Register<mf::PBMsgRenewFashionRes>(mf::ID_S2C_RENEW_FASHION_RES, &R::RenewFashionRes);
        m.Register<mf::PBMsgSynHeroFashionRes>(mf::ID_S2C_SYN_HERO_FASHION_RES,
                                               &R::SynHeroFashionRes);
        m.Register<mf::PBMsgHeroFashionNotify>(mf::ID_S2C_HERO_FASHION_NOTIFY,
                                               &R::UpdatePlayerFashionsNotify);

        // Face replies come from two protocol packages: the owned and current faces from
        // module_change_info, the custom portrait from module_core.
        m.Register<mci::PBMsgFaceInfoRes>(mci::ID_S2C_FACE_INFO_RES, &R::onFaceChangeOpen);
        m.Register<mci::PBMsgFaceReplaceRes>(mci::ID_S2C_FACE_REPLACE_RES, &R::onFaceChangeRes);
        m.Register<mci::PBMsgFaceNotify>(mci::ID_S2C_FACE_NOTIFY, &R::onFaceChangeDataNotify);
        m.Register<mci::PBMsgVipFaceUpdateNotify>(mci::ID_S2C_VIP_FACE_UPDATE_NOTIFY,
                                                  &R::onVipFaceChangeDataNotify);
        m.Register<mci::PBMsgCurFaceUpdateNotify>(mci::ID_S2C_CUR_FACE_UPDATE_NOTIFY,
                                                  &R::onFaceUpdate);
        m.Register<mc::PBMsgChangeCustomFaceVersionRes>(mc::ID_CHANGE_CUSTOM_FACE_VERSION_RES,
                                                        &R::onFinishChangeVersion);
        m.Register<mc::PBMsgEnterCustomFaceRes>(mc::ID_S2C_ENTER_CUSTOM_FACE_RES,
                                                &R::onEnterFaceComplete);
        m.Register<mc::PBMsgChangeCustomFaceInfoNotify>(mc::ID_S2C_CHANGE_CUSTOM_FACE_INFO_NOTIFY,
                                                        &R::onResetClearTime);
    });
}

// ---- pets ----

void WardrobeReceive::onChangePet(protocol::MessageId, std::shared_ptr<mp::PBMsgPetInfoNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A missing cache skips the update but not the message below, so screens still hear of the
    // change.
    if (Pets* p = pets("pet notice")) {
        if (p->onChangePets(*res)) {
            // Runs only when onChangePets returns true, and the hook is optional: with none
            // installed the step is skipped.
            if (petHooks().refreshSmithy) petHooks().refreshSmithy();
        }
    }
    post(core::MsgID::PET_CHANGE_NOTIFY);
}

// Works out how much experience the feeding added, updates the cache, then sends both figures to
// the screens. The order is fixed: the gain is measured against the level and experience stored
// before the feed, so it has to be taken before OnEatFinish receives the reply.
void WardrobeReceive::onEatFinish(protocol::MessageId, std::shared_ptr<mp::PBMsgPetEatRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The server sends the pet's new experience total; the gain is what it adds to the stored
    // figure (the whole total when the stored pet is unknown).
    std::int64_t gain = res->exp();
    if (Pets* p = pets("feed reply")) {
        if (const mp::PBPet* pet = p->getPetHero(res->pos())) {
            const auto& base = pet->hero().base_info();
            // At an unchanged level the gain is a plain difference: stored 80, reply 95, gain 15.
            // When the level differs, the stored pet's upgrade_exp is added to make up for the
            // experience used by the level-up: stored 80 with upgrade_exp 100, reply 30, gives 30
            // - 80 + 100 = 50.
            gain = res->pet_level() == base.hero_level() ? res->exp() - base.hero_exp()
                                                         : res->exp() - base.hero_exp() + pet->upgrade_exp();
            // A reply below the stored figure is logged and shown as a gain of 0, so screens never
            // receive a negative gain; the cache still gets the reply.
            if (gain < 0) {
                engine::Log::error("pet feed: experience " + std::to_string(res->exp()) +
                                   " below the stored " + std::to_string(base.hero_exp()));
                gain = 0;
            }
        }
        p->OnEatFinish(*res);
    }
    core::BundlePtr bundle = core::Bundle::create();
    // Both figures are narrowed from 64 bits to int here, so a listener reads them as int.
    bundle->setValue("exp", static_cast<int>(res->exp()));
    bundle->setValue("gain", static_cast<int>(gain));
    bundle->setValue("parm", res->client_show());
    // Tells listeners which pet was fed; it is the same position used for the cache lookup above.
    bundle->setValue("pos", res->pos());
    post(core::MsgID::PET_ADDEXP_NOTIFY, bundle);
}

void WardrobeReceive::onEnterPetXilianRes(protocol::MessageId,
                                          std::shared_ptr<mp::PBMsgEnterPetXiLianRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Shares ownership of the reply instead of copying it, so it lives as long as the bundle holds
    // it; the const type keeps listeners from changing a message they share.
    bundle->setValue("Res", std::shared_ptr<const mp::PBMsgEnterPetXiLianRes>(res));
    post(core::MsgID::PET_ENTER_XILIAN, bundle);
}

void WardrobeReceive::onPetXilianRes(protocol::MessageId, std::shared_ptr<mp::PBMsgPetXiLianRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing from the reply is passed on; listeners learn only that it arrived.
    post(core::MsgID::PET_XILIAN_RES);
}

void WardrobeReceive::onTeamChangePet(protocol::MessageId, std::shared_ptr<mp::PBMsgPetChooseRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (Pets* p = pets("choose reply")) p->onTeamChangePet(*res);
    // The same message as after a pet notice, so one listener covers both a changed pet and a
    // changed choice.
    post(core::MsgID::PET_CHANGE_NOTIFY);
}

void WardrobeReceive::onPetEvoInfo(protocol::MessageId, std::shared_ptr<mp::PBMsgPetEvoInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("nLevel", res->need_level());
    bundle->setValue("IsMax", res->is_max_evo());
    bundle->setValue("PetPos", res->pet_pos());
    // The nested message is copied into an allocation of its own, because a reference into the
    // reply would dangle once the reply is released. The stuff list is copied into a vector for
    // the same reason.
    bundle->setValue("Info", std::make_shared<const module_hero::PBHeroFightInfo>(res->fight_info()));
    bundle->setValue("StuffList", std::vector<module_hero::PBHeroEvoStuff>(res->stuff_list().begin(),
                                                                           res->stuff_list().end()));
    bundle->setValue("TongQian", res->silver());
    post(core::MsgID::PET_EVOLUTION_INFO, bundle);
}

void WardrobeReceive::onPetEvo(protocol::MessageId, std::shared_ptr<mp::PBMsgPetEvoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Copied out of the reply, so the bundle does not depend on the reply's lifetime.
    bundle->setValue("petAttrChange",
                     std::make_shared<const module_hero::PBHeroAttrChange>(res->change_value()));
    post(core::MsgID::PET_EVOLUTION, bundle);
}

// ---- fashion ----

void WardrobeReceive::EnterFashionRes(protocol::MessageId,
                                      std::shared_ptr<mf::PBMsgEnterFashionRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("fashionEnter", std::shared_ptr<const mf::PBMsgEnterFashionRes>(res));
    post(core::MsgID::Fashion_Enter, bundle);
}

// Records the worn fashion and files its entry in the player's list. A reply without a fashion
// changes neither, yet Fashion_Change is still posted, so listeners cannot take the message as
// proof of a change.
void WardrobeReceive::ChangeFashionRes(protocol::MessageId,
                                       std::shared_ptr<mf::PBMsgChangeFashionRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData& player = app::PlayerData::Instance();
    if (res->has_fashion()) {
        // A copy, because the id may be rewritten below and the reply itself stays as received.
        mf::PBFashionInfo entry = res->fashion();
        if (entry.fashion_id() != 0) {
            player.fashionId = entry.fashion_id();
        } else {
            // Taking a fashion off is wearing the lead's default one.
            player.fashionId = leadDefaultFashion();
            // The entry takes the default id too, so that the list and fashionId agree. With a
            // reply id of 0 and a lead default of 12, fashionId becomes 12 and the entry is filed
            // under 12, not 0.
            entry.set_fashion_id(player.fashionId);
        }
        app::fashion_data::FashionManager::AddFashionToPlayer(entry, player.fashionList);
    }
    post(core::MsgID::Fashion_Change);
}

void WardrobeReceive::RenewFashionInfoRes(protocol::MessageId,
                                          std::shared_ptr<mf::PBMsgRenewFashionInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("renewInfo", std::shared_ptr<const mf::PBMsgRenewFashionInfoRes>(res));
    // Opens the popup directly instead of posting a message, so no screen has to be listening for
    // the renewal details.
    ui::PanelManager::Instance().ShowPopup(kRenewPopup, bundle);
}

void WardrobeReceive::RenewFashionRes(protocol::MessageId,
                                      std::shared_ptr<mf::PBMsgRenewFashionRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("renewFashion", std::shared_ptr<const mf::PBMsgRenewFashionRes>(res));
    post(core::MsgID::Fashion_Renew, bundle);
}

void WardrobeReceive::SynHeroFashionRes(protocol::MessageId,
                                        std::shared_ptr<mf::PBMsgSynHeroFashionRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("fashionSyn", std::shared_ptr<const mf::PBMsgSynHeroFashionRes>(res));
    post(core::MsgID::Fashion_Synchronize, bundle);
}

void WardrobeReceive::UpdatePlayerFashionsNotify(protocol::MessageId,
                                                 std::shared_ptr<mf::PBMsgHeroFashionNotify> res) {
    // Tests for null by hand where the other handlers return early: a null or empty notice skips
    // the merge, and Fashion_Update is posted all the same.
    if (res && res->fashion_size() > 0) {
        app::fashion_data::FashionManager::AddFashionsToPlayer(
            app::fashion_data::FashionList(res->fashion().begin(), res->fashion().end()),
            app::PlayerData::Instance().fashionList);
    }
    post(core::MsgID::Fashion_Update);
}

// ---- faces ----

void WardrobeReceive::onFaceChangeOpen(protocol::MessageId, std::shared_ptr<mci::PBMsgFaceInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    Faces& faces = playerFaces();
    // The reply replaces the owned faces: without the clear, a face that is no longer in it would
    // stay listed.
    faces.clear();
    for (const mci::PBFace& face : res->faces()) faces.add(face);
    // Opened after the list is filled, so the popup can read the complete set from playerFaces().
    ui::PanelManager::Instance().ShowPopup(Faces::kPopupPath);
}

void WardrobeReceive::onFaceChangeRes(protocol::MessageId,
                                      std::shared_ptr<mci::PBMsgFaceReplaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Answers the player's own replacement, hence the toast; onFaceUpdate stores the id and posts
    // the same message without one.
    app::PlayerData::Instance().cur_face_id = static_cast<int>(res->face().face_id());
    toast("FaceChangeSuccess", 1.0);
    post(core::MsgID::LOCALPHOTO_CHANGE);
}

void WardrobeReceive::onFaceChangeDataNotify(protocol::MessageId,
                                             std::shared_ptr<mci::PBMsgFaceNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Adds to the faces already held, unlike onFaceChangeOpen, which starts from an empty list. No
    // message is posted, so an open screen is not told.
    for (const mci::PBFace& face : res->face()) playerFaces().add(face);
}

void WardrobeReceive::onVipFaceChangeDataNotify(
    protocol::MessageId, std::shared_ptr<mci::PBMsgVipFaceUpdateNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Replaces the whole VIP list, so an empty notice empties it. This one also posts nothing.
    playerFaces().mVipFaces.assign(res->faces().begin(), res->faces().end());
}

void WardrobeReceive::onFaceUpdate(protocol::MessageId,
                                   std::shared_ptr<mci::PBMsgCurFaceUpdateNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData::Instance().cur_face_id = static_cast<int>(res->face().face_id());
    post(core::MsgID::LOCALPHOTO_CHANGE);
}

void WardrobeReceive::onFinishChangeVersion(protocol::MessageId,
                                            std::shared_ptr<mc::PBMsgChangeCustomFaceVersionRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Only an odd version brings up the success toast: 7 shows it, 8 does not. The version is
    // stored and the message posted in both cases.
    if (res->version() % 2 != 0) toast("PhotoPost_Success", 0.8);
    app::PlayerData::Instance().Face_Version = res->version();
    post(core::MsgID::LOCALPHOTO_CHANGE);
}

void WardrobeReceive::onEnterFaceComplete(protocol::MessageId,
                                          std::shared_ptr<mc::PBMsgEnterCustomFaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("time", res->can_commit_time());
    bundle->setValue("cost", res->clear_face_cd_gold());
    // Changes to the face panel, where the other two screens opened from this class are popups;
    // the bundle gives the panel its starting time and cost.
    ui::PanelManager::Instance().ChangePanel(kChangeFacePanel, bundle);
}

void WardrobeReceive::onResetClearTime(protocol::MessageId,
                                       std::shared_ptr<mc::PBMsgChangeCustomFaceInfoNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Uses the same "time" key as onEnterFaceComplete, but without "cost".
    bundle->setValue("time", res->can_commit_time());
    post(core::MsgID::LOCALPHOTO_TIMECLEAR, bundle);
}

}  // namespace features::wardrobe
