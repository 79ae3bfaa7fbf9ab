// Commands that change local copies of the player state or post fabricated records on the bus.
#include <memory>

#include "app/player_data.h"
#include "battle/logic/report_provider.h"
#include "core/msg_id.h"
#include "debug/command_helpers.h"
#include "debug/fabricated.h"
#include "features/battle/battle_presentation.h"
#include "features/guide/story_manager.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/tasks/task_list.h"
#include "protocol/module_core.pb.h"

namespace debug::commands {

// Adds the state rows to out. These handlers write to the game's shared singletons or post on the
// bus, so their effect outlasts the command.
void appendStateCommands(std::vector<Command>& out) {
    using core::MsgID;
    const std::vector<Command> rows = {
        plain("daily_task_complete", 0,
              [] {
                  // The cached tasks change before the two messages go out, so whoever refreshes
                  // on them finds the finished tasks.
                  features::tasks::CachedTaskData::Instance().finishDailyTasksLocally();
                  post(MsgID::TASK_ICON_REFRESH);
                  post(MsgID::TASK_LIST_REFRESH);
              }),
        plain("testReport", 0,
              [] {
                  auto provider = std::make_shared<battle::FightReportProvider>(
                      TestFight::MakePB(), std::nullopt, features::battle::liveEngine());
                  provider->setMapId(11);
                  core::BundlePtr bundle = core::Bundle::create();
                  // Cast to the interface so that the bundle receives an IFightReportProvider
                  // pointer and not one of the concrete class.
                  bundle->setValue("report", std::static_pointer_cast<battle::IFightReportProvider>(provider));
                  post(MsgID::FIGHT_START, bundle);
              }),
        plain("clearstory", 0,
              [] {
                  app::PlayerData& player = app::PlayerData::Instance();
                  // The change is made on a copy that then replaces the pointer, so anyone still
                  // holding the old message keeps it unchanged. Without client data the copy
                  // starts as an empty message.
                  auto copy = player.clientData ? std::make_shared<module_core::PBRoleClientData>(*player.clientData)
                                                : std::make_shared<module_core::PBRoleClientData>();
                  // Clears only the story list; the other fields of the copied message survive.
                  copy->mutable_story_record()->clear_story_list();
                  player.clientData = copy;
                  // Has to follow the assignment, so that the story manager starts again with the
                  // emptied list in place.
                  features::guide::StoryManager::Instance().InitRecord();
              }),
        plain("gsa_score", 0,
              [] {
                  features::pvp::GSAManager::Instance().SignUpInfo(makeSignUpInfo(defaultDraw()));
              }),
    };
    out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace debug::commands
