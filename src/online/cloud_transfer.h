// The cloud song book's exchanges with the FTP account: connect, one transfer, disconnect.
#pragma once

#include <filesystem>

#include "online/net_client.h"
#include "online/online_config.h"

namespace songdisk {

// The account's endpoint; nothing without an FTP server.
std::optional<FtpEndpoint> CloudEndpoint(const OnlineConfig& config);
// The remote file of the installation: InstallationId + ".txt".
std::string CloudRemoteName(const OnlineConfig& config);

// Uploads the local file as the installation's remote file, then sends "chmod 777 NAME" (its
// answer does not count). The local file is deleted once the server was reached. True when
// the server took the whole file.
[[nodiscard]] bool UploadCloudFile(NetClient& client, const OnlineConfig& config,
                                   const std::filesystem::path& local,
                                   const TransferProgress& progress);
// Downloads the installation's remote file into the local file. True when it came whole.
[[nodiscard]] bool DownloadCloudFile(NetClient& client, const OnlineConfig& config,
                                     const std::filesystem::path& local,
                                     const TransferProgress& progress);

}  // namespace songdisk
