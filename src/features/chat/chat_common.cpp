/*
 * Supplies the rules that chat cells and chat storage both rely on: face lookup, colour markup,
 * conversation keys, ownership of a line and safe text cuts. Lookups that find nothing give an
 * empty string or a default colour. Conversation keys and isSelf both compare against the player's
 * own server id, which is read from the platform bridge at each call, so their answers can change
 * once that id is known. The three UTF-8 functions walk the text with the same decoder and stop at
 * the same bad byte.
 */
#include "features/chat/chat_common.h"

#include <array>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "core/language_util.h"
#include "engine/utf8.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

namespace {

std::map<std::string, std::string> buildSymbols() {
    std::map<std::string, std::string> symbols;
    const std::array<std::pair<const char*, int>, 3> sets = {{
        {"qm", ChatCommon::qm_face_num}, {"vt", ChatCommon::vt_face_num}, {"hh", ChatCommon::hh_face_num}}};
    for (const auto& [set, count] : sets) {
        // Numbers start at 1 and are not padded, so "#qm_7#" is a key and "#qm_07#" is not. The
        // three counts give 61 entries in all.
        for (int n = 1; n <= count; ++n) {
            const std::string name = std::string(set) + "_" + std::to_string(n);
            symbols.emplace("#" + name + "#", "face_Ani/face_" + name);
        }
    }
    return symbols;
}

// One UTF-8 character at `at`: its byte length and code point, or length 0 when malformed.
engine::utf8::Sequence nextChar(std::string_view text, size_t at) {
    return engine::utf8::decodeOne(text.substr(at));
}

// The player's server as the role base gave it; "" before the login (or without a bridge).
std::string ownServerId() {
    const platform::PlatFormInterface* bridge = platform::PlatFormInterface::existing();
    return bridge ? bridge->getServerId() : std::string();
}

}  // namespace

const std::map<std::string, std::string>& ChatCommon::mSymbols() {
    // Built on the first call and unchanged afterwards, so the returned reference stays valid.
    static const std::map<std::string, std::string> symbols = buildSymbols();
    return symbols;
}

bool ChatCommon::CheckFace(std::string_view text) {
    // The lookup is exact: "#vt_20#" matches, while "#vt_21#", an empty text or a code followed by
    // a space does not.
    return mSymbols().count(std::string(text)) != 0;
}

std::string ChatCommon::GetFace(std::string_view text) {
    if (text.empty()) return {};
    auto it = mSymbols().find(std::string(text));
    return it == mSymbols().end() ? std::string() : it->second;
}

std::string ChatCommon::conversationKey(int32_t roleId, int32_t serverId) {
    // The "p" keeps a conversation apart from the channel keys "1" to "6".
    std::string key = "p" + std::to_string(roleId);
    if (serverId != 0) {
        const std::string own = ownServerId();
        // For role 42 with own server 3, server 0 or 3 gives "p42" and server 5 gives "p42@5".
        // While the own server is unknown, any nonzero server is written out.
        if (own.empty() || own != std::to_string(serverId)) key += "@" + std::to_string(serverId);
    }
    return key;
}

std::string ChatCommon::GetPrivateChatkey(const module_chat::PBMsgChatRoleInfoRes& partner) {
    if (!partner.has_role_display()) return {};
    return conversationKey(partner.role_display().role_id(), partner.role_display().erating_id());
}

std::string ChatCommon::getGovernmentClassName(const module_chat::PBChatContent2& message) {
    const int heroId = message.role_display().main_hero_id();
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    // A table that is not loaded takes the same path as a heroine without a record.
    if (!hero) {
        engine::Log::warning("can not find this heroId " + std::to_string(heroId));
        return {};
    }
    return app::PlayerData::getGovernmentClassName(hero->gender, message.government_lvl());
}

std::string ChatCommon::getChannelName(int channel) {
    const std::string key = "Chat_Channel" + std::to_string(channel);
    // Checked first so that a channel without a language entry yields "".
    if (!core::LanguageUtil::ContainsKey(key)) return {};
    return core::LanguageUtil::Get(key);
}

// The guild fight channel shares the guild colour; Default and unknown numbers get the default
// content colour.
std::string ChatCommon::getChannelColor(int channel) {
    switch (channel) {
        case PublicChannel: return PublicColor;
        case GuildChannel: return GuildColor;
        case PrivateChannel: return PrivateColor;
        case SystemChannel: return SystemColor;
        case LoudSpeakerChannel: return LoudSpeakerColor;
        case GuildFightChannel: return GuildColor;
        default: return DefaultContentColor;
    }
}

std::string ChatCommon::getMiniChatChannelColor(int channel) {
    if (channel == PublicChannel) return ColorWhite;
    const std::string colour = getChannelColor(channel);
    // Black, the fallback for unknown channels, is replaced by white here. The comparison is by
    // value, so a channel later given "000000" would turn white as well.
    return colour == DefaultContentColor ? std::string(ColorWhite) : colour;
}

// Unlike the overload taking a colour, this one wraps an empty text too, giving a tag pair with
// nothing between.
std::string ChatCommon::getColorStr(std::string_view text, int channel) {
    return "[" + getChannelColor(channel) + "]" + std::string(text) + "[-]";
}

std::string ChatCommon::getMiniChatColorStr(std::string_view text, int channel) {
    return "[" + getMiniChatChannelColor(channel) + "]" + std::string(text) + "[-]";
}

std::string ChatCommon::getColorStr(std::string_view text, std::string_view colour) {
    // An empty text stays empty, without tags, so a face cell's label holds nothing.
    if (text.empty()) return {};
    return "[" + std::string(colour) + "]" + std::string(text) + "[-]";
}

bool ChatCommon::isSelf(const module_chat::PBChatContent2& message) {
    const app::PlayerData& player = app::PlayerData::Instance();
    // Role id 0 means no player is known yet; without this test a line with no speaker id would
    // count as the player's own.
    if (player.roleId == 0 || message.speaker_id() != player.roleId) return false;
    // A line that names no server is judged by role id alone, and so is any line while the own
    // server is unknown.
    if (!message.has_role_display() || message.role_display().erating_id() == 0) return true;
    const std::string own = ownServerId();
    return own.empty() || own == std::to_string(message.role_display().erating_id());
}

void ChatCommon::EnterChat(core::BundlePtr bundle) {
    ui::PanelManager::Instance().ShowPopup("panels/ChatPopup", bundle ? bundle : core::Bundle::create());
}

// With a limit of 3, "aé😀" gives "aé": the two letters use one unit each and the emoji needs two
// more. A limit of 0 or less gives "".
std::string cutUtf16Units(std::string_view utf8, int maxUnits) {
    size_t at = 0;
    int units = 0;
    while (at < utf8.size()) {
        const auto [length, ch] = nextChar(utf8, at);
        // A malformed sequence has length 0, so going on would loop forever at the same byte.
        if (length == 0) break;
        const int need = ch >= 0x10000 ? 2 : 1;
        if (units + need > maxUnits) break;
        units += need;
        at += length;
    }
    return std::string(utf8.substr(0, at));
}

// Counts the emoji as one, so "aé😀" with a limit of 3 is kept whole, where cutUtf16Units would
// drop its last character.
std::string cutCodePoints(std::string_view utf8, int maxChars) {
    size_t at = 0;
    int count = 0;
    while (at < utf8.size() && count < maxChars) {
        const auto [length, ch] = nextChar(utf8, at);
        if (length == 0) break;
        ++count;
        at += length;
    }
    return std::string(utf8.substr(0, at));
}

int utf16Length(std::string_view utf8) {
    size_t at = 0;
    int units = 0;
    while (at < utf8.size()) {
        const auto [length, ch] = nextChar(utf8, at);
        if (length == 0) break;
        // Code points from 0x10000 up take a surrogate pair in UTF-16, so "aé😀" counts 4.
        units += ch >= 0x10000 ? 2 : 1;
        at += length;
    }
    return units;
}

}  // namespace features::chat
