/*
 * Opens a game module from its text key: JumpTo finds the key's handler in one fixed table and
 * calls it. The handler then opens a screen, sends a request, runs an entry routine that a feature
 * has registered, or shows a toast. Screens, toasts and requests go through the replaceable
 * function slots of navigationActions(), and a screen is opened after screenExists has accepted
 * its path. While a handler runs, its key sits in a shared static string so that a log line can
 * name it. The static initialisers at the end register the resets and the slot list when the
 * program starts.
 */
#include "features/home/jump_to_module.h"

#include <unordered_map>

#include "assets/scenes/menu_3d.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "features/home/layer_services.h"
#include "features/home/red_dot_manager.h"
#include "features/shop/shops/shop_entry.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::home {

namespace {

constexpr float kOpenSoonSeconds = 0.8f;
constexpr int kShopTabHardDrawCard = 8;  // ShopPopup::ShopType HardDrawCard
constexpr int kNoVipSelected = -9999;
// Compared with the string currentScenePath returns, so it has to match the panel's path character
// for character.
constexpr const char* kLuckyCatPanel = "panels/LuckyCatPanel";

// The lambdas capture nothing and look up the managers when called, so building this set does not
// touch the panel manager or the network client.
NavigationActions defaultActions() {
    NavigationActions a;
    a.showPopup = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
    };
    a.changePanel = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ChangePanel(path, std::move(bundle));
    };
    a.showToast = [](const std::string& text, float seconds) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds));
    };
    // The slot takes a plain int so that ids from separate protocol enums, such as the shop's and
    // the rank list's, share one signature; they become a MessageId again here.
    a.sendRequest = [](int id, const google::protobuf::Message& message) {
        net::NetManager::Instance().SendPbNetMessage(static_cast<protocol::MessageId>(id), message);
    };
    a.currentScenePath = [] { return ui::PanelManager::Instance().GetCurrentScenePath(); };
    a.screenExists = [](const std::string& path) {
        return engine::Resources::isTemplate(path);
    };
    return a;
}

// The map is created at the first call, so an entry can be registered even from another file's
// static initialiser, whatever order the files initialise in.
std::unordered_map<std::string, ModuleEntries::Entry>& entries() {
    static std::unordered_map<std::string, ModuleEntries::Entry> table;
    return table;
}

// The key being handled, for the "not available" line; the handler's own name when a screen
// calls a handler directly.
std::string& currentKey() {
    static std::string key;
    return key;
}

void notAvailable(const std::string& what) {
    // Under JumpTo("MODULE_MAIL") a missing screen logs "MODULE_MAIL: the module is not available
    // (panels/MailPopup is not in this build)". With no key in progress the line starts with
    // "navigation".
    const std::string& key = currentKey();
    engine::Log::warning((key.empty() ? std::string("navigation") : key) +
                         ": the module is not available (" + what + " is not in this build)");
}

void popup(const std::string& path, core::BundlePtr bundle) {
    openPopup(path, std::move(bundle));
}

void change(const std::string& path, core::BundlePtr bundle) {
    changePanel(path, std::move(bundle));
}

// For handlers that have no fallback: when no routine is registered under the name, the log line
// is the sole result.
void entry(const std::string& name, core::BundlePtr bundle) {
    if (!ModuleEntries::run(name, std::move(bundle))) notAvailable("the entry '" + name + "'");
}

void openSoon() {
    navigationActions().showToast("Open Soon", kOpenSoonSeconds);
}

void toastShort(const std::string& text) {
    // The temporary ToastData is built just to read the short duration, because the slot takes
    // text and seconds rather than a ToastData.
    navigationActions().showToast(text, ui::ToastData::ToastShort(text).duration);
}

// The popup learns which battle to show from "ActiveId" alone. The handlers that call this ignore
// their caller's bundle, so for NeiWuFu the popup receives a fresh bundle holding 3.
void activeBattle(int activeId) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ActiveId", activeId);
    popup("panels/ActiveBattlePopup", bundle);
}

// The caller's bundle (a new one when none) with "teamPos" = 0, and "type" when given.
core::BundlePtr heroTeamBundle(core::BundlePtr bundle, int type) {
    // A bundle that was passed in is written in place, so a caller that still holds it sees the
    // values set here.
    if (!bundle) bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    // Zero means that no type is given: onClickCard passes 0, which leaves a "type" already in the
    // caller's bundle as it was, while onClickUpgrade passes the Equip type.
    if (type > 0) bundle->setValue("type", type);
    return bundle;
}

using Handler = void (*)(core::BundlePtr);

// The key pointer does not own its text; the rows use string literals, which live as long as the
// program.
struct KeyRow {
    const char* key;
    Handler handler;
};

// Both keys() and the lookup map in JumpTo are built from these rows, so a new module needs one
// row here. Row order is the order keys() reports. Keys have to be unique: the map would keep the
// first row of a repeated key, while keys() would list both.
const std::vector<KeyRow>& table() {
    using J = JumpToModuleClass;
    static const std::vector<KeyRow> rows = {
        {"MODULE_CHAT", &J::onChat},
        {"MODULE_FIGHT", &J::OnClickRisk},
        {"MODULE_MAIL", &J::OnMail},
        {"MODULE_PARTNER", &J::OnClickHeroTeam},
        {"MODULE_MUSIC", &J::OnClickMusic},
        {"MODULE_JEWEL", &J::OnClickBaoshi},
        {"MODULE_ZHENBAO", &J::onClickZhenBao},
        {"MODULE_FRIEND", &J::OnClickFriend},
        {"MODULE_GUILD", &J::OnClickGuild},
        {"MODULE_RANK", &J::onEnterRanks},
        {"MODULE_LEVELAWARD", &J::onClickLevelAward},
        {"MODULE_CHARGE", &J::onFirstCharge},
        {"MODULE_ONLINEGIFT", &J::onOnlineGift},
        {"MODULE_NEWHANDGIFT", &J::onNewHandGift},
        {"MODULE_BAG", &J::onClickBag},
        {"MODULE_DRAWCARD", &J::onClickDrawcard},
        {"MODULE_SHOP", &J::OnClickShop},
        {"MODULE_HOUGONG", &J::onClickPalace},
        {"MODULE_TASK", &J::onClickTask},
        {"MODULE_CAT", &J::onEnterCat},
        {"MODULE_VIP", &J::onEnterVip},
        {"MODULE_PLAYERINFO", &J::onPlayerInfo},
        {"MODULE_MELT", &J::onmeltPopup},
        {"MODULE_HEROTEAM", &J::onClickCard},
        {"MODULE_UPGRADE", &J::onClickUpgrade},
        {"MODULE_PLUNDER", &J::Plunder},
        {"MODULE_ARENA", &J::Arena},
        {"MODULE_KONGFU", &J::Kungfu},
        {"MODULE_IMPERIALEXAMINATION", &J::ImperialExamination},
        {"MODULE_NEIWUFU", &J::NeiWuFu},
        {"MODULE_YUSHANFANG", &J::YuShanFang},
        {"MODULE_WHEREGO", &J::WhereGo},
    };
    return rows;
}

}  // namespace

// The template check comes before the slot is called, so showPopup does not receive a path that
// screenExists refuses. In that case the path is logged and the bundle is dropped.
void openPopup(const std::string& path, core::BundlePtr bundle) {
    NavigationActions& a = navigationActions();
    if (!a.screenExists(path)) return notAvailable(path);
    a.showPopup(path, std::move(bundle));
}

void changePanel(const std::string& path, core::BundlePtr bundle) {
    NavigationActions& a = navigationActions();
    if (!a.screenExists(path)) return notAvailable(path);
    a.changePanel(path, std::move(bundle));
}

// Returns the one shared object by mutable reference. A slot assigned through it stays in force
// for all later navigation until resetNavigationActions().
NavigationActions& navigationActions() {
    static NavigationActions actions = defaultActions();
    return actions;
}

void resetNavigationActions() {
    // Assigns into the same object instead of replacing it, so references obtained earlier stay
    // valid and see the defaults.
    navigationActions() = defaultActions();
}

void ModuleEntries::set(const std::string& name, Entry fn) {
    // An empty function removes the name, so the table never holds an empty entry and run() can
    // call what it finds without testing it. Setting a name twice keeps the later function.
    if (fn)
        entries()[name] = std::move(fn);
    else
        entries().erase(name);
}

bool ModuleEntries::run(const std::string& name, core::BundlePtr bundle) {
    auto it = entries().find(name);
    // False tells the caller that nothing ran, which is how Plunder and Kungfu know to send their
    // plain request instead.
    if (it == entries().end()) return false;
    // A copy: the entry may replace itself.
    Entry fn = it->second;
    fn(std::move(bundle));
    // True means that an entry was found and called, not that it opened anything.
    return true;
}

void ModuleEntries::clear() {
    // run() calls its own copy of an entry, so an entry may lead here while it is still running.
    entries().clear();
}

const std::vector<std::string>& JumpToModuleClass::keys() {
    // Built once by the lambda that is called on the spot; later calls return the same list, so
    // the reference stays valid.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const KeyRow& row : table()) out.emplace_back(row.key);
        return out;
    }();
    return list;
}

void JumpToModuleClass::JumpTo(const std::string& jumpStr, core::BundlePtr bundle) {
    if (jumpStr.empty()) return;
    // Built from the table at the first jump and reused afterwards. The match is exact and
    // case-sensitive: "MODULE_BAG" finds onClickBag, "module_bag" finds nothing.
    static const std::unordered_map<std::string, Handler> byKey = [] {
        std::unordered_map<std::string, Handler> map;
        for (const KeyRow& row : table()) map.emplace(row.key, row.handler);
        return map;
    }();
    auto it = byKey.find(jumpStr);
    // An unknown key leaves no log line, unlike a known key whose screen or entry routine is
    // absent.
    if (it == byKey.end()) return;
    // Publishes the key for notAvailable() while the handler runs. The destructor clears it even
    // when the handler throws, so a later direct call to a handler is not logged under an old key.
    struct KeyScope {
        explicit KeyScope(const std::string& key) { currentKey() = key; }
        ~KeyScope() { currentKey().clear(); }
    } scope(jumpStr);
    it->second(std::move(bundle));
}

void JumpToModuleClass::onChat(core::BundlePtr bundle) {
    // The rotating home menu is hidden while the chat is open.
    if (assets::Menu3D* menu = assets::Menu3D::Instance()) menu->gameObject()->setActive(false);
    entry("chat", std::move(bundle));
}
void JumpToModuleClass::OnClickRisk(core::BundlePtr bundle) {
    change("panels/HeDengPanel", std::move(bundle));
}
void JumpToModuleClass::OnMail(core::BundlePtr bundle) {
    popup("panels/MailPopup", std::move(bundle));
}
void JumpToModuleClass::OnClickHeroTeam(core::BundlePtr bundle) {
    popup("panels/partner/PartnerPopup", std::move(bundle));
}
void JumpToModuleClass::OnClickMusic(core::BundlePtr) {
    openSoon();
}
void JumpToModuleClass::OnClickBaoshi(core::BundlePtr) {
    // The caller's bundle is ignored and a new one carries just the jewel type; unlike
    // onClickCard, this sets no "teamPos".
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(HeroTeamType::Jewel));
    popup("panels/HeroTeamPopup", bundle);
}
void JumpToModuleClass::onClickZhenBao(core::BundlePtr) {
    openSoon();
}
void JumpToModuleClass::OnClickFriend(core::BundlePtr) {
    openSoon();
}
void JumpToModuleClass::OnClickGuild(core::BundlePtr) {
    // The inner lookup supplies the guild module's name as the argument for the lock message.
    toastShort(core::LanguageUtil::Get("Module_Lock", {core::LanguageUtil::Get("Guild_Module")}));
}
void JumpToModuleClass::onEnterRanks(core::BundlePtr) {
    // No screen is opened here; the handler's work ends with sending the request.
    module_rank::PBMsgGetRankInfoReq request;
    request.set_rank_type(1);
    navigationActions().sendRequest(module_rank::ID_C2S_RANK_INFO_REQ, request);
}
void JumpToModuleClass::onClickLevelAward(core::BundlePtr bundle) {
    popup("panels/AwardPopup", std::move(bundle));
}
void JumpToModuleClass::onFirstCharge(core::BundlePtr) {
    navigationActions().sendRequest(module_charge::ID_CHARGE_ENTER_REQ,
                                    module_charge::PBChargeEnterReq{});
}
void JumpToModuleClass::onOnlineGift(core::BundlePtr bundle) {
    popup("panels/OnLineGiftPanel", std::move(bundle));
}
void JumpToModuleClass::onNewHandGift(core::BundlePtr) {}
void JumpToModuleClass::onClickBag(core::BundlePtr bundle) {
    popup("panels/PackPopup", std::move(bundle));
}
void JumpToModuleClass::onClickDrawcard(core::BundlePtr bundle) {
    change("panels/DrawCardTenPanel", std::move(bundle));
}
void JumpToModuleClass::OnClickShop(core::BundlePtr) {
    module_shop::PBMsgShopGoodsReq request;
    request.set_shop_type(module_shop::SHOP_TYPE_COMMON);
    request.set_refresh_flag(0);
    request.set_tags_flag(kShopTabHardDrawCard);
    // The shop opens from the reply only while it knows the request is on its way.
    shop::ShopEntry::Instance().begin();
    // Sent after begin(), so the mark is already in place however soon the reply arrives.
    navigationActions().sendRequest(module_shop::ID_SHOP_GOODS_REQ, request);
}
void JumpToModuleClass::onClickPalace(core::BundlePtr) {
    // The caller's bundle is not passed on, so the routine registered as "palace" has to accept a
    // null bundle. The same goes for "task" below.
    entry("palace", nullptr);
}
void JumpToModuleClass::onClickTask(core::BundlePtr) {
    entry("task", nullptr);
}
void JumpToModuleClass::onEnterCat(core::BundlePtr) {
    NavigationActions& a = navigationActions();
    // Already on the panel: neither the mark for the reply is set nor the request sent, so
    // repeated clicks cost no traffic.
    if (a.currentScenePath() == kLuckyCatPanel) return;
    // The reply changes to the lucky-cat panel.
    core::callIfSet(net::netServices().setChangeCatPanel, 1);
    // Goes out after the mark above is set, so the mark is there when the reply is handled.
    a.sendRequest(module_shop::ID_GET_MONEY_GOODS_CONSUME, module_shop::PBMsgMoneyGoodsConsumeGet{});
}
void JumpToModuleClass::onEnterVip(core::BundlePtr) {
    module_core::PBMsgGetRoleVipReq request;
    request.set_vip_selected(kNoVipSelected);
    navigationActions().sendRequest(module_core::ID_C2S_ROLE_VIP_REQ, request);
}
void JumpToModuleClass::onPlayerInfo(core::BundlePtr bundle) {
    popup("panels/PlayerInfoPopup", std::move(bundle));
}
void JumpToModuleClass::onmeltPopup(core::BundlePtr bundle) {
    change("panels/SmithyPanel", std::move(bundle));
}
void JumpToModuleClass::onClickCard(core::BundlePtr bundle) {
    popup("panels/HeroTeamPopup", heroTeamBundle(std::move(bundle), 0));
}
void JumpToModuleClass::onClickUpgrade(core::BundlePtr bundle) {
    popup("panels/HeroTeamPopup",
          heroTeamBundle(std::move(bundle), static_cast<int>(HeroTeamType::Equip)));
}
void JumpToModuleClass::Plunder(core::BundlePtr bundle) {
    // Plunder's own entry marks its reply as awaited; without it, the plain request.
    if (ModuleEntries::run("plunder", std::move(bundle))) return;
    // Reached when no "plunder" entry is registered. The bundle has already been moved into run(),
    // so the request cannot use it.
    module_plunder::PBPlunderEnterReq request;
    request.set_props_id(0);
    navigationActions().sendRequest(module_plunder::ID_PLUNDER_ENTER_REQ, request);
}
void JumpToModuleClass::Arena(core::BundlePtr) {
    navigationActions().sendRequest(module_arena::ID_ENTER_ARENA_REQ,
                                    module_arena::PBMsgEnterArenaReq{});
}
void JumpToModuleClass::Kungfu(core::BundlePtr bundle) {
    // The military exam's own entry keeps its pending flag; without it, the plain request.
    if (ModuleEntries::run("kungfu", std::move(bundle))) return;
    // As in Plunder, the bundle is gone by this point; the request is an empty message and needs
    // nothing from it.
    navigationActions().sendRequest(module_kungfuexam::ID_ENTER_KUNGFU_REQ,
                                    module_kungfuexam::PBMsgEnterKungfuReq{});
}
void JumpToModuleClass::ImperialExamination(core::BundlePtr) {
    toastShort(core::LanguageUtil::Get("Common_Unopened"));
}
void JumpToModuleClass::NeiWuFu(core::BundlePtr) {
    activeBattle(3);
}
void JumpToModuleClass::YuShanFang(core::BundlePtr) {
    activeBattle(4);
}
void JumpToModuleClass::WhereGo(core::BundlePtr) {
    activeBattle(24);
}

}  // namespace features::home

// Back to its defaults with the rest of the layer (features::home::services().reset()).
namespace {
// The constant exists so that the registration runs during static initialisation. services()
// creates its object on first use, so this works whichever file is initialised first.
[[maybe_unused]] const bool kFiledJumpToModule0 = features::home::services().onReset(
    "ui::home::NavigationActions", [] { features::home::resetNavigationActions(); });
// After a layer reset the registered entries are gone, and navigation finds them again only once
// they have been set anew.
[[maybe_unused]] const bool kFiledJumpToModule1 = features::home::services().onReset(
    "ui::home::ModuleEntries", [] { features::home::ModuleEntries::clear(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kNavigationActionsDeclared = core::declareAtFirstUse([] {
    // The table gets the address of the accessor function, not the object itself. The slot names
    // below match the members of NavigationActions, each of which defaultActions() fills.
    core::SlotTable<features::home::NavigationActions>("ui::home::NavigationActions",
                                                       &features::home::navigationActions)
        .builtIn("showPopup")
        .builtIn("changePanel")
        .builtIn("showToast")
        .builtIn("sendRequest")
        .builtIn("currentScenePath")
        .builtIn("screenExists")
        .declare();
});
}  // namespace
