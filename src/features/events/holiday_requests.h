// The information requests of the two holiday events, sent from the home screen's holiday icon;
// their replies open the event's screen.
#pragma once

namespace features::events::event_request {
// Request 17665: the snowman event's information.
bool GetSnowInfoReq();
// Request 18177: the dumpling event's information.
bool GetDumplingInfoReq();
}  // namespace features::events::event_request
