/*
 * Connects the program's online features to the library's settings and prompts: the server probe,
 * the message and version checks, page loading, starting the updater, and the cloud song book
 * upload and favourites sync. Every network step goes through Run, which hands the work to the
 * session's runner when one is set. Otherwise Run runs the work itself, sending its progress to
 * the prompts. ProbeServer sets serverReachable, which RunServerChecks, UploadCloudBook and
 * SyncCloudFavourites require, so the probe must come first. CloudCommand wraps a cloud exchange
 * in the enable check, the wait window and the result message, and records LastUpdate after a
 * success. LoadCloudPage and ApplyCloudPage keep the enable flag and the enciphered password in
 * step between the settings file and the in-memory settings.
 */
#include "app/core/online_commands.h"

#include <numeric>
#include <vector>

#include "app/core/library.h"
#include "catalogue/settings.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_writers.h"
#include "online/cipher.h"
#include "online/cloud_book.h"
#include "online/cloud_transfer.h"
#include "online/curl_client.h"
#include "online/server_checks.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/prompts.h"
#include "songbook/orders.h"
#include "store/song_operations.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

bool Run(const Library& lib, OnlineSession& online, const NetWork& work) {
    // A runner set on the session takes the work in place of the prompts' progress.
    if (online.runner) return online.runner(work);
    Prompts& prompts = lib.prompts();
    // Otherwise each percent the work reports goes straight to SetProgress.
    return work([&](int percent) { prompts.SetProgress(percent); });
}

fs::path IniPath(const Library& lib) {
    return lib.Root() / kSettingsName;
}

fs::path CloudBookPath(const Library& lib) {
    return lib.Root() / kCloudBookName;
}

// LastUpdate := the catalogue file's time, after a successful exchange.
void StoreLastUpdate(Library& lib) {
    // A catalogue whose file time cannot be read stores 0.
    const long long age = PackedFileTime(lib.catalogue().Path()).value_or(0);
    if (!WriteSetting(IniPath(lib), kCbookSection, "LastUpdate", std::to_string(age))) {
        lib.prompts().ShowError(CannotWriteMessage(IniPath(lib)));
        return;
    }
    // The in-memory value changes only after the file is written, so the two stay equal.
    lib.settings().cbookLastUpdate = age;
}

template <class Exchange>
Outcome CloudCommand(Library& lib, Txt wait, Exchange exchange, Txt done, Txt failed) {
    Prompts& prompts = lib.prompts();
    // A disabled cloud is refused before any wait window opens.
    if (!lib.settings().cbookEnable) {
        prompts.ShowError(T(Txt::CloudDisabled));
        return Outcome::Refused(T(Txt::CloudDisabled));
    }
    prompts.ShowWaitWindow(T(wait));
    const bool ok = exchange();
    prompts.CloseWaitWindow();
    // The progress is reset on both paths, before the result message.
    prompts.SetProgress(0);
    if (!ok) {
        prompts.ShowInfo(T(failed));
        return Outcome::Failed(T(failed));
    }
    // A failure to store LastUpdate is reported, but the command still ends as done.
    StoreLastUpdate(lib);
    prompts.ShowInfo(T(done));
    return Outcome::Done(T(done));
}

}  // namespace

void LoadOnlineConfig(const Library& lib, OnlineSession& online) {
    const OnlineConfig loaded = LoadOnlineConfig(IniPath(lib));
    // The time-outs are the session's own.
    OnlineConfig& c = online.config;
    // Only the server addresses, the FTP credentials, the installation id and the last message
    // number are taken from the file.
    c.primary = loaded.primary;
    c.secondary = loaded.secondary;
    c.ftp = loaded.ftp;
    c.ftpUser = loaded.ftpUser;
    c.ftpPassword = loaded.ftpPassword;
    c.installationId = loaded.installationId;
    c.lastMessageNumber = loaded.lastMessageNumber;
}

bool ProbeServer(const Library& lib, OnlineSession& online) {
    NetClient& client = online.client;
    const OnlineConfig config = online.config;
    // With no primary server the probe is not run, and the session is marked unreachable.
    online.serverReachable = config.primary && Run(lib, online, [&](const TransferProgress&) {
                                 return ProbeServer(client, config);
                             });
    return online.serverReachable;
}

ServerCheckResult RunServerChecks(const Library& lib, OnlineSession& online,
                                  const ServerCheckHooks& hooks) {
    ServerCheckResult result;
    // Without a successful probe the result stays default-constructed and no request is made.
    if (!online.serverReachable) return result;
    NetClient& client = online.client;
    const OnlineConfig config = online.config;
    MessageCheck message;
    (void)Run(lib, online, [&](const TransferProgress&) {
        message = CheckMessage(client, config);
        return true;
    });
    result.message = message.number;
    if (message.show) {
        online.currentMessage = *message.number;
        result.messageShown = true;
        // The message number is stored only when a hook is set and reports that the message was
        // shown.
        if (hooks.showMessage && hooks.showMessage(*message.page)) {
            // The session's number follows the file only after the file is written.
            if (StoreLastMessageNumber(IniPath(lib), online.currentMessage))
                online.config.lastMessageNumber = online.currentMessage;
            else
                lib.prompts().ShowError(CannotWriteMessage(IniPath(lib)));
        }
    }
    double latest = 0;
    (void)Run(lib, online, [&](const TransferProgress&) {
        latest = CheckVersion(client, config);
        return true;
    });
    result.latestVersion = latest;
    // The operator is asked only when OffersUpdate accepts the latest version. A startUpdater
    // hook, when set, replaces StartUpdater and receives UpdaterCommandLine.
    if (OffersUpdate(latest) && lib.prompts().AskYesNo(T(Txt::OnlineUpdateQuestion)))
        result.updaterStarted =
            hooks.startUpdater ? hooks.startUpdater(UpdaterCommandLine()) : StartUpdater(lib);
    return result;
}

std::optional<std::string> LoadServerPage(const Library& lib, OnlineSession& online,
                                          std::string_view path) {
    NetClient& client = online.client;
    const OnlineConfig config = online.config;
    if (!config.primary) {
        // Nothing is asked of a network without a server to ask.
        lib.prompts().ShowError(T(Txt::OnlineNoServer));
        return std::nullopt;
    }
    std::optional<std::string> page;
    (void)Run(lib, online, [&](const TransferProgress&) {
        page = GetPage(client, config, path);
        // The work reports whether a page came back, so a runner sees the failure.
        return page.has_value();
    });
    if (!page) lib.prompts().ShowError(T(Txt::OnlineNotConnected));
    return page;
}

Outcome ShowNewFunctions(const Library& lib, OnlineSession& online,
                         const std::function<void(const std::string& page)>& showWindow) {
    const std::optional<std::string> page = LoadServerPage(lib, online, kNewFunctionsPagePath);
    // This failure message matches the error LoadServerPage has already shown.
    if (!page)
        return Outcome::Failed(
            T(online.config.primary ? Txt::OnlineNotConnected : Txt::OnlineNoServer));
    if (showWindow) showWindow(*page);
    return Outcome::Done();
}

bool StartUpdater(const Library& lib) {
    const fs::path updater = ProgramDirectory() / kUpdaterName;
    // The updater is started detached from the program directory, with the fixed argument list. On
    // failure its path is reported.
    if (StartDetached(updater,
                      std::vector<std::string>(kUpdaterArguments.begin(), kUpdaterArguments.end())))
        return true;
    lib.prompts().ShowError(T(Txt::OnlineUpdaterNotStarted) + PathText(updater));
    return false;
}

std::string CloudBookOf(const Library& lib) {
    const SongTable& songs = lib.allSong();
    std::vector<int> rows(songs.size());
    // All rows are sorted into song-book order before the text is built; an empty catalogue gives
    // an empty row list.
    std::iota(rows.begin(), rows.end(), 0);
    SortBySongBookOrder(OrderContext{songs, lib.collator(), lib.kana()}, rows);
    return CloudBookText(songs, rows);
}

bool UploadCloudBook(Library& lib, OnlineSession& online) {
    // The upload needs a reachable server and an installation id. The book is first written to the
    // library root, and the upload reads it from there.
    if (!online.serverReachable || online.config.installationId.empty()) return false;
    const fs::path local = CloudBookPath(lib);
    if (!WriteFileAtomic(local, CloudBookOf(lib))) return false;
    NetClient& client = online.client;
    const OnlineConfig config = online.config;
    return Run(lib, online, [&](const TransferProgress& progress) {
        return UploadCloudFile(client, config, local, progress);
    });
}

bool SyncCloudFavourites(Library& lib, OnlineSession& online) {
    if (!online.serverReachable || online.config.installationId.empty()) return false;
    const fs::path local = CloudBookPath(lib);
    NetClient& client = online.client;
    const OnlineConfig config = online.config;
    const bool transferred = Run(lib, online, [&](const TransferProgress& progress) {
        return DownloadCloudFile(client, config, local, progress);
    });
    // The download lands at the same local path the upload uses. After the file is read back, it
    // is removed before applying, whatever the result, and a failed removal is ignored.
    if (!transferred) return false;
    const std::optional<std::string> file = ReadFile(local);
    if (!file) return false;
    (void)RemoveFile(local);  // a scratch copy of the download
    return ApplyCloudFavourites(lib, *file);
}

bool ApplyCloudFavourites(Library& lib, std::string_view file) {
    const auto cells = CloudFavouriteChanges(lib.allSong(), file);
    // The jukebox reads the favourites from M53.txt and 3M3.txt: they follow the catalogue now,
    // not at the next start. A list that could not be written fails the sync (reported).
    return StoreMarkColumn(lib.store(), FavouriteMark, cells);
}

bool UploadCloudBookOnce(Library& lib) {
    // A one-off session with its own curl client. The probe result is not checked here, because
    // UploadCloudBook refuses when serverReachable is false.
    const std::unique_ptr<NetClient> client = MakeCurlClient();
    OnlineSession online(*client);
    LoadOnlineConfig(lib, online);
    (void)ProbeServer(lib, online);
    return UploadCloudBook(lib, online);
}

Outcome CloudUploadCommand(Library& lib, const std::function<bool()>& upload) {
    // The upload is passed in, so a caller can supply its own exchange.
    return CloudCommand(lib, Txt::CloudUploadWait, upload, Txt::CloudUploadDone,
                        Txt::CloudUploadFailed);
}

Outcome UploadCloudBookCommand(Library& lib, OnlineSession& online) {
    return CloudUploadCommand(lib, [&] { return UploadCloudBook(lib, online); });
}

Outcome SyncCloudFavouritesCommand(Library& lib, OnlineSession& online) {
    return CloudCommand(
        lib, Txt::CloudSyncWait, [&] { return SyncCloudFavourites(lib, online); },
        Txt::CloudSyncDone, Txt::CloudSyncFailed);
}

CloudPage LoadCloudPage(Library& lib) {
    // Only the cloud enable flag and password are refreshed from the file into the in-memory
    // settings.
    const Settings stored = LoadSettings(IniPath(lib));
    Settings& s = lib.settings();
    s.cbookEnable = stored.cbookEnable;
    s.cbookPassword = stored.cbookPassword;
    CloudPage page;
    page.enable = stored.cbookEnable;
    // A stored password that fails to decipher shows as empty.
    page.password = DecipherPassword(stored.cbookPassword).value_or(std::string());
    return page;
}

Outcome ApplyCloudPage(Library& lib, CloudPage& page) {
    Prompts& prompts = lib.prompts();
    Settings& s = lib.settings();
    if (page.enable) {
        // Enabling demands a password. The plain password stays on the page; only its enciphered
        // form reaches the file and memory.
        if (page.password.empty()) {
            prompts.ShowError(T(Txt::CloudPasswordMissing));
            return Outcome::Refused(T(Txt::CloudPasswordMissing));
        }
        const std::string stored = EncipherPassword(page.password);
        const IniEntry entries[] = {{"Enable", "yes"}, {"Password", stored}};
        if (!WriteSettings(IniPath(lib), kCbookSection, entries)) {
            const std::string message = CannotWriteMessage(IniPath(lib));
            prompts.ShowError(message);
            return Outcome::Failed(message);
        }
        // Memory follows the file only after the write succeeds.
        s.cbookEnable = true;
        s.cbookPassword = stored;
        prompts.ShowInfo(T(Txt::CloudEnabledDone));
        return Outcome::Done(T(Txt::CloudEnabledDone));
    }
    // Disabling clears the password on the page, in the file and in memory, and shows no
    // confirmation.
    page.password.clear();
    const IniEntry entries[] = {{"Enable", "no"}, {"Password", ""}};
    if (!WriteSettings(IniPath(lib), kCbookSection, entries)) {
        const std::string message = CannotWriteMessage(IniPath(lib));
        prompts.ShowError(message);
        return Outcome::Failed(message);
    }
    s.cbookEnable = false;
    s.cbookPassword.clear();
    return Outcome::Done();
}

}  // namespace songdisk
