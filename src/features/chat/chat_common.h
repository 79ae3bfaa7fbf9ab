// The chat's shared rules: the channel, content and speaker kinds, the history length, the
// whole-message face codes and their animations, the channel colours and markup, the private
// conversation key, the cut of a typed line on whole characters, and the way into the chat
// screen. Nothing here draws or keeps state beyond the face table built on first use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/bundle.h"

namespace module_chat {
class PBChatContent2;
class PBMsgChatRoleInfoRes;
}  // namespace module_chat

namespace features::chat {

class ChatCommon {
public:
    // Spelled as the server and the chat screens number them.
    enum ChannelType {
        Default = 0,
        PublicChannel = 1,
        GuildChannel = 2,
        PrivateChannel = 3,
        SystemChannel = 4,
        LoudSpeakerChannel = 5,
        GuildFightChannel = 6,
    };
    enum ChatContentType { ContentDefault = 0, Word = 1, Record = 2, RedPack = 3, Hyperlink = 4, LoudSpeaker = 5 };
    enum ChatSpeakerType { SpeakerDefault = 0, Player = 1, System = 2 };

    static constexpr int MaxChatNum = 20;
    static constexpr int qm_face_num = 21;
    static constexpr int vt_face_num = 20;
    static constexpr int hh_face_num = 20;

    static constexpr const char* DefaultColor = "ffffff";
    static constexpr const char* SystemColor = "e10000";
    static constexpr const char* PublicColor = "f47900";
    static constexpr const char* PrivateColor = "c800ff";
    static constexpr const char* GuildColor = "00b4ff";
    static constexpr const char* LoudSpeakerColor = "ffff00";
    static constexpr const char* ColorBlue = "0000ff";
    static constexpr const char* ColorRed = "ff0000";
    static constexpr const char* ColorBlack = "000000";
    static constexpr const char* ColorWhite = "ffffff";
    static constexpr const char* DefaultContentColor = "000000";

    // Face code ("#qm_7#") to its animation template ("face_Ani/face_qm_7").
    static const std::map<std::string, std::string>& mSymbols();
    // True only when the whole text is one face code.
    static bool CheckFace(std::string_view text);
    static std::string GetFace(std::string_view text);
    // The conversation of a partner: "p" and its role id, and its server after an '@' for a role
    // of another server. Names are left out: two roles may share a name and a role may be renamed.
    // "" when the record or its display is missing.
    static std::string GetPrivateChatkey(const module_chat::PBMsgChatRoleInfoRes& partner);
    static std::string conversationKey(int32_t roleId, int32_t serverId = 0);

    static std::string getChannelName(int channel);
    // The speaker's official rank: by the gender of the speaker's lead heroine and the rank level
    // of the line; "" (logged) when the heroine has no record.
    static std::string getGovernmentClassName(const module_chat::PBChatContent2& message);
    static std::string getChannelColor(int channel);
    static std::string getMiniChatChannelColor(int channel);
    // Wraps text in the colour markup; the text is the client's own (escape a player's first).
    static std::string getColorStr(std::string_view text, int channel);
    static std::string getMiniChatColorStr(std::string_view text, int channel);
    static std::string getColorStr(std::string_view text, std::string_view colour);

    // Whether the message is the player's own: by role id (and server, when the message names
    // one that is not the player's), never by name.
    static bool isSelf(const module_chat::PBChatContent2& message);
    // Opens the chat popup with the bundle (an empty one when none is given).
    static void EnterChat(core::BundlePtr bundle = nullptr);
};

// The first `maxUnits` UTF-16 units of a UTF-8 text, never ending inside a character (a
// character outside the basic plane counts two units and is left out whole when only one
// remains). Invalid UTF-8 is cut before its first bad byte.
std::string cutUtf16Units(std::string_view utf8, int maxUnits);
// The first `maxChars` characters (code points) of a UTF-8 text; invalid UTF-8 is cut before
// its first bad byte.
std::string cutCodePoints(std::string_view utf8, int maxChars);
// The number of UTF-16 units of a UTF-8 text (up to its first bad byte).
int utf16Length(std::string_view utf8);

}  // namespace features::chat
