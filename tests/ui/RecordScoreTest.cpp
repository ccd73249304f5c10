/*
 * Follows a result from the end of a game through the name prompt into the high-score table, its
 * window and its file. Most tests start the game, hook `Form4->OnActivate` to queue typing and a
 * closing click relative to the prompt's opening, and then play four points to the wall. The hook
 * has to be set before the game ends and calls the form's own handler first, so the input meets
 * the prompt as it normally opens. Afterwards the tests read `Form1->HiScores`, the labels of
 * `Form3` or the bytes of `hsco.dat`.
 */
#include "UiFixture.h"

#include "platform/Utf8.h"
#include "scores/Cp1252.h"
#include "scores/HiScores.h"

#include <cstring>
#include <fstream>
#include <optional>

using namespace platform;
using tanglepath::test::UiTest;

namespace {

class RecordScore : public UiTest {
protected:
    // Eats one food on the first tick, then runs into the right wall on the 40th.
    void PlayFourPointsToTheWall() {
        Backend.Call(100, [&] { FoodAhead(); });
        // The interval shortens after the food; the wall comes well within 10 s.
        App().RunUntil([&] { return !Form1->Timer1.Enabled(); }, 10000);
    }
    // Gives the stored single-byte form, not UTF-8, so it compares directly with a literal only
    // for ASCII names.
    std::string Name(int i) { return std::string(scores::NameBytes(Form1->HiScores[i])); }
};

} // namespace

TEST_F(RecordScore, NoPointsAskNoName) {
    Start();
    App().RunUntil([&] { return !Form1->Timer1.Enabled(); }, 10000);
    // Leaves time for a prompt that would open late, so the present count of 0 below also covers
    // that.
    App().RunFor(500);
    EXPECT_EQ(Backend.PresentCount(Form4->Handle()), 0);
    for (const auto& entry : Form1->HiScores) {
        EXPECT_EQ(entry.Points, 0);
        EXPECT_EQ(entry.Name[0], 0);
    }
}

TEST_F(RecordScore, FourPointsAskAndOkEntersTheDefaultName) {
    Start();
    bool promptShown = false;
    bool boxFocused = false;
    std::string boxText;
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        promptShown = Form4->Visible() && Form4->IsActive();
        // Nine is the length of "Kettlebug", so this length means that the whole default name is
        // selected.
        boxFocused = Form4->Edit1->Focused() && Form4->Edit1->SelLength() == 9;
        boxText = Form4->Edit1->Text();
        Click(Now() + 300, Form4->Image2);
    };
    PlayFourPointsToTheWall();
    EXPECT_TRUE(promptShown);
    EXPECT_TRUE(boxFocused) << "the default name is selected, so typing replaces it";
    EXPECT_EQ(boxText, "Kettlebug");
    EXPECT_FALSE(Form4->Visible());
    EXPECT_EQ(Name(0), "Kettlebug");
    EXPECT_EQ(Form1->HiScores[0].Points, 4);
    EXPECT_TRUE(BoardShowsGameOver());
}

TEST_F(RecordScore, TypedNameReplacesTheDefaultAndIsCutToTen) {
    Start();
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        // The box drops 中, which has no single-byte form, and keeps the first ten of the rest: Æ,
        // r, ø, s, k, ø, b, i, n, g. The space and "Ferry" no longer fit.
        Backend.Type(Now() + 10, Form4->Handle(), "Ærø中skøbing Ferry");
        Click(Now() + 100, Form4->Image2);
    };
    PlayFourPointsToTheWall();
    // The literal is split after `\xF8` because the b that follows is a hex digit and would be
    // read as part of the escape. The comparison covers ten bytes and so ends with the g.
    EXPECT_EQ(std::memcmp(Form1->HiScores[0].Name,
                          "\xC6r\xF8sk\xF8"
                          "bing ",
                          10),
              0)
        << "ten storable characters, stored as single bytes";
    EXPECT_EQ(Form1->HiScores[0].Points, 4);
}

TEST_F(RecordScore, TextTypedAsTheFirstEventOfTheFirstPromptIsKept) {
    Start();
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        // Nothing comes between the prompt's opening and the first key: no pointer entering,
        // no click, no focus change.
        Backend.Type(Now(), Form4->Handle(), "z");
        // The second event must add to the first: "z" replaces the selected default and "ed" goes
        // behind it.
        Backend.Type(Now(), Form4->Handle(), "ed");
        Click(Now() + 100, Form4->Image2);
    };
    PlayFourPointsToTheWall();
    EXPECT_EQ(Backend.DroppedText, 0) << "text input was off when the first key came";
    EXPECT_EQ(Name(0), "zed");
}

TEST_F(RecordScore, APastedNameIsStoredAsTheBoxShowsIt) {
    Start();
    std::string shown;
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        // The text holds a DEL control character, which the box leaves out when pasting. The
        // literal is split because B is a hex digit and would extend the escape.
        Backend.Clipboard = "Ann\x7f"
                            "Bo";
        Backend.Key(Now() + 10, Form4->Handle(), 'V', {false, true, false});
        // Read before the click on OK at +100, while the box still shows what was pasted.
        Backend.Call(Now() + 50, [&] { shown = Form4->Edit1->Text(); });
        Click(Now() + 100, Form4->Image2);
    };
    PlayFourPointsToTheWall();
    EXPECT_EQ(shown, "AnnBo");
    EXPECT_EQ(Name(0), "AnnBo");
}

TEST_F(RecordScore, EveryCharacterTheNameBoxTakesIsStoredAndShownBackAsItself) {
    Start();
    int taken = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!Form4->Edit1->Accepts(c)) {
            continue;
        }
        ++taken;
        const std::string typed = platform::EncodeUtf8(std::u32string(1, c));
        const std::optional<std::string> stored = scores::Utf8ToCp1252(typed);
        // Has to stop the test on failure, since the next check dereferences `stored`.
        ASSERT_TRUE(stored.has_value()) << "U+" << std::hex << static_cast<uint32_t>(c);
        ASSERT_EQ(scores::Cp1252ToUtf8Display(*stored), typed)
            << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    // Printable ASCII, the 27 assigned letters and signs of 80-9F, and A0-FF.
    EXPECT_EQ(taken, 95 + 27 + 96);
}

TEST_F(RecordScore, CloseRequestOnThePromptEntersTheResultAsOkDoes) {
    Start();
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        Backend.Type(Now() + 10, Form4->Handle(), "Ida");
        // Asks the prompt's window to close instead of clicking OK; the program must go on and the
        // typed name must still be entered.
        Backend.RequestClose(Now() + 50, Form4->Handle());
    };
    PlayFourPointsToTheWall();
    EXPECT_FALSE(App().Terminated());
    EXPECT_EQ(Name(0), "Ida");
}

TEST_F(RecordScore, HighScoreWindowListsTheTable) {
    Start();
    std::string names[8];
    std::string points[8];
    bool full = true;
    Form1->HiScores[3].Points = 0xFFFF;
    // Ten bytes fill the name field completely, with no terminating zero, and W is a wide letter,
    // so this row tests both the longest name and the label's width.
    std::memcpy(Form1->HiScores[3].Name, "WWWWWWWWWW", 10);
    // Four characters and the literal's terminating zero make the five bytes. 0x01 is a control
    // character and 0x81 is unassigned in code page 1252, so both show as "?", while 0xE9 shows as
    // é.
    std::memcpy(Form1->HiScores[4].Name, "a\x01\x81\xE9", 5);
    Form1->HiScores[4].Points = 7;
    Click(10, Form1->ScoreImage);
    Backend.Call(100, [&] {
        const std::array<platform::Label*, 8> n = {Form3->Pos0,   Form3->Label1, Form3->Label2,
                                                   Form3->Label3, Form3->Label4, Form3->Label5,
                                                   Form3->Label6, Form3->Label7};
        const std::array<platform::Label*, 8> p = {Form3->Score0, Form3->Score1, Form3->Score2,
                                                   Form3->Score3, Form3->Score4, Form3->Score5,
                                                   Form3->Score6, Form3->Score7};
        for (int i = 0; i < 8; ++i) {
            names[i] = n[i]->Caption();
            points[i] = p[i]->Caption();
        }
        // The longest name and points fit their labels whole.
        full = App().Text().TextWidth(names[3], n[3]->Font) <= n[3]->Width() &&
               App().Text().TextWidth(points[3], p[3]->Font) <= p[3]->Width();
    });
    Key(200, Form3, vk::Escape);
    App().RunFor(300);
    for (int i : {0, 1, 2, 5, 6, 7}) {
        EXPECT_EQ(names[i], "");
        EXPECT_EQ(points[i], "0");
    }
    EXPECT_EQ(names[3], "WWWWWWWWWW");
    EXPECT_EQ(points[3], "65535");
    EXPECT_EQ(names[4], "a??\u00E9") << "odd bytes show as placeholders, never garbage";
    EXPECT_EQ(points[4], "7");
    EXPECT_TRUE(full);
}

TEST_F(RecordScore, HighScoreWindowShowsResultsRecordedSinceItLastClosed) {
    Start();
    std::string before;
    std::string after;
    Click(10, Form1->ScoreImage);
    Backend.Call(100, [&] { before = Form3->Pos0->Caption(); });
    Key(110, Form3, vk::Escape);
    // Inserted while the window is closed, so the second opening must read the table again instead
    // of showing its earlier labels.
    Backend.Call(200, [&] { Form1->InsertScore("Mo", 12); });
    Click(800, Form1->ScoreImage); // far enough from the first not to be a double click
    Backend.Call(900, [&] { after = Form3->Pos0->Caption() + "/" + Form3->Score0->Caption(); });
    Click(910, Form3->ImageClose);
    App().RunFor(1000);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "Mo/12");
    EXPECT_FALSE(Form3->Visible());
}

TEST_F(RecordScore, GameEndingUnderTheHighScoreWindowPromptsAboveIt) {
    Start();
    const Stacking stacking = EndGameUnder(Form3, Form1->ScoreImage);
    EXPECT_TRUE(stacking.PromptAbove);
    EXPECT_TRUE(stacking.BelowStayed);
    EXPECT_TRUE(stacking.BelowClosed);
    EXPECT_EQ(Name(0), "Kettlebug");
    EXPECT_EQ(Form1->HiScores[0].Points, 4);
}

TEST_F(RecordScore, QuittingWritesTheRecordedResult) {
    Start();
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        Click(Now() + 100, Form4->Image2);
        Key(Now() + 500, Form1, vk::Escape);
    };
    PlayFourPointsToTheWall();
    App().RunFor(1000);
    ASSERT_TRUE(App().Terminated());
    std::ifstream file("hsco.dat", std::ios::binary);
    // One byte more than the expected 96, so that a longer file would show up in `gcount`. The 96
    // bytes are eight entries of twelve.
    char bytes[97] = {};
    file.read(bytes, 97);
    ASSERT_EQ(file.gcount(), 96);
    // An entry is a ten-byte name padded with zeros, then the points in two bytes, low byte first:
    // 4 is `04 00`. The explicit length 12 is needed because the bytes contain zeros.
    EXPECT_EQ(std::string(bytes, 12), std::string("Kettlebug\0\x04\0", 12));
}
