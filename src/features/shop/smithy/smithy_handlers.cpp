// The smithy's replies: each hands the model what the server sent; the model rebuilds its
// candidates, releases the melt guard and posts the screen's message.
#include "features/shop/smithy/cache_smith_data.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_drop.pb.h"

namespace features::shop {

namespace mh = module_hero;

namespace {

// When the check fails the model is not touched. An absent props_list is passed on as null, which
// lets the model tell it from a list that arrived empty.
void OnMeltProps(protocol::MessageId, std::shared_ptr<mh::PBMsgMeltPropsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CacheSmithData::Instance().setGain(res->has_props_list() ? &res->props_list() : nullptr);
}

void OnHeroRebirthRes(protocol::MessageId, std::shared_ptr<mh::PBMsgHeroRebirthRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CacheSmithData::Instance().setBrithGain(res->has_props_list() ? &res->props_list() : nullptr);
}

// One body serves both preview replies, as each keeps its list one level deeper, inside drop_list.
// The pointer leads into the reply, which res keeps alive for the length of the call.
template <typename Res>
void OnPreview(protocol::MessageId, std::shared_ptr<Res> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CacheSmithData::Instance().setPreviewGain(
        res->has_drop_list() ? &res->drop_list().props_list() : nullptr);
}

}  // namespace

void RegisterSmithy() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Shop, [](net::NetManager& m) {
        m.Register<mh::PBMsgMeltPropsRes>(mh::ID_MELT_PROPS_RES, &OnMeltProps);
        m.Register<mh::PBMsgHeroRebirthRes>(mh::ID_HERO_REBIRTH_RES, &OnHeroRebirthRes);
        // The melt and the rebirth preview both end in setPreviewGain, so the model receives them
        // through the same setter.
        m.Register<mh::PBMsgMeltPropsPreviewRes>(mh::ID_MELT_PROPS_INFO_RES,
                                                 &OnPreview<mh::PBMsgMeltPropsPreviewRes>);
        m.Register<mh::PBMsgHeroRebirthPrevRes>(mh::ID_HERO_REBIRTH_PREV_RES,
                                                &OnPreview<mh::PBMsgHeroRebirthPrevRes>);
    });
}

}  // namespace features::shop
