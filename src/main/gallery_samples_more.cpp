#include "gallery_samples_more.h"

#include <memory>
#include <vector>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "features/battle/word_effect_popup.h"
#include "features/guide/story_config.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_rows.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/heroes/partner_hero_join.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_target_popups.h"
#include "features/palace/qingan_widgets.h"
#include "features/social/player_name_info.h"
#include "features/team/team_card_widgets.h"
#include "features/team/team_view.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_palace.pb.h"

namespace client::gallery_samples {

namespace {

using module_props::DROP_TYPE_EQUIP;
using module_props::DROP_TYPE_HERO_SOUL;

// The sample player's first heroine and the talent her record names.
constexpr int kFirstHeroine = 1001;

features::HeroTalentConfig::DataPtr talentOf(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<features::HeroConfig>();
    auto talents = config::ProtoManager::Instance().getProto<features::HeroTalentConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    return hero && talents ? talents->getHeroTalentData(hero->talentId) : nullptr;
}

// The bag as an upgrade-all of the first heroine's four pieces leaves it: each piece two levels
// up, from 1 to 3; the rest as it was.
constexpr int kUpgradedLevel = 3;

void raiseSampleEquipment() {
    features::PackData& bag = features::PackData::Instance();
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
    for (int pos = 1; pos <= bag.PropsNum(); ++pos) {
        features::GridPtr grid = bag.GetPropByPos(pos);
        if (!grid) continue;
        module_props::PBPropsGrid2& copy = *grids.Add();
        copy.set_pos(pos);
        *copy.mutable_props() = grid->props();
        if (copy.props().props_info().props_type() == DROP_TYPE_EQUIP)
            copy.mutable_props()->mutable_props_info()->set_props_param1(kUpgradedLevel);
    }
    bag.InitPackData(&grids);
}

}  // namespace

const std::map<std::string, std::function<core::BundlePtr()>>& moreBundles() {
    static const std::map<std::string, std::function<core::BundlePtr()>> bundles = {
        {"panels/AttrChangePopup",
         [] {
             // The change values of a growth book that takes Lady Hua (1002) from level 11 to
             // 12, as its answer gives them: her fight values grown by one level's aptitude.
             auto heroes = config::ProtoManager::Instance().getProto<features::HeroConfig>();
             auto row = heroes ? heroes->getHeroConfigData(1002) : nullptr;
             auto change = std::make_shared<module_hero::PBHeroAttrChange>();
             if (row) {
                 auto oneLevel = [&row](int base) {
                     const auto at = [&](int level) { return int64_t{base} * (100 + int64_t{row->aptitude} * (level - 1)) / 100; };
                     return static_cast<int32_t>(at(12) - at(11));
                 };
                 change->set_hp(oneLevel(row->hp));
                 change->set_atk(oneLevel(row->atk));
                 change->set_power(oneLevel(row->power));
             }
             auto b = core::Bundle::create();
             b->setValue("heroAttrChange", std::shared_ptr<const module_hero::PBHeroAttrChange>(change));
             return b;
         }},
        {"panels/EquipsUpPopup",
         [] {
             // The first heroine's four pieces, each up from level 1 (their levels before).
             auto b = core::Bundle::create();
             b->setValue("teamPos", 0).setValue("levels", std::vector<int>{1, 1, 1, 1});
             return b;
         }},
        {"panels/NpcTalkPopup",
         [] {
             // The first story of the talk table, as the story review opens it.
             auto talks = config::ProtoManager::Instance().getProto<guide::StoryConfig>();
             auto b = core::Bundle::create();
             if (auto talk = talks ? talks->GetTalkById(1) : nullptr) b->setValue("story", talk);
             return b;
         }},
        {"panels/WordEffectPopup",
         [] {
             // The story text of the first battle's entry, one page, as the battle raises it.
             auto b = core::Bundle::create();
             b->setValue("count", 1)
                 .setValue("fontSize", 34)
                 .setValue("key", std::string("FirstEnter_"))
                 .setValue("callback", battle::WordEffectPopup::FCallBack([] {}));
             return b;
         }},
        {"panels/palace/PalaceConfirmPopup",
         [] {
             // The shield's confirmation before a rob of the first palace of an explored player.
             auto b = core::Bundle::create();
             b->setValue("Type", static_cast<int>(QM_PalaceStruggle::PalaceConfirmPopup::AvoidingPlunder))
                 .setValue("From", static_cast<int>(module_palace::E_PALACE_TARGET_TYPE_EXPLORE))
                 .setValue("PalaceId", 1);
             return b;
         }},
    };
    return bundles;
}

const std::map<std::string, std::function<void()>>& moreStates() {
    static const std::map<std::string, std::function<void()>> states = {
        {"panels/EquipsUpPopup", [] { raiseSampleEquipment(); }},
        {"panels/PromotionPopup",
         [] {
             // The adverts the role's base information names: both pages of the popup.
             module_core::PBRoleAdvert advert;
             advert.add_advert_id(1);
             advert.add_advert_id(3);
             app::PlayerData::Instance().AdvertData = advert;
         }},
        {"panels/partner/PartnerFragmentPage",
         [] {
             // The souls of the heroes' bag: twelve of Shen Wanyi's twenty (she is owned) and all
             // forty of Consort Lin's (not owned yet, so she can be called).
             app::PlayerData& player = app::PlayerData::Instance();
             int pos = 1;
             for (const auto& [soul, count] : {std::pair{3001, 12}, {3003, 40}}) {
                 module_props::PBPropsGrid2 grid;
                 grid.set_pos(pos);
                 *grid.mutable_props()->mutable_props_info() = sampleProps(DROP_TYPE_HERO_SOUL, soul, count);
                 player.soulPackage.emplace(pos++, grid);
             }
         }},
    };
    return states;
}

const std::map<std::string, std::function<void(engine::GameObject&)>>& partFills() {
    static const std::map<std::string, std::function<void(engine::GameObject&)>> fills = {
        {"panels/frame_tpl/TpTeamTopHeros",
         [](engine::GameObject& part) {
             // The team strip of the growth screens, on the first heroine.
             if (auto* strip = part.getComponent<features::TpTeamTopHeros>()) strip->OnChangeIndex(0);
         }},
        {"panels/joins/HeroJoinCard",
         [](engine::GameObject& part) {
             // A bond's card of Lady Hua, in colour: the bond is active.
             if (auto* card = part.getComponent<features::HeroJoinCard>()) {
                 card->SetHeroData(1002);
                 card->SetValidStatus(true);
             }
         }},
        {"panels/joins/SupportCard",
         [](engine::GameObject& part) {
             // The first support slot of the team screen, still locked at the player's level.
             if (auto* card = part.getComponent<features::SupportCard>()) card->Index(0);
         }},
        {"panels/joins/TpDetailInfosBar",
         [](engine::GameObject& part) {
             // The first heroine's talent, open, as the team detail lists it.
             auto talent = talentOf(kFirstHeroine);
             auto* bar = part.getComponent<features::TpDetailInfosBar>();
             if (!talent || !bar) return;
             bar->InitInfoBar(talent->talentName,
                              std::string(features::TpDetailInfoTalent::kOpenColour) +
                                  core::LanguageUtil::Get("HeroDetail_Talent_Lock", {talent->desc, "0"}));
         }},
        {"panels/joins/TpTeamTalentBar",
         [](engine::GameObject& part) {
             // The first heroine's talent, open, as her detail's talent tab lists it.
             auto talent = talentOf(kFirstHeroine);
             if (auto* bar = part.getComponent<features::TpTeamTalentBar>(); bar && talent)
                 bar->InitInfoBar(talent->talentName, talent->desc, -1);
         }},
        {"panels/palace/qingan/QingAnSpecialBox",
         [](engine::GameObject& part) {
             // The special gifts the bag holds (its pearls and silk thread), for the second
             // recipient, whose hoped-for gift the silk thread is.
             auto* box = part.getComponent<QM_PalaceStruggle::QingAnSpecialBox>();
             if (!box) return;
             for (int item : {40002, 40001}) {
                 if (features::GridPtr grid = features::PackData::Instance().GetPropById(item))
                     box->mSpecialGiftData.push_back(*grid);
             }
             box->setSpecialGiftData(2);
         }},
        {"panels/palace/qingan/QingAnSpecialHopeBox",
         [](engine::GameObject& part) {
             // The gifts the second recipient hopes for.
             if (auto* box = part.getComponent<QM_PalaceStruggle::QingAnSpecialHopeBox>()) box->setSpecialHopeData(2);
         }},
        {"panels/partner/PartnerFragmentPage",
         [](engine::GameObject& part) {
             // The partner screen's souls page, chosen: the souls of the sample state.
             if (auto* page = part.getComponent<features::PartnerFragmentPage>()) page->SetVisiable(true);
         }},
        {"panels/partner/PartnerHeroJoin",
         [](engine::GameObject& part) {
             // The partner screen's bonds page, chosen: the team's heroines and their bonds.
             if (auto* page = part.getComponent<features::PartnerHeroJoin>()) page->SetVisiable(true);
         }},
        {"panels/title/PlayerName",
         [](engine::GameObject& part) {
             // The name plate of a player of the sample guild at VIP level 3, as the friends
             // list shows it.
             module_define::PBRoleDisplay role = sampleRoleAt(1);
             role.set_vip_lvl(3);
             if (auto* plate = part.getComponent<features::PlayerNameInfo>()) plate->setData(&role, -5, 15, 3, false);
         }},
    };
    return fills;
}

}  // namespace client::gallery_samples
