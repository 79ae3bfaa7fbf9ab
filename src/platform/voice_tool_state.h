// The Android side of the chat's voice messages: each request of the chat's voice component
// becomes one call of the voice plug-in, which answers the component's object "VoiceTool".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android_side.h"

namespace platform {

class VoiceToolState {
public:
    static constexpr const char* kReceiverName = "VoiceTool";

    // Fetches the plug-in object when there is none, then names the receiver. Raises
    // AndroidException when the plug-in is missing; the voice component catches it.
    void setReceiverObjName(const std::string& objName);
    void init(const std::string& gameId, const std::string& userId, const std::string& serverUrl);
    void deinit();
    void startRecord(int32_t type);
    void stopRecord();
    void uploadRecord(const std::string& recordID);
    void startPlay(const std::string& recordID, int32_t type);
    void stopPlay();
    void clearCache();
    void clearRecord(const std::string& audioId, int32_t type);
    void setGameID(const std::string& gameID);
    void setUserID(const std::string& uid);

    bool hasPlugin() const { return mAndroidObj != nullptr; }

private:
    void send(const char* method, JavaArgs args);
    AndroidObjectPtr mAndroidObj;
};

// An answer "<id>:<number>" of the voice plug-in ("onRecordFinish", "onUploadFinish").
struct VoiceAnswer {
    std::string id;
    std::optional<int> number;
};
VoiceAnswer parseVoiceAnswer(std::string_view text);

// The voice length stored for a finished recording: seconds - 1, at most 30; -2 without a
// length.
int voiceLengthOf(const VoiceAnswer& recordFinish);

}  // namespace platform
