// A library's store with its settings and nothing else of the library: what the tests of the
// store and of the lists it keeps in step open. Its views have the names the Library's have.
#pragma once

#include <filesystem>
#include <utility>

#include "catalogue/settings.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "store/store.h"

namespace songdisk {

// What fixtures set up in a store directly: the singers the picker knows, the writers' flags.
struct StoreTestAccess {
    static SingerPicker& Picker(Store& store) { return store.singerPicker_; }
    static CatalogueFlags& Flags(Store& store) { return store.flags_; }
    static CatalogueFile& Catalogue(Store& store) { return store.catalogue_; }
    static ListContext& Ctx(Store& store) { return store.listContext_; }
};

}  // namespace songdisk

namespace songdisk::test {

class StoreLibrary {
public:
    struct Services {
        Clock& clock;
        Prompts& prompts;
    };
    StoreLibrary(std::filesystem::path root, Services services)
        : store_(std::move(root), services.clock, services.prompts, settings_) {}
    StoreLibrary(const StoreLibrary&) = delete;
    StoreLibrary& operator=(const StoreLibrary&) = delete;

    const std::filesystem::path& Root() const { return store_.Root(); }
    std::filesystem::path ListDirectory() const { return store_.ListDirectory(); }
    Store& store() { return store_; }
    const Store& store() const { return store_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    const SongTable& allSong() const { return store_.allSong(); }
    const ListState& lists() const { return store_.lists(); }
    SongEvents& events() { return store_.events(); }
    const CatalogueFile& catalogue() const { return store_.catalogue(); }
    const SingerPicker& singerPicker() const { return store_.singerPicker(); }

private:
    Settings settings_;
    Store store_;
};

}  // namespace songdisk::test
