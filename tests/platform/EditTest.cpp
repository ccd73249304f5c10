/*
 * Drives a single-line edit box through a headless window: each test queues key, text or mouse
 * events, lets the application loop consume them, then compares the resulting text. The rig starts
 * with nine selected characters in a box limited to ten, so one character of room remains once the
 * selection is dropped. Stamps grow by ten per queued key or text, which fixes the order in which
 * they arrive.
 */
#include "Fixture.h"

#include "platform/Edit.h"

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

namespace {

struct EditRig : Headless {
    LoggingForm* Form = App.CreateForm<LoggingForm>("Edit", 200, 60);
    Edit* Box = Form->Create<Edit>(nullptr, Rect{20, 20, 130, 20});
    int64_t T = 0;

    EditRig() {
        Box->MaxLength = 10;
        Box->Font = {11, true, Rgb(255, 0, 0)};
        // Lets through everything below U+0100, control characters included, so a control
        // character that is dropped was refused by the box and not by this filter.
        Box->AcceptChar = [](char32_t c) { return c < 0x100 || c == U'€'; };
        Box->SetText("Kettlebug");
        Form->Show();
        Box->SetFocus();
    }
    void Key(int key, ShiftState shift = {}) { Backend.Key(T += 10, Form->Handle(), key, shift); }
    void Type(const std::string& text) { Backend.Type(T += 10, Form->Handle(), text); }
    // Queued input has no effect until this drains the queue; the second argument bounds the wait.
    std::string Run() {
        App.RunUntil([&] { return !Backend.Pending(); }, 10000);
        return Box->Text();
    }
};

} // namespace

TEST(Edit, FocusSelectsAllSoTypingReplaces) {
    EditRig rig;
    // Nine is the length of "Kettlebug"; the selection is there as soon as SetFocus returns,
    // before the loop has run.
    EXPECT_EQ(rig.Box->SelLength(), 9);
    rig.Type("Ann");
    EXPECT_EQ(rig.Run(), "Ann");
    EXPECT_TRUE(rig.Backend.TextInputEnabled());
}

TEST(Edit, Editing) {
    struct Case {
        const char* Name;
        std::function<void(EditRig&)> Script;
        std::string Expected;
    };
    const Case cases[] = {
        {"end then backspace", [](EditRig& r) { r.Key(vk::End), r.Key(vk::Back); }, "Kettlebu"},
        {"home then delete", [](EditRig& r) { r.Key(vk::Home), r.Key(vk::Delete); }, "ettlebug"},
        {"left collapses the selection to its start",
         [](EditRig& r) { r.Key(vk::Left), r.Type("X"); }, "XKettlebug"},
        {"the 11th character is refused",
         [](EditRig& r) { r.Key(vk::End), r.Type("a"), r.Type("b"); }, "Kettlebuga"},
        {"typing more than fits keeps what fits",
         [](EditRig& r) { r.Type("Bartholomew the Great"); }, "Bartholome"},
        {"characters the box refuses are dropped", [](EditRig& r) { r.Type("Zoë€中x"); }, "Zoë€x"},
        {"ten wide letters", [](EditRig& r) { r.Type("WWWWWWWWWWWW"); }, "WWWWWWWWWW"},
        {"shift+home selects back to the start",
         [](EditRig& r) {
             // End puts the caret at 9 and Left at 8, so shift+Home selects "Kettlebu" and Z
             // replaces it, leaving "Zg".
             r.Key(vk::End), r.Key(vk::Left), r.Key(vk::Home, {true, false, false}), r.Type("Z");
         },
         "Zg"},
        {"paste takes the first line, truncated",
         [](EditRig& r) {
             r.Backend.Clipboard = "Marguerite Yourcenar\nsecond line";
             r.Key('V', {false, true, false});
         },
         "Marguerite"},
        {"ctrl+a then typing",
         [](EditRig& r) {
             r.Key(vk::End), r.Key('A', {false, true, false}), r.Type("Q");
         },
         "Q"},
        {"control characters never enter by typing",
         [](EditRig& r) {
             // The literal is split because a hex escape takes as many hex digits as follow:
             // "\x7fB" would be read as one longer escape.
             r.Type("A\x7f"
                    "B\t"
                    "C\u0085"
                    "D\u009f"
                    "E\x01");
         },
         "ABCDE"},
        {"nor by paste, whatever the box itself takes",
         [](EditRig& r) {
             // With no filter set, what is dropped from the paste is dropped by the box's own
             // rule.
             r.Box->AcceptChar = nullptr;
             r.Backend.Clipboard = "Ann\x7f"
                                   "Bo\u0080\u009b!";
             r.Key('V', {false, true, false});
         },
         "AnnBo!"},
        {"escape and return do nothing", [](EditRig& r) { r.Key(vk::Escape), r.Key(vk::Return); },
         "Kettlebug"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new rig for each case restores the text, the full selection and the clock.
        EditRig rig;
        c.Script(rig);
        EXPECT_EQ(rig.Run(), c.Expected);
    }
}

TEST(Edit, ClickPlacesTheCaret) {
    EditRig rig;
    // Two pixels inside the box's left edge at 20, so the caret lands before the K. Type stamps
    // its text 10, like the press and ahead of the release; the expected result needs the press
    // handled first and enough to drop the selection.
    rig.Backend.Press(10, rig.Form->Handle(), MouseButton::Left, 20 + 2, 30);
    rig.Backend.Release(20, rig.Form->Handle(), MouseButton::Left, 20 + 2, 30);
    rig.Type("A");
    EXPECT_EQ(rig.Run(), "AKettlebug");
}

TEST(Edit, NoBoxTakesAControlCharacter) {
    EditRig rig;
    rig.Box->AcceptChar = nullptr;
    struct Case {
        char32_t First;
        char32_t Last;
        bool Taken;
    };
    const Case cases[] = {
        {0x00, 0x1F, false},         {0x20, 0x7E, true},      {0x7F, 0x9F, false},
        {0xA0, 0xD7FF, true},        {0xD800, 0xDFFF, false}, {0xE000, 0x10FFFF, true},
        {0x110000, 0x110000, false},
    };
    for (const Case& c : cases) {
        // Tries both ends and the middle of each range. The cast is needed because char32_t
        // arithmetic yields a wider-ranked integer type, and a braced list must have one element
        // type.
        for (char32_t cp : {c.First, c.Last, char32_t(c.First + (c.Last - c.First) / 2)}) {
            EXPECT_EQ(rig.Box->Accepts(cp), c.Taken) << "U+" << std::hex << int(cp);
        }
    }
}
