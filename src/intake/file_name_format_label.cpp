// The two lines above the add form that name the file-name format in use.
#include <array>
#include <string>

#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// The custom folder form: the pieces in order, joined by "/".
std::string CustomFoldersLabel(const std::array<int, 8>& selfDefine) {
    // The three folder pieces, picked by a slot value minus one: 1 gives language, 2 singer class,
    // 3 singer.
    static constexpr std::array<Txt, 3> kFolders = {
        Txt::FormPieceLanguage, Txt::FormPieceSingerClass, Txt::FormPieceSinger};
    // The file part is picked by selfDefine[3] used directly as a 0-based index, so 0 to 4 are
    // valid there, unlike the folder slots.
    static constexpr std::array<Txt, 5> kFileParts = {
        Txt::FormPartName, Txt::FormPartSingerUnderscoreName, Txt::FormPartSingerDashName,
        Txt::FormPartNameUnderscoreSinger, Txt::FormPartNameDashSinger};
    std::string label;
    // A "/" goes in only before the second and later pieces, so skipped slots never leave a
    // doubled or leading "/".
    auto append = [&label](Txt piece) {
        if (!label.empty()) label += '/';
        label += T(piece);
    };
    // Only slots 0 to 2 are folders; a value outside 1 to 3, including 0, drops that folder, so
    // selfDefine {1, 0, 3, 2, ...} gives language/singer/then the file piece for index 2.
    for (std::size_t i = 0; i < 3; ++i) {
        const int kind = selfDefine[i];
        if (kind >= 1 && kind <= 3) append(kFolders[static_cast<std::size_t>(kind - 1)]);
    }
    // A file part outside 0 to 4 leaves the label with folders only, and if every slot is out of
    // range the label is empty.
    const int filePart = selfDefine[3];
    if (filePart >= 0 && filePart <= 4) append(kFileParts[static_cast<std::size_t>(filePart)]);
    return label;
}

// The custom file form: the pieces in order, joined by "_", then ".xxx".
std::string CustomFileLabel(const std::array<int, 8>& selfDefine) {
    // Slots 4 to 7 each pick one piece by value minus one: 1 language, 2 gender, 3 singer, 4 name.
    static constexpr std::array<Txt, 4> kPieces = {Txt::FormPieceLanguage, Txt::FormPieceGender,
                                                   Txt::FormPieceSinger, Txt::FormPieceName};
    std::string label;
    for (std::size_t i = 4; i < 8; ++i) {
        const int kind = selfDefine[i];
        // Out-of-range values are skipped without adding "_"; for example slots {4, 3, 0, 1} give
        // name_singer_language.
        if (kind < 1 || kind > 4) continue;
        if (!label.empty()) label += '_';
        label += T(kPieces[static_cast<std::size_t>(kind - 1)]);
    }
    // The extension piece is appended even when no slot chose a piece.
    return label + T(Txt::FormExtension);
}

}  // namespace

// Two independent switches fill the two lines. Codes 2, 3 and 4 are the folder-with-files kind, 5
// and 6 are the folder-as-song kind, and every other code, including unknown ones, is the file
// kind.
FileNameFormatLabel DescribeFileNameFormat(const Settings& settings) {
    FileNameFormatLabel label;
    switch (settings.songNameFormat) {
        case kFormatLanguageClassFolders:
        case kFormatClassLanguageFolders:
        case kFormatSingerFoldersFiles:
            label.kind = T(Txt::FormatKindFolderFiles);
            break;
        case kFormatSingerFoldersFolder:
        case kFormatCustomFolders:
            label.kind = T(Txt::FormatKindFolderFolder);
            break;
        default:
            label.kind = T(Txt::FormatKindFile);
            break;
    }
    // Codes 4 and 5 share one format text, 6 and 7 are built from selfDefine, and 0 or any
    // unlisted code falls to original setting 1.
    switch (settings.songNameFormat) {
        case kFormatOriginal2:
            label.format = T(Txt::FormatOriginal2);
            break;
        case kFormatNameSingerClassLanguage:
            label.format = T(Txt::FormatNameSingerClassLanguage);
            break;
        case kFormatLanguageClassFolders:
            label.format = T(Txt::FormatLanguageClassFolders);
            break;
        case kFormatClassLanguageFolders:
            label.format = T(Txt::FormatClassLanguageFolders);
            break;
        case kFormatSingerFoldersFiles:
        case kFormatSingerFoldersFolder:
            label.format = T(Txt::FormatSingerFolders);
            break;
        case kFormatCustomFolders:
            label.format = CustomFoldersLabel(settings.selfDefine);
            break;
        case kFormatCustomFile:
            label.format = CustomFileLabel(settings.selfDefine);
            break;
        default:
            label.format = T(Txt::FormatOriginal1);
            break;
    }
    return label;
}

}  // namespace songdisk
