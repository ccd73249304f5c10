/*
 * Plays the main window through scripted input on a simulated clock and checks the game, the
 * button pictures, the ways out and the score file. Events are queued at absolute milliseconds,
 * while RunFor advances by a duration, so successive runs add up. A new game starts with the head
 * at x = 10, y = 10, heading right, and ticks every 150 ms. The head is the last segment, at index
 * Length - 1, and most expected positions are counted in ticks from there.
 */
#include "UiFixture.h"

#include <fstream>
#include <iterator>
#include <vector>

using namespace platform;
using tanglepath::test::UiTest;

using MainWindow = UiTest;

TEST_F(MainWindow, LaysOutTheWindowAsDesigned) {
    Start();
    EXPECT_EQ(Form1->ClientWidth(), 600);
    EXPECT_EQ(Form1->ClientHeight(), 450);
    EXPECT_EQ(Form1->Caption(), "Tanglepath");
    EXPECT_TRUE(Backend.GetWindow(Form1->Handle()).Options.TaskbarEntry);
    ASSERT_NE(Backend.GetWindow(Form1->Handle()).Options.Icon, nullptr);
    // The other windows exist from the start but stay hidden, and only the main window may have a
    // taskbar entry.
    for (Form* other : std::vector<Form*>{AboutBox, Form3, Form4}) {
        EXPECT_FALSE(Backend.GetWindow(other->Handle()).Options.TaskbarEntry);
        EXPECT_FALSE(Backend.IsVisible(other->Handle()));
    }
    const Rect board = Form1->Image1->WindowBounds();
    EXPECT_EQ(board.Left, 10);
    EXPECT_EQ(board.Top, 10);
    // One millisecond is well short of the first tick at 150, so the board is still empty when the
    // pictures are checked.
    App().RunFor(1);
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));
    EXPECT_TRUE(Shows(Form1->ScoreImage, Form1->SCORE1));
    EXPECT_TRUE(Shows(Form1->AboutImage, Form1->ABOUT1));
    EXPECT_TRUE(Shows(Form1->Image3, Form1->EXIT1));
    EXPECT_TRUE(Shows(Form1->Image1, Form1->BSNAKE)) << "a new game shows the empty board";
    EXPECT_EQ(Form1->LabelScore->Caption(), "0");
}

TEST_F(MainWindow, GameRunsAtOnceAndKeysSteerImmediately) {
    Start();
    App().RunFor(150);
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 11) << "first tick 150 ms after start-up";
    EXPECT_EQ(Form1->SegY[Form1->Length - 1], 10);
    EXPECT_FALSE(Shows(Form1->Image1, Form1->BSNAKE)) << "the snake is drawn";

    int32_t directionAfterKey = -1;
    Key(200, Form1, vk::Down);
    // Sampled 1 ms after the key and well before the tick at 300, which shows that the heading
    // changes at once and not with the next move.
    Backend.Call(201, [&] { directionAfterKey = Form1->Direction; });
    App().RunFor(150);
    EXPECT_EQ(directionAfterKey, game::kHeadingDown) << "before the next tick";
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 11);
    EXPECT_EQ(Form1->SegY[Form1->Length - 1], 11) << "the next tick moves down";
}

TEST_F(MainWindow, ModifiersAndOtherKeysChangeNothing) {
    Start();
    // The first two flags are Shift and Ctrl.
    Backend.Key(10, Form1->Handle(), vk::Up, {true, true, false});
    Backend.Key(20, Form1->Handle(), 'A');
    Backend.Key(30, Form1->Handle(), vk::Return);
    App().RunFor(40);
    EXPECT_EQ(Form1->Direction, game::kHeadingUp) << "Shift+Ctrl+Up steers like Up";
    EXPECT_FALSE(App().Terminated());
}

TEST_F(MainWindow, NewShowsPressedWhileHeldAndRestartsTheGame) {
    Start();
    // Ticks at 150, 300, 450 and 600 take the head from 10 to 14, so a restart at 10 can be told
    // from the game in progress.
    App().RunFor(600); // four ticks
    ASSERT_EQ(Form1->SegX[Form1->Length - 1], 14);
    const Rect r = Form1->NewGameImage->WindowBounds();
    bool pressedWhileHeld = false;
    bool pressedDuringNewGame = false;
    Backend.Press(610, Form1->Handle(), MouseButton::Left, r.Left + 5, r.Top + 5);
    Backend.Call(700, [&] { pressedWhileHeld = Shows(Form1->NewGameImage, Form1->NEW2); });
    Backend.Release(710, Form1->Handle(), MouseButton::Left, r.Left + 5, r.Top + 5);
    Form1->Timer1.OnTimer = [&] { Form1->Timer1Timer(); };
    App().RunFor(115); // to t = 715: the release is handled, no tick since
    pressedDuringNewGame = Form1->NewGameImage->Picture().At(0, 0) == Form1->NEW1.At(0, 0);
    EXPECT_TRUE(pressedWhileHeld);
    EXPECT_TRUE(pressedDuringNewGame);
    // A new snake has two segments, which puts its head at index 1.
    EXPECT_EQ(Form1->Length, 2);
    EXPECT_EQ(Form1->SegX[1], 10) << "the snake starts again";
    EXPECT_EQ(Form1->Score, 0);
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));
    EXPECT_TRUE(Form1->Timer1.Enabled());
}

TEST_F(MainWindow, PressReleasedOffAButtonDoesNothing) {
    Start();
    const Rect r = Form1->Image3->WindowBounds();
    bool pressed = false;
    Backend.Press(10, Form1->Handle(), MouseButton::Left, r.Left + 5, r.Top + 5);
    Backend.Call(50, [&] { pressed = Shows(Form1->Image3, Form1->EXIT2); });
    Backend.Release(60, Form1->Handle(), MouseButton::Left, 300, 200);
    App().RunFor(100);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(Shows(Form1->Image3, Form1->EXIT1));
    EXPECT_FALSE(App().Terminated());
    // The Exit button's click would have written the score file, so its absence confirms that no
    // click was counted.
    EXPECT_FALSE(ScoreFileExists());
}

TEST_F(MainWindow, DoubleClickOnNewStartsOneGame) {
    Start();
    App().RunFor(300);
    int newGames = 0;
    // The original handler is kept and called from the counting one, so games still start as
    // usual. Both locals are captured by reference and must outlive the run below.
    const auto original = Form1->NewGameImage->OnClick;
    Form1->NewGameImage->OnClick = [&] {
        ++newGames;
        original();
    };
    Click(310, Form1->NewGameImage, 10);
    // Only 90 ms after the first click, this one forms a double click with it and must not start a
    // second game.
    Click(400, Form1->NewGameImage, 10);
    App().RunFor(200);
    EXPECT_EQ(newGames, 1);
}

TEST_F(MainWindow, EscapeSavesAndQuitsWithoutEndingTheGame) {
    Start();
    App().RunFor(300);
    Key(310, Form1, vk::Escape);
    App().RunFor(100);
    EXPECT_TRUE(App().Terminated());
    EXPECT_TRUE(Form1->Timer1.Enabled()) << "no game-over step ran";
    EXPECT_FALSE(BoardShowsGameOver());
    EXPECT_EQ(Backend.PresentCount(Form4->Handle()), 0) << "no name prompt";
    std::ifstream file("hsco.dat", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // No result was entered, so the saved table is empty: 96 bytes, all zero.
    EXPECT_EQ(bytes, std::vector<char>(96, 0));
}

TEST_F(MainWindow, ExitClickSavesAndQuitsShowingTheReleasedPicture) {
    Start();
    Click(10, Form1->Image3);
    App().RunFor(100);
    EXPECT_TRUE(App().Terminated());
    EXPECT_TRUE(ScoreFileExists());
    EXPECT_EQ(Form1->Image3->Picture().At(35, 20), Form1->EXIT1.At(35, 20));
}

// Unlike Escape and the Exit button, which both save first, a close request ends the program
// without writing the table.
TEST_F(MainWindow, CloseRequestEndsTheProgramAndWritesNothing) {
    Start();
    Backend.RequestClose(200, Form1->Handle());
    App().RunFor(300);
    EXPECT_TRUE(App().Terminated());
    EXPECT_FALSE(ScoreFileExists());
}

TEST_F(MainWindow, GameOverStopsTicksAndLeavesTheBanner) {
    Start();
    // After 39 ticks the head is at 10 + 39 = 49. The 40th would take it to 50, so it ends the
    // game and leaves the head where it was.
    App().RunFor(150 * 40); // heading right from x = 10: the 40th tick meets the wall
    EXPECT_FALSE(Form1->Timer1.Enabled());
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 49);
    // Long enough for six more ticks if the timer were still running.
    App().RunFor(1000);
    EXPECT_TRUE(BoardShowsGameOver());
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 49) << "no tick after the end";
    EXPECT_EQ(Backend.PresentCount(Form4->Handle()), 0) << "0 points ask no name";
}

TEST_F(MainWindow, ScoreReadOutCountsFoods) {
    Start();
    // Called at 100, so the food is in place before the first tick at 150.
    Backend.Call(100, [&] { FoodAhead(); });
    App().RunFor(150);
    EXPECT_EQ(Form1->Score, 4);
    EXPECT_EQ(Form1->LabelScore->Caption(), "4");
    // One food gives 4 points and shortens the interval by 2 ms, from 150 to 148.
    EXPECT_EQ(Form1->Timer1.Interval(), 148);
}

TEST_F(MainWindow, ScoresWindowKeepsTheGameRunningAndTheButtonPressed) {
    Start();
    bool scoreButtonPressed = false;
    int32_t headWhileOpen = -1;
    Click(10, Form1->ScoreImage);
    // By 1000 the ticks at 150, 300, 450, 600, 750 and 900 have run, so the head must have gone
    // from 10 to 16 behind the open window. The button is looked at now too, because it shows the
    // released picture again once the window closes.
    Backend.Call(1000, [&] {
        scoreButtonPressed = Shows(Form1->ScoreImage, Form1->SCORE2);
        headWhileOpen = Form1->SegX[Form1->Length - 1];
    });
    Key(1010, Form1, vk::Down); // the main window takes no keys meanwhile
    Key(1020, Form3, vk::Escape);
    App().RunFor(1100);
    EXPECT_TRUE(scoreButtonPressed);
    EXPECT_EQ(headWhileOpen, 10 + 6) << "six ticks while the window was up";
    EXPECT_EQ(Form1->Direction, game::kHeadingRight);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_TRUE(Shows(Form1->ScoreImage, Form1->SCORE1));
    EXPECT_FALSE(App().Terminated()) << "Escape closed the window, not the program";
}
