/*
 * Implements the main window, which is at once a platform form, the snake game and the host that
 * game calls back. Keys, picture clicks and timer ticks come in as events and go to the game or
 * open a dialog; the game answers through the host methods at the end, which set the timer, the
 * score label and the board picture. The high-score table is read while the window is being built
 * and written on quitting.
 */
#include "ui/Unit1.h"

#include "platform/Application.h"
#include "render/BoardDrawing.h"
#include "scores/Cp1252.h"
#include "ui/Bind.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <ctime>

using platform::MouseButton;
using platform::ShiftState;
using render::PictureId;

TForm1* Form1 = nullptr;

// A plain function pointer, so a replacement must be a function or a lambda that captures nothing.
int64_t (*TForm1::WallClock)() = [] { return static_cast<int64_t>(std::time(nullptr)); };

// Has to be set before the form is created, because the constructor already reads the table from
// it.
scores::ScoreFileLocation TForm1::ScoreFile;

namespace {

constexpr platform::Pixel kNavy = platform::Rgb(0x00, 0x00, 0x80);

} // namespace

// SnakeGame receives its host while TForm1's own members are not yet constructed, so its
// constructor may keep the reference but must not call the host methods that use them.
TForm1::TForm1(platform::Application& app)
    : Form(app, "Tanglepath", 600, 450), SnakeGame(static_cast<game::GameHost&>(*this)) {
    // The rest of the window layout: settings, the pictures it carries, the handlers.
    Font = {11, false, 0};
    Panel1->Color = kNavy;
    Panel1->BevelOuter = platform::Bevel::Raised;
    Panel1->BevelInner = platform::Bevel::Lowered;
    // The background picture lies under the other controls; in front, it would cover them.
    SendToBack(Image5);
    Image5->SetPicture(platform::Bitmap::LoadFromResourceName("FORM1_BACKGROUND"));
    Image2->SetPicture(platform::Bitmap::LoadFromResourceName("FORM1_SCORECAPTION"));
    // The stone frame and what is printed on it move the borderless window when dragged.
    Image5->MovesWindow = true;
    Image2->MovesWindow = true;
    LabelScore->MovesWindow = true;
    LabelScore->Font = {11, true, kNavy};
    LabelScore->Align = platform::Alignment::Center;
    LabelScore->Transparent = true;
    LabelScore->Announced = "Score ";
    LabelScore->SetCaption("0");
    NewGameImage->SetPicture(platform::Bitmap::LoadFromResourceName("NEW1"));
    ScoreImage->SetPicture(platform::Bitmap::LoadFromResourceName("SCORE1"));
    AboutImage->SetPicture(platform::Bitmap::LoadFromResourceName("ABOUT1"));
    Image3->SetPicture(platform::Bitmap::LoadFromResourceName("EXIT1"));
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnKeyDown = [this](int key, ShiftState shift) { FormKeyDown(key, shift); };
    ui::BindImage(NewGameImage, this, &TForm1::NewGameMDown, &TForm1::NewGameMUp,
                  &TForm1::NewImageClick);
    ui::BindImage(ScoreImage, this, &TForm1::ScoreImMDown, &TForm1::ScoreImNUp,
                  &TForm1::ScoreImClick);
    ui::BindImage(AboutImage, this, &TForm1::AboutMDown, &TForm1::AboutMUp, &TForm1::AboutClick);
    ui::BindImage(Image3, this, &TForm1::PButton1MDown, &TForm1::PButton1MUp,
                  &TForm1::PButton1Click);
    // A pad's buttons as clicks on the pictures they stand for.
    BindPad(platform::PadButton::Start, NewGameImage);
    // Image3 is the Exit picture, so Back saves the table and ends the program just as Escape
    // does.
    BindPad(platform::PadButton::Back, Image3);
    BindPad(platform::PadButton::X, AboutImage);
    BindPad(platform::PadButton::Y, ScoreImage);

    // The rest pictures of the four buttons are loaded a second time here: above they dress the
    // controls at first, here they are found by id when a button is redrawn.
    pictures_.Load(PictureId::HEAD, HEAD);
    pictures_.Load(PictureId::BODY, BODY);
    pictures_.Load(PictureId::HUNDRED, HUNDRED);
    pictures_.Load(PictureId::GAMEOVER, GAMEOVER);
    pictures_.Load(PictureId::RPRIZE, RPRIZE);
    pictures_.Load(PictureId::NEW1, NEW1);
    pictures_.Load(PictureId::NEW2, NEW2);
    pictures_.Load(PictureId::SCORE1, SCORE1);
    pictures_.Load(PictureId::SCORE2, SCORE2);
    pictures_.Load(PictureId::ABOUT1, ABOUT1);
    pictures_.Load(PictureId::ABOUT2, ABOUT2);
    pictures_.Load(PictureId::EXIT1, EXIT1);
    pictures_.Load(PictureId::EXIT2, EXIT2);
    pictures_.Load(PictureId::BSNAKE, BSNAKE);

    // Comes after the loads, because PictureBook::Get throws for a picture that is not loaded, and
    // any drawing a new game asks for needs them.
    Form1Create();
}

void TForm1::Form1Create() {
    NewGame();
    LoadHiScores();
}

// Escape never reaches the game; every other key does, and Steer decides what it means.
void TForm1::FormKeyDown(int key, ShiftState) {
    if (key == platform::vk::Escape) {
        Quit();
    } else {
        Steer(key);
    }
}

// Shared by Escape and the Exit picture. The save comes first, so one that throws skips the
// Terminate call.
void TForm1::Quit() {
    SaveHiScores();
    App().Terminate();
}

// Press and release only change the button's picture; the action waits for the click handler. The
// Scores, About and Exit groups work the same way.
void TForm1::NewGameMDown(MouseButton, ShiftState, int, int) {
    newButton_.MouseDown();
}
void TForm1::NewGameMUp(MouseButton, ShiftState, int, int) {
    newButton_.MouseUp();
}
void TForm1::NewImageClick() {
    NewGame();
}

void TForm1::ScoreImMDown(MouseButton, ShiftState, int, int) {
    scoreButton_.MouseDown();
}
void TForm1::ScoreImNUp(MouseButton, ShiftState, int, int) {
    scoreButton_.MouseUp();
}
void TForm1::ScoreImClick() {
    Form3->ShowModal();
}

void TForm1::AboutMDown(MouseButton, ShiftState, int, int) {
    aboutButton_.MouseDown();
}
void TForm1::AboutMUp(MouseButton, ShiftState, int, int) {
    aboutButton_.MouseUp();
}
void TForm1::AboutClick() {
    AboutBox->ShowModal();
}

void TForm1::PButton1MDown(MouseButton, ShiftState, int, int) {
    exitButton_.MouseDown();
}
void TForm1::PButton1MUp(MouseButton, ShiftState, int, int) {
    exitButton_.MouseUp();
}
void TForm1::PButton1Click() {
    Quit();
}

void TForm1::LoadHiScores() {
    scores::LoadHiScores(HiScores, ScoreFile.Path.c_str());
}
void TForm1::SaveHiScores() {
    // A folder that cannot be made shows as the save's own failure, with its message.
    if (ScoreFile.CreateFolder) {
        scores::CreateFolderFor(ScoreFile.Path);
    }
    scores::SaveHiScores(HiScores, ScoreFile.Path.c_str());
}

void TForm1::InsertScore(const std::string& name, int32_t score) {
    // The name box takes only characters the code page holds, so the conversion succeeds.
    scores::InsertScore(HiScores, scores::Utf8ToCp1252(name).value_or(std::string()), score);
}

void TForm1::RecordScore() {
    // The comparison is strict: with 120 points at index 7, a score of 120 opens no prompt and 121
    // does.
    if (static_cast<int32_t>(HiScores[7].Points) < Score) {
        Form4->ShowModal();
    }
    // ShowModal returns only when the prompt has closed, so this reads the name as the player left
    // it. The call is made whether or not the prompt opened.
    InsertScore(Form4->Edit1->Text(), Score);
}

// From here on come the methods through which the game reaches the window's timer, label, board
// and clock.
int32_t TForm1::TimerInterval() const {
    return Timer1.Interval();
}
void TForm1::SetTimerInterval(int32_t milliseconds) {
    Timer1.SetInterval(milliseconds);
}
bool TForm1::TimerEnabled() const {
    return Timer1.Enabled();
}
void TForm1::SetTimerEnabled(bool enabled) {
    Timer1.SetEnabled(enabled);
}
void TForm1::ShowScore(const std::string& text) {
    LabelScore->SetCaption(text);
}
void TForm1::DrawBoardBackground() {
    render::DrawFrameBackground(board_);
}
void TForm1::DrawBoardSprites() {
    render::DrawFrameSprites(board_, *this);
}
void TForm1::DrawGameOver() {
    render::DrawGameOver(board_);
    // Takes the score from the label, so ShowScore must have put the final score there first.
    App().Announce("Game over. Score " + LabelScore->Caption());
}
int64_t TForm1::WallClockSeconds() const {
    return WallClock();
}
