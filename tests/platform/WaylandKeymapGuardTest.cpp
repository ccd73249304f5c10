// The guard every Linux program carries for SDL's Wayland keyboard (SdlWaylandKeys.cpp).
#include <xkbcommon/xkbcommon.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

// SDL, linked against libxkbcommon, reaches the lookup through the process's global scope:
// the program's exported definition must be the one found there, ahead of the library's.
TEST(WaylandKeymapGuard, IsTheLookupTheProcessFindsFirst) {
    void* found = dlsym(RTLD_DEFAULT, "xkb_keymap_key_get_syms_by_level");
    EXPECT_EQ(found, reinterpret_cast<void*>(&xkb_keymap_key_get_syms_by_level));
    void* library = dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level");
    EXPECT_NE(library, nullptr) << "libxkbcommon is loaded, behind the guard";
    EXPECT_NE(library, found);
}

TEST(WaylandKeymapGuard, ALookupInNoLayoutIsOneInTheFirst) {
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref);
    ASSERT_NE(context, nullptr);
    const xkb_rule_names names{"evdev", "pc105", "us,de", "", ""};
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    ASSERT_NE(keymap, nullptr) << "the keyboard descriptions of xkb-data";
    constexpr xkb_keycode_t kY = 21 + 8; // evdev KEY_Y: 'y' in "us", 'z' in "de"
    const xkb_keysym_t* none = nullptr;
    const xkb_keysym_t* first = nullptr;
    ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap.get(), kY, XKB_LAYOUT_INVALID, 0, &none), 1);
    ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap.get(), kY, 0, 0, &first), 1);
    EXPECT_EQ(none[0], XKB_KEY_y);
    EXPECT_EQ(first[0], XKB_KEY_y);
}
