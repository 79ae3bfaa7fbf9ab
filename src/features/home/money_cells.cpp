/*
 * Binds screen widgets to player values and redraws them on request. A cell keeps either a
 * currency type or an item id; its Init methods store that binding and RefreshData turns it into
 * label text, icon and button state, reading PlayerData or the bag count hook. The bar only
 * records which kind each cell should have, and ShowBar later pushes those kinds into the cells,
 * so the kinds are set first and ShowBar is called after. Item cells are the exception: they are
 * bound at once and make the bar listen for bag updates.
 */
#include "features/home/money_cells.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/item_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "gui/sprite.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "protocol/module_core.pb.h"

namespace features::home {

namespace {

// Shows or hides by scale alone: the object stays active at scale 0, so its active state plays no
// part in whether the button shows.
void setScale(engine::GameObject* go, bool one) {
    if (!go) return;
    const float s = one ? 1.0f : 0.0f;
    go->transform().setLocalScale({s, s, s});
}

}  // namespace

std::string ConsumeIcon::getIconNameByItem(int itemId) {
    return features::items::itemSmallIcon(itemId);
}

std::string ConsumeIcon::getIconName(int type) {
    return getIconNameByItem(type);
}

std::string ConsumeIcon::getConsumeName(int type) {
    // The default case returns before Get is reached, so a null key is never looked up. Gold and
    // bound gold share one name.
    const char* key = nullptr;
    switch (type) {
        case NUMERICAL_SILVER: key = "Common_Value_Silver"; break;
        case NUMERICAL_GOLD:
        case NUMERICAL_BIND_GOLD: key = "Common_Value_Gold"; break;
        case NUMERICAL_ENERGY: key = "Common_Value_Tili"; break;
        case NUMERICAL_HERO_SOUL_X: key = "Common_Value_SoulX"; break;
        case NUMERICAL_GOLD_VOLUME: key = "Common_Value_GoldVol"; break;
        case NUMERICAL_HONOUR: key = "Common_Value_Honour"; break;
        case NUMERICAL_GUILD_CONTRIBUTION: key = "Common_Value_Contribution"; break;
        case NUMERICAL_XINJI_EXP: key = "Common_Value_XinJi"; break;
        case NUMERICAL_WEIWANG: key = "Common_Value_Prestige"; break;
        default: return std::string();
    }
    return core::LanguageUtil::Get(key);
}

void MoneyCell::showButton(bool shown) {
    setScale(m_btn.get(), shown);
}

// Clearing the item id keeps a cell to one binding, since RefreshData draws whichever of the two
// is set. The button is hidden first because setNumerical only ever turns it on; a cell changed
// from silver to honour would otherwise keep silver's button. On an inactive cell the binding is
// stored but not drawn until a later RefreshData.
void MoneyCell::Init(ENumericalValueType type) {
    mValueType = type;
    mPropsId = 0;
    showButton(false);
    RefreshData();
}

// With the type set to NUMERICAL_NON, setNumerical is not run for the cell and btnCallback has
// nothing to open. An id of 0 leaves the cell unbound, and start() then treats it as a currency
// cell.
void MoneyCell::Init(int propsId) {
    mValueType = NUMERICAL_NON;
    mPropsId = propsId;
    showButton(false);
    RefreshData();
}

void MoneyCell::Init(const std::string& text) {
    if (m_label) m_label->setText(text);
    showButton(false);
    if (m_icon) m_icon->gameObject()->setActive(false);
}

void MoneyCell::RefreshData() {
    // Callers must refresh again once the object is active, because nothing here remembers that a
    // refresh was skipped.
    if (!gameObject()->activeInHierarchy()) return;
    if (mValueType != NUMERICAL_NON) setNumerical();
    if (mPropsId != 0) setProps();
}

void MoneyCell::ResetData() {
    mValueType = NUMERICAL_NON;
    showButton(false);
}

void MoneyCell::setNumerical() {
    const app::PlayerData& p = app::PlayerData::Instance();
    auto show = [this](const std::string& text) {
        if (m_label) m_label->setText(text);
    };
    // A type without a case here keeps its previous label text, while the icon below still follows
    // the type.
    switch (mValueType) {
        case NUMERICAL_SILVER:
            show(core::LanguageUtil::CompressNumber(p.silver));
            showButton(true);
            break;
        case NUMERICAL_GOLD:
            show(core::LanguageUtil::CompressNumber(p.gold));
            showButton(true);
            break;
        case NUMERICAL_ENERGY:
            // Energy is the one value shown against its maximum: with 80 of 120, the two numbers
            // go uncompressed into the localized pattern as its first and second argument.
            show(core::LanguageUtil::Get("Common_Num1OfNum2",
                                         {std::to_string(p.energy), std::to_string(p.energyMax)}));
            showButton(true);
            break;
        case NUMERICAL_HERO_SOUL_X:
            show(core::LanguageUtil::CompressNumber(p.soulValue));
            showButton(true);
            break;
        case NUMERICAL_HONOUR: show(core::LanguageUtil::CompressNumber(p.honour)); break;
        // A player without guild data shows 0, as guildBase may be null.
        case NUMERICAL_GUILD_CONTRIBUTION:
            show(core::LanguageUtil::CompressNumber(
                p.guildBase ? p.guildBase->guild_contribution() : 0));
            break;
        case NUMERICAL_XINJI_EXP: show(core::LanguageUtil::CompressNumber(p.xinjiExp)); break;
        default: break;
    }
    if (m_icon) m_icon->setSpriteName(ConsumeIcon::getIconName(mValueType));
}

void MoneyCell::setProps() {
    // The count comes through a replaceable function; while none is set, the cell shows 0.
    const int owned = bagItemCount() ? bagItemCount()(mPropsId) : 0;
    if (m_label) m_label->setText(core::LanguageUtil::CompressNumber(owned));
    if (m_icon) m_icon->setSpriteName(ConsumeIcon::getIconNameByItem(mPropsId));
}

// The four types handled here are the same four for which setNumerical shows the button. A new
// type with a button needs a case in both places.
void MoneyCell::btnCallback() {
    switch (mValueType) {
        case NUMERICAL_SILVER: JumpToModuleClass::onEnterCat(nullptr); break;
        case NUMERICAL_GOLD: JumpToModuleClass::onFirstCharge(nullptr); break;
        case NUMERICAL_ENERGY:
            // run() reports false when it could not run the entry, so the click ends in a logged
            // warning.
            if (!ModuleEntries::run("energy.add", nullptr))
                engine::Log::warning("navigation: the module is not available (the entry "
                                     "'energy.add' is not in this build)");
            break;
        case NUMERICAL_HERO_SOUL_X: changePanel("panels/SmithyPanel"); break;
        default: break;
    }
}

void MoneyCell::start() {
    if (m_btn) {
        // The handler holds a Ref and tests it before the call, because the listener belongs to
        // the button object and not to the cell.
        engine::Ref<MoneyCell> self(this);
        gui::UIEventListener::Get(*m_btn)->setOnClick([self](engine::GameObject&) {
            if (self) self->btnCallback();
        });
    }
    // A cell bound to an item before it started keeps that binding.
    if (mPropsId == 0) Init(mValueType);
}

void MoneyCell::describe(engine::Fields& f) {
    f.ref("m_icon", &MoneyCell::m_icon);
    f.ref("m_label", &MoneyCell::m_label);
    f.ref("m_btn", &MoneyCell::m_btn);
    f.value("mValueType", &MoneyCell::mValueType);
    f.value("mPropsId", &MoneyCell::mPropsId);
}

NewMoneyBar* NewMoneyBar::Create(engine::Transform* parent) {
    // A null parent creates the bar without one; the depth shift below is then skipped too.
    engine::GameObject* go =
        engine::Templates::instantiate(kPath, parent ? parent->gameObject() : nullptr);
    if (!go) return nullptr;
    // Position and scale are set after the bar has its parent, so they are relative to that
    // parent.
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // The bar's panel depth is its place within its screen: a screen already shown at its depth
    // (a popup over others) has the bar drawn, and touched, above its own background.
    if (const gui::UIPanel* screen = parent ? gui::UIPanel::find(*parent) : nullptr)
        gui::shiftPanelDepths(*go, screen->depth());
    go->setActive(true);
    return go->getComponent<NewMoneyBar>();
}

MoneyCell* NewMoneyBar::cell(int index) const {
    if (index < 0 || index >= static_cast<int>(m_moneyCells.size())) return nullptr;
    return m_moneyCells[static_cast<size_t>(index)].get();
}

void NewMoneyBar::SetMoneyCells(MCType ev1, MCType ev2, MCType ev3) {
    // Only records the kinds; the cells change at the next ShowBar.
    mvalue = {static_cast<int32_t>(ev1), static_cast<int32_t>(ev2), static_cast<int32_t>(ev3)};
}

void NewMoneyBar::SetMoneyCellbyIndex(int index, MCType type) {
    if (index < 0 || index > 2) {
        engine::Log::error("Money cell limit!");
        return;
    }
    // Gaps are filled with 0, which is MCType::none. Setting index 2 on an empty list gives {0, 0,
    // type}, so the first two cells are bound to nothing when the bar is shown.
    if (mvalue.size() <= static_cast<size_t>(index)) mvalue.resize(static_cast<size_t>(index) + 1, 0);
    mvalue[static_cast<size_t>(index)] = static_cast<int32_t>(type);
}

void NewMoneyBar::SetMoneyCellbyString(int index, const std::string& text) {
    if (index < 0 || index > 2) {
        engine::Log::error("Money cell limit!");
        return;
    }
    // The txt mark makes ShowBar pass over this cell, which keeps the text written here from being
    // replaced by a binding.
    SetMoneyCellbyIndex(index, MCType::txt);
    if (MoneyCell* c = cell(index)) c->Init(text);
}

void NewMoneyBar::SetMoneyCellbyItem(int index, int32_t propsId) {
    if (index < 0 || index > 2) {
        engine::Log::error("Money cell limit!");
        return;
    }
    SetMoneyCellbyIndex(index, MCType::item);
    if (mPropsIds.size() <= static_cast<size_t>(index)) mPropsIds.resize(static_cast<size_t>(index) + 1, 0);
    // The id has to be stored before InitMoneyCellType runs, as its item case reads it back from
    // mPropsIds.
    mPropsIds[static_cast<size_t>(index)] = propsId;
    InitMoneyCellType(index, MCType::item);
    // One subscription serves the whole bar, however many item cells it has. Each bag update
    // refreshes every cell, currency cells included.
    if (!m_bagUpdates) {
        m_bagUpdates = core::MsgManager::Instance().subscribe(
            static_cast<int32_t>(core::MsgID::PACK_UPDATE),
            [this](int32_t, const core::BundlePtr&) { UpdateMoney(); }, this, "NewMoneyBar");
    }
}

void NewMoneyBar::InitMoneyCellType(int index, MCType type) {
    if (index < 0 || index > 2) {
        engine::Log::error("Money cell limit!");
        return;
    }
    MoneyCell* c = cell(index);
    if (!c) return;
    switch (type) {
        case MCType::none: c->Init(NUMERICAL_NON); break;
        case MCType::silver: c->Init(NUMERICAL_SILVER); break;
        case MCType::gold: c->Init(NUMERICAL_GOLD); break;
        case MCType::energy: c->Init(NUMERICAL_ENERGY); break;
        case MCType::hero_soul_x: c->Init(NUMERICAL_HERO_SOUL_X); break;
        case MCType::reiki: c->Init(NUMERICAL_REIKI); break;
        case MCType::xinji: c->Init(NUMERICAL_XINJI_EXP); break;
        case MCType::guild_contribution: c->Init(NUMERICAL_GUILD_CONTRIBUTION); break;
        case MCType::item: {
            // The id list can be shorter than the index when a cell was marked as an item without
            // SetMoneyCellbyItem; it is then bound to id 0, which means no item.
            const size_t i = static_cast<size_t>(index);
            c->Init(static_cast<int>(i < mPropsIds.size() ? mPropsIds[i] : 0));
            break;
        }
        default: break;  // endurance, txt and unknown types leave the cell as it is
    }
}

void NewMoneyBar::ShowBar() {
    // Extra kinds beyond the third are ignored, and fewer kinds leave the remaining cells
    // untouched.
    for (size_t i = 0; i < mvalue.size() && i < 3; ++i) {
        const auto type = static_cast<MCType>(mvalue[i]);
        if (type != MCType::txt) InitMoneyCellType(static_cast<int>(i), type);
    }
    UpdateMoney();
    SetPosAlignStyle();
}

void NewMoneyBar::UpdateMoney() {
    for (const auto& c : m_moneyCells)
        if (c) c->RefreshData();
}

void NewMoneyBar::SetPosAlignStyle() {
    if (!m_pos) return;
    // Only x is replaced, so the y and z laid out in the template survive. A style set with
    // setAlignStyle moves the bar at the next ShowBar.
    engine::Vec3 p = m_pos->transform().localPosition();
    p.x = m_style == AlignStyle::left ? 220.0f : m_style == AlignStyle::center ? 280.0f : 340.0f;
    m_pos->transform().setLocalPosition(p);
}

void NewMoneyBar::describe(engine::Fields& f) {
    f.refs("m_moneyCells", &NewMoneyBar::m_moneyCells);
    f.value("mvalue", &NewMoneyBar::mvalue);
    f.ref("m_pos", &NewMoneyBar::m_pos);
    f.value("m_style", &NewMoneyBar::m_style);
}

void NumericalValueBar::setValue(const std::string& text) {
    if (m_textValue) m_textValue->setText(text);
}

void NumericalValueBar::SetTypeValue(int type, const std::string& value) {
    if (m_icon) m_icon->setSpriteName(ConsumeIcon::getIconName(type));
    if (m_label) m_label->setText(ConsumeIcon::getConsumeName(type));
    // The value passes through a localized pattern here, whereas setValue writes its text
    // unchanged.
    if (m_textValue) m_textValue->setText(core::LanguageUtil::Get("Common_Num", {value}));
}

void NumericalValueBar::SetTypeValue(int type, int value) {
    // The cast selects the 64-bit overload; without it this method would call itself without end.
    SetTypeValue(type, static_cast<std::int64_t>(value));
}

void NumericalValueBar::SetTypeValue(int type, std::int64_t value) {
    // A negative value stands for a localized text and not an amount: -1 gives that text, 0 gives
    // "0". Both then go through the string overload.
    SetTypeValue(type, value < 0 ? core::LanguageUtil::Get("Vip_Function17") : std::to_string(value));
}

void NumericalValueBar::describe(engine::Fields& f) {
    f.ref("m_icon", &NumericalValueBar::m_icon);
    f.ref("m_label", &NumericalValueBar::m_label);
    f.ref("m_textValue", &NumericalValueBar::m_textValue);
}

}  // namespace features::home
