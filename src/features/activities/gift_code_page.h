// The award hub's gift-code page ("panels/award/AwardTemplateExchange"): the player types a code
// and taps exchange. A code holding a Chinese ideograph is a hidden phrase for the game server;
// any other goes to the gift-code service through the platform bridge, whose answer is toasted.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "features/activities/award_popup.h"

namespace gui {
class UIInput;
class UILabel;
}  // namespace gui

namespace features::activities {

// 12563: a phrase for the game server; its reply shows the gained items.
bool ColourfulEggReq(const std::string& keyCode);

namespace gift_code {
enum class Route { Nothing, GameServer, GiftService };
// Where a typed code goes: nowhere when empty, the game server when any character lies in
// U+4E00..U+9FBB, else the gift service.
Route route(std::string_view code);
// The code without line feeds (other blanks and carriage returns stay).
std::string withoutLineFeeds(std::string_view text);
}  // namespace gift_code

class AwardTemolateExchange : public AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateExchange";

    engine::Ref<engine::GameObject> _buttonExchange;
    engine::Ref<gui::UIInput> _inputExchangeCode;
    engine::Ref<gui::UILabel> _labelExchangeCode;

    void start() override;
    // The exchange button: sends the typed code where it belongs; the route taken.
    gift_code::Route onExchange();
    static void describe(engine::Fields& f);

private:
    void onInputChanged();
};

void registerGiftCodePage();

}  // namespace features::activities
