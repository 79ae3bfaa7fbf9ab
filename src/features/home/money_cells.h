// How feature screens show what the player owns of a currency or an item: `MoneyCell` (icon,
// amount and an "add" button, bound to a player value or an item's owned count), `NewMoneyBar`
// (a ready-made bar of up to three cells, "panels/NewMoneyBar"), `NumericalValueBar` (icon, name
// and value of one currency) and `ConsumeIcon` (a currency's or an item's icon and name). They
// refresh only when their screen asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "protocol/module_props.pb.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::home {

// The protocol's currency types, and the ones the cells treat.
using ENumericalValueType = module_props::ENumericalValueType;
using module_props::NUMERICAL_NON;
using module_props::NUMERICAL_EXP;
using module_props::NUMERICAL_SILVER;
using module_props::NUMERICAL_GOLD;
using module_props::NUMERICAL_BIND_GOLD;
using module_props::NUMERICAL_ENERGY;
using module_props::NUMERICAL_ENDURANCE;
using module_props::NUMERICAL_HERO_SOUL_X;
using module_props::NUMERICAL_REIKI;
using module_props::NUMERICAL_GOLD_VOLUME;
using module_props::NUMERICAL_HONOUR;
using module_props::NUMERICAL_GUILD_CONTRIBUTION;
using module_props::NUMERICAL_XINJI_EXP;
using module_props::NUMERICAL_WEIWANG;

class ConsumeIcon {
public:
    // The small icon of the item record with the currency's (or item's) id; empty without one.
    static std::string getIconName(int type);
    static std::string getIconNameByItem(int itemId);
    // The localized name of a currency; empty for the others.
    static std::string getConsumeName(int type);
};

class MoneyCell : public core::MonoBase {
public:
    engine::Ref<gui::UISprite> m_icon;
    engine::Ref<gui::UILabel> m_label;
    engine::Ref<engine::GameObject> m_btn;
    ENumericalValueType mValueType = NUMERICAL_NON;
    int32_t mPropsId = 0;

    void Init(ENumericalValueType type);
    void Init(int propsId);
    void Init(const std::string& text);
    // Shows the binding when the cell's object is active; an inactive cell keeps what it shows.
    void RefreshData();
    void ResetData();

    void start() override;
    static void describe(engine::Fields& f);

private:
    void setNumerical();
    void setProps();
    void btnCallback();
    void showButton(bool shown);
};

class NewMoneyBar : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/NewMoneyBar";
    enum class MCType : int32_t {
        none = 0,
        silver,
        gold,
        energy,
        endurance,
        hero_soul_x,
        reiki,
        txt,
        xinji,
        guild_contribution,
        // The owned count of one bag item (SetMoneyCellbyItem names the item).
        item
    };
    enum class AlignStyle : int32_t { left = 0, center = 1, right = 2 };

    std::vector<engine::Ref<MoneyCell>> m_moneyCells;
    // One MCType value per cell.
    std::vector<int32_t> mvalue;
    engine::Ref<engine::GameObject> m_pos;

    static NewMoneyBar* Create(engine::Transform* parent);
    void SetMoneyCells(MCType ev1, MCType ev2, MCType ev3);
    void SetMoneyCellbyIndex(int index, MCType type);
    void SetMoneyCellbyString(int index, const std::string& text);
    // Makes cell `index` an `item` cell showing the owned count of `propsId` (worn pieces
    // included), set up at once; the bar then follows the bag's updates by itself.
    void SetMoneyCellbyItem(int index, int32_t propsId);
    void ShowBar();
    void UpdateMoney();
    AlignStyle alignStyle() const { return m_style; }
    void setAlignStyle(AlignStyle style) { m_style = style; }

    static void describe(engine::Fields& f);

private:
    void InitMoneyCellType(int index, MCType type);
    void SetPosAlignStyle();
    MoneyCell* cell(int index) const;

    AlignStyle m_style = AlignStyle::left;
    // The item of each `item` cell, by cell index (0 for the other kinds).
    std::vector<int32_t> mPropsIds;
    engine::Subscription m_bagUpdates;
};

class NumericalValueBar : public core::MonoBase {
public:
    engine::Ref<gui::UISprite> m_icon;
    engine::Ref<gui::UILabel> m_label, m_textValue;

    void setValue(const std::string& text);
    void SetTypeValue(int type, const std::string& value);
    void SetTypeValue(int type, int value);
    void SetTypeValue(int type, std::int64_t value);

    static void describe(engine::Fields& f);
};

}  // namespace features::home
