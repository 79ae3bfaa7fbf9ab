// The palace screens and replies against a scripted test server: the UI built, the palace
// components and handlers installed, the network client connected; replies are sent by the
// test and requests read back from the server's frames.
#pragma once

#include "features/palace/palace_handlers.h"
#include "features/palace/register_palace.h"
#include "features/palace/palace_player_popup.h"
#include "features/palace/palace_requests.h"
#include "features/social/social_install.h"
#include "palace_fixture.h"
#include "testing/server/test_server.h"
#include "ui/framework/dialogs/toast.h"

namespace palacetest {

class PalaceServerTest : public PalaceTest {
protected:
    PalaceServerTest() {
        buildUi();
        registerPalaceComponents();
        // The title widget the target screens show.
        features::social::registerSocialComponents();
        for (const char* stub : {"panels/GainPropPopup", "panels/BattleLosePopup"})
            stubScreen(stub);
        installPalace();
        server.awaitConnection();
        connect(server.port());
    }

    void deliver(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        ASSERT_TRUE(server.waitIdle());
        frames(4);
    }
    // The requests of the id the client sent so far.
    std::vector<testserver::ClientFrame> sent(protocol::MessageId id) {
        frames(3);
        server.waitIdle();
        std::vector<testserver::ClientFrame> out;
        for (const auto& f : server.frames())
            if (f.id == id) out.push_back(f);
        return out;
    }
    bool run(const std::string& text) { return runScript(text, 600, [this] { return log.text(); }); }
    static std::vector<std::string> popups() {
        std::vector<std::string> out;
        const auto& stack = ui::PanelManager::Instance().panelDatas();
        for (size_t i = 1; i < stack.size(); ++i) {
            const std::string& path = stack[i]->path();
            out.push_back(path.substr(path.rfind('/') + 1));
        }
        return out;
    }
    // The texts of the toasts showing now.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        auto* root = engine::GameObject::find("UIRoot/AlertCanvas");
        if (!root) return out;
        for (int i = 0; i < root->transform().childCount(); ++i) {
            auto* toast = root->transform().child(i)->gameObject()->getComponent<ui::ToastTemplate>();
            if (toast && toast->mTextContent) out.push_back(toast->mTextContent->text());
        }
        return out;
    }
    static bool isOpen(const std::string& name) {
        for (const std::string& p : popups())
            if (p == name) return true;
        return false;
    }

    testserver::TestServer server;
};

}  // namespace palacetest
