// The "other" items (consumables, tickets, boxes, shop refreshers...): their kind, selling
// price and related id, with the item's name and colour from the item table.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "config/base_proto_data.h"
#include "config/item_data_base.h"

namespace config {

class OtherConfig : public BaseProtoData {
public:
    // The OtherType field of other_config.
    enum class OtherType : int32_t {
        None = -1,
        Default = 0,
        Consume = 1,
        Plunder = 2,
        ShopRefresh = 3,
        Recruit = 4,
        EvolutionPill = 5,
        SweepPapaer = 6,
        QingAnSpecil = 7,
        FaceTicket = 8,
        FaceTicketFrag = 9,
        TurnCardFlow = 10,
        ExpPill = 11,
        Box = 12,
        Xinji = 13,
        JingL = 14,
        ForbiddenCity = 15,
        KungfuShop = 16,
        ArenaShop = 17,
        GuildShop = 18,
        LoudSpeaker = 19,
        Qinpu = 20,
        Train = 21,
        SnowMan = 22,
        DefineJoin = 23,
        Formula = 24,
        Dumpling = 28,
        RedBag = 99,
    };

    class OtherConfigData : public ItemDataBase {
    public:
        explicit OtherConfigData(int32_t otherId) : ItemDataBase(otherId), otherId(otherId) {}
        int32_t otherId;
        OtherType otherType = OtherType::Default;
        int32_t sellCoin = 0;
        int32_t related = 0;
    };

    // The entry of the id, or none.
    std::shared_ptr<const OtherConfigData> getOtherData(int32_t otherId);

private:
    std::unordered_map<int32_t, std::shared_ptr<const OtherConfigData>> mConfigs;
};

}  // namespace config
