// The portrait of one side on a fight's result screen, as screens below the module that draws it
// find it on their templates (getComponent<IResultRoleView>()): a role shown as the winner or the
// loser.
#pragma once

namespace module_define {
class PBRoleDisplay;
}

namespace features::battle {

class IResultRoleView {
public:
    virtual ~IResultRoleView() = default;
    virtual void SetData(const module_define::PBRoleDisplay& role, bool winer) = 0;
};

}  // namespace features::battle
