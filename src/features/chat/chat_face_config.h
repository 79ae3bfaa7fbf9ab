// The loader of the chat_face_config table: its chat_face_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::chat {

class ChatFaceConfig : public config::TableLoader<db_configs::chat_face_config> {
public:
    ChatFaceConfig()
        : TableLoader(config::ConfigFile::chat_face_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features::chat
