/*
 * Suggests random names for the player and limits what can be typed into the name input. Opening
 * the popup reads the gender of the main team's lead, which selects the list of given names. Drawn
 * names and typed text both end in refresh, which enables the OK button only when the input holds
 * something. Every draw goes through one replaceable pick function shared by the whole process.
 */
#include "app/login/player_rename_popup.h"
#include "app/hero_data/layer_services.h"

#include <random>

#include "app/login/role_screen_parts.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/utf8.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace app {

namespace {

// The lead of the main team's first slot is male (hero table gender 1); false without a hero.
bool leadIsMale() {
    const PlayerData& player = PlayerData::Instance();
    // Any missing link, be it the team, the hero in slot 0 or the table record, ends in false, so
    // the popup then suggests female names.
    if (!player.heroTeam) return false;
    const module_hero::PBHero* hero =
        player.getHeroPkgInfoAt(player.heroTeam->getHeroPosAtTeamIndex(0));
    if (!hero) return false;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto record = heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
    return record && record->gender == 1;
}

const std::string& drawFrom(const std::vector<std::string>& list) {
    static const std::string none;
    // An empty list is answered before the draw, because a uniform range from 0 to n - 1 is
    // invalid for n = 0. A replaced pick must likewise return an index from 0 to n - 1.
    if (list.empty()) return none;
    return list[static_cast<std::size_t>(PlayerRenamePopup::pick()(static_cast<int>(list.size())))];
}

}  // namespace

int nameWidth(const std::string& text) {
    int width = 0;
    // For example, "Ab" followed by one Chinese character is 1 + 1 + 2 = 4.
    for (char32_t ch : engine::utf8::decodeReplacing(text)) width += ch < 0x100 ? 1 : 2;
    return width;
}

namespace {
// The default pick: a uniform draw from a process-wide random engine.
int uniformPick(int n) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}
}  // namespace

std::function<int(int n)>& PlayerRenamePopup::pick() {
    // Handed out by reference, so that assigning to pick() changes the draw for all later names.
    static std::function<int(int)> draw = uniformPick;
    return draw;
}

void PlayerRenamePopup::describe(engine::Fields& f) { PanelBase::describe(f); }

void PlayerRenamePopup::bindWidgets() {
    inputName = bind<gui::UIInput>("offset/InputName");
    buttonRandom = bindObject("offset/ButtonRandom");
    buttonOK = bindObject("offset/ButtonOK");
    buttonCancel = bindObject("offset/ButtonCancel");
}

void PlayerRenamePopup::bindEvents() {
    onClick(buttonRandom.get(), [this] { onRandom(); });
    onClick(buttonOK.get(), [this] { onOK(); });
    onClick(buttonCancel.get(), [this] { onBack(); });
    if (inputName) {
        inputName->setValidator([](const std::string& text, int, char32_t ch) -> char32_t {
            // The width is that of the text before the new character. At 12 nothing more fits, but
            // at 11 a character of width 2 is still taken and gives 13. Returning 0 drops the
            // character.
            if (nameWidth(text) >= kMaxWidth || role_screens::isRefusedNameCharacter(ch)) return 0;
            return ch;
        });
        m_subs += inputName->onChange.subscribe([this] { onInputUpdate(); }, this);
    }
}

// The gender is read once at opening; a later change of the team's lead does not affect a popup
// already open.
void PlayerRenamePopup::initialize(const core::BundlePtr&) { mIsMale = leadIsMale(); }

void PlayerRenamePopup::refresh() {
    gui::UIButton* ok = buttonOK ? buttonOK->getComponent<gui::UIButton>() : nullptr;
    if (ok) ok->setIsEnabled(inputName && !inputName->value().empty());
}

void PlayerRenamePopup::onRandom() {
    if (inputName) inputName->setValue(mIsMale ? getMaleName() : getFemaleName());
    // Called directly so that the OK button follows the new name whether or not setValue raises
    // onChange.
    onInputUpdate();
}

std::string PlayerRenamePopup::drawName(std::vector<std::string>& given, const char* givenKey) {
    // The lists are split on first use and kept in the popup, so later draws skip the language
    // table. An empty result is looked up again next time.
    if (mLastNames.empty())
        mLastNames = role_screens::splitAtCommas(core::LanguageUtil::Get("Name_Last"));
    if (given.empty()) given = role_screens::splitAtCommas(core::LanguageUtil::Get(givenKey));
    std::string name = drawFrom(mLastNames);
    // The given list is drawn from twice, and both draws may hit the same entry: "Li", "an" and
    // "na" give "Lianna".
    name += drawFrom(given);
    name += drawFrom(given);
    return name;
}

std::string PlayerRenamePopup::getMaleName() { return drawName(mMaleNames, "Name_Male"); }

std::string PlayerRenamePopup::getFemaleName() { return drawName(mFemaleNames, "Name_Female"); }

void PlayerRenamePopup::onInputUpdate() { refresh(); }

void PlayerRenamePopup::onOK() {}

void PlayerRenamePopup::onBack() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool PlayerRenamePopup::onBackKey() {
    onBack();
    return true;
}

}  // namespace app

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
// The constant exists only to run the registration during static initialization; its value is not
// used.
[[maybe_unused]] const bool kFiledPlayerRenamePopup0 = app::services().onReset(
    "app::PlayerRenamePopup::pick", [] { app::PlayerRenamePopup::pick() = app::uniformPick; });
}  // namespace
