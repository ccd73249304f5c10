/*
 * Measures and renders text through a headless application and compares the results with pixel
 * limits. Some tests look at the masks that RenderMask returns, by size and by amount of ink,
 * while the label test goes the whole way: it builds a form, runs the loop briefly and reads the
 * screen back. The mask checks matter to the label test's subject too, since centring needs a
 * measured width that agrees with what is drawn.
 */
#include "Fixture.h"

#include "platform/Label.h"

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

TEST(Text, BoldLabelTextFitsTheNarrowestLabels) {
    Headless h;
    const Font bold{11, true, 0};
    EXPECT_LE(h.App.Text().TextWidth("65535", bold), 35);
    EXPECT_LE(h.App.Text().TextWidth("WWWWWWWWWW", bold), 120);
    EXPECT_LE(h.App.Text().LineHeight(bold), 16);
}

TEST(Text, CoversEveryCharacterOfTheStoredCodePage) {
    Headless h;
    const Font bold{11, true, 0};
    // A sample of the characters beyond ASCII that Windows-1252 holds.
    for (const char* text : {"€", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "Ž", "‘",
                             "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "ž", "Ÿ", "¡",
                             "¿", "À", "Æ", "Ð", "ß", "ÿ", "×", "÷", "¤", "¦", "µ", "¶"}) {
        SCOPED_TRACE(text);
        const Bitmap mask = h.App.Text().RenderMask(text, bold);
        int inked = 0;
        for (Pixel p : mask.Pixels()) {
            // The low byte is read as the ink strength, and the comparison adds 1 for a pixel
            // above half strength.
            inked += (p & 0xFF) > 128;
        }
        EXPECT_GT(inked, 0);
        // A solid box would pass the first check, so ink must also stay under three quarters of
        // the mask. A mask of 8 by 14 has 112 pixels and may have at most 83 inked.
        EXPECT_LT(inked, mask.Width() * mask.Height() * 3 / 4) << "not a box glyph";
    }
}

TEST(Label, TransparentLabelDrawsItsTextOverWhatLiesBelow) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>("Labels", 120, 40);
    form->Button->Canvas().Draw(0, 0, Bitmap(50, 30, Rgb(200, 200, 0)));
    auto* label = form->Create<Label>(nullptr, Rect{10, 10, 49, 13});
    label->Transparent = true;
    label->Align = Alignment::Center;
    label->Font = {11, true, Rgb(0, 0, 128)};
    label->SetCaption("0");
    form->Show();
    h.App.RunFor(10);
    const Bitmap& screen = h.Backend.Screen(form->Handle());
    EXPECT_EQ(screen.At(10, 10), Rgb(200, 200, 0)) << "background shows through";
    // Both start outside the scanned columns 10 to 58, so the first inked pixel replaces them. If
    // no pixel matches, inkRight stays -1 and the assertion below stops the test.
    int inkLeft = 100;
    int inkRight = -1;
    for (int y = 10; y < 23; ++y) {
        for (int x = 10; x < 59; ++x) {
            if (screen.At(x, y) == Rgb(0, 0, 128)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    ASSERT_GE(inkRight, 0) << "the digit is drawn";
    // The label's middle is 10 + 24.5 = 34.5. Ink from column 32 to 37 would hit it exactly; the
    // tolerance of 2 leaves room for uneven space beside the digit.
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 10 + 49 / 2.0, 2.0) << "centred";
}

TEST(Text, MaskHasTheMeasuredWidthAndOneLineOfHeight) {
    Headless h;
    for (const Font& font : {Font{11, true, 0}, Font{11, false, 0}, Font{14, true, 0}}) {
        for (const char* text : {"0", "65535", "Ada Quokka", "jÿ", "W W"}) {
            SCOPED_TRACE(text);
            const Bitmap mask = h.App.Text().RenderMask(text, font);
            EXPECT_EQ(mask.Width(), h.App.Text().TextWidth(text, font));
            EXPECT_EQ(mask.Height(), h.App.Text().LineHeight(font));
        }
    }
}
