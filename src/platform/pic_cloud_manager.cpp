/*
 * Uploads and deletes portraits through a replaceable picture client, with the slow calls on a
 * worker thread. onPostPhoto and onDeletePhoto fetch the client on the calling thread, then start
 * postPhoto or deletePhoto with their own copies of the arguments, and hand back a PhotoJob to
 * poll. Both algorithms query first and act on the reply's code. The signature for a removal can
 * be obtained beforehand with requestSign. LoopbackPictureCloud answers the same interface from
 * memory and can be scripted to give chosen replies.
 */
#include "platform/pic_cloud_manager.h"

#include <fmt/format.h>
#include <chrono>

#include "engine/filesystem.h"
#include "engine/log.h"
#include "net/http_client.h"
#include "platform/json_text.h"
#include "platform/platform_services.h"

namespace platform {

using engine::Log;

namespace {

std::string codeReply(int code) {
    return fmt::format("{{\"code\":{}}}", code);
}

// The reply's "code"; nothing when the reply cannot be read.
std::optional<long long> replyCode(const std::string& reply, std::string& error) {
    // parseJsonObject fills error when the text is no object; a service failure such as -197 still
    // counts as a readable reply.
    std::optional<nlohmann::json> object = parseJsonObject(reply, error);
    if (!object) return std::nullopt;
    std::optional<long long> code = jsonCode(*object);
    if (!code) error = "no integer code";
    return code;
}

}  // namespace

// ---- loopback service ----

std::string LoopbackPictureCloud::query(const std::string& bucket, const std::string& fileId) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("query " + fileId);
    // A scripted reply stays in force until setReply replaces it, and the stored files are neither
    // consulted nor changed.
    if (auto it = m_replies.find("query"); it != m_replies.end()) return it->second;
    return codeReply(m_files.count(bucket + "/" + fileId) ? 0 : -197);
}

std::string LoopbackPictureCloud::remove(const std::string& bucket, const std::string& fileId,
                                         const std::string& sign) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("remove " + fileId);
    if (auto it = m_replies.find("remove"); it != m_replies.end()) return it->second;
    if (sign.empty()) return codeReply(-70);
    return codeReply(m_files.erase(bucket + "/" + fileId) ? 0 : -197);
}

std::string LoopbackPictureCloud::upload(const std::string& bucket, const std::string& fileId,
                                         const std::string& localPath) {
    // The file is read before the lock is taken, so disk access does not hold up other threads. A
    // failed read counts only if no reply is scripted.
    std::optional<engine::FileSystem::Bytes> bytes = engine::FileSystem::readBytes(localPath);
    std::lock_guard lock(m_mutex);
    m_calls.push_back("upload " + fileId);
    if (auto it = m_replies.find("upload"); it != m_replies.end()) return it->second;
    if (!bytes) return codeReply(-1);
    m_files[bucket + "/" + fileId] = std::vector<uint8_t>(bytes->begin(), bytes->end());
    return codeReply(0);
}

void LoopbackPictureCloud::setReply(const std::string& operation, std::string reply) {
    std::lock_guard lock(m_mutex);
    m_replies[operation] = std::move(reply);
}

bool LoopbackPictureCloud::holds(const std::string& bucket, const std::string& fileId) const {
    std::lock_guard lock(m_mutex);
    return m_files.count(bucket + "/" + fileId) != 0;
}

std::vector<std::string> LoopbackPictureCloud::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// ---- jobs ----

bool PhotoJob::isDone() const {
    // m_result is tested first because get() leaves the future without a state, and waiting on
    // such a future is undefined. The zero wait only looks and does not block.
    return m_result || m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int PhotoJob::result() {
    if (!m_result) m_result = m_future.get();
    return *m_result;
}

// ---- manager ----

void PicCloudManager::InitAppInfo(int appId, std::string bucket, std::string secretId,
                                  std::string secretKey) {
    // Takes full effect only before the first job: client() keeps the client it made, with the
    // credentials of that time, while BUCKET is read anew for each job.
    APPID = appId;
    BUCKET = std::move(bucket);
    SECRETID = std::move(secretId);
    SECRETKEY = std::move(secretKey);
}

std::shared_ptr<ICloudPictureClient> PicCloudManager::client() {
    const PlatformSettings& settings = platformServices().settings;
    // The credentials are deployment settings, never texts shipped with the client.
    if (SECRETID.empty() || SECRETKEY.empty()) {
        SECRETID = settings.photoSecretId;
        SECRETKEY = settings.photoSecretKey;
    }
    if (!APPID) APPID = settings.photoAppId;
    if (BUCKET.empty()) BUCKET = settings.photoBucket;
    // Without a factory the result is null, which both callers turn into a finished job with -1.
    if (!mCloud && m_factory) mCloud = m_factory(*APPID, SECRETID, SECRETKEY, kTimeoutSeconds);
    return mCloud;
}

std::string PicCloudManager::portraitFileId(const std::string& serverId, int64_t roleId) {
    return "fileId_" + serverId + "_" + std::to_string(roleId);
}

bool PicCloudManager::isSignUrlAllowed(const std::string& url) {
    // The signature authorises replacing a player's portrait: only over HTTPS, or to the
    // loopback stand-in of the tests.
    return url.starts_with("https://") || url.starts_with("http://127.0.0.1") ||
           url.starts_with("http://localhost");
}

void PicCloudManager::requestSign(const std::string& fileId, const std::string& ticket,
                                  std::function<void(std::optional<std::string>)> done) {
    const std::string& base = platformServices().settings.photoSignUrl;
    if (!isSignUrlAllowed(base) || ticket.empty()) {
        engine::Log::error(ticket.empty() ? "no portrait signature: no login ticket to ask with"
                                          : "no portrait signature: the signing address must use https");
        // On refusal done runs before requestSign returns; otherwise it runs from the request's
        // completion.
        if (done) done(std::nullopt);
        return;
    }
    // The id is appended directly, so the configured address must end where the id belongs.
    std::string url = base + net::HttpClient::urlEncode(fileId);
    // The ticket proves whose file id this is; it goes in the body, never in the address.
    net::HttpClient::HttpPost(
        url, net::HttpClient::Parameters{{"ticket", ticket}},
        [done = std::move(done)](std::optional<std::string> reply) {
            std::optional<std::string> sign;
            std::string error;
            if (reply) {
                if (auto object = parseJsonObject(*reply, error)) {
                    sign = jsonText(*object, "sign");
                    if (sign && sign->empty()) sign.reset();
                    if (!sign) error = "the answer holds no \"sign\"";
                }
            }
            // The reason only: neither the answer nor the signature is written anywhere.
            if (!sign) engine::Log::error("no portrait signature: " + (reply ? error : std::string("request failed")));
            if (done) done(sign);
        });
}

// A query code of 0 means the picture exists and must be removed first; any other code, such as
// -197, goes straight to the upload. A failed removal ends the job with -1.
int PicCloudManager::postPhoto(ICloudPictureClient& cloud, const std::string& bucket,
                               const std::string& localPath, const std::string& fileId,
                               const std::string& sign) {
    std::string error;
    std::optional<long long> exists = replyCode(cloud.query(bucket, fileId), error);
    if (!exists) {
        Log::error(" check Photo Exception :  " + error);
        return -1;
    }
    if (*exists == 0) {
        std::optional<long long> deleted = replyCode(cloud.remove(bucket, fileId, sign), error);
        if (!deleted) {
            Log::error(" delete Photo Exception :  " + error);
            return -1;
        }
        if (*deleted != 0) {
            Log::error(fmt::format(" delete Failed : {}", *deleted));
            return -1;
        }
    }
    std::optional<long long> uploaded = replyCode(cloud.upload(bucket, fileId, localPath), error);
    // Unlike a failed removal, the upload's own code reaches the caller unchanged.
    return uploaded ? static_cast<int>(*uploaded) : -1;
}

int PicCloudManager::deletePhoto(ICloudPictureClient& cloud, const std::string& bucket,
                                 const std::string& fileId, const std::string& sign) {
    std::string error;
    std::optional<long long> exists = replyCode(cloud.query(bucket, fileId), error);
    if (!exists) {
        Log::error(" check Photo Exception :  " + error);
        return -1;
    }
    // Any non-zero query code is read as nothing to delete.
    if (*exists != 0) return 99;
    std::optional<long long> deleted = replyCode(cloud.remove(bucket, fileId, sign), error);
    if (!deleted) {
        Log::error(" delete Photo Exception :  " + error);
        return -1;
    }
    return static_cast<int>(*deleted);
}

std::shared_ptr<PhotoJob> PicCloudManager::onPostPhoto(std::string localPath, std::string fileId,
                                                       std::string sign) {
    // client() fills members without a lock, so it is called here and not in the worker.
    std::shared_ptr<ICloudPictureClient> cloud = client();
    if (!cloud) {
        Log::error("no cloud picture service is set up; the portrait is not uploaded");
        // A future that is already ready lets the caller poll as usual instead of handling null.
        std::promise<int> failed;
        failed.set_value(-1);
        return std::make_shared<PhotoJob>(failed.get_future());
    }
    // The async policy is required: a deferred task would never report ready and isDone() would
    // stay false. The shared pointer keeps the client alive for the worker. Dropping the last
    // reference to the job waits for the worker, since the future of std::async blocks in its
    // destructor.
    return std::make_shared<PhotoJob>(std::async(
        std::launch::async,
        [cloud, bucket = BUCKET, localPath = std::move(localPath), fileId = std::move(fileId),
         sign = std::move(sign)] { return postPhoto(*cloud, bucket, localPath, fileId, sign); }));
}

std::shared_ptr<PhotoJob> PicCloudManager::onDeletePhoto(std::string fileId, std::string sign) {
    std::shared_ptr<ICloudPictureClient> cloud = client();
    if (!cloud) {
        Log::error("no cloud picture service is set up; the portrait is not deleted");
        std::promise<int> failed;
        failed.set_value(-1);
        return std::make_shared<PhotoJob>(failed.get_future());
    }
    // The policy and lifetime rules of onPostPhoto hold here too.
    return std::make_shared<PhotoJob>(
        std::async(std::launch::async,
                   [cloud, bucket = BUCKET, fileId = std::move(fileId), sign = std::move(sign)] {
                       return deletePhoto(*cloud, bucket, fileId, sign);
                   }));
}

}  // namespace platform
