// The military exam's widgets and popups: a side's row of six heroes with their hit points, a
// chest, the popup that buys a cure or cure counts, and the won fight's result; and the rules
// the exam panel applies (fallen heroes, the formation sent, the chest taps).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "features/challenges/military_entry.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui
namespace module_kungfuexam {
class PBKungfuHeroInfo;
class PBKungfuRoleInfo;
class PBKungfuInfo;
class PBKungfuSquareList;
}  // namespace module_kungfuexam

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::challenges {

namespace military_rules {
// Fallen: hp at or below 0 while below its maximum (0 of 0 is an empty slot, not a fall).
bool isFallen(int32_t hp, int32_t maxHp);
// The formation sent: per entry of the exam's own list, the first square whose package position
// equals the entry's, or -1 when the player left the hero out.
module_kungfuexam::PBKungfuSquareList formationSquares(
    const module_kungfuexam::PBKungfuSquareList& current,
    const std::vector<int32_t>& packPosBySquare);
// The same from the formation popup's pairs: each hero's square is the one paired with the
// first equal package position.
module_kungfuexam::PBKungfuSquareList formationSquares(
    const module_kungfuexam::PBKungfuSquareList& current, const std::vector<int>& heroposes,
    const std::vector<int>& squareposes);
// What a chest tap does: nothing without contents, open it (13412 with its fight number), or show
// what it holds.
enum class BoxTap { Nothing, Open, Preview };
BoxTap boxTap(const module_kungfuexam::PBKungfuInfo& info, size_t dropCount, int index);
// Both hero lists in place by hero_index (ties by hero id, then hp).
void sortHeroes(module_kungfuexam::PBKungfuInfo& info);
// The VIP mark's sprites: the label, then one per digit of the level (the label alone for a
// negative level).
std::vector<std::string> vipSprites(int32_t vipLevel);
// The power's digit sprites, most significant first.
std::vector<std::string> powerSprites(int64_t power);
// The hero the march's party is shown by: the first of the side's list that has not fallen,
// else the first; 0 for an empty list.
int32_t marchLeader(const module_kungfuexam::PBKungfuRoleInfo& side);
}  // namespace military_rules

// One hero of a row: level, hit-point bar and the fallen mark.

class MilitaryHero : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _level;
    engine::Ref<gui::UISprite> _hpBar;
    engine::Ref<engine::GameObject> _fallen;
    engine::Ref<engine::GameObject> _card;
    int32_t heroId = 0;
    int32_t hp = 0, maxHp = 0;
    int32_t index = 0;
    bool empty = true;
    std::string heroName;

    // `npc`: the side is the computer's, whose heroes are its non-player heroes.
    void SetData(const module_kungfuexam::PBKungfuHeroInfo* hero, bool npc = false);
    // The hero's card, made under the card holder on the first hero shown.
    engine::Ref<heroes::HeroCard> mCard;
    bool isFullHp() const { return empty || hp >= maxHp; }
    bool isFallen() const { return !empty && military_rules::isFallen(hp, maxHp); }
    // Taps on the own row's wounded heroes offer their cure.
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    int m_barWidth = -1;
};

// One side's row: six heroes at x = first + 94 i, the side's name and cure count.
class MilitaryListHero : public core::MonoBase {
public:
    static constexpr int kHeroes = 6;
    static constexpr float kPitch = 94;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _cureTimes;
    // The VIP mark and the month card after the name; the power in digit sprites. Each digit
    // root holds one sprite to copy.
    engine::Ref<engine::GameObject> _vipRoot, _monthCard, _powerRoot;
    std::vector<engine::Ref<MilitaryHero>> heroes;
    int32_t mLeftCureTimes = 0;
    bool own = false;

    void awake() override;
    // Fills the widgets in list order; the rest show empty.
    void SetData(const module_kungfuexam::PBKungfuRoleInfo& side, bool ownSide);
    void setCureInfo(int32_t left);
    static void describe(engine::Fields& f);

private:
    void findHeroes();
    static void fillSprites(engine::GameObject* root, const std::vector<std::string>& names);
};

// A chest: `eStatus` CanNot 0 (not earned), Can 1, BeTaked 2 (taken). Closed until taken, with
// its glow while it may be taken; a taken chest shows itself open.
class BoxStatus : public core::MonoBase {
public:
    enum eStatus : uint32_t { CanNot = 0, Can = 1, BeTaked = 2 };
    engine::Ref<engine::GameObject> _spriteBox, _spriteBoxOpen, _spriteTake, _effect;
    uint32_t _status = CanNot;
    void SetStatus(uint32_t s);
    static void describe(engine::Fields& f);
};

// Buys a cure (types 1 one hero, 2 the whole line-up) or cure counts (3).
class MilitaryBuyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/MilitaryBuyPopup";
    int type = 0;
    int used = 0, canBuy = 0, cost = 0, heroIndex = 0;
    std::string buyItem;  // the hero cured, for a cure of one
    void OnClickOk();
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    // The price line: a cure names its cost and whom it cures (one hero or the whole line-up);
    // cure counts name their cost alone.
    static std::string costText(int type, int cost, const std::string& buyItem);
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    engine::Ref<gui::UILabel> m_title, m_left, m_cost;
    engine::Ref<gui::UIButton> m_ok, m_cancel;
    net::PendingRequest m_guard{
        {core::MsgID::MILITARY_CURE, core::MsgID::MILITARY_REFELASH_CURE_TIMES}, 0, "exam buy"};
};

// The won exam fight: the fight number's rewards; OK and back end the battle as a win.
class MilitaryFightResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/MilitaryResultPopup";
    static constexpr int kJumpMilitary = 6;
    void close();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

private:
    engine::Ref<gui::UILabel> m_rewards;
    engine::Ref<gui::UIButton> m_ok;
    bool m_closed = false;
};

void registerMilitaryScreens();

}  // namespace features::challenges
