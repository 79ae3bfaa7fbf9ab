/*
 * Shows one hero in a popup with four tabs, either as a table hero or as one the player owns at a
 * pack position. initialize reads the bundle and resolve settles which hero it is; refresh then
 * writes texts, pictures and skills through fill and switches the pages through drawTabs. Without
 * a resolved hero the popup closes and refresh draws nothing. A tab change runs the whole refresh
 * again, so the helpers remember what they have asked for or hold. The two pictures and the two
 * skill icons are given back in onDestroy.
 */
#include "features/heroes/hero_detail_info_popup.h"

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_photo.h"
#include "features/heroes/hero_team_slots.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/texture_widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::heroes {

namespace {

// Goes straight to Instance(), so the config manager must exist; the table itself may still be
// missing, which callers test.
template <typename Loader>
std::shared_ptr<Loader> tableOf() {
    return config::ProtoManager::Instance().getProto<Loader>();
}

// Owned heroes of these two series take their large picture from the worn fashion in fill.
bool heroineSeries(int seriesId) { return seriesId == 3001 || seriesId == 3002; }

}  // namespace

// Ties the fields to the template by path, so a node renamed there must be renamed here as well.
// The later drawing code tests most of these references before use.
void HeroDetailInfoPopup::bindWidgets() {
    mLabelName = bind<gui::UILabel>("Pages/Infos/Name");
    mLabelBattle = bind<gui::UILabel>("Pages/Infos/Battle");
    mLabelBlood = bind<gui::UILabel>("Pages/Infos/Blood");
    mLabelAtc = bind<gui::UILabel>("Pages/Infos/Atc");
    mLabelwDef = bind<gui::UILabel>("Pages/Infos/wDef");
    mLabelfDef = bind<gui::UILabel>("Pages/Infos/fDef");
    mLabelAtcType = bind<gui::UILabel>("Pages/Infos/AtcType");
    mLabelZz = bind<gui::UILabel>("Pages/Infos/Zz");
    mLabelIntroduce = bind<gui::UILabel>("Pages/Infos/Introduce");
    mHeroOrientation = bind<HeroOrientation>("Pages/Infos/Orientation");
    mLabelCommonTitle = bind<gui::UILabel>("Pages/Skill/CommonTitle");
    mLabelCommonDes = bind<gui::UILabel>("Pages/Skill/CommonDes");
    mTexCommon = bind<gui::UITexture>("Pages/Skill/CommonIcon");
    mLabelSpeTitle = bind<gui::UILabel>("Pages/Skill/SpeTitle");
    mLabelSpeDes = bind<gui::UILabel>("Pages/Skill/SpeDes");
    mTexSpecil = bind<gui::UITexture>("Pages/Skill/SpeIcon");
    mTeamTalent = bind<TpTeamTalent>("Pages/Talent");
    mDetailJoin = bind<TpDetailJoins>("Pages/Joins");
    mTexBg = bind<gui::UITexture>("Picture/Bg");
    mTexRoleCard = bind<gui::UITexture>("Picture/RoleCard");
    mBtnChangeHero = bindObject("Buttons/ChangeHero");
    mBtnGetSoul = bindObject("Buttons/GetSoul");
    mBtnPlaySound = bindObject("Buttons/PlaySound");
    mBtnTabInfos = bind<ui::UIRadioButton>("Tabs/Infos");
    m_tabSkill = bind<ui::UIRadioButton>("Tabs/Skill");
    m_tabTalent = bind<ui::UIRadioButton>("Tabs/Talent");
    mBtnTabJoins = bind<ui::UIRadioButton>("Tabs/Joins");
    mPanelInfos = bindObject("Pages/Infos");
    m_panelSkill = bindObject("Pages/Skill");
    m_panelTalent = bindObject("Pages/Talent");
    mPanelJoins = bindObject("Pages/Joins");
    engine::GameObject* center = bindObject("Center");
    // Without a "Center" node there is no frame; the title and the close button are then skipped.
    m_frame = center ? ui::ScrollFrame::Create(&center->transform()) : nullptr;
    if (m_frame) m_frame->SetTitleKey("HeroDetailPopup_Title");
}

void HeroDetailInfoPopup::bindEvents() {
    onClick(mBtnChangeHero.get(), [this] { onChangeHero(); });
    onClick(mBtnPlaySound.get(), [this] { onPlaySound(); });
    onClick(mBtnGetSoul.get(), [this] { onGetSoul(); });
    const std::pair<engine::Ref<ui::UIRadioButton>, TabType> tabs[] = {
        {mBtnTabInfos, TabType::Infos}, {m_tabSkill, TabType::Skill},
        {m_tabTalent, TabType::Talent}, {mBtnTabJoins, TabType::Joins}};
    for (const auto& [toggle, type] : tabs) {
        // The type is copied into the handler because the tabs array is local and gone by the time
        // a click comes.
        if (toggle) onClick(toggle->gameObject(), [this, type = type] { SetTabIndex(type); });
    }
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
}

void HeroDetailInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mHeroId = bundle->getValue<int>("heroId");
        mPackPos = bundle->getValue<int>("packpos");
        const int btn = bundle->getValue<int>("btntype");
        // Only a positive number replaces the default, so 0 keeps the button type the popup
        // started with. The tab below follows the same rule.
        if (btn > 0) mBtnType = static_cast<BtnType>(btn);
        const int tab = bundle->getValue<int>("tabtype");
        if (tab > 0) m_requestedTab = static_cast<TabType>(tab);
    }
    m_resolved = resolve();
    // m_resolved stays false here, so a refresh that still comes before the popup is gone returns
    // at once.
    if (!m_resolved) {
        // Nothing to show: neither a table hero nor an owned one.
        engine::Log::error("HeroDetailInfoPopup: no hero for heroId " + std::to_string(mHeroId) +
                           ", packpos " + std::to_string(mPackPos));
        close();
        return;
    }
    // The requested tab (Infos when none).
    mTabType = m_requestedTab;
    // The hero greets the player once, as the popup opens.
    onPlaySound();
}

bool HeroDetailInfoPopup::resolve() {
    app::PlayerData& player = app::PlayerData::Instance();
    // Must be decided before mHeroId is overwritten. A positive id from the bundle means a table
    // hero; otherwise the pack position names an owned one, whose id is filled in below and would
    // then look the same.
    IsSoul = mHeroId > 0;
    const module_hero::PBHero* owned = player.getHeroPkgInfoAt(mPackPos);
    if (IsSoul) {
        // The given id is passed through heroineIdFor, so the hero shown may have another id than
        // the bundle's.
        mHeroId = heroslots::heroineIdFor(mHeroId);
    } else {
        // With neither a hero id nor a hero at the pack position there is nothing to look up.
        if (!owned) return false;
        mHeroId = owned->base_info().hero_id();
    }
    auto heroes = tableOf<app::hero_data::HeroConfig>();
    auto record = heroes ? heroes->getRecord(mHeroId) : nullptr;
    if (!record) return false;
    m_soulId = record->soulid();
    // Copied, so onPlaySound needs no further table lookup.
    mSounds.assign(record->sound().begin(), record->sound().end());
    return true;
}

void HeroDetailInfoPopup::refresh() {
    if (!m_resolved) return;
    if (mBtnGetSoul) {
        // The button is hidden by scale 0 and shown by scale 1; its object stays active either
        // way.
        const float s = mBtnType == BtnType::getSoul ? 1.0f : 0.0f;
        mBtnGetSoul->transform().setLocalScale({s, s, s});
    }
    fill();
    drawTabs();
}

void HeroDetailInfoPopup::fill() {
    app::PlayerData& player = app::PlayerData::Instance();
    // Fetched anew on each fill, so a redraw shows the owned hero's present figures. For a table
    // hero the pack position is not consulted.
    const module_hero::PBHero* owned = IsSoul ? nullptr : player.getHeroPkgInfoAt(mPackPos);
    auto heroes = tableOf<app::hero_data::HeroConfig>();
    auto record = heroes ? heroes->getRecord(mHeroId) : nullptr;
    if (!record || (!IsSoul && !owned)) return;

    // A label that the template lacks is passed over, so the rest of the page is still filled.
    auto set = [](const engine::Ref<gui::UILabel>& label, const std::string& text) {
        if (label) label->setText(text);
    };
    set(mLabelZz, std::to_string(record->aptitude()));
    set(mLabelAtcType, core::LanguageUtil::Get(record->atktype() == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    // A table hero has no level of its own and is shown at 1; an owned hero replaces this below.
    int level = 1;
    // A table hero shows the base figures of its record, an owned one the figures in its fight
    // info.
    if (IsSoul) {
        set(mLabelBattle, std::to_string(record->power()));
        set(mLabelBlood, std::to_string(record->hp()));
        set(mLabelAtc, std::to_string(record->atk()));
        set(mLabelwDef, std::to_string(record->wulidef()));
        set(mLabelfDef, std::to_string(record->fashudef()));
    } else {
        const auto& fight = owned->fight_info();
        set(mLabelBattle, std::to_string(fight.power()));
        set(mLabelBlood, std::to_string(fight.hp()));
        set(mLabelAtc, std::to_string(fight.atk()));
        set(mLabelwDef, std::to_string(fight.wuli_def()));
        set(mLabelfDef, std::to_string(fight.fashu_def()));
        level = owned->base_info().hero_level();
    }
    // An evolution of 2 adds "+2" to the name; 0 adds nothing.
    const std::string evolution = record->evolution() > 0 ? "+" + std::to_string(record->evolution()) : "";
    std::string name;
    // Pack position 1 is the player's own character, so the role name takes the place of the table
    // name and the level text needs just one number.
    if (mPackPos == 1) {
        // The player's own name: shown as written, never read as markup.
        name = gui::escapeMarkup(player.roleName) + evolution +
               core::LanguageUtil::Get("HeroTeamPopup_RoleLevel", {std::to_string(level)});
    } else {
        name = record->heroname() + evolution +
               core::LanguageUtil::Get("HeroTeamPopup_HeroLevel",
                                       {std::to_string(level), std::to_string(player.level)});
    }
    set(mLabelName, name);
    if (mLabelName) mLabelName->setColor(core::ConstDefine::GetColor(record->color()));
    if (mHeroOrientation)
        mHeroOrientation->SetData(HeroCardInfo{record->heroid(), record->heroname(), record->color(),
                                               record->resid(), record->orientationid()});

    // Only the role card follows the fashion. The background further down uses the record's own
    // picture, so a change of clothes leaves it alone.
    int battleRes = record->resid();
    if (!IsSoul && heroineSeries(record->seriesid()))
        battleRes = playerphoto::getTargetResId(mHeroId, player.fashionId);
    auto battle = herotables::picture(battleRes);
    auto own = herotables::picture(record->resid());
    loadPicture(mTexRoleCard, battle ? battle->battleImage : std::string());
    loadPicture(mTexBg, own ? own->backImage : std::string());

    if (mTeamTalent) mTeamTalent->SetTalentDetails(record->seriesid(), record->evolution());
    // The first skill fills the common block and the second the special one. Further skills are
    // not shown, and a block without a skill keeps its texts.
    if (record->skillids_size() > 0) fillSkill(record->skillids(0), 0);
    if (record->skillids_size() > 1) fillSkill(record->skillids(1), 1);
    auto series = tableOf<app::hero_data::HeroSeriesConfig>();
    auto seriesRecord = series ? series->getRecord(record->seriesid()) : nullptr;
    set(mLabelIntroduce, seriesRecord ? seriesRecord->herointro() : std::string());
}

void HeroDetailInfoPopup::loadPicture(const engine::Ref<gui::UITexture>& widget,
                                      const std::string& path) {
    // A bare folder is what a picture record gives for an empty name, so it counts as missing just
    // like an empty path.
    if (path.empty() || path == "textures/heros/") {
        engine::Log::error("Can not find the background texture by id : " + std::to_string(mHeroId));
        return;
    }
    // Both pictures share this method; which widget was passed decides which remembered path and
    // which held texture are used.
    const bool roleCard = widget == mTexRoleCard;
    // A redraw keeps a picture that is already asked for.
    std::string& asked = roleCard ? m_roleCardPath : m_bgPath;
    // fill runs on every tab change. Without this test, going from Infos to Skill and back would
    // load both pictures two more times.
    if (asked == path) return;
    asked = path;
    engine::Ref<HeroDetailInfoPopup> self(this);
    assets::TextureLoader::Load<int>(
        path,
        [self, widget, roleCard](std::shared_ptr<engine::Texture2D> tex, int) {
            if (!tex) return;
            // The popup or the widget may be gone when the texture arrives; it is then returned at
            // once, as nobody would hold it.
            if (!self || !widget) {
                assets::TextureLoader::Unload(tex);
                return;
            }
            // The slot owns one loan at a time: the earlier texture is given back before the new
            // one is remembered, and onDestroy returns the last.
            std::shared_ptr<engine::Texture2D>& held = roleCard ? self->m_roleCardTex : self->m_bgTex;
            if (held) assets::TextureLoader::Unload(held);
            held = tex;
            widget->setMainTexture(tex);
        },
        0);
}

void HeroDetailInfoPopup::fillSkill(int skillId, int index) {
    auto skills = tableOf<app::hero_data::SkillDescConfig>();
    auto skill = skills ? skills->getRecord(skillId) : nullptr;
    // Leaves before the held icon is released, so an unknown skill id keeps the block as it is.
    if (!skill) return;
    std::string prefix;
    switch (skill->skilltype()) {
        case 1: prefix = core::LanguageUtil::Get("SKILL_PUTONG"); break;
        case 2: prefix = core::LanguageUtil::Get("SKILL_JINNEG"); break;
        case 3: prefix = core::LanguageUtil::Get("SKILL_NUQI"); break;
        // An unknown type is logged but does not stop the drawing; the title then shows the skill
        // name without a prefix.
        default:
            engine::Log::error("skill_desc_config skill type error, skillId " + std::to_string(skillId));
            break;
    }
    // Index 0 selects the common block, any other index the special one. The references make the
    // code below work on the chosen path and widgets directly.
    std::string& held = index == 0 ? mIconPath1 : mIconPath2;
    const auto& title = index == 0 ? mLabelCommonTitle : mLabelSpeTitle;
    const auto& desc = index == 0 ? mLabelCommonDes : mLabelSpeDes;
    const auto& icon = index == 0 ? mTexCommon : mTexSpecil;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    // The earlier icon is released before the path is replaced. On a redraw with the same skill it
    // is released and taken again, so one item stays held.
    if (!held.empty()) atlas.releaseItem(held);
    held.clear();
    if (title) title->setText(prefix + skill->name());
    if (desc) desc->setText(skill->desc());
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (atlas.getItem(skill->skillicon(), material, uv)) {
        // Remembered only after the atlas has given the item, and even without an icon widget, so
        // that each item taken is released later.
        held = skill->skillicon();
        if (icon) {
            icon->setMaterial(material);
            icon->setUvRect(uv);
        }
    }
}

void HeroDetailInfoPopup::SetTabIndex(TabType type) {
    // A click on the open tab changes nothing and saves a full redraw.
    if (type == mTabType) return;
    mTabType = type;
    refresh();
}

void HeroDetailInfoPopup::drawTabs() {
    const std::pair<engine::Ref<ui::UIRadioButton>, engine::Ref<engine::GameObject>> tabs[] = {
        {mBtnTabInfos, mPanelInfos}, {m_tabSkill, m_panelSkill},
        {m_tabTalent, m_panelTalent}, {mBtnTabJoins, mPanelJoins}};
    for (int i = 0; i < 4; ++i) {
        // Row i stands for tab number i + 1, so the rows must keep the order of TabType: a tab of
        // 2 checks the second button and shows the Skill page, and the other three go off.
        const bool own = static_cast<int>(mTabType) == i + 1;
        if (tabs[i].first) tabs[i].first->setIsChecked(own);
        if (tabs[i].second) tabs[i].second->setActive(own);
    }
    // The joins page is filled on its first showing and not again, so opening the popup on another
    // tab costs nothing for it.
    if (mTabType != TabType::Joins || isJoinInit) return;
    isJoinInit = true;
    if (!mDetailJoin) return;
    const module_hero::PBHero* owned = app::PlayerData::Instance().getHeroPkgInfoAt(mPackPos);
    // Without luck data from an owned hero the page is built from the hero id; otherwise the
    // hero's own luck info is used.
    if (IsSoul || !owned || !owned->has_luck_info() || owned->luck_info().card_luck_size() == 0) {
        mDetailJoin->SetContent(mHeroId, mPackPos);
    } else {
        mDetailJoin->SetContent(owned->luck_info(), mPackPos);
    }
}

void HeroDetailInfoPopup::onChangeHero() {
    const int team = heroslots::teamSlotOf(mPackPos);
    // The support slots are asked only if the hero is in no team slot. With team -1 and support 2
    // the bundle gets "hero" 2 and "teamIndex" 2; with both negative the popup stays open and
    // nothing happens.
    const int support = team < 0 ? heroslots::supportSlotOf(mPackPos) : -1;
    if (team < 0 && support < 0) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("hero", team >= 0 ? 1 : 2);  // HeroStatus Team or SupportTeam
    bundle->setValue("teamIndex", team >= 0 ? team : support);
    ui::PanelManager::Instance().ShowPopup("panels/partner/PartnerChangePopup", bundle);
    close();
}

void HeroDetailInfoPopup::onGetSoul() {
    if (m_soulId <= 0 && mHeroId <= 0) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("item_id", m_soulId);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

void HeroDetailInfoPopup::onPlaySound() {
    // Leaves before the random pick, which needs at least one sound to choose from.
    if (mSounds.empty()) return;
    const int pick = engine::World::current().random().range(static_cast<int>(mSounds.size()));
    const int sound = mSounds[static_cast<size_t>(pick)];
    // An entry of 0 or less plays nothing and leaves m_lastSound as it was.
    if (sound <= 0) return;
    // Set before the audio manager is asked for, so it names the chosen sound even when there is
    // no manager to play it.
    m_lastSound = sound;
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayAudio(sound);
}

void HeroDetailInfoPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

bool HeroDetailInfoPopup::onBackKey() {
    close();
    // Reports the key as handled.
    return true;
}

void HeroDetailInfoPopup::onDestroy() {
    if (m_roleCardTex) assets::TextureLoader::Unload(m_roleCardTex);
    if (m_bgTex) assets::TextureLoader::Unload(m_bgTex);
    m_roleCardTex.reset();
    m_bgTex.reset();
    // The icon atlas may be gone before the popup at shutdown, and then there is nowhere to return
    // the icons to.
    if (assets::IconAtlas::isInstance()) {
        if (!mIconPath1.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath1);
        if (!mIconPath2.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath2);
    }
}

}  // namespace features::heroes
