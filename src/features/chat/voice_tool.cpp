/*
 * Carries a voice message from the recording to the chat and plays received ones, driven by
 * callbacks from the voice plug-in. startRecord holds the message, onRecordFinish files it with
 * its length under the record id, and onUploadFinish takes it out, appends the id to its text and
 * sends it. PlayRecord does the reverse and cuts the id back out of a message's text.
 * installVoiceTool fills the platform slots that create the tool and register its user, and adds
 * the logout hook that clears it.
 */
#include "features/chat/voice_tool.h"

#include <algorithm>
#include <cctype>

#include "app/app_state.h"
#include "assets/switch_mnager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_popup.h"
#include "platform/platform_services.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

namespace {

// A function-local static is constructed on first use, so it is ready no matter in which order
// static objects are initialized.
engine::Ref<VoiceTool>& instance() {
    static engine::Ref<VoiceTool> tool;
    return tool;
}

void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 2), 0);
}

// True marks the start of a recording or playback and false its end.
void mute(bool on) { assets::SwitchMnager::Instance().PlayChatVoice(on); }

}  // namespace

VoiceTool& VoiceTool::Init() {
    if (VoiceTool* tool = Instance()) return *tool;
    // An object of this name may already exist without a registered tool. It is reused, so that
    // two objects do not share the name.
    engine::GameObject* host = engine::GameObject::find(kObjectName);
    if (!host) {
        host = engine::GameObject::create(kObjectName);
        engine::dontDestroyOnLoad(host);
    }
    VoiceTool* tool = host->getComponent<VoiceTool>();
    return tool ? *tool : *host->addComponent<VoiceTool>();
}

VoiceTool* VoiceTool::Instance() { return instance().get(); }

void VoiceTool::awake() {
    if (instance() && instance().get() != this) {
        // A second tool removes its whole object and returns before it can take the slot from the
        // first.
        engine::destroyNow(gameObject());
        return;
    }
    instance() = this;
    try {
        // Gives the plug-in the name of the object that receives its callbacks. An exception here
        // is logged and does not stop the tool from being set up.
        mAndroid.setReceiverObjName(gameObject()->name());
    } catch (const std::exception&) {
        engine::Log::warning("android voice init failed");
    }
}

void VoiceTool::onDestroy() {
    // Only the registered tool empties the slot; a duplicate destroyed from awake must not
    // unregister the live one.
    if (instance().get() == this) instance() = nullptr;
}

void VoiceTool::registerGameUser(const std::string& gameId, const std::string& userId,
                                 const std::string& voiceServiceAddr) {
    // The user id and the service address stay out of the log.
    engine::Log::info("voice_registerGameUser:" + gameId);
    if (mAndroid.hasPlugin()) mAndroid.init(gameId, userId, voiceServiceAddr);
}

void VoiceTool::startRecord(const module_chat::PBChatContent& message) {
    // A copy, so later changes to the caller's message do not reach the recording.
    content = std::make_shared<module_chat::PBChatContent>(message);
    if (mAndroid.hasPlugin()) mAndroid.startRecord(0);
}

void VoiceTool::stopRecord() {
    if (mAndroid.hasPlugin()) mAndroid.stopRecord();
}

bool VoiceTool::isRecordId(std::string_view id) {
    if (id.empty() || id.size() > kMaxRecordIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // The cast matters because isalnum is undefined for negative values other than EOF, and
        // bytes above 127, as in UTF-8 text, are negative where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

bool VoiceTool::PlayRecord(const module_chat::PBChatContent2& message) {
    const module_chat::PBChatContent& said = message.content();
    if (said.content_type() != ChatCommon::Record) return false;
    std::string_view text = said.content();
    if (!text.starts_with(mRecordSign)) return false;
    // What follows the marker is the id: "#:Record:#ab1" leaves "ab1". The marker alone leaves an
    // empty id, which isRecordId refuses.
    text.remove_prefix(std::string_view(mRecordSign).size());
    if (!isRecordId(text)) {
        engine::Log::warning("voice: a record id the plug-in could not have made is not played");
        return false;
    }
    if (mAndroid.hasPlugin()) mAndroid.startPlay(std::string(text), 0);
    // True says that the message is a well-formed voice message. It is also returned without a
    // plug-in, when nothing is played.
    return true;
}

void VoiceTool::stopPlay() {
    if (mAndroid.hasPlugin()) mAndroid.stopPlay();
    m_playing = false;
}

void VoiceTool::onMessage(std::string_view name, const engine::MessageArg& arg) {
    const std::string* text = std::get_if<std::string>(&arg);
    // An argument that is not a string is passed on as empty text. Names not listed below are
    // ignored.
    const std::string value = text ? *text : std::string();
    if (name == "OnRecordStart" || name == "onRecordStart") return onRecordStart(value);
    if (name == "onRecordFinish") return onRecordFinish(value);
    if (name == "onUploadFinish") return onUploadFinish(value);
    if (name == "onPlayerStart") return onPlayerStart(value);
    if (name == "onPlayerFinish") return onPlayerFinish(value);
}

void VoiceTool::onRecordStart(const std::string& text) {
    mute(true);
    engine::Log::info("onRecordStart : " + text);
}

void VoiceTool::onRecordFinish(const std::string& text) {
    mute(false);
    engine::Log::info("onRecordFinish : " + text);
    const platform::VoiceAnswer answer = platform::parseVoiceAnswer(text);
    const int duration = platform::voiceLengthOf(answer);
    auto it = recordData.find(answer.id);
    // A repeated report for a filed id only updates its length and leaves the held message alone.
    if (it != recordData.end()) {
        it->second->set_voice_duration(duration);
        return;
    }
    if (!content) content = std::make_shared<module_chat::PBChatContent>();
    content->set_voice_duration(duration);
    recordData[answer.id] = content;
    // Until here the map and the held message share one object. The copy gives the next recording
    // its own, so a new length or text cannot change the filed one.
    content = std::make_shared<module_chat::PBChatContent>(*content);
}

void VoiceTool::onUploadFinish(const std::string& text) {
    const platform::VoiceAnswer answer = platform::parseVoiceAnswer(text);
    // An answer without a number counts as -1 and so as a failed upload, which also makes the
    // stored record id "-1".
    const int code = answer.number.value_or(-1);
    m_recordId = code == 0 ? answer.id : std::string("-1");
    engine::Log::info("onUploadFinish : " + text);
    auto it = recordData.find(answer.id);
    // Reports for unknown ids end here, such as an upload that finishes after Clear.
    if (it == recordData.end()) return;
    // The recording is done with once its upload is reported.
    std::shared_ptr<module_chat::PBChatContent> message = it->second;
    recordData.erase(it);
    // The text already holds the marker, so with id "ab1" it becomes "#:Record:#ab1", the form
    // PlayRecord takes apart.
    message->set_content(message->content() + answer.id);
    if (code != 0) return toast("Chat_SendRecordNotice1");
    // The entry is already erased, so a failed upload or a length of 0 or less drops the recording
    // after its toast.
    if (message->voice_duration() <= 0) return toast("Chat_SendRecordNotice2");
    ChatPopup::SendMessage(*message);
}

void VoiceTool::onPlayerStart(const std::string&) {
    mute(true);
    m_playing = true;
}

void VoiceTool::onPlayerFinish(const std::string& text) {
    mute(false);
    m_playing = false;
    engine::Log::info("RecordId : " + text);
    // The callback is optional. It runs after the playing flag is cleared, so code inside it sees
    // playback as ended.
    if (EndPlay) EndPlay();
}

void VoiceTool::Clear() {
    recordData.clear();
    content.reset();
    EndPlay = nullptr;
}

void installVoiceTool() {
    platform::PlatformServices& slots = platform::platformServices();
    slots.initVoiceTool = [] { VoiceTool::Init(); };
    slots.registerVoiceUser = [](const std::string& gameName, const std::string& uid, const std::string& serverUrl) {
        // Init creates the tool if needed, so registering a user does not depend on the other slot
        // having run first.
        VoiceTool::Init().registerGameUser(gameName, uid, serverUrl);
    };
    app::addLogoutHook("VoiceTool", app::LogoutStage::Always, [] {
        // Uses Instance instead of Init so that a logout does not create a tool just to clear it.
        if (VoiceTool* tool = VoiceTool::Instance()) tool->Clear();
    });
}

}  // namespace features::chat

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initializer, which files the reset callback during static
// initialization; nothing reads the value.
[[maybe_unused]] const bool kFiledVoiceTool = features::base::services().onReset(
    "features::VoiceTool", [] { features::chat::instance() = nullptr; });
}  // namespace
