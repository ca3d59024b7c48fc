// What working out a new song's fields reads: the settings, the phonetic and kana tables, and
// the singers the program knows.
#pragma once

#include <filesystem>

namespace songdisk {

struct Settings;
class PhoneticTable;
class KanaTables;
class SingerPicker;
struct SingerDatabase;

struct IntakeContext {
    std::filesystem::path root;  // the library directory
    const Settings& settings;
    const PhoneticTable& phoneticTable;
    const KanaTables& kana;
    const SingerPicker& singerPicker;
    const SingerDatabase& singerDatabase;
};

}  // namespace songdisk
