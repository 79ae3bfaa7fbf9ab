/*
 * Runs the award hub: it turns the award table and the activity registry into a sorted list, icons
 * and pages. AwardConfig converts the table rows on first use, and checkAwardData joins them with
 * the registry's cells. buildList keeps that result in mAwardClass, which the page functions then
 * search by id, so it has to run before them. The hub also remembers the music that was playing
 * when it opened and brings it back after awards with a sound of their own.
 */
#include "features/activities/award_popup.h"

#include <algorithm>
#include <charconv>

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guide/guide_records.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"

namespace features::activities {

// ---- the table ----

AwardConfig::AwardConfig()
    : TableLoader(config::ConfigFile::award_config, config::TableRead::WholeAtCreation) {}

namespace {
// The plain decimal text of a whole number ("007" gives "7"), or none.
std::optional<std::string> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12a" is refused, as are "+5", a leading space and a
    // number too large for long long. "-5" passes.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return std::to_string(value);
}
}  // namespace

AwardConfig::AwardData AwardConfig::convert(const db_configs::award_config& row) {
    AwardData d;
    d.AwardId = row.awardid();
    d.AwardSort = row.awardsort();
    d.awardType = static_cast<AwardType>(row.awardtype());
    d.AwardName = row.awardname();
    d.AwardIcon = row.awardicon();
    d.AwardDetail = row.awarddetail();
    d.AwardRequirement = row.awardrequirement();
    // An empty name stays empty and does not become a bare folder path, so a row without a
    // background can still be recognised.
    d.AwardBackground = row.awardbackground().empty() ? std::string()
                                                      : "textures/backgrounds/" + row.awardbackground();
    // The main texture column has two uses. A whole number is passed on as plain digits, while
    // other text is taken as a file name: "12" stays "12", and "a.png" becomes
    // "textures/award/a.png".
    const auto number = wholeNumber(row.awardmaintexture());
    d.AwardMainTexture = number ? *number : "textures/award/" + row.awardmaintexture();
    d.AwardIconEffect = row.iconeffect();
    return d;
}

// Runs its loop once, on the first query. When an id occurs twice, the later row's data replaces
// the earlier, but the id keeps its first place in mAwardIds and is listed once.
void AwardConfig::build() {
    if (mBuilt) return;
    mBuilt = true;
    for (const auto& row : getAllRecords()) {
        if (!row) continue;
        const int id = row->awardid();
        mConfigs.insert_or_assign(id, convert(*row));
        if (std::find(mAwardIds.begin(), mAwardIds.end(), id) == mAwardIds.end()) mAwardIds.push_back(id);
    }
}

const AwardConfig::AwardData* AwardConfig::getAwardData(int id) {
    build();
    if (auto it = mConfigs.find(id); it != mConfigs.end()) return &it->second;
    // An id that the full pass did not bring in is asked for singly and then cached. It is not
    // added to mAwardIds, so CheckIsAward still answers false for it.
    auto row = getRecord(id);
    if (!row) return nullptr;
    return &mConfigs.emplace(id, convert(*row)).first->second;
}

bool AwardConfig::CheckIsAward(int activeId) {
    build();
    return std::find(mAwardIds.begin(), mAwardIds.end(), activeId) != mAwardIds.end();
}

const std::vector<int>& AwardConfig::awardIds() {
    build();
    return mAwardIds;
}

// Kinds without a page of their own give an empty name, which pageTemplate passes on as an empty
// path.
std::string AwardConfig::getAwardTemplateName(AwardType type) {
    switch (type) {
        case AwardType::LevelUp: return "AwardTemplateLevel";
        case AwardType::GrowUp: return "AwardTemplateGrow";
        case AwardType::SignIn: return "AwardSignInGift";
        case AwardType::Exchange: return "AwardTemplateExchange";
        case AwardType::List: return "AwardTemplateList";
        case AwardType::YXLantern: return "AwardTemplateFestivalLight";
        case AwardType::HalfSoul: return "AwardTemplateHalfSoulExchange";
        case AwardType::Kitchen: return "AwardTemplateKitchen";
        case AwardType::NewHand: return "ActiveNewHandGift";
        case AwardType::Month: return "AwardTemplateMonthCard";
        case AwardType::ChargeActive: return "AwardTemplateChargeActive";
        case AwardType::ZiJinBank: return "AwardTemplateBankActive";
        case AwardType::PlunderAward: return "AwardTemplateConsumeActive";
        case AwardType::RankActive: return "AwardTemplateRankActive";
        case AwardType::LimiteExchange: return "AwardExchange";
        case AwardType::VipShop: return "AwardVipShopActive";
        case AwardType::TimeLimitActive: return "AwardTimeLimitActive";
        case AwardType::HappyRoll: return "AwardTemplateHappyRoll";
        case AwardType::Cornucopia: return "AwardTemplateCornucopia";
        default: return {};
    }
}

// ---- the icon ----

void AwardIcon::setEffect(const std::string& path) { setAwardEffect(path); }

// The old effect is destroyed and its reference cleared before the new path is looked at. An empty
// path, an unknown template or a failed copy therefore leaves the icon with no effect, and
// effect() returns null. The path is remembered even if nothing could be loaded from it.
void AwardIcon::setAwardEffect(const std::string& path) {
    if (mEffect) engine::destroyNow(mEffect.get());
    mEffect = {};
    mEffectPath = path;
    if (path.empty() || !engine::Templates::exists(path)) return;
    engine::GameObject* made = engine::Templates::instantiate(path, gameObject());
    if (!made) return;
    made->transform().setLocalPosition({0, 0, 0});
    made->transform().setLocalScale({1, 1, 1});
    if (auto* fixer = made->getComponent<ui::RenderQueueFixerInUIForParticle>()) fixer->setDepth(2);
    made->setActive(true);
    mEffect = engine::Ref<engine::GameObject>(made);
}

// ---- the hub ----

AwardPopup::AwardClass AwardPopup::awardClassOf(int32_t awardId, const AwardConfig::AwardData& row) {
    AwardClass c;
    c.awardId = awardId;
    c.sort = row.AwardSort;
    c.awardType = row.awardType;
    c.awardName = row.AwardName;
    c.awardDetail = row.AwardDetail;
    c.background = row.AwardBackground;
    c.awardIcon = row.AwardIcon;
    c.awardRequirement = row.AwardRequirement;
    c.awardMainTexture = row.AwardMainTexture;
    c.awardIconEffect = row.AwardIconEffect;
    return c;
}

std::vector<AwardPopup::AwardClass> AwardPopup::checkAwardData() {
    std::vector<AwardClass> list;
    auto table = config::ProtoManager::Instance().getProto<AwardConfig>();
    if (!table) return list;
    ActiveData& registry = ActiveData::Instance();
    for (int id : registry.getAllAward()) {
        const ActiveData::ActiveCell* cell = registry.getActive(id);
        const AwardConfig::AwardData* row = table->getAwardData(id);
        // Both halves are needed: the cell for the red dot and the row for the rest. An id lacking
        // either is skipped, and the others are still listed.
        if (!cell || !row) {
            engine::Log::error("NOT FOUND AWARDCONFIG ID : " + std::to_string(id));
            continue;
        }
        AwardClass c = awardClassOf(id, *row);
        // The value is copied, so a later change in the registry shows in the list only after it
        // has been built again.
        c.redDot = cell->getRedPoint();
        list.push_back(std::move(c));
    }
    sortAndNumber(list, &AwardClass::sort, &AwardClass::realSort);
    return list;
}

// The pointer leads into mAwardClass and is good only until buildList next replaces that list. An
// unlisted id gives null.
const AwardPopup::AwardClass* AwardPopup::awardClass(int32_t awardId) const {
    for (const AwardClass& c : mAwardClass)
        if (c.awardId == awardId) return &c;
    return nullptr;
}

std::vector<HubEntry> AwardPopup::buildList() {
    mAwardClass = checkAwardData();
    std::vector<HubEntry> entries;
    for (const AwardClass& c : mAwardClass) {
        HubEntry e;
        e.id = c.awardId;
        e.sort = c.sort;
        e.realSort = c.realSort;
        e.redDot = c.redDot;
        e.name = c.awardName;
        e.icon = c.awardIcon;
        e.background = c.background;
        e.effect = c.awardIconEffect;
        entries.push_back(std::move(e));
    }
    return entries;
}

// A sign-in award, for example, gives "panels/award/AwardSignInGift". The result is empty when the
// id is not listed or its kind has no page name.
std::string AwardPopup::pageTemplate(int32_t id) const {
    const AwardClass* c = awardClass(id);
    if (!c) return {};
    const std::string name = AwardConfig::getAwardTemplateName(c->awardType);
    return name.empty() ? std::string() : kPageFolder + name;
}

void AwardPopup::setPageData(engine::GameObject& go, const HubEntry& entry) {
    auto* made = go.getComponent<AwardTemplateBase>();
    if (!made) return;
    if (const AwardClass* c = awardClass(entry.id)) made->setData(*c);
}

// Up to five icons put the strip at a fixed x; with six or more its position is left alone.
void AwardPopup::resetStrip(size_t count) {
    if (count <= 5 && _iconRoot) _iconRoot->setLocalPosition({kFewIconsX, 0, 0});
}

void AwardPopup::afterChoice(const HubEntry& entry, bool click, bool refresh) {
    (void)click;
    (void)refresh;
    auto* audio = assets::AudioManager::Instance();
    if (audio) {
        // Two awards play their own sound. For others the remembered music is started again only
        // if something else is playing, so moving between ordinary awards does not restart the
        // track.
        if (entry.id == kFirstChargeAward) {
            audio->PlayAudio(kFirstChargeSound);
        } else if (entry.id == ACTIVE_EMPEROR_KITCHEN) {
            audio->PlayAudio(kKitchenSound);
        } else if (!mLastMusic.empty() && mLastMusic != audio->CurrentMusic()) {
            engine::Log::error("lastMusic:" + mLastMusic);
            audio->PlayMusic(mLastMusic);
        }
    }
    SetEffectShow(entry.id);
}

// Called after each choice, so the first-charge page is told to hide its effect as soon as another
// award is chosen. If that award has no icon, or its page does not exist, there is nothing to
// update.
void AwardPopup::SetEffectShow(int32_t chosen) {
    if (!icon(kFirstChargeAward)) return;
    engine::GameObject* page = pageObject(kFirstChargeAward);
    if (!page) return;
    if (auto* base = page->getComponent<AwardTemplateBase>())
        base->showFirstChargeEffect(chosen == kFirstChargeAward);
}

// The guide is moved on only while one is running. The remembered music is requested here without
// comparing it with the current track.
void AwardPopup::onBack() {
    if (guide::GuideManager::Instance().IsGuiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    if (auto* audio = assets::AudioManager::Instance())
        if (!mLastMusic.empty()) audio->PlayMusic(mLastMusic);
}

// Returns -1 when the bundle names no award.
int32_t AwardPopup::askedId(const core::BundlePtr& bundle) const {
    return bundle && bundle->contains("AwardId") ? bundle->getValue<int>("AwardId") : -1;
}

void AwardPopup::initialize(const core::BundlePtr& bundle) {
    // The music playing once the hub has started comes back on back and for most awards.
    if (auto* audio = assets::AudioManager::Instance()) mLastMusic = audio->CurrentMusic();
    // The base follows the music lookup, so any choice made during its set-up already finds
    // mLastMusic filled. Without an audio manager the name stays empty, and the later restores are
    // skipped.
    IconStripHub::initialize(bundle);
}

void AwardPopup::describe(engine::Fields& f) {
    IconStripHub::describe(f);
}

void registerAwardHub() {
    engine::ComponentTypes::add<AwardPopup>("AwardPopup");
    engine::ComponentTypes::add<AwardIcon>("AwardIcon");
}

}  // namespace features::activities
