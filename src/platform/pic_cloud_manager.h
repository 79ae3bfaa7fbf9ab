// The custom-portrait store on the cloud picture service: upload a picture under a file id,
// replacing an earlier one, and delete it. The service's calls can take up to their time-out,
// so they run on a worker thread; the caller polls (or awaits) the job on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/async.h"
#include "platform/layer_services.h"

namespace platform {

// A client of the cloud picture service. Each operation returns the service's reply, a JSON
// object with an integer "code" (0 = success). Called from worker threads.
class ICloudPictureClient {
public:
    virtual ~ICloudPictureClient() = default;
    virtual std::string query(const std::string& bucket, const std::string& fileId) = 0;
    virtual std::string remove(const std::string& bucket, const std::string& fileId,
                               const std::string& sign) = 0;
    virtual std::string upload(const std::string& bucket, const std::string& fileId,
                               const std::string& localPath) = 0;
};

// The service on loopback: pictures held in memory by bucket and file id. A delete needs a
// non-empty signature; an upload needs a readable file. Safe to call from any thread.
class LoopbackPictureCloud : public ICloudPictureClient {
public:
    std::string query(const std::string& bucket, const std::string& fileId) override;
    std::string remove(const std::string& bucket, const std::string& fileId,
                       const std::string& sign) override;
    std::string upload(const std::string& bucket, const std::string& fileId,
                       const std::string& localPath) override;

    // Test scripting: a reply to give instead for the next calls of an operation ("query",
    // "remove", "upload").
    void setReply(const std::string& operation, std::string reply);
    bool holds(const std::string& bucket, const std::string& fileId) const;
    std::vector<std::string> calls() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<uint8_t>> m_files;  // bucket + "/" + file id
    std::map<std::string, std::string> m_replies;
    std::vector<std::string> m_calls;
};

// A running portrait operation; its result is the service's code, 99 (nothing to delete) or -1.
class PhotoJob : public engine::AsyncOperation {
public:
    explicit PhotoJob(std::future<int> future) : m_future(std::move(future)) {}
    bool isDone() const override;
    // The result; waits for the worker when it has not finished (tests).
    int result();

private:
    mutable std::future<int> m_future;
    std::optional<int> m_result;
};

class PicCloudManager : public core::Singleton<PicCloudManager> {
public:
    using ClientFactory = std::function<std::shared_ptr<ICloudPictureClient>(
        int appId, const std::string& secretId, const std::string& secretKey, int timeoutSeconds)>;
    static constexpr int kTimeoutSeconds = 60;

    // Uploads localPath as fileId, deleting an existing picture first with the signature.
    std::shared_ptr<PhotoJob> onPostPhoto(std::string localPath, std::string fileId,
                                          std::string sign);
    // Deletes the picture with the signature; 99 when there is nothing to delete.
    std::shared_ptr<PhotoJob> onDeletePhoto(std::string fileId, std::string sign);
    void InitAppInfo(int appId, std::string bucket, std::string secretId, std::string secretKey);

    // How the client is made; none: no service is reachable and every job gives -1.
    void setClientFactory(ClientFactory factory) { m_factory = std::move(factory); }

    // Asks the signing service for the signature of the caller's own file id (the id goes out
    // URL-encoded), proving who asks with the login ticket; the service signs only the file id
    // of the ticket's role. Only an HTTPS address (or the loopback stand-in) is used. The
    // completion gets the reply's "sign", or nothing (no ticket, a refused address, a failed
    // request, an answer without "sign"). The signature is never logged or stored.
    static void requestSign(const std::string& fileId, const std::string& ticket,
                            std::function<void(std::optional<std::string>)> done);
    static bool isSignUrlAllowed(const std::string& url);
    // "fileId_<serverId>_<roleId>".
    static std::string portraitFileId(const std::string& serverId, int64_t roleId);

    // The two algorithms, run on the worker.
    static int postPhoto(ICloudPictureClient& cloud, const std::string& bucket,
                         const std::string& localPath, const std::string& fileId,
                         const std::string& sign);
    static int deletePhoto(ICloudPictureClient& cloud, const std::string& bucket,
                           const std::string& fileId, const std::string& sign);

private:
    friend class core::Singleton<PicCloudManager>;
    PicCloudManager() = default;
    std::shared_ptr<ICloudPictureClient> client();

    std::optional<int> APPID;
    std::string BUCKET;
    std::string SECRETID, SECRETKEY;
    std::shared_ptr<ICloudPictureClient> mCloud;
    ClientFactory m_factory;
};

}  // namespace platform
