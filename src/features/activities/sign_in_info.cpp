#include "features/activities/sign_in_info.h"

#include "features/activities/active_data.h"

namespace features {

void SignInInfo::ReflashSignInGiftData(Awards awards) {
    ActiveData::Instance().setActiveModuleData(ACTIVE_SIGNIN_AWARD, std::move(awards));
}

const SignInInfo::Awards* SignInInfo::getSignInGiftData() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACTIVE_SIGNIN_AWARD);
    return cell ? cell->getModuleData<Awards>() : nullptr;
}

}  // namespace features
