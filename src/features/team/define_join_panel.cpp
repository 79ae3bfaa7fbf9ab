#include "features/team/define_join_panel.h"

#include <algorithm>
#include <sstream>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/soul_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/team/define_join_consume.h"
#include "features/team/team_requests.h"
#include "features/team/team_services.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features {

namespace {

void setText(gui::UILabel* label, const std::string& text) {
    if (label) label->setText(text);
}

int firstHeroOfSeries(int seriesId) {
    auto series = config::ProtoManager::Instance().getProto<HeroSeriesConfig>();
    auto heroes = series ? series->getHeroIdsBySeriesId(seriesId) : std::nullopt;
    return heroes && !heroes->empty() ? heroes->front() : -1;
}

std::string heroName(int heroId) {
    HeroConfig::DataPtr record = heroId > 0 ? heroRecord(heroId) : nullptr;
    return record ? record->heroName : std::string();
}

int aptitudeOf(int heroId) {
    HeroConfig::DataPtr record = heroRecord(heroId);
    return record ? record->aptitude : 0;
}

}  // namespace

void DefineJoinPanel::bindWidgets() {
    m_masterName = bind<gui::UILabel>("Master/Name");
    m_soulName = bind<gui::UILabel>("Soul/Name");
    m_soulCount = bind<gui::UILabel>("Soul/Count");
    m_costName = bind<gui::UILabel>("Cost/Name");
    m_costCount = bind<gui::UILabel>("Cost/Count");
    m_joinName = bind<gui::UILabel>("JoinName");
    for (int i = 0; i < 4; ++i)
        m_slotNames[i] = bind<gui::UILabel>("Slots/Slot" + std::to_string(i + 1) + "/Name");
    m_leftProperty = bind<gui::UILabel>("Change/LeftProperty");
    m_rightProperty = bind<gui::UILabel>("Change/RightProperty");
}

void DefineJoinPanel::bindEvents() {
    onClick(bindObject("Back"), [this] { onBackKey(); });
    onClick(bindObject("Master"), [this] { onClickMaster(); });
    onClick(bindObject("Soul"), [this] { onClickSoul(); });
    onClick(bindObject("BtnName"), [this] { drawName(); });
    onClick(bindObject("BtnCreate"), [this] { onClickCreate(); });
    onClick(bindObject("BtnReplace"), [this] { onClickReplace(); });
    subscribe(core::MsgID::HERODEFINEJOINNOTIFY,
              [this](int32_t, const core::BundlePtr& b) { onJoinResult(b); });
}

void DefineJoinPanel::initialize(const core::BundlePtr& bundle) {
    showCost();
    showSoul();
    showSlots();
    if (bundle && bundle->contains("heroPos")) showMaster(bundle->getValue<int>("heroPos"));
}

bool DefineJoinPanel::onBackKey() {
    core::callIfSet(teamServices().changePanel, std::string("panels/MainMenuPanel"), nullptr);
    return true;
}

void DefineJoinPanel::showMaster(int heroPos) {
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(heroPos);
    if (!hero) {
        engine::Log::warning(" can not find hero by heropos " + std::to_string(heroPos));
        return;
    }
    mMasterPos = heroPos;
    mCardInfos = hero->has_luck_info()
                     ? std::make_shared<module_card_luck::PBCardLuckInfo>(hero->luck_info())
                     : nullptr;
    const int heroId = hero->base_info().hero_id();
    if (heroId >= 0 && heroId != mMasterHeroId) {
        mMasterHeroId = heroId;
        HeroConfig::DataPtr record = heroRecord(heroId);
        mMasterSoulId = 0;
        if (record) {
            const int first = firstHeroOfSeries(record->seriesId);
            HeroConfig::DataPtr firstRecord = first > 0 ? heroRecord(first) : nullptr;
            mMasterSoulId = firstRecord ? firstRecord->SoulID : 0;
            setText(m_masterName, record->heroName);
        } else {
            engine::Log::warning(" can not find hero data by heroId :  " + std::to_string(heroId));
        }
    }
    showSlots();
}

void DefineJoinPanel::showSlots() {
    const bool pendingReplace = mCardInfos && mCardInfos->has_luck_replace_info();
    if (mCardInfos) {
        const module_card_luck::PBCardLuck* current = nullptr;
        for (const module_card_luck::PBCardLuck& luck : mCardInfos->card_luck()) {
            const int slot = luck.index() - 1;
            if (slot < 0 || slot > 3) continue;
            const int first = firstHeroOfSeries(luck.hero_series_id());
            mSlotHeroes[slot] = first;
            mJoinActives[slot] = first >= 0;
            // Bond names come from players: drawn as plain text.
            setText(m_slotNames[slot], first >= 0 ? gui::escapeMarkup(luck.luck_name()) : "");
            if (pendingReplace && luck.index() == mCardInfos->luck_replace_info().index())
                current = &luck;
        }
        if (pendingReplace) {
            mIndex = mCardInfos->luck_replace_info().index();
            setText(m_leftProperty, current ? gui::escapeMarkup(current->luck_name())
                                            : core::LanguageUtil::Get("DefineJoinPopup_CurrentProperty"));
            setText(m_rightProperty,
                    gui::escapeMarkup(mCardInfos->luck_replace_info().card_luck().luck_name()));
        } else {
            mIndex = -1;
        }
    }
    engine::GameObject* root = gameObject();
    ui::setChildShown(root, "Default", !pendingReplace);
    ui::setChildShown(root, "Change", pendingReplace);
    ui::setChildShown(root, "BtnReplace", pendingReplace);
    for (int i = 0; i < 4; ++i)
        ui::setChildShown(root, "Lines/Line" + std::to_string(i + 1), mJoinActives[i]);
    ui::setChildShown(root, "Lines/LineLeft", mJoinActives[0] || mJoinActives[1]);
    ui::setChildShown(root, "Lines/LineRight", mJoinActives[2] || mJoinActives[3]);
}

std::vector<module_hero::PBHero> DefineJoinPanel::masterCandidates() const {
    std::vector<module_hero::PBHero> list;
    for (const auto& [pos, hero] : app::PlayerData::Instance().heroPackage) {
        if (!hero.has_luck_info()) continue;
        HeroConfig::DataPtr record = heroRecord(hero.base_info().hero_id());
        if (!record || record->aptitude < app::programConfig().DefineJoinMasterCardApt) continue;
        list.push_back(hero);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return aptitudeOf(a.base_info().hero_id()) > aptitudeOf(b.base_info().hero_id());
    });
    return list;
}

std::vector<module_props::PBPropsGrid2> DefineJoinPanel::soulCandidates() const {
    auto souls = config::ProtoManager::Instance().getProto<SoulConfig>();
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    std::vector<module_props::PBPropsGrid2> list;
    for (const module_props::PBPropsGrid2& grid : app::PlayerData::Instance().getSoulPkgInfo()) {
        auto soul = souls ? souls->getSoulConfigDataBySoulId(grid.props().props_info().props_info_id()) : nullptr;
        if (!soul || soul->HeroId == mMasterHeroId) continue;
        HeroConfig::DataPtr record = heroRecord(soul->HeroId);
        if (!record || soul->SoulId == mMasterSoulId || record->aptitude < app::programConfig().DefineJoinSoulCardApt) continue;
        list.push_back(grid);
    }
    auto quality = [&](const module_props::PBPropsGrid2& g) {
        auto item = items ? items->getItemConfigData(g.props().props_info().props_id()) : nullptr;
        return item ? item->ItemColor : 0;
    };
    auto aptitude = [&](const module_props::PBPropsGrid2& g) {
        auto soul = souls ? souls->getSoulConfigDataBySoulId(g.props().props_info().props_info_id()) : nullptr;
        return soul ? aptitudeOf(soul->HeroId) : 0;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (quality(a) != quality(b)) return quality(a) > quality(b);
        if (a.props().props_info().props_num() != b.props().props_info().props_num()) return a.props().props_info().props_num() > b.props().props_info().props_num();
        return aptitude(a) > aptitude(b);
    });
    return list;
}

void DefineJoinPanel::onClickMaster() {
    std::vector<module_hero::PBHero> heroes = masterCandidates();
    if (heroes.empty()) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_MasterCardNullTip"), TOASTTIPTIME);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(DefineHeroSeletPopup::Hero));
    bundle->setValue("heros", heroes);
    engine::Ref<DefineJoinPanel> self(this);
    bundle->setValue("callback", DefineHeroSeletPopup::onSelectDeleteBack([self](int, int pos) {
                         if (self) self->showMaster(pos);
                     }));
    core::callIfSet(teamServices().showPopup, std::string(kSelectPopup), bundle);
}

void DefineJoinPanel::onClickSoul() {
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    std::vector<module_props::PBPropsGrid2> souls = soulCandidates();
    if (souls.empty()) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_JoinCardNullTip"), TOASTTIPTIME);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(DefineHeroSeletPopup::Soul));
    bundle->setValue("souls", souls);
    engine::Ref<DefineJoinPanel> self(this);
    bundle->setValue("callback", DefineHeroSeletPopup::onSelectDeleteBack([self](int soulId, int) {
                         if (self) self->onSoulChosen(soulId);
                     }));
    core::callIfSet(teamServices().showPopup, std::string(kSelectPopup), bundle);
}

void DefineJoinPanel::onSoulChosen(int soulId) {
    auto souls = config::ProtoManager::Instance().getProto<SoulConfig>();
    auto soul = souls ? souls->getSoulConfigDataBySoulId(soulId) : nullptr;
    if (!soul) return;
    mSoulId = soulId;
    auto consume = config::ProtoManager::Instance().getProto<DefineJoinConsume>();
    auto cost = consume ? consume->getJoinConsume(soulId) : std::nullopt;
    mCostItem = cost ? cost->consumeId : -1;
    mCostNum = cost ? cost->consumeNum : 0;
    showSoul();
    showCost();
    setText(m_soulCount, core::LanguageUtil::Get(
                             "Common_Num1OfNum2",
                             {std::to_string(app::PlayerData::Instance().getSoulNumBySoulId(soulId)),
                              std::to_string(soul->Count)}));
    if (m_joinName && m_joinName->text().empty()) drawName();
}

void DefineJoinPanel::showSoul() {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto item = mSoulId > 0 && items ? items->getItemConfigData(mSoulId) : nullptr;
    setText(m_soulName, item ? item->ItemName : "");
    if (mSoulId <= 0) setText(m_soulCount, "");
}

void DefineJoinPanel::showCost() {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto item = mCostItem > 0 && items ? items->getItemConfigData(mCostItem) : nullptr;
    setText(m_costName, item ? item->ItemName : "");
    setText(m_costCount, mCostNum >= 1 ? std::to_string(mCostNum) : "");
}

void DefineJoinPanel::drawName() {
    if (mJoinNames.empty()) {
        std::stringstream in(core::LanguageUtil::Get("DefineJoin_SetName"));
        for (std::string part; std::getline(in, part, ',');) mJoinNames.push_back(part);
    }
    if (mJoinNames.empty()) return;
    // Uniform over every entry, the last one included.
    const int count = static_cast<int>(mJoinNames.size());
    int index = teamServices().randomIndex ? teamServices().randomIndex(count) : 0;
    index = std::clamp(index, 0, count - 1);
    setText(m_joinName, mJoinNames[index]);
}

void DefineJoinPanel::onClickCreate() {
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    if (mSoulId <= 0) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectJoinTip"), TOASTTIPTIME);
        return;
    }
    if (!m_joinName || m_joinName->text().empty()) return;
    TeamRequests::CreateJoin(mMasterPos, mSoulId, m_joinName->text(), mPending);
}

void DefineJoinPanel::onClickReplace() {
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    if (mIndex <= 0) return;
    TeamRequests::ReplaceJoin(mMasterPos, mIndex, mPending);
}

void DefineJoinPanel::onJoinResult(const core::BundlePtr& bundle) {
    const int pos = bundle ? bundle->getValue<int>("pos") : -1;
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(pos);
    if (!hero) {
        engine::Log::warning(" can not find hero by heropos " + std::to_string(pos));
    } else if (hero->has_luck_info() && !hero->luck_info().has_luck_replace_info()) {
        auto popup = core::Bundle::create();
        popup->setValue("hero", std::make_shared<const module_hero::PBHero>(*hero));
        popup->setValue("seriesId", bundle->getValue<int>("seriesId"));
        core::callIfSet(teamServices().showPopup, std::string(kFinishPopup), popup);
    }
    showMaster(pos);
    mCostItem = kDefaultCostItem;
    mCostNum = 0;
    mSoulId = -1;
    showCost();
    showSoul();
}

// --- the selection popup

void DefineHeroSeletPopup::bindWidgets() {
    m_title = bind<gui::UILabel>("Frame/Title");
    m_content = bindObject("Frame/Content");
    m_proto = bindObject("Frame/Content/Item");
    m_close = bindObject("Frame/Close");
    onClick(m_close, [this] { onBackKey(); });
}

bool DefineHeroSeletPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void DefineHeroSeletPopup::initialize(const core::BundlePtr& bundle) {
    mType = bundle ? static_cast<selectType>(bundle->getValue<int>("type")) : None;
    std::vector<module_hero::PBHero> heroes;
    std::vector<module_props::PBPropsGrid2> souls;
    if (mType == Hero) {
        heroes = bundle->getValue<std::vector<module_hero::PBHero>>("heros");
        setText(m_title, core::LanguageUtil::Get("DefineHeroSelectPopup_Title1"));
    } else if (bundle) {
        souls = bundle->getValue<std::vector<module_props::PBPropsGrid2>>("souls");
        setText(m_title, core::LanguageUtil::Get("DefineHeroSelectPopup_Title2"));
    }
    if (bundle && bundle->contains("callback"))
        m_onSelect = bundle->getValue<onSelectDeleteBack>("callback");
    if (!m_proto || !m_content) return;
    const size_t count = mType == Hero ? heroes.size() : souls.size();
    m_proto->setActive(true);
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* go = engine::instantiate(*m_proto, m_content);
        go->transform().setLocalPosition({0, -DISHEIGHT * static_cast<float>(i), 0});
        Row row;
        row.go = engine::Ref<engine::GameObject>(go);
        if (mType == Hero)
            setItem(row, heroes[i].base_info().hero_id(), heroes[i].pack_pos());
        else
            setItem(row, souls[i].props().props_info().props_info_id(), souls[i].props().props_info().props_num());
        mSelectItems.push_back(row);
        onClick(go, [this, i] { select(i); });
    }
    m_proto->setActive(false);
}

void DefineHeroSeletPopup::setItem(Row& row, int itemId, int parm) {
    row.mItemId = itemId;
    row.mItemParm = parm;
    engine::GameObject* go = row.go.get();
    auto label = [go](const char* path) {
        engine::GameObject* child = ui::findChild(go, path);
        return child ? child->getComponent<gui::UILabel>() : nullptr;
    };
    int aptitudeHero = -1;
    if (mType == Soul) {
        ui::setChildShown(go, "Level", false);
        setText(label("Num"), std::to_string(parm));
        auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
        auto item = items ? items->getItemConfigData(itemId) : nullptr;
        setText(label("Name"), item ? item->ItemName : "");
        auto souls = config::ProtoManager::Instance().getProto<SoulConfig>();
        auto soul = souls ? souls->getSoulConfigDataBySoulId(itemId) : nullptr;
        if (!soul) return;
        aptitudeHero = soul->HeroId;
    } else if (mType == Hero) {
        ui::setChildShown(go, "Num", false);
        const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(parm);
        setText(label("Level"), hero ? std::to_string(hero->base_info().hero_level()) : "");
        setText(label("Name"), heroName(itemId));
        aptitudeHero = itemId;
    } else {
        return;
    }
    HeroConfig::DataPtr record = heroRecord(aptitudeHero);
    if (!record) {
        engine::Log::warning("can not find Herodata by heroId :  " + std::to_string(aptitudeHero));
        return;
    }
    setText(label("Aptitude"), core::LanguageUtil::Get("DefineHeroSelectPopup_Attribute",
                                                       {std::to_string(record->aptitude)}));
}

void DefineHeroSeletPopup::select(size_t row) {
    if (!m_onSelect || row >= mSelectItems.size()) return;
    onSelectDeleteBack callback = m_onSelect;
    m_onSelect = nullptr;
    callback(mSelectItems[row].mItemId, mSelectItems[row].mItemParm);
    onBackKey();
}

}  // namespace features
