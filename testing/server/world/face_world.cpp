/*
 * Answers the client's avatar requests from the face data held in the session's PlayerState. The
 * constructor registers the handlers; the face list and a successful face change first run
 * keepInStep, whose notices go out ahead of the answer. Which face may be worn is decided from the
 * player's faces, the lead hero, the preset table and the VIP level. The portrait handlers share
 * faceVersion and faceCommitTime: switching a portrait on starts a wait, and paying gold ends it.
 * Apart from the preset and sample tables, the only state kept outside the player is the VIP level
 * last seen per account, guarded by the mutex.
 */
#include "testing/server/world/face_world.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"

namespace testserver {

// The extern is needed: a constant at namespace scope would otherwise be local to this file and
// want its value here.
extern const char* const kHeroFaceTableJson;

namespace mci = module_change_info;
namespace mc = module_core;
namespace props = module_props;

namespace {

// These values are sent as the face type. Only kVip depends on a level; kUnlock and kComposed just
// have to be owned, and kCommon may also be worn unowned if everyoneMayWear agrees.
enum FaceKind : std::uint32_t { kCommon = 1, kUnlock = 2, kVip = 3, kComposed = 4 };

// A level of 0 leaves the unlock field unset, so only faces made with a positive level carry one.
mci::PBFace makeFace(std::uint32_t kind, std::int32_t id, std::int32_t vipLevel = 0) {
    mci::PBFace face;
    face.set_face_type(kind);
    face.set_face_id(static_cast<std::uint32_t>(id));
    if (vipLevel > 0) face.set_unlock_vip_lvl(static_cast<std::uint32_t>(vipLevel));
    return face;
}

// Kind and id must both match. The result points into player.faces, so copy what is needed before
// anything changes that list.
const mci::PBFace* ownedFace(const PlayerState& player, std::uint32_t kind, std::uint32_t id) {
    for (const mci::PBFace& face : player.faces)
        if (face.face_type() == kind && face.face_id() == id) return &face;
    return nullptr;
}

std::vector<std::int32_t> parseFaceTable() {
    std::vector<std::int32_t> ids;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // it ends in the same error branch as a table of the wrong shape and yields an empty list.
    const nlohmann::json table = nlohmann::json::parse(kHeroFaceTableJson, nullptr, false);
    if (!table.is_array()) {
        engine::Log::error("face table: hero_face_config.json is not an array of rows; no preset faces");
        return ids;
    }
    for (const nlohmann::json& row : table) {
        const auto id = row.is_object() ? row.find("faceId") : row.end();
        // The tests run left to right, so id is read only when the row is an object that has the
        // key. A text or fractional faceId is rejected too; only that row is lost.
        if (!row.is_object() || id == row.end() || !id->is_number_integer()) {
            engine::Log::error("face table: a row without a faceId is left out");
            continue;
        }
        ids.push_back(id->get<std::int32_t>());
    }
    return ids;
}

// The common faces every account may wear whatever it owns: its lead's own face and the face
// table's presets (the portrait screen offers them all).
bool everyoneMayWear(const PlayerState& player, std::int32_t id) {
    // Zero is ruled out first because leadHeroOf returns 0 for an account without a lead, and id 0
    // would then count as its lead's face.
    return id != 0 && (id == leadHeroOf(player) || isPresetFace(id));
}

// What the account may wear: a common face every account may, or a face it owns (a VIP one up
// to its level).
bool mayWear(const PlayerState& player, std::int32_t id) {
    if (everyoneMayWear(player, id)) return true;
    // Compares by id alone, since the current face is stored without its kind. A VIP face above
    // the level does not end the search, as another entry with the same id may still allow it. At
    // VIP 8 a face that opens at 8 passes and one that opens at 9 does not.
    for (const mci::PBFace& face : player.faces) {
        if (static_cast<std::int32_t>(face.face_id()) != id) continue;
        if (face.face_type() != kVip || static_cast<std::int32_t>(face.unlock_vip_lvl()) <= player.vipLevel)
            return true;
    }
    return false;
}

// The VIP faces with their lock marks at the account's level.
std::vector<mci::PBFace> vipList(const PlayerState& player) {
    std::vector<mci::PBFace> out;
    for (const mci::PBFace& face : player.faces) {
        if (face.face_type() != kVip) continue;
        // The mark is set on a copy and worked out on each call, so the stored faces need no
        // update when the level changes.
        mci::PBFace marked = face;
        marked.set_is_lock(static_cast<std::int32_t>(face.unlock_vip_lvl()) > player.vipLevel);
        out.push_back(marked);
    }
    return out;
}

std::string cooldownNotice(std::int64_t commitTime) {
    mc::PBMsgChangeCustomFaceInfoNotify notice;
    notice.set_can_commit_time(static_cast<std::int32_t>(commitTime));
    return TestServer::frame(mc::ID_S2C_CHANGE_CUSTOM_FACE_INFO_NOTIFY, notice);
}

}  // namespace

const std::vector<VipFaceSample>& vipFaceSamples() {
    static const std::vector<VipFaceSample> faces = {{1004, 6}, {1005, 8}, {1006, 9}, {1008, 12}, {1009, 13}};
    return faces;
}

// The table is constant data of the build: read once.
const std::vector<std::int32_t>& presetFaces() {
    // Parsed on the first call only, so a bad table is logged once and then stays empty for the
    // whole run.
    static const std::vector<std::int32_t> ids = parseFaceTable();
    return ids;
}

bool isPresetFace(std::int32_t faceId) {
    const std::vector<std::int32_t>& ids = presetFaces();
    return faceId != 0 && std::find(ids.begin(), ids.end(), faceId) != ids.end();
}

std::int32_t leadHeroOf(const PlayerState& player) {
    for (const OwnedHero& hero : player.heroes)
        if (hero.packPos == 1) return hero.heroId;
    return 0;
}

// Replaces whatever faces the player had, so calling it again does not pile up duplicates. Heroes
// at other pack positions get no face here; keepInStep adds theirs later and announces them as
// gained.
void addFaceSample(PlayerState& player, std::int64_t nowSeconds) {
    player.faces.clear();
    if (const std::int32_t lead = leadHeroOf(player)) player.faces.push_back(makeFace(kCommon, lead));
    for (const OwnedHero& hero : player.heroes)
        if (hero.packPos == 2) player.faces.push_back(makeFace(kCommon, hero.heroId));
    player.faces.push_back(makeFace(kUnlock, kSampleUnlockFace));
    for (const VipFaceSample& vip : vipFaceSamples()) player.faces.push_back(makeFace(kVip, vip.faceId, vip.vipLevel));
    player.faces.push_back(makeFace(kComposed, kSampleComposedFace));
    player.faceCommitTime = nowSeconds + kFaceSampleWaitSeconds;
    player.faceClearGold = kFaceClearGold;
}

FaceWorld::FaceWorld(GameWorld& world) : m_world(world) {
    // The returned handler copies both this and the member pointer, so it stays usable after the
    // constructor ends, but this FaceWorld must live as long as the world can call it.
    auto bind = [this](Reply (FaceWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mci::ID_C2S_FACE_INFO_REQ, bind(&FaceWorld::onFaceList));
    world.handle(mci::ID_C2S_FACE_REPLACE_REQ, bind(&FaceWorld::onFaceChange));
    world.handle(mc::ID_CHANGE_CUSTOM_FACE_VERSION_REQ, bind(&FaceWorld::onVersion));
    world.handle(mc::ID_C2S_ENTER_CUSTOM_FACE_REQ, bind(&FaceWorld::onEnterPortrait));
    world.handle(mc::ID_C2S_CLEAR_CUSTOM_FACE_CD_REQ, bind(&FaceWorld::onClearCooldown));
    // The portrait feature is open on this server (the VIP tiers follow the login's VIP switch).
    world.addLoginNotices([](const PlayerState&) {
        mc::PBMsgModuleStatusNotify modules;
        mc::PBModuleStatus* status = modules.add_module_status();
        status->set_module_type(kModuleCustomFace);
        status->set_status(1);
        return std::vector<std::string>{TestServer::frame(mc::ID_S2C_MODULE_STATUS_NOTIFY, modules)};
    });
}

// Changes the player and returns the matching notices, so the caller must send them, or the
// client's lists fall behind. Faces are added first because the last step judges the current face
// against the finished list.
std::vector<std::string> FaceWorld::keepInStep(PlayerState& player) {
    std::vector<std::string> out;
    // 1. Every heroine the account holds has her common face.
    mci::PBMsgFaceNotify gained;
    for (const OwnedHero& hero : player.heroes) {
        // Faces added in this loop are seen by this test, so two heroes with the same heroId get
        // one face between them.
        if (ownedFace(player, kCommon, static_cast<std::uint32_t>(hero.heroId))) continue;
        player.faces.push_back(makeFace(kCommon, hero.heroId));
        *gained.add_face() = player.faces.back();
    }
    if (gained.face_size() > 0) out.push_back(TestServer::frame(mci::ID_S2C_FACE_NOTIFY, gained));
    // 2. The VIP list again once the VIP level moved since it was last sent.
    bool vipMoved = false;
    {
        std::lock_guard lock(m_mutex);
        auto told = m_vipTold.find(player.account);
        // On the first call for an account there is nothing to compare with, so the level is only
        // recorded. If 6 was recorded and the player is now at 8, the list is sent once, and the
        // next call finds 8 and stays quiet.
        vipMoved = told != m_vipTold.end() && told->second != player.vipLevel;
        m_vipTold[player.account] = player.vipLevel;
    }
    if (vipMoved) {
        mci::PBMsgVipFaceUpdateNotify vip;
        for (const mci::PBFace& face : vipList(player)) *vip.add_faces() = face;
        out.push_back(TestServer::frame(mci::ID_S2C_VIP_FACE_UPDATE_NOTIFY, vip));
    }
    // 3. A face the account may no longer wear gives way to the lead's own.
    if (player.curFaceId != 0 && !mayWear(player, player.curFaceId)) {
        // Either result settles the matter for the next call: a lead's face may always be worn,
        // and 0, when there is no lead, is skipped by the test above.
        player.curFaceId = leadHeroOf(player);
        mci::PBMsgCurFaceUpdateNotify current;
        *current.mutable_face() = makeFace(kCommon, player.curFaceId);
        out.push_back(TestServer::frame(mci::ID_S2C_CUR_FACE_UPDATE_NOTIFY, current));
    }
    return out;
}

Reply FaceWorld::onFaceList(Session& session, const ClientFrame&) {
    PlayerState& player = session.player;
    // Must run before the answer is filled, so that a face gained just now is already in the list.
    std::vector<std::string> frames = keepInStep(player);
    mci::PBMsgFaceInfoRes res;
    for (const mci::PBFace& face : player.faces) {
        if (face.face_type() == kVip) continue;
        *res.add_faces() = face;
    }
    for (const mci::PBFace& face : vipList(player)) *res.add_faces() = face;
    frames.push_back(TestServer::frame(mci::ID_S2C_FACE_INFO_RES, res));
    return Reply{frames};
}

Reply FaceWorld::onFaceChange(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mci::PBMsgFaceReplaceReq>();
    if (!req || !req->has_face()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a face change body");
    PlayerState& player = session.player;
    const mci::PBFace& asked = req->face();
    const auto id = static_cast<std::int32_t>(asked.face_id());
    mci::PBFace worn;
    // Lead and preset faces may be missing from player.faces, so they are built here instead of
    // looked up. Other common faces go through the ownership test like the remaining kinds.
    if (asked.face_type() == kCommon && everyoneMayWear(player, id)) {
        worn = makeFace(kCommon, id);
    } else {
        const mci::PBFace* owned = ownedFace(player, asked.face_type(), asked.face_id());
        if (owned == nullptr) {
            return Reply::refuse(err_code::ERR_FACE_NOT_EXISTS, "face " + std::to_string(id) + " of kind " +
                                                                    std::to_string(asked.face_type()) + " not held");
        }
        if (owned->face_type() == kVip && static_cast<std::int32_t>(owned->unlock_vip_lvl()) > player.vipLevel) {
            return Reply::refuse(err_code::ERR_FACE_VIP_LEVEL_NOT_ENOUGH,
                                 "face " + std::to_string(id) + " opens at VIP " + std::to_string(owned->unlock_vip_lvl()));
        }
        // This has to be a copy: keepInStep below may add to player.faces and leave the pointer
        // dangling.
        worn = *owned;
    }
    // Checked against what the client was told; the lists are brought in step after that.
    std::vector<std::string> frames = keepInStep(player);
    // Set after keepInStep, so if the old face had to be given up, that notice comes first and
    // this change has the last word.
    player.curFaceId = id;
    mci::PBMsgFaceReplaceRes res;
    *res.mutable_face() = worn;
    frames.push_back(TestServer::frame(mci::ID_S2C_FACE_REPLACE_RES, res));
    return Reply{frames};
}

Reply FaceWorld::onVersion(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mc::PBMsgChangeCustomFaceVersionReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a version body");
    PlayerState& player = session.player;
    const std::int32_t version = req->version();
    // The change count must be the next one: a stale or made-up version changes nothing.
    const std::int32_t count = (player.faceVersion >> 1) + 1;
    const std::int32_t next = count < kFaceVersionCounterLimit ? count : 0;
    if (version < 0 || (version >> 1) != next) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "version " + std::to_string(version) + " after " + std::to_string(player.faceVersion));
    }
    const bool portraitOn = version % 2 != 0;
    const std::int64_t now = nowSeconds();
    // Only switching on has to wait; switching off is accepted during the wait and does not start
    // a new one. The moment faceCommitTime is reached already counts as over.
    if (portraitOn && now < player.faceCommitTime) {
        return Reply::refuse(err_code::ERR_CUSTOM_FACE_CD_LIMIT,
                             "a new portrait waits until " + std::to_string(player.faceCommitTime));
    }
    // Stored only after every check, so a refused request leaves the count alone and the client
    // can send the same version again.
    player.faceVersion = version;
    mc::PBMsgChangeCustomFaceVersionRes res;
    res.set_version(version);
    std::vector<std::string> frames{TestServer::frame(mc::ID_CHANGE_CUSTOM_FACE_VERSION_RES, res)};
    if (portraitOn) {
        player.faceCommitTime = now + kFaceCooldownSeconds;
        frames.push_back(cooldownNotice(player.faceCommitTime));
    }
    return Reply{frames};
}

Reply FaceWorld::onEnterPortrait(Session& session, const ClientFrame&) {
    mc::PBMsgEnterCustomFaceRes res;
    res.set_clear_face_cd_gold(session.player.faceClearGold);
    res.set_can_commit_time(static_cast<std::int32_t>(session.player.faceCommitTime));
    return Reply{{TestServer::frame(mc::ID_S2C_ENTER_CUSTOM_FACE_RES, res)}};
}

Reply FaceWorld::onClearCooldown(Session& session, const ClientFrame&) {
    PlayerState& player = session.player;
    const std::int64_t now = nowSeconds();
    std::vector<std::string> frames;
    // A wait already over costs nothing; the client only hears that it is over.
    if (player.faceCommitTime > now) {
        // A nonzero code means the gold was not taken, and the wait is then left as it was.
        if (std::int32_t code = player.spend(props::NUMERICAL_GOLD, player.faceClearGold))
            return Reply::refuse(code, "gold to end the portrait wait");
        // The present moment is enough to end the wait, since onVersion refuses only times before
        // it. A repeated request finds nothing left to wait for and is not charged.
        player.faceCommitTime = now;
        frames.push_back(GameWorld::numericalNotice(player, {props::NUMERICAL_GOLD}));
    }
    frames.push_back(cooldownNotice(player.faceCommitTime));
    return Reply{frames};
}

}  // namespace testserver
