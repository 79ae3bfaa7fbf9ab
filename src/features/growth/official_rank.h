// The official rank: the title by the lead hero's gender, the salary request and its reply
// (the gained-items popup) and the rank-up check that opens the rank-up popup.
#pragma once

#include <memory>
#include <string>

#include "protocol/message_id.h"

namespace module_government {
class PBMsgGetGovermentClassSalaryRes;
}

namespace features::growth {

class OfficialRank {
public:
    static constexpr const char* kPopup = "panels/GovernmentPopup";
    static constexpr const char* kUpPopup = "panels/GovernmentUpPopup";
    static constexpr int kFemale = 2;

    // ClassName then FemaleName for gender 2, else MaleName; empty without a record.
    static std::string getGovernmentClassName(int level, int gender);
    // The hero-table gender of the hero at index 0 of the main team, 0 without one.
    static int leadGender();
    // 13827: collects the salary that is due (the task list's salary entry sends it).
    static bool GetGovernmentClassSalary();
    // 13828: the gained items of the salary; nothing is cached.
    static void onGetGovernmentSalary(protocol::MessageId,
                                      std::shared_ptr<module_government::PBMsgGetGovermentClassSalaryRes> res);
    // Opens the rank-up popup when a task notice raised the rank, and clears the flag.
    static bool checkGovernmentLevelUp();
};

}  // namespace features::growth
