// Event and step numbers of the statistics events, and the event id they make together.
#pragma once

#include <cstdint>

namespace platform {

// The event names as the statistics reports spell them, misspellings included.
struct EventStatistic {
    static constexpr int EVENT_STARTGAME = 1;
    static constexpr int EVENT_ZIPACTION = 2;
    static constexpr int EVENT_STARTCLIENT = 3;
    static constexpr int EVENT_GUIDER = 4;
    static constexpr int EVENT_QUITGAME = 5;
    static constexpr int EVENT_ERROR = 6;
    static constexpr int EVNT_PLATFORM = 7;

    static constexpr int STARTCLIENT_STEP_START = 1;
    static constexpr int STARTCLIENT_STEP_SDKINICOMPLETE = 2;
    static constexpr int STARTCLIENT_STEP_LOGINPANEL = 3;
    static constexpr int STARTCLIENT_STIP_LOGINPANELCOMPLETE = 4;
    static constexpr int STARTCLIENT_STEP_LOADPROTO_BEGIN = 5;
    static constexpr int STARTCLIENT_STEP_LOADPROTO_FINISH = 6;
    static constexpr int STARTCLIENT_STEP_LOGINPLATFORM_BEGIN = 7;
    static constexpr int STARTCLIENT_STEP_LOGINPLATFORM_FINISH = 8;
    static constexpr int STARTCLIENT_STEP_SERVERLIST_LOADFAIL = 9;
    static constexpr int STARTCLIENT_STEP_SERVERLIST_WEIHU = 10;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_TIMESTAMP = 11;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_USERNOTLOGIN = 12;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_CLICK = 13;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_BEGIN = 14;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_FINISH = 15;
    static constexpr int STARTCLIENT_STEP_LOGINGAME_FAIL = 16;
    static constexpr int STARTCLIENT_STEP_LOGIN_SERVER_NOT_RESPOND = 18;
    static constexpr int STARTCLIENT_STEP_FIRSTBATTLE_BEGIN = 19;
    static constexpr int STARTCLIENT_STEP_FIRSTBATTLE_FINISH = 20;
    static constexpr int STARTCLIENT_STEP_CREATEROLE_PANEL = 21;
    static constexpr int STARTCLIENT_STEP_CREATEROLEPANEL_COMPLETE = 22;
    static constexpr int STARTCLIENT_STEP_CREATEROLE_BTNCLICK = 23;
    static constexpr int STARTCLIENT_STEP_CREATEROLE_COMPLETE = 24;
    static constexpr int STARTCLIENT_STEP_CREATEROLE_ERROR = 25;
    static constexpr int STARTCLIENT_STEP_VIEROLE_PANEL = 31;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_NS_Null = 117;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_Initialized = 118;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_Connected = 119;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_ConnectFailed = 120;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_TryConnecting = 121;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_DisconRecvErr1 = 122;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_DisconRecvErr2 = 123;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_DisconSendErr1 = 124;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_DisconSendErr2 = 125;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_ClientClose = 126;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_Disconnected = 127;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_ServerClose = 128;
    static constexpr int STARTCLIENT_STEP_LOGIN_NET_State_ConLoseEfficacy = 129;

    // pid * 1000000 + eid * 100 + sid, in 64 bits.
    static constexpr int64_t getEventId(int pid, int eid, int sid) {
        return static_cast<int64_t>(pid) * 1000000 + static_cast<int64_t>(eid) * 100 + sid;
    }
};

}  // namespace platform
