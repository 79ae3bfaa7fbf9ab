/*
 * Measures and splits a loudspeaker line and runs the popup that sends one. The layout functions
 * share one character width, so textWidth and split agree on what fits. In the popup, bindEvents
 * reads the character limit and fills the labels, and OnSend cuts the input to that limit, sends
 * it as a chat message and closes.
 */
#include "features/chat/loud_speaker.h"

#include "core/language_util.h"
#include "engine/decimal.h"
#include "engine/fields.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_popup.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

float LoudSpeakerLayout::vipWidth(int vip, float scale) {
    if (vip == 0) return 0;
    if (vip < 0) return 54 * scale;
    // Level 12 at scale 1 is 54 + 18 × 2 = 90. Negative levels are handled above, so no minus sign
    // is counted as a digit.
    return static_cast<float>(54 + 18 * static_cast<int>(std::to_string(vip).size())) * scale;
}

namespace {
float charWidth(char32_t c, int fontSize) { return (c < 0x80 ? 1.f : 2.f) * 0.5f * static_cast<float>(fontSize); }

// The characters of the text up to its first bad byte.
std::u32string validChars(std::string_view utf8) {
    std::u32string chars;
    // The byte count serves as the limit because a text never has more characters than bytes, so
    // nothing is cut for length.
    gui::decodeUtf8(cutCodePoints(utf8, static_cast<int>(utf8.size())), chars);
    return chars;
}
}  // namespace

float LoudSpeakerLayout::textWidth(std::string_view utf8, int fontSize) {
    const std::u32string chars = validChars(utf8);
    float width = 0;
    for (char32_t c : chars) width += charWidth(c, fontSize);
    return width;
}

// At size 20 an ASCII letter takes 10 and a Chinese character 20. With room 45, "ab" and two
// Chinese characters split after the first of these: 10 + 10 + 20 = 40 fits, 60 does not. An exact
// fit stays on the first row, and the first part is empty when even one character is too wide.
// Whatever follows a bad byte is in neither part.
LoudSpeakerLayout::Split LoudSpeakerLayout::split(std::string_view utf8, int fontSize, float room) {
    const std::u32string chars = validChars(utf8);
    float width = 0;
    size_t fit = 0;
    for (; fit < chars.size(); ++fit) {
        const float w = charWidth(chars[fit], fontSize);
        if (width + w > room) break;
        width += w;
    }
    return {gui::encodeUtf8(chars.substr(0, fit)), gui::encodeUtf8(chars.substr(fit))};
}

int LoudSpeakerLayout::maxInputNum() {
    return engine::parseDecimal<int>(core::LanguageUtil::Get("LoudSpeakerMaxNum")).value_or(kDefaultMaxInput);
}

void LoudSpeakerPopup::bindEvents() {
    onClick(mBtnSend.get(), [this] { OnSend(); });
    onClick(mBtnClose.get(), [this] { close(); });
    // Read before the input is set up, as both its character limit and the cut in OnSend use this
    // value.
    maxInputNum = LoudSpeakerLayout::maxInputNum();
    if (gui::UILabel* tip = mTipLabel.get()) tip->setText(core::LanguageUtil::Get("LoudSpeakerPopup_Tip"));
    if (gui::UIInput* input = mInputLabel.get()) {
        input->setDefaultText(core::LanguageUtil::Get("LoudSpeakerPopup_Input_Default"));
        input->setCharacterLimit(maxInputNum);
    }
    if (gui::UILabel* label = mCostLabel.get()) label->setText(core::LanguageUtil::Get("LoudSpeakerPopup_Cost_Label"));
    if (gui::UILabel* text = mCostText.get()) text->setText(core::LanguageUtil::Get("LoudSpeakerPopup_Cost_Text"));
    if (gui::UISprite* sprite = mCostSprite.get()) sprite->setSpriteName("icon_dalaba_s");
}

void LoudSpeakerPopup::OnSend() {
    // Cut again at sending, counted in UTF-16 units. Without an input widget the text is empty and
    // takes the notice branch.
    const std::string text = cutUtf16Units(mInputLabel ? mInputLabel->value() : std::string(), maxInputNum);
    if (text.empty()) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Chat_SendNotice"), 2), 0);
    } else {
        module_chat::PBChatContent content;
        content.set_channel_type(ChatCommon::LoudSpeakerChannel);
        content.set_content_type(ChatCommon::LoudSpeaker);
        content.set_content(text);
        ChatPopup::SendMessage(content);
    }
    // Reached from both branches, so an empty line closes the popup too, after its toast.
    close();
}

bool LoudSpeakerPopup::onBackKey() {
    close();
    return true;
}

void LoudSpeakerPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void LoudSpeakerPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTipLabel", &LoudSpeakerPopup::mTipLabel)
        .ref("mInputLabel", &LoudSpeakerPopup::mInputLabel)
        .ref("mBtnClose", &LoudSpeakerPopup::mBtnClose)
        .ref("mBtnSend", &LoudSpeakerPopup::mBtnSend)
        .ref("mCostLabel", &LoudSpeakerPopup::mCostLabel)
        .ref("mCostText", &LoudSpeakerPopup::mCostText)
        .ref("mCostSprite", &LoudSpeakerPopup::mCostSprite);
}

}  // namespace features::chat
