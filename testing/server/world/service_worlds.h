// The side services of the demo on the test server's loopback HTTP, as worlds a `--world` list
// names: "invite" (the invite-code service) and "questions" (the player-question service).
// The invite service's signing value is a deployment secret: the server takes it, as the client
// does, from the environment (VERMILION_FRIEND_INVITE_KEY); without it every invite request is
// refused.
#pragma once

#include <memory>
#include <string>

#include "testing/server/invite_service.h"
#include "testing/server/question_service.h"
#include "testing/server/world/game_world.h"

namespace testserver {

class InviteWorld : public WorldModule {
public:
    static constexpr const char* kName = "invite";
    // The game id the packaged client settings name.
    static constexpr const char* kGameId = "100";
    explicit InviteWorld(GameWorld& world);
    std::string name() const override { return kName; }
    InviteService& service() { return *m_service; }
    // The service's addresses on the loopback HTTP, as the client's settings name them.
    std::string generateUrl() const { return m_base + kInviteGeneratePath; }
    std::string useUrl() const { return m_base + kInviteUsePath; }
    std::string amountUrl() const { return m_base + kInviteAmountPath; }
    bool hasSigningKey() const { return m_hasKey; }

private:
    std::unique_ptr<InviteService> m_service;
    std::string m_base;
    bool m_hasKey = false;
};

class QuestionWorld : public WorldModule {
public:
    static constexpr const char* kName = "questions";
    explicit QuestionWorld(GameWorld& world);
    std::string name() const override { return kName; }
    QuestionService& service() { return *m_service; }
    std::string submitUrl() const { return m_base + kQuestionSubmitPath; }
    std::string listUrl() const { return m_base + kQuestionListPath; }

private:
    std::unique_ptr<QuestionService> m_service;
    std::string m_base;
};

}  // namespace testserver
