// The requests and reply handlers of the two holiday camp events. The snowman and the dumpling
// server modules are twins that differ only in names and ids; one template reads either into
// the shared cache (holiday_data.h) and posts that event's local messages.
#pragma once

#include <cstdint>
#include <memory>

namespace net {
class NetManager;
}

namespace features::events {
class HolidayActiveData;

namespace event_request {
bool GetSnowmanUsepropsReq(int32_t pos);
bool GetSnowmanRankInfoReq(int32_t type, int32_t snowmanId);
bool SelectSnowmanReq(int32_t id);
bool ChristmasQuitReq();
bool GetDumplingUsepropsReq(int32_t pos);
bool GetDumplingRankInfoReq(int32_t type, int32_t dumplingId);
bool SelectDumplingReq(int32_t id);
bool ChristmasDumplingQuitReq();
}  // namespace event_request

// Which of the two events a screen works with: its cache, its requests and its local messages.
struct HolidayEvent {
    int32_t activeId = 0;
    HolidayActiveData& (*data)() = nullptr;
    bool (*infoReq)() = nullptr;
    bool (*usePropsReq)(int32_t pos) = nullptr;
    bool (*rankReq)(int32_t type, int32_t campId) = nullptr;
    bool (*selectReq)(int32_t id) = nullptr;
    bool (*quitReq)() = nullptr;
    int32_t dataRefreshMsg = 0;  // 20001 / 24001
    int32_t rankListMsg = 0;
    int32_t selectMsg = 0;
    int32_t faceChangeMsg = 0;
    int32_t propCdMsg = 0;
    // Appended to the screens' text keys ("" or "_Jiaozi").
    const char* textSuffix = "";
};
const HolidayEvent& snowmanEvent();
const HolidayEvent& dumplingEvent();
// The event of an activity id (60 or 71); null for any other.
const HolidayEvent* holidayEventOf(int32_t activeId);

// Registers the twin handler sets with a network manager.
void RegisterSnowman(net::NetManager& manager);
void RegisterDumpling(net::NetManager& manager);

}  // namespace features::events
