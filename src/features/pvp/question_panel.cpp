#include "features/pvp/question_panel.h"

#include "features/base/layer_services.h"

namespace features {

namespace {
bool& inExam() {
    static bool& flag = services().own<bool>("features::QuestionPanel::IsInExam");
    return flag;
}
}  // namespace

bool QuestionPanel::IsInExam() {
    return inExam();
}

void QuestionPanel::setInExam(bool running) {
    inExam() = running;
}

}  // namespace features
