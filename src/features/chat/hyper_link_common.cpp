/*
 * Turns a chat link message into its display text and runs the link's jump. For the text, LinkText
 * finds the template by tpl_id, has the parameters resolved one by one and puts them into the
 * numbered places of the format. For the jump, JumpLinkClick picks a handler by the same tpl_id,
 * and the handler parses its ids before it acts. The guild and team-mission handlers reach their
 * features through the slots of one shared ChatLinkServices; a slot may be empty, so it is tested
 * before each call. Two registrations at the end empty the slots on a reset and declare them.
 */
#include "features/chat/hyper_link_common.h"

#include <charconv>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/slots.h"
#include "config/npc_hero_config.h"
#include "features/chat/hyper_link_config.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_player_popup.h"
#include "core/bundle.h"
#include "protocol/module_palace.pb.h"
#include "features/items/item_config.h"
#include "gui/markup_escape.h"
#include "protocol/module_hyperlink.pb.h"
#include "engine/log.h"
#include "features/base/layer_services.h"

namespace features::chat {

namespace {

// A table id written as text; 0 (no record) when it is no whole number.
int32_t wholeId(const std::string& text) {
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end check matters because from_chars stops quietly at the first character that is no
    // digit: "42a" would otherwise pass as 42. Empty text, a leading space and a value beyond 32
    // bits give 0 too.
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

ChatLinkServices& storage() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // slots, whatever the order of the source files.
    static ChatLinkServices slots;
    return slots;
}

}  // namespace

ChatLinkServices& chatLinkServices() { return storage(); }

std::vector<std::string> HyperLinkCommon::ResolveHyperlinkData(const module_hyperlink::PBHyperLink& link) {
    std::vector<std::string> out;
    // Each parameter adds exactly one text, even an empty one, so a text's position stays the
    // index that the format's places refer to.
    for (const auto& param : link.link_param()) out.push_back(ResolveLinkContentData(param));
    return out;
}

std::string HyperLinkCommon::ResolveLinkContentData(const module_hyperlink::PBHyperLinkParam& param) {
    switch (param.key()) {
        case 100:
            return gui::escapeMarkup(param.value());
        case 110: {
            // "name;heroId": the name in the hero's quality colour, grey without a hero.
            const std::string& value = param.value();
            // The last semicolon separates the id, since the name may hold semicolons itself:
            // "A;B;12" is the name "A;B" with hero 12. Without one, at is npos and substr takes
            // the whole value as the name.
            const size_t at = value.rfind(';');
            const std::string name = gui::escapeMarkup(value.substr(0, at));
            // Stays 0 when the id is missing, does not parse or has no row in the table, so the
            // name is shown in any case.
            int colour = 0;
            if (at != std::string::npos) {
                int32_t heroId = 0;
                const char* first = value.data() + at + 1;
                const char* last = value.data() + value.size();
                if (auto [end, ec] = std::from_chars(first, last, heroId); ec == std::errc() && end == last) {
                    auto table =
                        config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
                    if (auto row = table ? table->getRecord(heroId) : nullptr) colour = row->color();
                }
            }
            return core::ConstDefine::GetColoredString(name, colour);
        }
        case 200: {
            // Only the item itself: the table's stand-in for a missing item names another one.
            auto data = items::ownItemRecordOf(wholeId(param.value()));
            // An empty text rather than a failure: the message is still formatted, with nothing in
            // this place.
            if (!data || !data->record) return {};
            return core::ConstDefine::GetColoredString(data->record->itemname(), data->record->itemcolor());
        }
        case 300: {
            auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
            auto row = table ? table->getRecord(wholeId(param.value())) : nullptr;
            if (!row) return {};
            return core::ConstDefine::GetColoredString(row->heroname(), row->color());
        }
        case 400: {
            auto table = config::ProtoManager::Instance().getProto<config::NPCHeroConfig>();
            auto npc = table ? table->getNPCHeroConfigData(wholeId(param.value())) : nullptr;
            if (!npc) return {};
            return core::ConstDefine::GetColoredString(npc->npcName(), npc->color);
        }
        default:
            // An unknown key shows an ellipsis and the parameter's debug text. That text includes
            // the value as it was sent, so it is escaped like the names.
            return "\u2026" + gui::escapeMarkup(param.ShortDebugString());
    }
}

std::string HyperLinkCommon::LinkText(const module_hyperlink::PBHyperLink& link) {
    auto table = config::ProtoManager::Instance().getProto<HyperLinkConfig>();
    auto row = table ? table->getRecord(link.tpl_id()) : nullptr;
    if (!row) return {};
    // Resolved once before the loop, so a format may use a parameter twice, in another order or
    // not at all.
    const std::vector<std::string> args = ResolveHyperlinkData(link);
    const std::string& format = row->linkcotent();
    std::string out;
    // One pass over the format. Resolved texts go straight to the output and are not scanned
    // again, so a player name containing "{0}" stays as it is. With the arguments "Ann" and "Axe",
    // "{0} got {1}" becomes "Ann got Axe".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '{') {
            out += format[i];
            continue;
        }
        const size_t close = format.find('}', i);
        size_t index = 0;
        const char* first = format.data() + i + 1;
        const char* last = format.data() + (close == std::string::npos ? format.size() : close);
        auto [end, ec] = std::from_chars(first, last, index);
        // A place must be a plain index between braces. "{0:x}", "{}", an unclosed brace or "{2}"
        // with two arguments gives up the whole text instead of showing a half-filled one. Doubled
        // braces are no escape here: "{{" fails as well.
        if (close == std::string::npos || ec != std::errc() || end != last || index >= args.size()) {
            engine::Log::warning("hyperlink " + std::to_string(link.tpl_id()) + " does not format: " + format);
            return {};
        }
        out += args[index];
        // Continues at the closing brace, which the loop's increment then steps over.
        i = close;
    }
    return out;
}

void HyperLinkCommon::JumpLinkClick(const module_hyperlink::PBHyperLink& link) {
    // Copied out of the message because two of the handlers take plain strings; 1011 takes the
    // link itself, as it also needs the link's guid.
    const std::vector<std::string> params(link.jump_param().begin(), link.jump_param().end());
    switch (link.tpl_id()) {
        case 1011: LinkFunction1011(link); break;
        case 1022: LinkFunction1022(params); break;
        case 1033: LinkFunction1033(params); break;
        // Other templates have text but no jump, so their links do nothing here.
        default: break;
    }
}

void HyperLinkCommon::LinkFunction1011(const module_hyperlink::PBHyperLink& link) {
    // Both entries are read by index below, so the count is checked first; further entries are
    // ignored.
    if (link.jump_param_size() < 2) {
        engine::Log::error("Link Param Error");
        return;
    }
    const std::string& linkText = link.jump_param(0);
    const std::string& ownerText = link.jump_param(1);
    int64_t linkId = 0;
    // The entry id is parsed as 64 bits and the owner's below as 32, each to its last character.
    // The panel is opened only after both have passed, so a bad link leaves nothing half done.
    const auto [linkEnd, linkEc] = std::from_chars(linkText.data(), linkText.data() + linkText.size(), linkId);
    if (linkEc != std::errc() || linkEnd != linkText.data() + linkText.size()) {
        engine::Log::error("LinkId Error : " + linkText);
        return;
    }
    int32_t ownerId = 0;
    const auto [ownerEnd, ownerEc] = std::from_chars(ownerText.data(), ownerText.data() + ownerText.size(), ownerId);
    if (ownerEc != std::errc() || ownerEnd != ownerText.data() + ownerText.size()) {
        engine::Log::error("OwnerId Error : " + ownerText);
        return;
    }
    auto bundle = core::Bundle::create();
    // The panel gets the guid and both ids as one shared constant object under the key "LinkData".
    bundle->setValue("LinkData", std::make_shared<const features::palace::PalaceLinkData>(
                                     link.link_guid(), linkId, ownerId));
    features::palace::PanelPalacePlayerPopup::EnterPalace(
        module_palace::E_PALACE_TARGET_TYPE_HELP_LINEK, bundle);
}

void HyperLinkCommon::LinkFunction1022(const std::vector<std::string>& jumpParams) {
    if (jumpParams.empty()) {
        engine::Log::error("Link Param Error");
        return;
    }
    const std::string& text = jumpParams[0];
    uint32_t guildId = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), guildId);
    // Parsed as unsigned 32 bits: "4294967295" is the largest id accepted, and "4294967296" is
    // logged as an error.
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::error("guildId Error : " + text);
        return;
    }
    // With the slot unfilled a valid link does nothing, and nothing is logged.
    if (chatLinkServices().guildInfoCard) chatLinkServices().guildInfoCard(guildId);
}

void HyperLinkCommon::LinkFunction1033(const std::vector<std::string>& jumpParams) {
    const ChatLinkServices& slots = chatLinkServices();
    // Asked before the parameters are looked at, so a closed activity, or a slot nobody has
    // filled, ends the jump without a log line even for a malformed link.
    if (!slots.teamMissionOpen || !slots.teamMissionOpen()) return;
    if (jumpParams.empty()) {
        engine::Log::error("Link Param Error");
        return;
    }
    const std::string& text = jumpParams[0];
    int32_t roomId = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), roomId);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::error("roomId Error : " + text);
        return;
    }
    if (slots.joinTeamMissionRoom) slots.joinTeamMissionRoom(roomId);
}

}  // namespace features::chat

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists so that the registration runs during static initialisation. The reset
// assigns a fresh struct into the same object: references from chatLinkServices() stay valid, but
// the slots are empty until they are filled again.
[[maybe_unused]] const bool kFiledChatLinkServices = features::base::services().onReset(
    "features::ChatLinkServices",
    [] { features::chat::storage() = features::chat::ChatLinkServices{}; });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Pairs each field of the struct with its name and the module that fills it; a field added to
// ChatLinkServices needs its own line here to be declared.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::chat::ChatLinkServices>("features::ChatLinkServices",
                                                      &features::chat::chatLinkServices)
        .slot("teamMissionOpen", "features/campaign",
              &features::chat::ChatLinkServices::teamMissionOpen)
        .slot("joinTeamMissionRoom", "features/campaign",
              &features::chat::ChatLinkServices::joinTeamMissionRoom)
        .slot("guildInfoCard", "features/guild", &features::chat::ChatLinkServices::guildInfoCard)
        .declare();
});
}  // namespace
