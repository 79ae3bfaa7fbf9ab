/*
 * Passes the chat's voice requests to the Android plug-in object and reads the plug-in's textual
 * answers. setReceiverObjName has to run first, since it alone fetches the object; the other
 * requests go through send, which logs and drops them while there is no object. parseVoiceAnswer
 * splits an answer, and voiceLengthOf turns its number into the length to store.
 */
#include "platform/voice_tool_state.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/json_text.h"
#include "platform/plugin_tool.h"

namespace platform {

void VoiceToolState::setReceiverObjName(const std::string& objName) {
    // An object already held is kept, so a second call only names the receiver again.
    if (!mAndroidObj) mAndroidObj = PluginTool::getInstance().getAndroidVoiceObj();
    if (!mAndroidObj) throw AndroidException("the voice plug-in is missing");
    mAndroidObj->call("setReceiverObjName", {objName});
}

void VoiceToolState::send(const char* method, JavaArgs args) {
    if (!mAndroidObj) {
        engine::Log::error("android voice is null");
        return;
    }
    mAndroidObj->call(method, std::move(args));
}

void VoiceToolState::init(const std::string& gameId, const std::string& userId,
                          const std::string& serverUrl) {
    send("init", {gameId, userId, serverUrl});
}
void VoiceToolState::deinit() {
    send("deinit", {});
}
void VoiceToolState::startRecord(int32_t type) {
    send("startRecord", {type});
}
void VoiceToolState::stopRecord() {
    send("stopRecord", {});
}
void VoiceToolState::uploadRecord(const std::string& recordID) {
    send("uploadRecord", {recordID});
}
void VoiceToolState::startPlay(const std::string& recordID, int32_t type) {
    send("startPlay", {recordID, type});
}
void VoiceToolState::stopPlay() {
    send("stopPlay", {});
}
void VoiceToolState::clearCache() {
    send("clearCache", {});
}
void VoiceToolState::clearRecord(const std::string& audioId, int32_t type) {
    send("clearRecord", {audioId, type});
}
void VoiceToolState::setGameID(const std::string& gameID) {
    send("setGameID", {gameID});
}
void VoiceToolState::setUserID(const std::string& uid) {
    send("setUserID", {uid});
}

// The last ':' separates the number, so the id may hold colons itself: "a:b:7" gives "a:b" and 7.
// Where parseInteger finds no number, the id is still cut and the number stays unset.
VoiceAnswer parseVoiceAnswer(std::string_view text) {
    VoiceAnswer answer;
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        answer.id = std::string(text);
        return answer;
    }
    answer.id = std::string(text.substr(0, colon));
    if (auto number = parseInteger(text.substr(colon + 1)))
        answer.number = static_cast<int>(*number);
    return answer;
}

// A number of 12 gives 11, and 45 gives 30.
int voiceLengthOf(const VoiceAnswer& recordFinish) {
    if (!recordFinish.number) return -2;
    return std::min(*recordFinish.number - 1, 30);
}

}  // namespace platform
