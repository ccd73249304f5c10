/*
 * Drives the game with scripted game-pad events and checks what each window makes of them. The
 * parameterised cases go through `PressOn`, which wraps the forms' key handlers and the pictures'
 * click handlers so that they write to one log, then presses a single button and returns the log
 * for comparison. The other tests queue pad events by time and read the snake's heading, the open
 * windows or the stored name. Events are queued before the loop runs, or from a window's
 * `OnActivate` when their times depend on its opening.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

using namespace platform;
using tanglepath::test::UiTest;

namespace {

using Log = std::vector<std::string>;

// The window that has to be in front when the button goes down; `Scores` stands for `Form3` and
// `Prompt` for `Form4`.
enum class Window { Main, About, Scores, Prompt };

class Pad : public UiTest {
protected:
    // `Control` and `Pressed` point into the forms and own nothing, so an entry is of use only
    // while those forms exist.
    struct Picture {
        Image* Control;
        const Bitmap* Pressed;
        const char* Name;
    };
    // Reads the global form pointers, so `Start` has to come first. The order of the entries fixes
    // the order of the "pressed:" lines: with A held in the About window, "pressed:About" comes
    // before "pressed:AboutOK" because About stands earlier here.
    std::vector<Picture> Pictures() {
        return {{Form1->NewGameImage, &Form1->NEW2, "New"},
                {Form1->ScoreImage, &Form1->SCORE2, "Scores"},
                {Form1->AboutImage, &Form1->ABOUT2, "About"},
                {Form1->Image3, &Form1->EXIT2, "Exit"},
                {AboutBox->Image2, &AboutBox->OK2, "AboutOK"},
                {Form3->ImageClose, &Form3->SCOK2, "ScoresOK"},
                {Form4->Image2, &Form4->ENOK2, "PromptOK"}};
    }

    // Opens `window`, presses `button` on pad 7 for 250 ms there and tells what happened, in
    // order: the keys each window's handler got, the pictures shown pressed while the button
    // was held, the clicks, the modal windows still open afterwards, and the program's end.
    Log PressOn(Window window, PadButton button) {
        Start();
        Log log;
        for (Form* form : std::vector<Form*>{Form1, AboutBox, Form3}) {
            // The capture copies the form's own handler before the assignment replaces it, so the
            // wrapper logs and then calls the real one. `Form4` is not wrapped, so the prompt's
            // cases can't contain "key:" lines.
            form->OnKeyDown = [&log, form, original = form->OnKeyDown](int key, ShiftState s) {
                log.push_back("key:" + std::to_string(key) + "@" + form->Caption());
                original(key, s);
            };
        }
        for (const Picture& p : Pictures()) {
            p.Control->OnClick = [&log, name = p.Name, original = p.Control->OnClick] {
                log.push_back(std::string("click:") + name);
                original();
            };
        }
        bool done = false;
        // Times count from the moment this runs: down at +50, pictures read at +200, up at +300,
        // open windows read at +400. A click caused by the release therefore follows the
        // "pressed:" lines, and a window it opens is already there for the last step.
        const auto press = [&, button] {
            Backend.PadDown(Now() + 50, 7, button);
            Backend.Call(Now() + 200, [&] {
                for (const Picture& p : Pictures()) {
                    if (Shows(p.Control, *p.Pressed)) {
                        log.push_back(std::string("pressed:") + p.Name);
                    }
                }
            });
            Backend.PadUp(Now() + 300, 7, button);
            Backend.Call(Now() + 400, [&] {
                for (Form* form : std::vector<Form*>{Form4, Form3, AboutBox}) {
                    if (form->Visible()) {
                        log.push_back("open:" + form->Caption());
                        form->Close();
                    }
                }
                done = true;
            });
        };
        bool pressed = false;
        // Wraps an `OnActivate` handler so that the window's own code runs first and the press is
        // queued after it. The handler may be empty, and calling an empty `std::function` throws,
        // hence the test. `pressed` lets only the first activation queue a press; a later one
        // would otherwise repeat the whole script.
        const auto once = [&pressed, press](const std::function<void()>& activate) {
            return [&pressed, press, activate] {
                if (activate) {
                    activate();
                }
                if (!pressed) {
                    pressed = true;
                    press();
                }
            };
        };
        switch (window) {
        case Window::Main:
            Backend.Call(10, press);
            break;
        case Window::About:
            AboutBox->OnActivate = once(AboutBox->OnActivate);
            Click(10, Form1->AboutImage);
            break;
        case Window::Scores:
            Form3->OnActivate = once(Form3->OnActivate);
            Click(10, Form1->ScoreImage);
            break;
        case Window::Prompt:
            Form4->OnActivate = once(Form4->OnActivate);
            // The food gives the game points, without which its end would not open the prompt. The
            // press then waits for the prompt's activation, whenever the snake reaches the wall.
            Backend.Call(100, [&] { FoodAhead(); });
            break;
        }
        App().RunUntil([&] { return done; }, 20000);
        if (App().Terminated()) {
            log.push_back(ScoreFileExists() ? "quit, saved" : "quit");
        }
        return log;
    }
};

// One row of the table: the window in front, the button pressed there and the complete log. For
// windows opened by the mouse the log begins with that opening click, since its picture is wrapped
// too.
struct Case {
    Window On;
    PadButton Button;
    Log Expected;
};

constexpr auto A = PadButton::A, B = PadButton::B, X = PadButton::X, Y = PadButton::Y,
               Back = PadButton::Back, StartButton = PadButton::Start, Up = PadButton::Up,
               Down = PadButton::Down, Left = PadButton::Left, Right = PadButton::Right;

} // namespace

class PadOnWindow : public Pad, public ::testing::WithParamInterface<Case> {};

// The About and Scores windows open by a mouse click, the prompt by a game that ends.
INSTANTIATE_TEST_SUITE_P(
    EveryButtonOnEveryWindow, PadOnWindow,
    ::testing::Values(
        Case{Window::Main, A, {}}, Case{Window::Main, B, {}},
        Case{Window::Main, X, {"pressed:About", "click:About", "open:About"}},
        Case{Window::Main, Y, {"pressed:Scores", "click:Scores", "open:Form3"}},
        Case{Window::Main, StartButton, {"pressed:New", "click:New"}},
        Case{Window::Main, Back, {"pressed:Exit", "click:Exit", "quit, saved"}},
        Case{Window::Main, Up, {"key:38@Tanglepath"}},
        Case{Window::Main, Down, {"key:40@Tanglepath"}},
        Case{Window::Main, Left, {"key:37@Tanglepath"}},
        Case{Window::Main, Right, {"key:39@Tanglepath"}},

        Case{
            Window::About, A, {"click:About", "pressed:About", "pressed:AboutOK", "click:AboutOK"}},
        Case{Window::About, B, {"click:About", "key:27@About"}},
        Case{Window::About, X, {"click:About", "pressed:About", "open:About"}},
        Case{Window::About, Y, {"click:About", "pressed:About", "open:About"}},
        Case{Window::About, StartButton, {"click:About", "pressed:About", "open:About"}},
        Case{Window::About, Back, {"click:About", "pressed:About", "open:About"}},
        Case{Window::About, Up, {"click:About", "key:38@About", "pressed:About", "open:About"}},
        Case{Window::About, Right, {"click:About", "key:39@About", "pressed:About", "open:About"}},

        Case{Window::Scores,
             A,
             {"click:Scores", "pressed:Scores", "pressed:ScoresOK", "click:ScoresOK"}},
        Case{Window::Scores, B, {"click:Scores", "key:27@Form3"}},
        Case{Window::Scores, X, {"click:Scores", "pressed:Scores", "open:Form3"}},
        Case{Window::Scores, Y, {"click:Scores", "pressed:Scores", "open:Form3"}},
        Case{Window::Scores, StartButton, {"click:Scores", "pressed:Scores", "open:Form3"}},
        Case{Window::Scores, Back, {"click:Scores", "pressed:Scores", "open:Form3"}},
        Case{
            Window::Scores, Down, {"click:Scores", "key:40@Form3", "pressed:Scores", "open:Form3"}},
        Case{
            Window::Scores, Left, {"click:Scores", "key:37@Form3", "pressed:Scores", "open:Form3"}},

        Case{Window::Prompt, A, {"pressed:PromptOK", "click:PromptOK"}},
        Case{Window::Prompt, B, {"open:Form4"}}, Case{Window::Prompt, X, {"open:Form4"}},
        Case{Window::Prompt, Y, {"open:Form4"}}, Case{Window::Prompt, StartButton, {"open:Form4"}},
        Case{Window::Prompt, Back, {"open:Form4"}}));

// The whole log is compared, so an additional key, click or open window fails the case just as a
// lacking one does.
TEST_P(PadOnWindow, DoesWhatItsWindowBindsItToAndNothingElse) {
    EXPECT_EQ(PressOn(GetParam().On, GetParam().Button), GetParam().Expected);
}

// The head starts in column 10 and has made four steps by 600 ms, hence 14. The restart comes with
// the release at 700 and the run stops at 710, before the new game's first tick, so the head must
// be back at 10.
TEST_F(Pad, StartRestartsTheGameAndXOpensAboutAsTheirClicksDo) {
    Start();
    App().RunFor(600);
    ASSERT_EQ(Form1->SegX[Form1->Length - 1], 14);
    Backend.PadDown(610, 1, PadButton::Start);
    Backend.PadUp(700, 1, PadButton::Start);
    App().RunFor(110);
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 10) << "a new game";
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));

    bool aboutOpen = false;
    Backend.PadDown(Now() + 10, 1, PadButton::X);
    Backend.PadUp(Now() + 20, 1, PadButton::X);
    Backend.Call(Now() + 200, [&] { aboutOpen = AboutBox->Visible() && AboutBox->IsActive(); });
    Backend.PadDown(Now() + 210, 2, PadButton::B); // another pad closes it
    App().RunFor(300);
    EXPECT_TRUE(aboutOpen);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(App().Terminated()) << "B never reached the main window";
    EXPECT_TRUE(Shows(Form1->AboutImage, Form1->ABOUT1));
}

// All motions fall within 71 ms, before the first tick, so the recorded headings change through
// the stick alone. Each one is noted 1 ms after its motion.
TEST_F(Pad, TheStickSteersByTheArrowKeysRules) {
    Start();
    std::vector<int32_t> directions;
    const auto note = [&] { directions.push_back(Form1->Direction); };
    Backend.PadMotion(10, 1, PadAxis::LeftX, -32767); // left: refused right after a new game
    Backend.Call(11, note);
    Backend.PadMotion(20, 1, PadAxis::LeftX, 0);
    Backend.PadMotion(30, 1, PadAxis::LeftY, 30000); // down
    Backend.Call(31, note);
    // 12000 is too little to press down and too much to release it. Down therefore still counts as
    // held at 60 ms, and the second 30000 gives no new key: the heading stays right instead of
    // turning down again.
    Backend.PadMotion(40, 1, PadAxis::LeftY, 12000); // between the thresholds
    Backend.PadMotion(50, 1, PadAxis::LeftX, 25000); // right
    Backend.Call(51, note);
    Backend.PadMotion(60, 1, PadAxis::LeftY, 30000); // down again, never back: nothing new
    Backend.Call(61, note);
    Backend.PadMotion(70, 1, PadAxis::LeftY, -30000); // up
    Backend.Call(71, note);
    App().RunFor(100);
    EXPECT_EQ(directions,
              (std::vector<int32_t>{game::kHeadingRight, game::kHeadingDown, game::kHeadingRight,
                                    game::kHeadingRight, game::kHeadingUp}));
}

class PadInTheNameBox : public Pad, public ::testing::WithParamInterface<bool> {};

// The same edits by the keyboard's arrows and by the D-pad give the same name.
INSTANTIATE_TEST_SUITE_P(ByKeyboardAndByPad, PadInTheNameBox, ::testing::Bool());

// The default name "Kettlebug" starts out selected. Right drops the selection and leaves the caret
// at the end, position 9, and two Lefts move it to 7, between "Kettleb" and "ug". The typed Z
// makes "KettlebZug", exactly the ten characters a name can have. Had the selection survived, Z
// would have replaced the name.
TEST_P(PadInTheNameBox, TheDpadIsTheArrowKeyThere) {
    const bool byPad = GetParam();
    Start();
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        const int64_t t = Now();
        if (byPad) {
            Backend.PadDown(t + 10, 1, PadButton::Right);
            Backend.PadDown(t + 20, 1, PadButton::Left);
            Backend.PadDown(t + 30, 1, PadButton::Left);
        } else {
            Key(t + 10, Form4, vk::Right);
            Key(t + 20, Form4, vk::Left);
            Key(t + 30, Form4, vk::Left);
        }
        Backend.Type(t + 40, Form4->Handle(), "Z");
        // A confirms the prompt in both variants, so only the three arrow steps differ between
        // them.
        Backend.PadDown(t + 50, 1, PadButton::A);
        Backend.PadUp(t + 60, 1, PadButton::A);
    };
    Backend.Call(100, [&] { FoodAhead(); });
    App().RunUntil([&] { return Form1->HiScores[0].Points == 4; }, 20000);
    EXPECT_EQ(scores::NameBytes(Form1->HiScores[0]), "KettlebZug");
}
