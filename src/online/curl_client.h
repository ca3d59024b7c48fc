// The program's network client, over libcurl.
#pragma once

#include <memory>

#include "online/net_client.h"

namespace songdisk {

std::unique_ptr<NetClient> MakeCurlClient();

}  // namespace songdisk
