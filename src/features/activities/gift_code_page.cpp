/*
 * Cleans the text the player typed, picks its destination by the characters in it and sends it
 * there. The start method wires the button and the input field; a tap then runs onExchange, which
 * strips line feeds, asks gift_code::route and either posts a protobuf request or starts a routine
 * owned by the page.
 */
#include "features/activities/gift_code_page.h"

#include <algorithm>

#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gui/event_listener.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_invitecode.pb.h"

namespace features::activities {

bool ColourfulEggReq(const std::string& keyCode) {
    module_invitecode::PBMsgEasterEggReq req;
    req.set_str_key(keyCode);
    return net::NetManager::Instance().SendPbNetMessage(module_invitecode::ID_C2S_EASTER_EGG_REQ, req);
}

namespace gift_code {

namespace {
// The code points of UTF-8 text; a byte that does not start a valid sequence counts as itself.
template <typename F>
void forEachCodePoint(std::string_view s, F&& f) {
    // The lead byte gives the length and its low bits, and each following byte adds six more. The
    // bytes E4 B8 80 give length 3, then 4, 0x138 and finally 0x4E00, the lowest value route
    // treats as an ideograph.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut short by the end of the text is read as one byte, so the inner loop stays
        // inside the view.
        if (i + static_cast<size_t>(len) > s.size()) len = 1;
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        f(cp);
        i += static_cast<size_t>(len);
    }
}
}  // namespace

Route route(std::string_view code) {
    if (code.empty()) return Route::Nothing;
    bool ideograph = false;
    // The flag is never lowered again, so one ideograph anywhere decides the route, even among
    // Latin letters.
    forEachCodePoint(code, [&](char32_t cp) { ideograph = ideograph || (cp >= 0x4E00 && cp <= 0x9FBB); });
    return ideograph ? Route::GameServer : Route::GiftService;
}

std::string withoutLineFeeds(std::string_view text) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

}  // namespace gift_code

void AwardTemolateExchange::start() {
    if (_buttonExchange)
        m_subs += gui::UIEventListener::Get(*_buttonExchange)
                      ->subscribeClick([this](engine::GameObject&) { onExchange(); }, this);
    if (_inputExchangeCode)
        m_subs += _inputExchangeCode->onChange.subscribe([this] { onInputChanged(); }, this);
}

void AwardTemolateExchange::onInputChanged() {
    if (!_inputExchangeCode) return;
    const std::string& text = _inputExchangeCode->value();
    // This return also ends any nested call: if setValue raises onChange, the cleaned text has no
    // line feed left.
    if (text.find('\n') == std::string::npos) return;
    _inputExchangeCode->setValue(gift_code::withoutLineFeeds(text));
}

gift_code::Route AwardTemolateExchange::onExchange() {
    // Stripped again here, so routing does not rely on onInputChanged having run. A missing field
    // gives an empty code, which ends as Route::Nothing before anything is sent or logged.
    const std::string code =
        _inputExchangeCode ? gift_code::withoutLineFeeds(_inputExchangeCode->value()) : std::string();
    const gift_code::Route where = gift_code::route(code);
    if (where == gift_code::Route::Nothing) return where;
    if (where == gift_code::Route::GameServer) {
        ColourfulEggReq(code);
        engine::Log::info("this is a colourfull egg exchange code!!!");
    } else {
        // The routine belongs to the page: closing the hub stops it and its toast.
        startRoutine(platform::PlatFormInterface::Instance().exchangeGift(code), "exchangeGift");
    }
    engine::Log::info("exchange click!");
    return where;
}

void AwardTemolateExchange::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("_buttonExchange", &AwardTemolateExchange::_buttonExchange)
        .ref("_inputExchangeCode", &AwardTemolateExchange::_inputExchangeCode)
        .ref("_labelExchangeCode", &AwardTemolateExchange::_labelExchangeCode);
}

void registerGiftCodePage() {
    engine::ComponentTypes::add<AwardTemolateExchange>("AwardTemolateExchange");
}

}  // namespace features::activities
