// Least forms of the activity list notices until the activities feature handles them: they
// keep the activity registry the dots, the HUD and the home icons read.
#include <memory>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/activities/active_data.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "features/home/dot_calls.h"
#include "features/home/home_least_forms.h"

namespace ui::home {

namespace {
}  // namespace

// Both handlers keep one order: the registry is written first, then the dot call runs, and
// ACTIVE_DATA_REFRESH goes out last, so whoever listens to the message already reads the new list.
// The HUD in BaseUIPanel is one such listener: it redraws its shop dot and month card on it.
void installActiveListLeastForms() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgActiveListNotifyOnLogin>(
            module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN,
            [](protocol::MessageId,
               std::shared_ptr<module_core::PBMsgActiveListNotifyOnLogin> notice) {
                // A notice the checker refuses ends here, before registry, dots and message, so no
                // listener is woken for data that did not arrive.
                if (!net::NetGameReceive::DataNullChecker(notice)) return;
                features::ActiveData::Instance().setLoginList(notice->active_list());
                dots::afterActiveListOnLogin();
                core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_DATA_REFRESH);
            });
        manager.Register<module_core::PBMsgActiveListNotify>(
            module_core::ID_S2C_ACTIVE_LIST_NOTIFY,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgActiveListNotify> notice) {
                if (!net::NetGameReceive::DataNullChecker(notice)) return;
                // The later notice is passed on whole, where the login notice above hands over
                // only its list.
                features::ActiveData::Instance().updateList(*notice);
                dots::afterActiveListNotify();
                core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_DATA_REFRESH);
            });
    });
}

}  // namespace ui::home
