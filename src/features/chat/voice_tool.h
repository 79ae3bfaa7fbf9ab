// The chat's voice messages: the one persistent receiver "VoiceTool" of the voice plug-in. It
// forwards recording, upload and playback to the plug-in, keeps each finished recording until
// its upload is reported, then sends it as a chat message whose text is the record marker and
// the plug-in's record id. Music and sounds are muted while a record is made or played.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "platform/voice_tool_state.h"

namespace module_chat {
class PBChatContent;
class PBChatContent2;
}  // namespace module_chat

namespace features::chat {

class VoiceTool : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "VoiceTool";
    static constexpr const char* mRecordSign = "#:Record:#";
    // The plug-in's record ids: letters, digits, '_', '-' and '.', at most this long.
    static constexpr size_t kMaxRecordIdLength = 64;

    // Makes the persistent object and its component when there is none.
    static VoiceTool& Init();
    static VoiceTool* Instance();

    void registerGameUser(const std::string& gameId, const std::string& userId, const std::string& voiceServiceAddr);
    // A new recording of the message (the chat screen fills its channel, marker and partner).
    void startRecord(const module_chat::PBChatContent& message);
    void stopRecord();
    // Plays another player's voice message; nothing for any other content or an id the plug-in
    // could not have made.
    bool PlayRecord(const module_chat::PBChatContent2& message);
    void stopPlay();
    static bool isRecordId(std::string_view id);

    // The plug-in's callbacks, by method name.
    void onMessage(std::string_view name, const engine::MessageArg& arg) override;
    void onRecordStart(const std::string& text);
    void onRecordFinish(const std::string& text);
    void onUploadFinish(const std::string& text);
    void onPlayerStart(const std::string& text);
    void onPlayerFinish(const std::string& text);

    std::function<void()> EndPlay;
    const std::string& recordId() const { return m_recordId; }
    size_t waitingRecords() const { return recordData.size(); }
    bool playing() const { return m_playing; }
    // Logout: recordings that never reported their upload go.
    void Clear();

    void awake() override;
    void onDestroy() override;

private:
    platform::VoiceToolState mAndroid;
    std::map<std::string, std::shared_ptr<module_chat::PBChatContent>> recordData;
    std::shared_ptr<module_chat::PBChatContent> content;
    std::string m_recordId;
    bool m_playing = false;
};

// Fills the platform's voice slots (the component made at the SDK start, the user at login)
// and the logout clearing.
void installVoiceTool();

}  // namespace features::chat
