/*
 * Fills the two row kinds of the bond page and runs their touches, and holds the service table
 * through which these rows reach cards, equipment texts and screens. HeroJoinSimple::SetData
 * writes the values, clones one label per bond and stacks the clones; the last of them then gives
 * setIsShowDetail the height to expand to. HeroJoinAdvice::SetData stores its data first, because
 * both the status display and the button handler read it later. The static initialisers at the end
 * tie the service table to the layer's reset and declare its slots.
 */
#include "features/heroes/hero_join_widgets.h"

#include <cmath>
#include <cstdio>

#include "core/call_if_set.h"
#include "config/db_configs.pb.h"
#include "core/slots.h"
#include "features/base/layer_services.h"

#include "app/player_data.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/soul_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::heroes {

namespace {

constexpr double kTweenSeconds = 0.2;
// Has to stay longer than kTweenSeconds, so that the row's height has settled when the click
// callback runs.
constexpr double kCallbackDelay = 0.3;
constexpr int kLabelSpacing = 10;
// Added below the last label's bottom edge when a row expands.
constexpr int kExpandedExtra = 175;
constexpr const char* kHeroTeamPopup = "panels/HeroTeamPopup";
constexpr const char* kPartnerPopup = "panels/partner/PartnerPopup";

// Fills only the three screen functions. makeSmallCard and equipJoinText stay empty until another
// module installs them, which is why the rows test both before calling.
HeroJoinServices defaultServices() {
    HeroJoinServices services;
    services.showPopup = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
    };
    services.closePopup = [](const std::string& path) {
        ui::PanelManager::Instance().ClosePopup(path);
    };
    services.changePanel = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ChangePanel(path, std::move(bundle));
    };
    return services;
}

std::string text(std::string_view key, std::vector<std::string> args = {}) {
    return args.empty() ? core::LanguageUtil::Get(key) : core::LanguageUtil::Get(key, args);
}

// A row without a drag target drops the message.
void forward(const engine::Ref<engine::GameObject>& target, const engine::Message& message) {
    if (target) engine::deliver(*target, message);
}

}  // namespace

// The table is built on the first call, so static initialisers may use it in whatever order they
// run. The reference is writable because modules install their functions through it.
HeroJoinServices& heroJoinServices() {
    static HeroJoinServices services = defaultServices();
    return services;
}

// Assigns into the existing object, so references taken earlier stay valid, but makeSmallCard and
// equipJoinText are empty again until they are reinstalled.
void resetHeroJoinServices() {
    heroJoinServices() = defaultServices();
}

std::string getPropertyDes(int attrType, int attrValue) {
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = properties ? properties->getProperity(attrType) : nullptr;
    if (!property) return {};
    std::string value;
    if (property->properityPercentage == 1) {
        // Picks the fewest decimals that lose nothing: 1500 gives "15", 1250 gives "12.5" and 1234
        // gives "12.34".
        const int decimals = attrValue % 100 == 0 ? 0 : (attrValue % 10 == 0 ? 1 : 2);
        char buffer[32];
        // Single precision, as the server's own texts are made.
        const float percent = static_cast<float>(attrValue) * 0.01f;
        // The precision comes from the int argument before the value. Even the largest int comes
        // out as eight digits, a point and two decimals, well within the buffer.
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(percent));
        value = text("EquipProps_PropsValue0", {buffer});
    } else {
        value = std::to_string(attrValue);
    }
    return text("DefineJoinPopup_PropertyAddValue", {property->properityName, value});
}

// ---- HeroJoinSimple ----

void HeroJoinSimple::describe(engine::Fields& f) {
    // The strings are the keys the template uses, so a key can change only together with the
    // templates.
    f.ref("m_cardParent", &HeroJoinSimple::m_cardParent)
        .ref("m_nameLabel", &HeroJoinSimple::m_nameLabel)
        .ref("m_level", &HeroJoinSimple::m_level)
        .ref("m_hpLabel", &HeroJoinSimple::m_hpLabel)
        .ref("m_atkLabel", &HeroJoinSimple::m_atkLabel)
        .ref("m_wDefLabel", &HeroJoinSimple::m_wDefLabel)
        .ref("m_fDefLabel", &HeroJoinSimple::m_fDefLabel)
        .ref("m_AtcType", &HeroJoinSimple::m_AtcType)
        .ref("m_progressLabel", &HeroJoinSimple::m_progressLabel)
        .ref("m_joinParent", &HeroJoinSimple::m_joinParent)
        .ref("m_joinLabel", &HeroJoinSimple::m_joinLabel)
        .ref("m_bkg", &HeroJoinSimple::m_bkg)
        .ref("m_joinsGo", &HeroJoinSimple::m_joinsGo)
        .ref("m_dragGo", &HeroJoinSimple::m_dragGo)
        .ref("m_arrow", &HeroJoinSimple::m_arrow);
}

// SimpleClick is looked up at the time of the click, so the owner may assign it after this has
// run.
void HeroJoinSimple::start() {
    setArrowExpanded(false);
    engine::Ref<HeroJoinSimple> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self && self->SimpleClick) self->SimpleClick(*self);
        },
        this);
}

// Together with onDrag this handles touches on the row itself; HeroJoinAdvice has to subscribe to
// its button to do the same.
void HeroJoinSimple::onPress(bool pressed) {
    forward(m_dragGo, engine::Message::press(pressed));
}

void HeroJoinSimple::onDrag(engine::Vec2 delta) {
    forward(m_dragGo, engine::Message::drag(delta));
}

// A negative y scale mirrors the sprite vertically, so one image serves both directions.
void HeroJoinSimple::setArrowExpanded(bool expanded) {
    if (m_arrow) m_arrow->transform().setLocalScale({1, expanded ? 1.0f : -1.0f, 1});
}

void HeroJoinSimple::SetData(const HeroTeamJoinData& data) {
    app::PlayerData& player = app::PlayerData::Instance();
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(data.heroId);
    const HeroJoinServices& services = heroJoinServices();
    // Position 1 is the player's own character, which goes by the role name instead of the config
    // name and may wear a fashion.
    const bool heroine = data.heroPos == 1;
    if (m_cardParent && services.makeSmallCard) {
        // The fashion id is passed on only when the hero's series passes the role check; otherwise
        // 0 asks for the plain card.
        const bool inFashion =
            heroine && record && app::hero_data::CheckRole::checkRoleBySeriesId(record->seriesId);
        services.makeSmallCard(*m_cardParent, data.heroId, inFashion ? player.fashionId : 0);
    }
    ui::setText(m_nameLabel, heroine ? player.roleName : (record ? record->heroName : std::string()));
    if (record) {
        if (m_nameLabel) m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));
        ui::setText(m_AtcType, text(record->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    }

    // Without a pack position the row shows the config table's base values at level 1. If a server
    // entry is found below, it overwrites all five labels.
    if (data.heroPos < 1) {
        if (record) {
            ui::setText(m_hpLabel, std::to_string(record->hp));
            ui::setText(m_atkLabel, std::to_string(record->atk));
            ui::setText(m_wDefLabel, std::to_string(record->wuliDef));
            ui::setText(m_fDefLabel, std::to_string(record->fashuDef));
        }
        ui::setText(m_level, "1");
    }
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(data.heroPos);
    if (hero) {
        ui::setText(m_hpLabel, std::to_string(hero->fight_info().hp()));
        ui::setText(m_atkLabel, std::to_string(hero->fight_info().atk()));
        ui::setText(m_wDefLabel, std::to_string(hero->fight_info().wuli_def()));
        ui::setText(m_fDefLabel, std::to_string(hero->fight_info().fashu_def()));
        ui::setText(m_level, std::to_string(hero->base_info().hero_level()));
    }
    // The bond list needs a server entry. Without one no labels are made, mLastLabel stays empty
    // and setIsShowDetail keeps the row collapsed.
    if (!hero) return;

    int active = 0;
    int total = 0;
    // Player-defined bonds take the place of the table bonds: a single record here means joinList
    // is not shown or counted at all.
    if (!data.cardLucks.empty()) {
        for (const module_card_luck::PBCardLuck& luck : data.cardLucks) {
            active += luck.is_activate() ? 1 : 0;
            ++total;
            addJoinLabel(text(luck.is_activate() ? "Hero_Join_Gained" : "Hero_Join_Lost",
                              {luck.luck_name(), getPropertyDes(luck.attr_type(), luck.attr_value())}));
        }
    } else {
        auto bonds =
            config::ProtoManager::Instance().getProto<app::hero_data::HeroJoinSeriesConfig>();
        for (const module_hero::PBJoin& join : data.joinList) {
            const bool gained = join.join_id_size() > 0;
            std::string name, desc;
            // The join type decides which source the series id belongs to: the hero bond table for
            // E_HERO_JOIN, the equipment text service for every other type.
            if (join.join_type() == module_hero::E_HERO_JOIN) {
                if (bonds) {
                    auto bond = bonds->GetHeroJoinSeriesData(join.join_series_id());
                    name = bond->joinname();
                    desc = bond->totaldesc();
                }
            } else if (services.equipJoinText) {
                if (auto equip = services.equipJoinText(join.join_series_id())) {
                    name = equip->name;
                    desc = equip->desc;
                }
            }
            // Counted whether or not a text was found, so the progress covers the whole list:
            // three joins of which two have members give 2 and 3.
            active += gained ? 1 : 0;
            ++total;
            addJoinLabel(text(gained ? "Hero_Join_Gained" : "Hero_Join_Lost", {name, desc}));
        }
    }
    ui::setText(m_progressLabel,
            text("Common_Num1OfNum2", {std::to_string(active), std::to_string(total)}));
    // Runs after all labels are added, since each position depends on the label before it and the
    // last one sets the expanded height.
    layoutLabels();
    // The label in the template is only the pattern for the copies, so it is hidden once they
    // exist.
    if (m_joinLabel) m_joinLabel->gameObject()->setActive(false);
}

// Clones the pattern label under m_joinParent and appends it to mLabels, whose order is the order
// from top to bottom. Null means nothing was added; SetData ignores that, so its counts do not
// depend on the labels.
gui::UILabel* HeroJoinSimple::addJoinLabel(std::string value) {
    if (!m_joinLabel || !m_joinParent) return nullptr;
    engine::GameObject* copy = engine::instantiate(*m_joinLabel->gameObject(), m_joinParent->gameObject());
    if (copy == nullptr) return nullptr;
    // Set explicitly, so the copy shows even if the pattern it came from is inactive.
    copy->setActive(true);
    auto* label = copy->getComponent<gui::UILabel>();
    if (label == nullptr) return nullptr;
    // A font made at run time is not part of the copy.
    if (!label->font()) label->setFont(m_joinLabel->font());
    label->setText(std::move(value));
    mLabels.emplace_back(label);
    return label;
}

// Stacks the labels downwards, each one below the bottom of the one before plus the spacing. With
// heights 30, 50 and 30 the y values are 0, then 0 - (30 + 10) = -40, then -40 - (50 + 10) = -100.
void HeroJoinSimple::layoutLabels() {
    gui::UILabel* previous = nullptr;
    for (const engine::Ref<gui::UILabel>& ref : mLabels) {
        // A label that no longer exists is skipped, and the next one closes the gap.
        if (!ref) continue;
        gui::UILabel* label = ref.get();
        label->transform().setLocalScale({1, 1, 1});
        if (previous == nullptr) {
            label->transform().setLocalPosition({0, 0, 0});
        } else {
            const float y = std::trunc(previous->transform().localPosition().y) -
                            static_cast<float>(previous->height() + kLabelSpacing);
            label->transform().setLocalPosition({0, y, 0});
        }
        previous = label;
    }
    // Kept for setIsShowDetail, which reads the list's lower end from it; null marks a row with
    // nothing to expand. The arrow is hidden in that case.
    mLastLabel = previous;
    if (m_arrow) m_arrow->gameObject()->setActive(previous != nullptr);
}

// Reads the background's current height, which changes as setIsShowDetail tweens it; zero without
// a background.
int HeroJoinSimple::ItemHeight() const {
    return m_bkg ? m_bkg->height() : 0;
}

// The argument is ignored: the new state follows from mFlag and from whether there is a label to
// show. Collapsing hides the bonds at once and then shrinks the background, while expanding grows
// the background first and shows the bonds at the end, so the text does not stand outside it.
void HeroJoinSimple::setIsShowDetail(bool) {
    if (mFlag || !mLastLabel) {
        mFlag = false;
        if (m_joinsGo) m_joinsGo->setActive(false);
        if (m_bkg) {
            // A callback left on the tween by an earlier expansion must go, or it would show the
            // bond list again after the row has shrunk.
            if (auto* tween = gui::TweenHeight::Begin(*m_bkg->gameObject(), kTweenSeconds, BKG_MIN_HEIGHT))
                tween->onFinished.clear();
        }
        setArrowExpanded(false);
    } else {
        mFlag = true;
        if (m_bkg) {
            // The last label's y is zero or negative, so subtracting it adds the distance from the
            // top. A last label of height 30 at y -100 gives 30 + 100 + 175 = 305.
            const int height = mLastLabel->height() -
                               static_cast<int>(std::trunc(mLastLabel->transform().localPosition().y)) +
                               kExpandedExtra;
            if (auto* tween = gui::TweenHeight::Begin(*m_bkg->gameObject(), kTweenSeconds, height)) {
                tween->onFinished.clear();
                engine::Ref<engine::GameObject> joins = m_joinsGo;
                // Holds a reference to the list object alone and tests it, because the tween ends
                // later, when the object may be gone.
                tween->onFinished.add([joins] {
                    if (joins) joins->setActive(true);
                });
            }
        } else if (m_joinsGo) {
            // With no background there is no tween to wait for, so the list appears at once.
            m_joinsGo->setActive(true);
        }
        setArrowExpanded(true);
    }
    if (mClickItemCallback) {
        engine::Ref<HeroJoinSimple> self(this);
        // Also runs for a row that stayed collapsed for want of labels. Row and callback are
        // tested again after the delay, and a callback set in the meantime is the one called.
        invoke("DelayCallback", kCallbackDelay, [self] {
            if (self && self->mClickItemCallback) self->mClickItemCallback();
        });
    }
}

// The callback is stored even when there is no target to anchor to, and it replaces one given to
// setCallBack.
void HeroJoinSimple::SetPrevTransform(engine::Transform* target, std::function<void()> callback) {
    if (target != nullptr && m_bkg) {
        m_bkg->topAnchor().set(target, 0, -10);
        m_bkg->resetAnchors();
    }
    mClickItemCallback = std::move(callback);
}

// ---- HeroJoinAdvice ----

void HeroJoinAdvice::describe(engine::Fields& f) {
    f.ref("m_cardParent", &HeroJoinAdvice::m_cardParent)
        .ref("m_nameLabel", &HeroJoinAdvice::m_nameLabel)
        .ref("m_joinLabel", &HeroJoinAdvice::m_joinLabel)
        .ref("m_heroSatutationSpt", &HeroJoinAdvice::m_heroSatutationSpt)
        .ref("m_progressLabel", &HeroJoinAdvice::m_progressLabel)
        .ref("m_btnGet", &HeroJoinAdvice::m_btnGet)
        .ref("m_btnLabel", &HeroJoinAdvice::m_btnLabel)
        .ref("m_DragObj", &HeroJoinAdvice::m_DragObj);
}

// The button receives touches that start on it, so its presses and drags are passed on by hand to
// keep the list scrolling. Without a button nothing is subscribed.
void HeroJoinAdvice::start() {
    if (!m_btnGet) return;
    gui::UIEventListener* listener = gui::UIEventListener::Get(*m_btnGet);
    engine::Ref<HeroJoinAdvice> self(this);
    m_subs += listener->subscribePress(
        [self](engine::GameObject&, bool pressed) {
            if (self) forward(self->m_DragObj, engine::Message::press(pressed));
        },
        this);
    m_subs += listener->subscribeDrag(
        [self](engine::GameObject&, engine::Vec2 delta) {
            if (self) forward(self->m_DragObj, engine::Message::drag(delta));
        },
        this);
    m_subs += listener->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClickButton();
        },
        this);
}

void HeroJoinAdvice::SetData(const HeroJoinAdviceData& data) {
    // Stored before heroStatus runs, since that looks up the hero through mData.heroId, and
    // onClickButton later acts on mData.status.
    mData = data;
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(data.heroId);
    const HeroJoinServices& services = heroJoinServices();
    if (m_cardParent && services.makeSmallCard) services.makeSmallCard(*m_cardParent, data.heroId, 0);
    ui::setText(m_nameLabel, record ? record->heroName : std::string());
    if (record && m_nameLabel) m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));

    heroStatus(data.status);
    // heroStatus logs that the status is wrong; this adds which hero it was.
    if (data.status == HeroStatus::Team) engine::Log::error(std::to_string(data.heroId));

    if (data.heroIds.empty()) {
        ui::setText(m_joinLabel, "");
        return;
    }
    std::string members;
    for (size_t i = 0; i < data.heroIds.size(); ++i) {
        app::hero_data::HeroConfig::DataPtr member = app::hero_data::heroRecord(data.heroIds[i]);
        if (!member) continue;
        // Each name carries its own colour inside the text, because one label shows them all.
        members += core::ConstDefine::GetColoredString(member->heroName, member->color);
        if (i + 1 < data.heroIds.size()) members += text("Common_Cn_Comma");
    }
    ui::setText(m_joinLabel, text("Hero_Join_Advice", {members}));
}

// Changes the display only. mData.status stays as SetData left it, and that is what a click acts
// on.
void HeroJoinAdvice::heroStatus(HeroStatus status) {
    switch (status) {
        // A hero already in the main team is not expected as advice, so the widgets are left as
        // they were.
        case HeroStatus::Team:
            engine::Log::error("Advice hero status error.");
            return;
        case HeroStatus::SupportTeam:
            if (m_btnGet) m_btnGet->setActive(false);
            ui::setShown(m_heroSatutationSpt, true);
            ui::setShown(m_progressLabel, false);
            return;
        case HeroStatus::NotGain: {
            if (m_btnGet) m_btnGet->setActive(true);
            ui::setText(m_btnLabel, text("Hero_No_Gain"));
            app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(mData.heroId);
            auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
            // Null when the hero record, the soul table or the soul's record is missing; the
            // progress label is then left alone. Otherwise 12 owned souls and a Count of 30 are
            // shown as progress from 12 to 30.
            auto soul = record && souls ? souls->getSoulConfigDataBySoulId(record->SoulID) : nullptr;
            if (soul) {
                ui::setShown(m_progressLabel, true);
                ui::setText(m_progressLabel, text("Common_Progress", {std::to_string(app::PlayerData::Instance().getSoulNumBySoulId(record->SoulID)),
                                                                  std::to_string(soul->Count)}));
            }
            return;
        }
        case HeroStatus::Idle:
            if (m_btnGet) m_btnGet->setActive(true);
            ui::setText(m_btnLabel, text("Hero_In_Team"));
            ui::setShown(m_progressLabel, false);
            return;
    }
}

// Follows the status: an idle hero leads to the team popup, a hero not yet gained to the source
// guide of its soul. The other statuses do nothing.
void HeroJoinAdvice::onClickButton() {
    const HeroJoinServices& services = heroJoinServices();
    switch (mData.status) {
        case HeroStatus::Idle: {
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("teamPos", 0);
            core::callIfSet(services.showPopup, kHeroTeamPopup, bundle);
            core::callIfSet(services.closePopup, kPartnerPopup);
            return;
        }
        case HeroStatus::NotGain: {
            app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(mData.heroId);
            if (!record) {
                engine::Log::error(" can not find heroId : " + std::to_string(mData.heroId));
                return;
            }
            core::BundlePtr bundle = core::Bundle::create();
            // The guide works by item id, so the hero's SoulID is passed, as HeroJoinCard::OnClick
            // does.
            bundle->setValue("item_id", record->SoulID);
            core::callIfSet(services.showPopup, kItemCollectPopup, bundle);
            return;
        }
        default:
            return;
    }
}

// Has to run before a template that uses one of these names is loaded. HeroLotAdvice is included
// although it has no behaviour, so that its name is known as well.
void registerHeroJoinComponents() {
    engine::ComponentTypes::add<HeroJoinSimple>("HeroJoinSimple");
    engine::ComponentTypes::add<HeroJoinAdvice>("HeroJoinAdvice");
    engine::ComponentTypes::add<HeroLotAdvice>("HeroLotAdvice");
}

}  // namespace features::heroes

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset callback during static
// initialisation; its value is not read.
[[maybe_unused]] const bool kFiledHeroJoinWidgets0 = features::base::services().onReset(
    "features::HeroJoinServices", [] { features::heroes::resetHeroJoinServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// The two entries with a module name are the ones defaultServices leaves empty, and the built-in
// ones are those it fills. A new member of HeroJoinServices needs its line here under the same
// split.
[[maybe_unused]] const bool kHeroJoinServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::heroes::HeroJoinServices>("features::HeroJoinServices",
                                                        &features::heroes::heroJoinServices)
        .slot("makeSmallCard", "features/heroes",
              &features::heroes::HeroJoinServices::makeSmallCard)
        .slot("equipJoinText", "features/team", &features::heroes::HeroJoinServices::equipJoinText)
        .builtIn("showPopup")
        .builtIn("closePopup")
        .builtIn("changePanel")
        .declare();
});
}  // namespace
