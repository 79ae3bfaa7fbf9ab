// What other features read of the quiz: whether its exam is running. The quiz screen sets the
// flag while an exam runs; until that screen is built nothing sets it.
#pragma once

namespace features {

class QuestionPanel {
public:
    static bool IsInExam();
    static void setInExam(bool running);
};

}  // namespace features
