/*
 * Runs the cloud song book's FTP exchanges for one installation. CloudEndpoint turns the
 * configuration's FTP fields into an endpoint, and CloudRemoteName names the remote file. Each
 * transfer opens its own session, connects, makes one transfer and disconnects.
 */
#include "online/cloud_transfer.h"

#include "platform/files.h"

namespace songdisk {

std::optional<FtpEndpoint> CloudEndpoint(const OnlineConfig& config) {
    if (!config.ftp) return std::nullopt;
    return FtpEndpoint{*config.ftp,
                       config.ftpUser,
                       config.ftpPassword,
                       config.ftpTimeoutMs,
                       config.ftpTransferTimeoutMs,
                       config.ftpMaxBytes};
}

std::string CloudRemoteName(const OnlineConfig& config) {
    return config.installationId + ".txt";
}

bool UploadCloudFile(NetClient& client, const OnlineConfig& config,
                     const std::filesystem::path& local, const TransferProgress& progress) {
    const auto endpoint = CloudEndpoint(config);
    if (!endpoint) return false;
    // A new session per call, so nothing is kept between an upload and a download.
    const std::unique_ptr<FtpSession> ftp = client.Ftp(*endpoint);
    bool result = false;
    if (ftp->Connect()) {
        const std::string remote = CloudRemoteName(config);
        if (ftp->Upload(local, remote, progress)) {
            (void)ftp->Command("chmod 777 " + remote);  // may be refused; the upload counts
            result = true;
        }
        (void)RemoveFile(local);  // a scratch file
    }
    // Called whether or not Connect succeeded, so a session that failed to connect is closed too.
    ftp->Disconnect();
    return result;
}

bool DownloadCloudFile(NetClient& client, const OnlineConfig& config,
                       const std::filesystem::path& local, const TransferProgress& progress) {
    const auto endpoint = CloudEndpoint(config);
    if (!endpoint) return false;
    const std::unique_ptr<FtpSession> ftp = client.Ftp(*endpoint);
    bool result = false;
    // A failed download leaves the local file as it was, because it is replaced only by a whole
    // transfer.
    if (ftp->Connect()) result = ftp->Download(CloudRemoteName(config), local, progress);
    ftp->Disconnect();
    return result;
}

}  // namespace songdisk
