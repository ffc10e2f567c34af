// The pack-creation screen inside the whole game: reached from the title,
// its button rules, the new-pack box, photos added through a stand-in for
// the desktop's chooser and through our own path box, broken pictures
// refused, photos and packs removed after their question, and the pack
// list's rows, scrolling, hit tests and check boxes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/GameMgr.h"
#include "game/pictures/PackMgr.h"
#include "game/screens/CreateState.h"
#include "game/screens/NewPackState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Globals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Commands.h"
#include "game/shell/StateIds.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/screens/ScreensGame.h"
#include "tests/support/EngineTestWindow.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

// The button rules are tried here without a running game: GetCreateButtons takes a plain
// description of the page and returns the eight flags, so a new rule can be checked by adding a
// row to the table.
TEST(CreateButtons, FollowTheListAndTheSelectedPack)
{
    // packs, first row, selected, pictures, current, first slot, last slot
    struct Case {
        const char* what;
        // In the rows below, the second number, 6, acts as the count of rows shown and the third
        // as the first row. Seven packs from row 1 end at 1 + 6 = 7, so down is off; nine packs
        // from row 2 end at 8, so up and down are both on. The last three numbers are the current,
        // first and last slot: slot 2 between 0 and 5 allows both ways, while -1 for no current
        // photo allows neither.
        SCreatePage page;
        SCreateButtons expected;  // add, remove, prev, next, share, delete, up, down
    } cases[] = {
        {"no packs", {0, 6, 0, false, 0, -1, -1, -1}, {false, false, false, false, false, false, false, false}},
        {"one photo", {1, 6, 0, true, 1, 0, 0, 0}, {true, true, false, false, true, true, false, false}},
        {"first of three", {1, 6, 0, true, 3, 0, 0, 5}, {true, true, false, true, true, true, false, false}},
        {"middle of three", {1, 6, 0, true, 3, 2, 0, 5}, {true, true, true, true, true, true, false, false}},
        {"last of three", {1, 6, 0, true, 3, 5, 0, 5}, {true, true, true, false, true, true, false, false}},
        {"no current photo", {1, 6, 0, true, 3, -1, 0, 5}, {true, true, false, false, true, true, false, false}},
        {"seven packs at the top", {7, 6, 0, true, 1, 0, 0, 0}, {true, true, false, false, true, true, false, true}},
        {"seven packs scrolled", {7, 6, 1, true, 1, 0, 0, 0}, {true, true, false, false, true, true, true, false}},
        {"nine packs midway", {9, 6, 2, false, 0, -1, -1, -1}, {false, false, false, false, false, false, true, true}},
        {"six packs fit", {6, 6, 0, true, 1, 0, 0, 0}, {true, true, false, false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // The flags are compared one by one, so a failure names both the button and the case.
        const SCreateButtons b = GetCreateButtons(c.page), e = c.expected;
        EXPECT_EQ(b.addPhoto, e.addPhoto) << c.what;
        EXPECT_EQ(b.removePhoto, e.removePhoto) << c.what;
        EXPECT_EQ(b.prevPhoto, e.prevPhoto) << c.what;
        EXPECT_EQ(b.nextPhoto, e.nextPhoto) << c.what;
        EXPECT_EQ(b.share, e.share) << c.what;
        EXPECT_EQ(b.deletePack, e.deletePack) << c.what;
        EXPECT_EQ(b.up, e.up) << c.what;
        EXPECT_EQ(b.down, e.down) << c.what;
    }
}

namespace {
// Input reaches the game by two ways. Click, Key and Type call g_GameMgr directly, while Command
// posts to the window's message queue, which is served as frames run. Both kinds of helper run
// frames before they return, so a test can look at the result at once. A test calls
// OpenCreateScreen first, after any change to the build keys or settings, because the game starts
// in there.
class CreateScreenTest : public ScreensGame {
protected:
    void SetUp() override
    {
        ScreensGame::SetUp();
        m_Photos = TestScratchDir() / "photos";
        // The folder is emptied first, so a photo left by an earlier test cannot stand in for one
        // this test expects to be missing or different.
        fs::remove_all(m_Photos);
        fs::create_directories(m_Photos);
        WriteTestPhoto(Photo("beach.jpg"), 1024, 768, CXIMAGE_FORMAT_JPG);
        WriteTestPhoto(Photo("tower.png"), 300, 900, CXIMAGE_FORMAT_PNG);
        WriteTestPhoto(Photo("dog.jp2"), 640, 480, CXIMAGE_FORMAT_JP2);
        WriteTestPhoto(Photo("cat.bmp"), 400, 300, CXIMAGE_FORMAT_BMP);
        WriteTestPhoto(Photo("tiny.png"), 8, 8, CXIMAGE_FORMAT_PNG);
        std::vector<uint8_t> broken = EncodeTestPhoto(640, 480, CXIMAGE_FORMAT_JPG);
        // The first 200 bytes keep the start of a real JPEG but not its whole picture data, so the
        // file is recognisable and still cannot be decoded in full. The notes.jpg below is the
        // other case: a photo's name on plain text.
        broken.resize(200);
        WriteFileBytes(Photo("broken.jpg"), broken);
        WriteFileBytes(Photo("notes.jpg"), {'h', 'e', 'l', 'l', 'o'});
        SetBuildKeys("SKIP_LOGO_1=true\n");
    }

    std::string Photo(const char* name) const { return (m_Photos / name).string(); }

    // The game at its pack-creation screen, reached with the title's button,
    // with packs of one photo each made before, as in earlier runs.
    void OpenCreateScreen(int packs = 0)
    {
        // An ASSERT in a helper ends the helper and not the test that called it, so after a failed
        // start the caller's own lines still run and may report further failures.
        ASSERT_TRUE(Start());
        ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
        // The packs are made while the title is showing, before the creation screen is entered, so
        // the screen meets them as packs that already exist. They are named from 1, so index 0 is
        // "Pack 1".
        for (int i = 0; i < packs; ++i)
            ASSERT_NE(g_PackMgr.CreatePack("Pack " + std::to_string(i + 1), Photo("beach.jpg")), nullptr);
        RunFor(700);
        Click(305, 562);
        ASSERT_GE(RunUntilState(STATE_CREATE, 3000), 0);
        RunFor(600);
    }

    void Click(int x, int y)
    {
        // The pointer is moved to the spot before the button goes down, and a frame runs after the
        // move and after the press, so the game sees three separate steps rather than a press and
        // release within one frame.
        g_GameMgr.OnMouseMove(0, x, y);
        Frame();
        g_GameMgr.OnLButtonDown(MK_LBUTTON, x, y);
        Frame();
        g_GameMgr.OnLButtonUp(0, x, y);
        RunFor(100);
    }
    void Key(int virtualKey)
    {
        // Only the key-down is sent, with no character after it, so Key serves for Enter, Esc and
        // the arrows, and text has to go through Type.
        g_GameMgr.OnKeyDown(static_cast<WPARAM>(virtualKey), 0);
        RunFor(100);
    }
    void Type(const std::string& text)
    {
        // The cast keeps letters above 127 positive: where char is signed, the byte E9 would
        // otherwise arrive as -23 instead of 233.
        for (char c : text) {
            g_GameMgr.OnChar(static_cast<unsigned char>(c), 0);
            Frame();
        }
    }
    // The command, and a chooser it opened runs to its answer.
    void Command(int id, LPARAM lParam = 0)
    {
        // Posting only queues the command; the frames of RunFor deliver it. RunWhileChoosing then
        // waits for a chooser's answer, so a test that must act while the chooser is up has to
        // post the command itself.
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(id), lParam);
        RunFor(300);
        RunWhileChoosing();
    }
    // The new-pack box from its button, the name typed and Enter.
    void NameNewPack(const std::string& name)
    {
        Command(CMD_CREATE_NEW_PACK);
        ASSERT_EQ(CurrentStateId(), STATE_NEWPACK);
        RunFor(400);
        Type(name);
        Key(VK_RETURN);
        // Enter can open the chooser, and Key runs for a fixed time without waiting for the
        // answer, so the wait is made here.
        RunWhileChoosing();
        RunFor(400);
    }
    // Answers the open question box with the button.
    void Answer(int button)
    {
        // The question must already be open, and its answer must lead straight back to the
        // creation screen. Where a second box follows the first, this helper would fail, and the
        // button has to be sent by hand.
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
        RunFor(400);
        // The answer carries the context of the box that is open, taken from g_BoxParams at this
        // moment, as the command's second parameter.
        Command(button, g_BoxParams.m_nContext);
        ASSERT_GE(RunUntilState(STATE_CREATE, 2000), 0);
        RunFor(200);
    }
    static bool IsEnabled(uint32_t command)
    {
        // A control that is not on the screen counts as not enabled. A false result therefore does
        // not prove that the button exists; tests that need that look it up with FindControl.
        CZubGuiControl* control = CCreateState::Controls().FindControl(command);
        return control && !control->HasState(GUI_DISABLED);
    }

    fs::path m_Photos;
};
}  // namespace

// With no pack at all, the new-pack button is the one that draws the eye, the eight others are
// off, and Esc still leads back to the title.
TEST_F(CreateScreenTest, WithoutPacksOnlyTheNewPackButtonLeadsOnAndItBlinks)
{
    OpenCreateScreen();
    EXPECT_EQ(g_PackMgr.GetPackCount(), 0);
    CZubGuiControl* newPack = CCreateState::Controls().FindControl(CMD_CREATE_NEW_PACK);
    ASSERT_NE(newPack, nullptr);
    EXPECT_TRUE(newPack->IsBlinking());
    for (uint32_t command : {CMD_CREATE_ADD_PHOTO, CMD_CREATE_REMOVE_PHOTO, CMD_CREATE_PREV_PHOTO,
                             CMD_CREATE_NEXT_PHOTO, CMD_CREATE_SHARE, CMD_CREATE_DELETE_PACK, CMD_CREATE_UP,
                             CMD_CREATE_DOWN})
        EXPECT_FALSE(IsEnabled(command)) << command;
    // Keys and the remove and delete commands do nothing without a pack.
    Key(VK_DOWN);
    // These commands are posted past their disabled buttons, so the screen itself has to ignore
    // them when no pack is selected; a question box opening here would change the state checked
    // below.
    Command(CMD_CREATE_DELETE_PACK);
    Command(CMD_CREATE_REMOVE_PHOTO);
    EXPECT_EQ(CurrentStateId(), STATE_CREATE);
    Key(VK_ESCAPE);
    EXPECT_GE(RunUntilState(STATE_TITLE, 2000), 0);
}

TEST_F(CreateScreenTest, TheNewPackBoxWantsANameAndEscChangesNothing)
{
    OpenCreateScreen();
    // A known value is put into the shared name first, so that after Esc it can be seen that the
    // typed "Holiday" was never copied into it.
    std::snprintf(g_szNewPackName, sizeof g_szNewPackName, "before");
    Command(CMD_CREATE_NEW_PACK);
    ASSERT_EQ(CurrentStateId(), STATE_NEWPACK);
    RunFor(400);
    Key(VK_RETURN);
    EXPECT_EQ(CurrentStateId(), STATE_NEWPACK) << "an empty name is not taken";
    Type("Holiday");
    Key(VK_ESCAPE);
    EXPECT_GE(RunUntilState(STATE_CREATE, 2000), 0);
    EXPECT_STREQ(g_szNewPackName, "before");
    EXPECT_EQ(g_PackMgr.GetPackCount(), 0);

    // The name stops at its length; blanks make a name.
    CFakeFileChooser cancelling("exit 1");
    // The chooser ends with an error and prints no path, which counts as a cancel. The name is
    // stored all the same, so its length can be checked although no pack comes of it.
    NameNewPack(std::string(80, 'n'));
    EXPECT_EQ(CurrentStateId(), STATE_CREATE);
    EXPECT_EQ(std::string(g_szNewPackName), std::string(CNewPackState::kNameLimit, 'n'));
    NameNewPack("   ");
    EXPECT_STREQ(g_szNewPackName, "   ");
    // A paste keeps what could be typed, cut to the name's length.
    ASSERT_TRUE(SetClipboardText(("Sea\r\nside\t" + std::string(100, 'x')).c_str()));
    Command(CMD_CREATE_NEW_PACK);
    RunFor(400);
    Command(CMD_PASTE);
    Key(VK_RETURN);
    RunWhileChoosing();
    EXPECT_EQ(CurrentStateId(), STATE_CREATE);
    // The line break and the tab are dropped before the cut and use up none of the length: the
    // expected name is the seven letters of "Seaside" followed by as many x's as still fit under
    // kNameLimit.
    EXPECT_EQ(std::string(g_szNewPackName), ("Seaside" + std::string(100, 'x')).substr(0, CNewPackState::kNameLimit));
    EXPECT_EQ(g_PackMgr.GetPackCount(), 0) << "the chooser was cancelled";
}

// One pack grows from one photo to four, the first through the chooser and three through the path
// box, and the paging buttons are then checked at both ends.
TEST_F(CreateScreenTest, APackIsMadeFromTheChoosersPhotoAndGrowsFromOurPathBox)
{
    OpenCreateScreen();
    {
        CFakeFileChooser chooser("echo '" + Photo("beach.jpg") + "'");
        NameNewPack("Summer");
    }
    ASSERT_EQ(CurrentStateId(), STATE_CREATE);
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_EQ(g_PackMgr.GetSelection(), 0);
    CPictureMgr* pack = GetSelectedPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetPackName(), "Summer");
    EXPECT_EQ(pack->GetPictureCount(), 1);
    // The blinking moves on with the player: once a pack is there, adding a photo is the next step
    // and the new-pack button rests.
    EXPECT_TRUE(CCreateState::Controls().FindControl(CMD_CREATE_ADD_PHOTO)->IsBlinking());
    EXPECT_FALSE(CCreateState::Controls().FindControl(CMD_CREATE_NEW_PACK)->IsBlinking());

    // Without a chooser on the desktop, our own box asks for the path; "~/"
    // is the home folder.
    CFakeFileChooser none("");
    const char* home = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer be good after setenv. From
    // then on the pointer only tells whether HOME was set at all, which decides between putting it
    // back and unsetting it.
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", fs::path(Photo("cat.bmp")).parent_path().c_str(), 1);
    // Two full paths and one from the home folder. HOME now names the photos' folder, so
    // "~/cat.bmp" has to open the same file as Photo("cat.bmp").
    for (const std::string& typed : {Photo("tower.png"), Photo("dog.jp2"), std::string("~/cat.bmp")}) {
        Command(CMD_CREATE_ADD_PHOTO);
        ASSERT_EQ(CurrentStateId(), STATE_PICTUREPATH) << typed;
        RunFor(400);
        Type(typed);
        Key(VK_RETURN);
        ASSERT_GE(RunUntilState(STATE_CREATE, 2000), 0) << typed;
        RunFor(200);
    }
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // One photo from the chooser and three from the path box make four.
    EXPECT_EQ(pack->GetPictureCount(), 4);
    EXPECT_TRUE(IsEnabled(CMD_CREATE_PREV_PHOTO));
    EXPECT_FALSE(IsEnabled(CMD_CREATE_NEXT_PHOTO)) << "the newest photo is shown";

    // Paging: Left to the first photo, then no further.
    for (int i = 0; i < 4; ++i)
        Key(VK_LEFT);
    // Three presses lead from the fourth photo to the first; the fourth press shows that paging
    // stops there and does not wrap round to the last.
    EXPECT_FALSE(IsEnabled(CMD_CREATE_PREV_PHOTO));
    EXPECT_TRUE(IsEnabled(CMD_CREATE_NEXT_PHOTO));

    // Our box with nothing typed stays; Cancel adds nothing.
    Command(CMD_CREATE_ADD_PHOTO);
    RunFor(400);
    Key(VK_RETURN);
    EXPECT_EQ(CurrentStateId(), STATE_PICTUREPATH);
    Key(VK_ESCAPE);
    EXPECT_GE(RunUntilState(STATE_CREATE, 2000), 0);
    EXPECT_EQ(pack->GetPictureCount(), 4);
}

// The path box takes what the player types in the game's code page; the
// file is opened by the name the file system gives it, in UTF-8. A pack
// named with an accent keeps it too.
TEST_F(CreateScreenTest, ATypedPathWithAnAccentedLetterOpensTheFileOfThatName)
{
    OpenCreateScreen();
    {
        CFakeFileChooser chooser("echo '" + Photo("beach.jpg") + "'");
        // The name is given as code page bytes, C9 and E9 being the two accented letters, and the
        // pack must give back the same bytes.
        NameNewPack("\xC9t\xE9");
    }
    CPictureMgr* pack = GetSelectedPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetPackName(), "\xC9t\xE9");
    const fs::path folder = fs::path(Photo("beach.jpg")).parent_path() / "pics";
    fs::create_directories(folder);
    // On disk the accented letter is the two UTF-8 bytes C3 A9, while the path typed below has it
    // as the single byte E9. The file is found only if the path is converted before it is opened.
    fs::copy_file(Photo("tower.png"), folder / "caf\xC3\xA9.png", fs::copy_options::overwrite_existing);
    CFakeFileChooser none("");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", folder.parent_path().c_str(), 1);
    Command(CMD_CREATE_ADD_PHOTO);
    ASSERT_EQ(CurrentStateId(), STATE_PICTUREPATH);
    RunFor(400);
    Type("~/pics/caf\xE9.png");
    Key(VK_RETURN);
    EXPECT_GE(RunUntilState(STATE_CREATE, 2000), 0);
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // The photo from the chooser and the one found by the typed path make two; a path passed on
    // unconverted would leave one.
    EXPECT_EQ(pack->GetPictureCount(), 2);
}

// Four kinds of bad picture are offered as a new pack's first photo, and a broken one to a pack
// that exists. Each must end in a box with its own words and leave the packs as they were.
TEST_F(CreateScreenTest, PicturesThatDoNotLoadAreRefusedAndNothingIsAdded)
{
    OpenCreateScreen();
    const struct {
        const char* m_pszName;
        const char* m_pszSaid;
    } refused[] = {
        {"broken.jpg", "could not be added"},
        {"notes.jpg", "could not be added"},
        {"missing.png", "was not found"},
        {"tiny.png", "too small"},
    };
    for (const auto& [name, said] : refused) {
        CFakeFileChooser chooser("echo '" + Photo(name) + "'");
        NameNewPack("Bad");
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX) << name;
        EXPECT_NE(std::string(g_BoxParams.m_szBody).find(said), std::string::npos) << g_BoxParams.m_szBody;
        // Answer also checks that OK leads back to the creation screen, so each round begins from
        // the same place.
        Answer(CMD_BOX_OK);
        EXPECT_EQ(g_PackMgr.GetPackCount(), 0) << name;
    }
    // The count in memory could be right while a half-made pack lies on disk, to be found by a
    // later run, so the folder is searched too.
    for (const auto& entry : fs::directory_iterator(m_Folder))
        EXPECT_NE(entry.path().extension(), ".tlp") << "no pack file stays: " << entry.path();

    CFakeFileChooser good("echo '" + Photo("beach.jpg") + "'");
    NameNewPack("Good");
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    CFakeFileChooser broken("echo '" + Photo("broken.jpg") + "'");
    Command(CMD_CREATE_ADD_PHOTO);
    Answer(CMD_BOX_OK);
    EXPECT_EQ(GetSelectedPack()->GetPictureCount(), 1);
}

TEST_F(CreateScreenTest, PhotosAndPacksGoOnlyAfterYes)
{
    OpenCreateScreen(2);
    CPictureMgr* first = g_PackMgr.GetPack(0);
    // The second photo makes the first removal a matter of one photo; with a single photo the
    // question would already be about the whole pack.
    ASSERT_TRUE(g_PackMgr.AddPicture(first, Photo("tower.png")));
    // The paths are copied now because the packs are deleted during the test, and afterwards the
    // files can be checked only by these copies. For the same reason the pointer to the first pack
    // must not be used once its last photo is gone.
    const std::string firstPath = first->GetPath(), secondPath = g_PackMgr.GetPack(1)->GetPath();
    EXPECT_EQ(g_PackMgr.GetSelection(), 0) << "the first pack is selected at the start";

    Command(CMD_CREATE_REMOVE_PHOTO);
    EXPECT_STREQ(g_BoxParams.m_szHeader, "GAME_MESSAGEBOXHEADERS_PICTURES");
    EXPECT_EQ(g_BoxParams.m_nButton[0], kDestructiveYesRow) << "removing wears the destructive Yes";
    Answer(CMD_BOX_NO);
    // No must leave both photos in place; the same command is then sent again for the Yes.
    EXPECT_EQ(first->GetPictureCount(), 2);
    Command(CMD_CREATE_REMOVE_PHOTO);
    Answer(CMD_BOX_YES);
    EXPECT_EQ(first->GetPictureCount(), 1);
    EXPECT_TRUE(fs::exists(firstPath));

    // The last photo's question is the pack's: Yes removes pack and file.
    Command(CMD_CREATE_REMOVE_PHOTO);
    Answer(CMD_BOX_YES);
    EXPECT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_FALSE(fs::exists(firstPath));

    Command(CMD_CREATE_DELETE_PACK);
    EXPECT_EQ(g_BoxParams.m_nButton[0], kDestructiveYesRow) << "deleting wears the destructive Yes";
    Answer(CMD_BOX_NO);
    EXPECT_EQ(g_PackMgr.GetPackCount(), 1);
    Command(CMD_CREATE_DELETE_PACK);
    Answer(CMD_BOX_YES);
    EXPECT_EQ(g_PackMgr.GetPackCount(), 0);
    EXPECT_FALSE(fs::exists(secondPath));
    // With no pack left the selection is -1, and the new-pack button blinks again as it does on a
    // first visit.
    EXPECT_EQ(g_PackMgr.GetSelection(), -1);
    EXPECT_TRUE(CCreateState::Controls().FindControl(CMD_CREATE_NEW_PACK)->IsBlinking());
}

// A pack file the game cannot rewrite or delete (here a folder stands in
// its place): Yes says so, and the photo and the pack stay.
TEST_F(CreateScreenTest, ARemovalThatCannotBeWrittenSaysSoAndKeepsWhatWasThere)
{
    OpenCreateScreen(1);
    CPictureMgr* pack = g_PackMgr.GetPack(0);
    ASSERT_TRUE(g_PackMgr.AddPicture(pack, Photo("tower.png")));
    const std::string path = pack->GetPath();
    // The real file is set aside and a folder with something in it takes its name. Such a folder
    // can neither be opened for writing as a file nor be deleted by a plain remove, so both
    // removals fail without any change of permissions, which would not stop a test run as root.
    fs::rename(path, path + ".kept");
    fs::create_directories(fs::path(path) / "in the way");
    const struct {
        int m_nCommand;
        const char* m_pszSaid;
    } removals[] = {
        {CMD_CREATE_REMOVE_PHOTO, "This picture could not be removed"},
        {CMD_CREATE_DELETE_PACK, "could not be deleted"},
    };
    for (const auto& [command, said] : removals) {
        Command(command);
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
        RunFor(400);
        // Answer cannot be used for this Yes, as it waits for the creation screen and here the box
        // with the failure comes next.
        Command(CMD_BOX_YES, g_BoxParams.m_nContext);
        RunFor(800);
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX) << said;
        EXPECT_NE(std::string(g_BoxParams.m_szBody).find(said), std::string::npos) << g_BoxParams.m_szBody;
        Answer(CMD_BOX_OK);
        ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
        // Both photos must still be there in memory as well, so that the screen and the file set
        // aside agree after a failed removal.
        EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 2);
    }
    // The folder has to go first, since a file cannot be renamed onto a folder.
    fs::remove_all(path);
    fs::rename(path + ".kept", path);
    Command(CMD_CREATE_REMOVE_PHOTO);
    Answer(CMD_BOX_YES);
    // The same removal now works, which shows that the earlier failures left the pack usable.
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 1) << "once the file can be written";
}

// Eight packs in a list of six rows give two steps of scrolling. The test keeps rows and packs
// apart throughout: a row's number plus the first visible row gives the pack.
TEST_F(CreateScreenTest, TheListShowsSixRowsAndOnlyDrawnRowsAnswerClicks)
{
    OpenCreateScreen(8);
    // The middle of row k: rows lie 70 pixels apart, so row 0 is at kListY - 174 and row 3 at
    // kListY + 36.
    auto rowY = [](int k) { return CCreateState::kListY - 174 + 70 * k; };
    // Check boxes belong to rows and not to packs, and a row without a pack has none, so the
    // result may be null.
    auto checkBox = [](int k) {
        return static_cast<CZubGuiCheckBox*>(CCreateState::Controls().FindControl(CPackMgr::kRowCheckBoxId + k));
    };
    for (int k = 0; k < 6; ++k)
        ASSERT_NE(checkBox(k), nullptr) << k;
    EXPECT_EQ(checkBox(6), nullptr);
    EXPECT_EQ(checkBox(0)->m_nOnCommand, CPackMgr::kRowOnCommand);
    EXPECT_EQ(checkBox(0)->m_nOffCommand, CPackMgr::kRowOffCommand);
    EXPECT_TRUE(IsEnabled(CMD_CREATE_DOWN));
    EXPECT_FALSE(IsEnabled(CMD_CREATE_UP));

    // A click on a row selects its pack; below the sixth row nothing is there.
    Click(CCreateState::kListX, rowY(3));
    EXPECT_EQ(g_PackMgr.GetSelection(), 3);
    Click(CCreateState::kListX, rowY(6));
    EXPECT_EQ(g_PackMgr.GetSelection(), 3);

    // Scrolled by two, row 0 shows pack 2, and its box switches pack 2.
    Command(CMD_CREATE_DOWN);
    Command(CMD_CREATE_DOWN);
    EXPECT_EQ(g_PackMgr.GetFirstVisibleRow(), 2);
    // Eight packs less six rows make 2 the last possible first row, so down goes off exactly here.
    EXPECT_FALSE(IsEnabled(CMD_CREATE_DOWN));
    EXPECT_TRUE(IsEnabled(CMD_CREATE_UP));
    Click(CCreateState::kListX, rowY(0));
    EXPECT_EQ(g_PackMgr.GetSelection(), 2);
    // The row's check box lies 153 pixels left of the row's middle. With the list scrolled by two,
    // row 1 stands for pack 2 + 1 = 3.
    Click(CCreateState::kListX - 153, rowY(1));
    EXPECT_FALSE(g_PackMgr.GetPack(3)->IsEnabled()) << "switched off through row 1";
    EXPECT_EQ(g_PackMgr.GetSelection(), 3) << "the switched pack becomes the selection";
    EXPECT_EQ(checkBox(1)->GetCheckState(), 0);
    Command(CPackMgr::kRowOnCommand + 1);
    EXPECT_TRUE(g_PackMgr.GetPack(3)->IsEnabled());
    // The row is added to the base command: row 5 in a list that starts at pack 2 switches pack 7.
    Command(CPackMgr::kRowOffCommand + 5);
    EXPECT_FALSE(g_PackMgr.GetPack(7)->IsEnabled());

    // Keys move the selection and the list follows it.
    Key(VK_HOME);
    EXPECT_EQ(g_PackMgr.GetFirstVisibleRow(), 0);
    Key(VK_NEXT);
    // Page Down goes six packs on, from 0 to 6, and the list scrolls just far enough to show it:
    // rows 1 to 6.
    EXPECT_EQ(g_PackMgr.GetSelection(), 6);
    EXPECT_EQ(g_PackMgr.GetFirstVisibleRow(), 1);
    Key(VK_END);
    EXPECT_EQ(g_PackMgr.GetSelection(), 7);

    // After the packs go, their rows take no clicks and lose their boxes.
    for (int i = 0; i < 6; ++i) {
        Command(CMD_CREATE_DELETE_PACK);
        Answer(CMD_BOX_YES);
    }
    // Six of the eight packs are gone. The list had been scrolled to its end, so its first row has
    // to come back to 0 or the two that remain would be out of sight.
    ASSERT_EQ(g_PackMgr.GetPackCount(), 2);
    EXPECT_EQ(g_PackMgr.GetFirstVisibleRow(), 0) << "not left scrolled past its last pack";
    EXPECT_EQ(checkBox(2), nullptr);
    Click(CCreateState::kListX, rowY(0));
    EXPECT_EQ(g_PackMgr.GetSelection(), 0);
    // Row 4 held a pack before the deletions; a click there must not reach a place kept from the
    // earlier drawing.
    Click(CCreateState::kListX, rowY(4));
    EXPECT_EQ(g_PackMgr.GetSelection(), 0);
}

// The spill of a long name is found by comparing pixels: a strip beside the second row is read
// while that row is empty and again when it holds a name of sixty wide letters.
TEST_F(CreateScreenTest, ALongPackNameStaysInsideItsRow)
{
    OpenCreateScreen(1);
    // The strip of the list right of the names, down to the photo frame, in the second row.
    constexpr int x = CCreateState::kListX, y = CCreateState::kListY - 174 + 70;
    auto strip = [] {
        CDirSurf* back = GetDisplay(g_EngineCore)->GetBack()->GetSurface();
        std::vector<DWORD> pixels;
        for (int py = y - 30; py <= y + 30; ++py)
            for (int px = x + 168; px <= x + 230; ++px)
                pixels.push_back(PixelAt(back, px, py));
        return pixels;
    };
    // Only one pack exists at this point, so the strip shows the bare background. It has to be
    // read before the second pack is made.
    const std::vector<DWORD> empty = strip();
    const std::string name(60, 'W');
    ASSERT_NE(g_PackMgr.CreatePack(name, Photo("beach.jpg")), nullptr);
    // The list must be drawn again with the new name before the strip is read a second time.
    RunFor(300);
    ASSERT_EQ(g_PackMgr.GetPackCount(), 2);
    EXPECT_TRUE(strip() == empty) << "the name runs out of its row";
}

TEST_F(CreateScreenTest, AFullPackTakesNoMorePhotos)
{
    WriteTestPhoto(Photo("small.png"), 320, 240, CXIMAGE_FORMAT_PNG);
    OpenCreateScreen(1);
    CPictureMgr* pack = g_PackMgr.GetPack(0);
    // The pack is filled directly through g_PackMgr to its limit of 36, so the screen is asked
    // just for the one photo too many.
    while (pack->GetPictureCount() < 36)
        ASSERT_TRUE(g_PackMgr.AddPicture(pack, Photo("small.png")));
    // The chooser has a good photo ready, so a refusal here can come only from the full pack and
    // not from the picture.
    CFakeFileChooser chooser("echo '" + Photo("small.png") + "'");
    Command(CMD_CREATE_ADD_PHOTO);
    ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("full"), std::string::npos) << g_BoxParams.m_szBody;
    Answer(CMD_BOX_OK);
    EXPECT_EQ(pack->GetPictureCount(), 36);
}

TEST_F(CreateScreenTest, SharingStartsWithTheAgreementAndAMissingShareBoxIsRefusedCleanly)
{
    OpenCreateScreen(1);
    Command(CMD_CREATE_SHARE);
    EXPECT_EQ(CurrentStateId(), STATE_LEGALAGREE);
    Key(VK_ESCAPE);
    ASSERT_GE(RunUntilState(STATE_CREATE, 2000), 0);
    // Boxes this build does not make are not opened as bare screens that
    // would never close.
    for (int command : {CMD_CREATE_SHARE_SENT, CMD_CREATE_SUBMIT_DONE}) {
        // A box that does have a maker may open as it should, so its command is passed over; the
        // check is for states that nothing can make.
        if (g_StateMgr.HasStateMaker(command == CMD_CREATE_SHARE_SENT ? STATE_SUBMITPACK : STATE_SUBMITSUCCESS))
            continue;
        Command(command);
        EXPECT_EQ(CurrentStateId(), STATE_CREATE) << command;
    }
    Command(CMD_CREATE_SUBMIT_FAILED);
    EXPECT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    Answer(CMD_BOX_OK);
    Command(CMD_HELP);
    EXPECT_EQ(CurrentStateId(), STATE_MESSAGEBOX) << "F1 shows the screen's help";
    Answer(CMD_BOX_OK);
    EXPECT_EQ(g_PackMgr.GetPackCount(), 1);
}

TEST_F(CreateScreenTest, WithoutSharingTheDeleteButtonTakesTheMiddle)
{
    // The keys are set again before the game starts, with the logo key repeated beside the one
    // that turns sharing off.
    SetBuildKeys("SKIP_LOGO_1=true\nDISABLE_PACK_SHARING=true\n");
    OpenCreateScreen(1);
    EXPECT_EQ(CCreateState::Controls().FindControl(CMD_CREATE_SHARE), nullptr);
    CZubGuiControl* remove = CCreateState::Controls().FindControl(CMD_CREATE_DELETE_PACK);
    ASSERT_NE(remove, nullptr);
    // The middle is worked out in whole numbers, which can lose half a pixel, hence the tolerance
    // of one.
    EXPECT_NEAR((remove->m_nLeft + remove->m_nRight) / 2, 600, 1);
}

// A missing picture or text might otherwise show up only as a gap on the screen, so the names are
// looked up one by one. Some sizes are checked too, because the list's drawing depends on them.
TEST_F(CreateScreenTest, EveryPictureAndTextTheScreenAndItsBoxesAskForIsThere)
{
    OpenCreateScreen();
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    ASSERT_NE(sets, nullptr);
    for (const char* name : {"ARROWUP", "ARROWDOWN", "NEWPHOTOPACK", "PREV", "ADDPHOTO", "REMOVEPHOTO", "NEXT",
                             "SHAREPHOTOPACK", "DELETEPHOTOPACK", "FINISHED"})
        for (int frame = 1; frame <= 4; ++frame)
            EXPECT_NE(sets->GetImage((std::string("CREATE_BUTTONS_") + name).c_str(), frame), nullptr) << name;
    for (int frame = 1; frame <= 4; ++frame)
        EXPECT_NE(sets->GetImage("CREATE_CHECKBOXES", frame), nullptr) << frame;
    CImage* photo = sets->GetImage("CREATE_BLANKS", 1);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetWidth(), 320);
    EXPECT_EQ(photo->GetHeight(), 240);
    // The list's erase patch covers every row and its mark.
    CImage* erase = sets->GetImage("CREATE_ERASE", 1);
    CImage* mark = sets->GetImage("CREATE_PREVIEW", 5);
    ASSERT_TRUE(erase && mark && sets->GetImage("CREATE_ERASE", 2) && sets->GetImage("CREATE_ERASE", 3) &&
                sets->GetImage("CREATE_PREVIEW", 1));
    // The middles of the six rows span 5 * 70 = 350 pixels; the height beyond that is for the
    // halves of the first and last rows that stick out at the ends.
    EXPECT_GE(erase->GetWidth(), 361);
    EXPECT_GE(erase->GetHeight(), 411);
    EXPECT_LE(mark->GetHeight(), 62) << "a taller mark would outlast the erase patch";
    // A row's thumbnail frame, centred 80 px left of the mark's centre, lies within the mark.
    CImage* thumbnail = sets->GetImage("CREATE_PREVIEW", 1);
    EXPECT_LE(thumbnail->GetHeight(), mark->GetHeight());
    // Half the thumbnail's width plus its offset of 80 is how far it reaches left of the mark's
    // middle, and that must not exceed half the mark's width.
    EXPECT_LE(thumbnail->GetWidth() / 2 + 80, mark->GetWidth() / 2);
    // Box frames are asked for by number and loaded from the archive on demand, so they are tested
    // through that call and not with GetImage.
    for (int frame : {28, 36})
        EXPECT_NE(sets->LoadFrameOnDemand(CMessageBoxState::kFrameSet, frame, g_RezMgr.GetRootDir(),
                                          CMessageBoxState::kFrameFolder),
                  nullptr)
            << frame;
    EXPECT_NE(sets->GetImage("GAME_MESSAGEBOXHEADERS_PICTURES", 1), nullptr);
    // The fallback given to GetText is the empty string, so a key that is missing shows up as
    // empty text and fails.
    for (const char* key : {"ZUS_CREATE_PHOTO_LABEL", "ZUS_CREATE_CANTADDPHOTO", "ZUS_CREATE_PACKFULL",
                            "ZUS_CREATE_REMOVE_LAST_PHOTO", "ZUS_CREATE_DELETE_PHOTO", "ZUS_CREATE_DELETE_PACK",
                            "ZUS_CREATE_HELP"})
        EXPECT_NE(GetText(key, ""), "") << key;
}

TEST_F(CreateScreenTest, TheClickThatClosesTheChooserDoesNotPickAnotherPack)
{
    OpenCreateScreen(2);
    CFakeFileChooser chooser("echo '" + Photo("tower.png") + "'");
    const int secondRowY = CCreateState::kListY - 174 + 70;
    // The button-up of the click that closed the chooser arrives right after it.
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_CREATE_ADD_PHOTO, 0);
    // Both messages are in the queue before the next frame runs, so the button-up stands right
    // behind the command that opens the chooser. Its position is packed with y in the high half
    // and x in the low half, and it points at the second row, where a counted click would change
    // the selection.
    PostMessageA(g_hMainWnd, WM_LBUTTONUP, 0, static_cast<LPARAM>(CCreateState::kListX | (secondRowY << 16)));
    Frame();
    RunWhileChoosing();
    RunFor(300);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 2);
    // The photo went to the first pack, and that pack is still selected, so the stray button-up
    // was dropped.
    EXPECT_EQ(g_PackMgr.GetSelection(), 0);
    Click(CCreateState::kListX, secondRowY);
    EXPECT_EQ(g_PackMgr.GetSelection(), 1) << "later clicks count again";
}

// The desktop's chooser runs beside the game: the frames go on, the screen
// takes no input while it is up (a click on another pack, Esc), and the
// photo comes in once it answers. The chooser waits on a pipe the test
// opens, so nothing depends on how long anything takes.
TEST_F(CreateScreenTest, TheScreenRunsOnWhileTheChooserIsUpAndTakesNoInputThen)
{
    OpenCreateScreen(2);
    const std::string gate = (m_Folder / "gate").string();
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    // The shell stops at opening the pipe for reading until someone opens it for writing, so the
    // chooser stays up for as long as the test wants and only then prints the path.
    CFakeFileChooser chooser("read go < '" + gate + "'; echo '" + Photo("tower.png") + "'");
    // The command is posted by hand because Command would wait for the chooser's answer, and the
    // pipe that releases it is opened only further down.
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_CREATE_ADD_PHOTO, 0);
    RunFor(500);
    Click(CCreateState::kListX, CCreateState::kListY - 174 + 70);
    Key(VK_ESCAPE);
    RunFor(500);
    EXPECT_EQ(CurrentStateId(), STATE_CREATE);
    EXPECT_EQ(g_PackMgr.GetSelection(), 0) << "no input while the chooser is up";
    // The count is still one, which shows that the chooser had not answered yet and the ignored
    // click and Esc really fell while it was up.
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 1);

    // Opening the pipe for writing releases the shell, and the line written ends its read. The
    // stream is a temporary, so the pipe is closed again at the end of this statement.
    std::ofstream(gate) << "go\n";
    RunWhileChoosing();
    RunFor(300);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 2) << "the chosen photo is added";
    Click(CCreateState::kListX, CCreateState::kListY - 174 + 70);
    EXPECT_EQ(g_PackMgr.GetSelection(), 1) << "input counts again";
}

// The same steps run once in full screen and once in a window. In full screen the window must be
// minimised while the chooser is up and the picture redrawn afterwards; in a window neither may
// happen.
TEST_F(CreateScreenTest, InFullScreenTheGameStepsAsideWhileTheChooserIsUpAndComesBackRedrawn)
{
    struct Case {
        const char* settings;
        bool fullScreen;
    } cases[] = {{"[Display]\nFullScreen=1\n", true}, {"[Display]\nFullScreen=0\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        SetSettings(c.settings);
        OpenCreateScreen(1);
        ASSERT_EQ(g_EngineCore.IsWindowed(), !c.fullScreen);
        CDirSurf* back = GetDisplay(g_EngineCore)->GetBack()->GetSurface();
        CDirSurf* work = GetDisplay(g_EngineCore)->GetWork()->GetSurface();
        // Right and bottom lie outside a RECT, so this is the single pixel at 20, 20.
        const RECT spot{20, 20, 21, 21};
        const DWORD background = PixelAt(back, spot.left, spot.top);
        // The spot is painted black later on, so it must not be black to begin with, or a redraw
        // could not be told from none.
        ASSERT_NE(background, 0u);
        bool minimisedWhileUp = false;
        // The chooser is cancelled, so no new photo changes the screen and a repaint can come only
        // from the return of the window.
        CFakeFileChooser chooser("exit 1");
        // What the desktop does to the screen while the game is away.
        chooser.WhileUp([&] {
            minimisedWhileUp = IsIconic(g_hMainWnd);
            // Back and work surface are both blackened: a repaint that merely copied one to the
            // other would still show black, so the colour returns only if the screen is drawn
            // afresh.
            back->FillRect(&spot, 0);
            work->FillRect(&spot, 0);
        });
        Command(CMD_CREATE_ADD_PHOTO);
        EXPECT_EQ(minimisedWhileUp, c.fullScreen);
        EXPECT_FALSE(IsIconic(g_hMainWnd)) << "the window is back";
        EXPECT_TRUE(IsWindowVisible(g_hMainWnd));
        EXPECT_EQ(g_EngineCore.IsWindowed(), !c.fullScreen);
        // SDL's desktop full-screen flag includes the bit of ordinary full screen, so a result
        // other than 0 stands for either kind.
        EXPECT_EQ((SDL_GetWindowFlags(GetSdlWindow(g_hMainWnd)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, c.fullScreen);
        EXPECT_EQ(PixelAt(back, spot.left, spot.top), c.fullScreen ? background : 0u)
            << "only the full screen is redrawn";
        EXPECT_EQ(CurrentStateId(), STATE_CREATE);
        // Each round needs a newly started game with its own settings, so the fixture is taken
        // down and set up by hand. The order keeps the calls in pairs: the SetUp after the last
        // round is matched by the TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}
