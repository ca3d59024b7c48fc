// The file-name parser on a Big5 path. The first byte chooses the format (byte % 9) and, for
// the two custom forms, one of a table of SelfDefine choices (byte / 9); the rest is the path
// in its Windows form. Whatever the path, the parse gives a name and a singer that are not
// empty and classes within their codes.

#include <array>
#include <cstdint>
#include <string>

#include "catalogue/settings.h"
#include "fuzz_support.h"
#include "intake/file_name_format.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"
#include "text/big5.h"
#include "text/codec.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "file_name";

// SelfDefine1-8: folder levels and file name of the folder form, then the file form's parts.
constexpr std::array<std::array<int, 8>, 8> kCustomForms = {{
    {1, 2, 3, 0, 1, 2, 3, 4},
    {1, 2, 3, 1, 4, 3, -1, -1},
    {3, -1, -1, 2, 3, 4, 1, 2},
    {-1, -1, -1, 3, 4, -1, -1, -1},
    {2, 1, -1, 4, 2, 1, 4, 3},
    {-1, -1, -1, -1, -1, -1, -1, -1},  // the folder form without its file part
    {0, 0, 0, 0, 0, 0, 0, 0},
    {3, 3, 3, 1, 3, 3, 3, 3},
}};

std::string Big5(std::string_view utf8) {
    Big5Result r = Big5FromUtf8(utf8);
    if (!r.ok) Broken(kTarget, "a known singer cannot be written in Big5");
    return r.text;
}

// Known singers, as a library that has seen a few songs and whose singer.bin lists a few.
struct Known {
    SingerPicker picker;
    SingerDatabase database;
    Known() {
        picker.Add(Big5("鄧麗君"), 2, 1);
        picker.Add(Big5("美空雲雀"), 2, 6);
        picker.Add(Big5("Beyond"), 3, 3);
        picker.Add(Big5("張學友"), 1, 1);
        const struct {
            const char* name;
            const char* language;
            const char* singerClass;
        } rows[] = {{"五月天", "1", "3"}, {"江蕙", "2", "2"}, {"Adele", "4", "4"}, {"a", "9", "6"}};
        for (const auto& row : rows) {
            database.names.push_back(Big5(row.name));
            database.languages.emplace_back(row.language);
            database.classes.emplace_back(row.singerClass);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Known known;
    if (size == 0) return 0;
    Settings settings;
    settings.songNameFormat = data[0] % 9;
    settings.selfDefine = kCustomForms[(data[0] / 9) % kCustomForms.size()];
    const std::string_view path = AsText(data + 1, size - 1);

    CountingPrompts prompts;
    const ParsedFileName r =
        ParseMediaFileName(path, settings, known.picker, known.database, prompts);
    const std::string where = " (format " + std::to_string(settings.songNameFormat) + ")";
    if (r.name.empty()) Broken(kTarget, "an empty name" + where);
    if (r.singer.empty()) Broken(kTarget, "an empty singer" + where);
    if (StartsWithBlank(r.name) || EndsWithBlank(r.name))
        Broken(kTarget, "the name keeps a blank at an end" + where);
    if (StartsWithBlank(r.singer) || EndsWithBlank(r.singer))
        Broken(kTarget, "the singer keeps a blank at an end" + where);
    if (r.singerClass < 1 || r.singerClass > 6)
        Broken(kTarget, "singer class " + std::to_string(r.singerClass) + where);
    if (r.songClass < 1 || r.songClass > 9)
        Broken(kTarget, "song class " + std::to_string(r.songClass) + where);
    if (r.formBroken != (prompts.errors > 0))
        Broken(kTarget, "a broken custom form and its error message disagree" + where);
    (void)DescribeFileNameFormat(settings);
    return 0;
}
