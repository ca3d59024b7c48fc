// The add area: filling the form from a clicked file, recomputing the name's fields, the
// checks of "新增" in their order, the caption labels, the singer combo box, "批量" with its
// result dialog and the dialog's save.
#include "app/gui/add_area.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>
#include <QTest>

#include "app/gui/add_area.h"
#include "app/gui/songs_result_form.h"
#include "intake/singer_database.h"
#include "list_fixture.h"
#include "platform/data_dir.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

// Converts a UTF-8 literal into the Big5 bytes that the library stores and the scripted prompts
// record, so expectations on stored or prompted text compare bytes with bytes.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Widgets hold QString, so expectations on widget text are built with this rather than with B.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each test gets a fresh list library, a temporary source folder for media files, and an add area
// built on that library.
class AddAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the area is built, so the area reads clicked file names as
        // name_singer_gender_language, the pattern the settings test shows for code 1.
        t.lib().settings().songNameFormat = 1;
        // Without the shipped singer database and phonetic table, singer lookups and the phonetic
        // field would stay empty.
        LoadSingerDatabase(ShippedDataDir(), t.lib().singerDatabase(), t.lib().phoneticTable());
        // The picker entries carry two numbers each; activating 張三 later checks singer class 1 and
        // song class 3, so the order is singer class, then song class.
        StoreTestAccess::Picker(t.lib().store()).Add(B("鄧麗君"), 2, 1);
        StoreTestAccess::Picker(t.lib().store()).Add(B("張三"), 1, 3);
        area = std::make_unique<AddArea>(t.lib());
        // The combo is read by the tests, so it is filled from the picker before any of them run.
        area->RefreshSingerCombo();
    }
    // Writes a file named in UTF-8 under the source folder, with "media" as its default content,
    // and returns its full path.
    fs::path File(const char* utf8Name, std::string_view bytes = "media") {
        const fs::path p = src.path() / fs::path(utf8Name);
        test::WriteBytes(p, bytes);
        return p;
    }
    // Returns nullptr when the list has no item with exactly that text; Select dereferences the
    // result, so every name passed there must be listed.
    QListWidgetItem* Item(const char* utf8Name) {
        const auto found = area->fileList().findItems(U(utf8Name), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Selects exactly these files of the list.
    void Select(std::initializer_list<const char*> names) {
        // Clearing first keeps selections from earlier steps from adding to the new set.
        area->fileList().clearSelection();
        for (const char* n : names) Item(n)->setSelected(true);
    }
    // The recorded warnings pile up over the whole test, so a check sees every warning so far, in
    // the order they were raised.
    std::vector<std::string> Warnings() { return t.prompts().TextsOf(K::Warning); }

    test::ListLibrary t;
    test::TempDir src;
    std::unique_ptr<AddArea> area;
};

TEST_F(AddAreaTest, ClickedFileFillsTheFormAndTheNameItsFields) {
    File("月亮代表我的心_鄧麗君_女_國語.mpg");
    File(".hidden.mpg");  // the desktop's hidden files are not listed
    area->SetDirectory(QString::fromStdString(src.path().string()));
    // A count of one shows that the dot-prefixed file was left out.
    ASSERT_EQ(area->fileList().count(), 1);
    area->FileClicked(Item("月亮代表我的心_鄧麗君_女_國語.mpg"));
    EXPECT_EQ(area->nameEdit().text(), U("月亮代表我的心"));
    EXPECT_EQ(area->singerEdit().text(), U("鄧麗君"));
    // The radio ids 2 and 1 match the pair the picker holds for this singer.
    EXPECT_EQ(area->singerClassGroup().checkedId(), 2);
    EXPECT_EQ(area->songClassGroup().checkedId(), 1);
    // The word list follows the name's character count minus one: seven characters give index 6.
    EXPECT_EQ(area->wordList().currentIndex(), 6);
    // The stroke count belongs to the name's first character.
    EXPECT_EQ(area->strokesEdit().text(), U("4"));
    EXPECT_FALSE(area->phoneticEdit().text().isEmpty());

    // Typing recomputes; blanks before the name do not change the counts.
    area->nameEdit().setText(U("  你好"));
    // Two characters give index 1, and the first character after the blanks gives 7 strokes.
    EXPECT_EQ(area->wordList().currentIndex(), 1);
    EXPECT_EQ(area->strokesEdit().text(), U("7"));
    area->nameEdit().setText(U("一二三四五六七八九十百"));
    // Eleven characters land on index 10, the last entry, which covers ten and more.
    EXPECT_EQ(area->wordList().currentIndex(), 10);  // 十字部以上
    // An empty name resets all three derived fields: no strokes, no phonetic text and word list
    // index 0.
    area->nameEdit().clear();
    EXPECT_EQ(area->strokesEdit().text(), QString());
    EXPECT_EQ(area->phoneticEdit().text(), QString());
    EXPECT_EQ(area->wordList().currentIndex(), 0);
}

TEST_F(AddAreaTest, AddChecksTheFormInOrderThenAdds) {
    File("a.mpg");
    File("b.mpg");
    area->SetDirectory(QString::fromStdString(src.path().string()));
    // Each AddSong below fails on exactly one check, since every step fills in only the field the
    // previous warning named. Here nothing is filled, so the name check fires first.
    area->AddSong();
    area->nameEdit().setText(U("甜蜜蜜"));
    area->AddSong();
    area->singerEdit().setText(U("鄧麗君"));
    // Setting the name has filled the strokes, so they are cleared to reach the strokes check.
    area->strokesEdit().clear();
    area->AddSong();
    area->strokesEdit().setText(U("11"));
    // Index -1 leaves no word part chosen. Index 2 below matches the three-character name.
    area->wordList().setCurrentIndex(-1);
    area->AddSong();
    area->wordList().setCurrentIndex(2);
    area->AddSong();
    area->singerClassLabel(2).setFocus();
    // Clicking the caption label checks the radio button with the same id, as the next line
    // confirms.
    QTest::mouseClick(&area->singerClassLabel(2), Qt::LeftButton);
    EXPECT_EQ(area->singerClassGroup().checkedId(), 2);
    area->AddSong();
    QTest::mouseClick(&area->songClassLabel(1), Qt::LeftButton);
    // The form is complete at this point, but no file is selected.
    area->AddSong();
    Select({"a.mpg", "b.mpg"});
    // Two selected files trip the last check, which sends more than one song to the batch add.
    area->AddSong();
    EXPECT_EQ(
        Warnings(),
        (std::vector<std::string>{
            B("請輸入歌曲名稱!"),
            B("請輸入歌手名稱!\n請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 "
              "songdisk-cli page singers set 名稱=語言/類別 (例如 鄧麗君=國語/女歌手); "
              "歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 songdisk-cli page singers learn "
              "一次加入"),
            B("請輸入歌曲第一個字的筆劃!"), B("請選取字部!"),
            B("請選取歌手性別!\n請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 "
              "songdisk-cli page singers set 名稱=語言/類別 (例如 鄧麗君=國語/女歌手); "
              "歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 songdisk-cli page singers learn "
              "一次加入"),
            B("請選取歌曲種類!"), B("請選取歌曲影音檔!"), B("選擇超過一首歌曲請用批量加歌!")}));
    // A failed check adds nothing.
    EXPECT_EQ(t.lib().allSong().size(), 0u);

    Select({"a.mpg"});
    area->AddSong();
    ASSERT_EQ(t.lib().allSong().size(), 1u);
    EXPECT_EQ(area->statusLine().text(), U("訊息:[甜蜜蜜] 新增完成"));
    EXPECT_EQ(area->nameEdit().text(), QString());
    EXPECT_EQ(area->singerEdit().text(), QString());
    EXPECT_EQ(area->strokesEdit().text(), QString());
    // The first song of an empty library gets number 00101, and its media is copied into the
    // folder named by the number's first three digits.
    EXPECT_TRUE(fs::exists(t.root() / "001" / "00101.mpg"));
}

TEST_F(AddAreaTest, CaptionLabelsAndTheSingerComboBox) {
    EXPECT_FALSE(area->fuzzyBox().isChecked());
    // The caption label toggles the check box on each click.
    QTest::mouseClick(&area->fuzzyLabel(), Qt::LeftButton);
    EXPECT_TRUE(area->fuzzyBox().isChecked());
    QTest::mouseClick(&area->fuzzyLabel(), Qt::LeftButton);
    EXPECT_FALSE(area->fuzzyBox().isChecked());
    QTest::mouseClick(&area->songClassLabel(9), Qt::LeftButton);
    EXPECT_EQ(area->songClassGroup().checkedId(), 9);

    // The picker, top first; typing in the singer field narrows it.
    ASSERT_GE(area->singerCombo().count(), 2);
    // Entries read "name(singer class)".
    EXPECT_EQ(area->singerCombo().itemText(0), U("張三(男歌手)"));
    area->singerEdit().setText(U("鄧"));
    ASSERT_GE(area->singerCombo().count(), 1);
    EXPECT_EQ(area->singerCombo().itemText(0), U("鄧麗君(女歌手)"));
    // A narrowed list makes its first match current.
    EXPECT_EQ(area->singerCombo().currentIndex(), 0);
    area->singerEdit().setText(U("no such singer"));
    // Text that matches no singer brings back the full list.
    EXPECT_EQ(area->singerCombo().itemText(0), U("張三(男歌手)"));
    // Keys do not choose a singer.
    QTest::keyClick(&area->singerCombo(), Qt::Key_Down);
    EXPECT_EQ(area->singerCombo().currentIndex(), 0);
    // Choosing an entry fills the singer and both classes.
    area->singerCombo().activated(0);
    EXPECT_EQ(area->singerEdit().text(), U("張三"));
    EXPECT_EQ(area->singerClassGroup().checkedId(), 1);
    EXPECT_EQ(area->songClassGroup().checkedId(), 3);
}

TEST_F(AddAreaTest, DoubleClickPreviewsButNotWmvOrJpg) {
    // The upper-case .WMV is still refused, and its error names the extension in lower case.
    File("x.WMV");
    File("y.jpg");
    File("z.mpg");
    area->SetDirectory(QString::fromStdString(src.path().string()));
    QStringList previewed;
    // Collects the path of every preview the area asks the main window to play.
    QObject::connect(area.get(), &AddArea::previewRequested,
                     [&](const QString& path) { previewed << path; });
    area->FileDoubleClicked(Item("x.WMV"));
    area->FileDoubleClicked(Item("y.jpg"));
    area->FileDoubleClicked(Item("z.mpg"));
    EXPECT_EQ(t.prompts().TextsOf(K::Error),
              (std::vector<std::string>{B("播放機不支援 .wmv 格式的影音檔"),
                                        B("播放機不支援 .jpg 格式的影音檔")}));
    // Only the playable file is previewed, and its full path is emitted.
    EXPECT_EQ(previewed, QStringList{QString::fromStdString((src.path() / "z.mpg").string())});
}

TEST_F(AddAreaTest, BatchShowsTheResultDialogWhichSavesItsText) {
    File("甜蜜蜜_鄧麗君_女_國語.wmv");
    File("春風_王五_男_國語.mpg");
    File("小城故事_鄧麗君_女_國語.MPG");
    area->SetDirectory(QString::fromStdString(src.path().string()));
    area->AddBatch();
    // With nothing selected, the batch stops at a warning and shows no dialog.
    EXPECT_EQ(Warnings(), std::vector<std::string>{B("請於歌曲列表中選擇欲新增之歌曲影音檔!")});
    area->fileList().selectAll();
    QString shown;
    test::TempDir out;
    const fs::path saved = out / "result.txt";
    // Replaces the dialog's display. The hook reads the dialog's text and saves it through the
    // dialog's own button, with chooseFile standing in for the file dialog.
    area->showResult = [&](TSongsResultForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), U("批量加歌結果"));
        shown = dialog.text().toPlainText();
        dialog.chooseFile = [&] { return QString::fromStdString(saved.string()); };
        QTest::mouseClick(&dialog.saveButton(), Qt::LeftButton);
    };
    area->AddBatch();
    // The list shows the files by name: 小城故事 first, then 春風, then 甜蜜蜜.
    const char* lines[] = {"批量加3首歌,成功1首,警示0首,失敗2首",
                           "--------失敗歌曲--------",
                           "春風_王五_男_國語.mpg          原因:資料庫內找不到該歌手",
                           "甜蜜蜜_鄧麗君_女_國語.wmv      原因:歌曲影音檔格式不支援",
                           "請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 songdisk-cli "
                           "page singers set 名稱=語言/類別 (例如 鄧麗君=國語/女歌手); "
                           "歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 songdisk-cli page singers "
                           "learn 一次加入",
                           "--------*警示歌曲已加入*--------",
                           "--------成功歌曲--------",
                           "小城故事_鄧麗君_女_國語.MPG"};
    QStringList expected;
    std::string bytes;
    for (const char* l : lines) {
        expected << U(l);
        bytes += B(l) + "\r\n";
    }
    // The dialog joins the lines with '\n'.
    EXPECT_EQ(shown, expected.join(QLatin1Char('\n')));
    // The saved file holds the same lines in Big5, each ending in CRLF, the last one included.
    EXPECT_EQ(test::ReadBytes(saved), bytes);
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("存檔完成")});
    // Only the successful song was added.
    EXPECT_EQ(t.lib().allSong().size(), 1u);
}

TEST_F(AddAreaTest, FolderFormatTakesTheShownDirectoryAndAPlaceFallsBackHome) {
    // Format 5 takes the song's details from its folders: language, then gender, then singer, with
    // the song's name as the file name.
    t.lib().settings().songNameFormat = 5;
    fs::create_directories(src / "國語" / "女" / "鄧麗君");
    test::WriteBytes(src / "國語" / "女" / "鄧麗君" / "甜蜜蜜.mpg", "media");
    area->SetDirectory(QString::fromStdString((src / "國語").string()));
    // The list is empty, yet the batch below adds the song, so this format works on the shown
    // directory and its subfolders, not on a selection.
    EXPECT_EQ(area->fileList().count(), 0);  // the folder holds folders only
    area->AddBatch();
    ASSERT_EQ(t.lib().allSong().size(), 1u);
    EXPECT_EQ(area->statusLine().text(), U("訊息:批量加入1首歌曲全部成功"));

    // A place that does not exist sends the area to the home folder and resets the chooser to its
    // first entry.
    area->SetPlace(QString::fromStdString((src / "no such folder").string()));
    EXPECT_EQ(area->shownDirectory(), QDir::homePath());
    EXPECT_EQ(area->placeChooser().currentIndex(), 0);
}

}  // namespace
}  // namespace songdisk::gui
