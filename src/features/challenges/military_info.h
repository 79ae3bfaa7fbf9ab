// The military exam's cached fight: the exam record with the player's and the enemy's hero
// lists, as the exam's replies leave it. The battle's end reads and updates the heroes' hit
// points from it. The exam's screens and replies fill it; until they are built it holds what
// tests put there.
#pragma once

#include <memory>

namespace module_kungfuexam {
class PBKungfuInfo;
}

namespace features {

class MilitaryInfo {
public:
    static MilitaryInfo& Instance();
    static void clearInstance();

    // The exam record; null before the exam was entered.
    std::shared_ptr<module_kungfuexam::PBKungfuInfo> KungfuInfo;
};

}  // namespace features
