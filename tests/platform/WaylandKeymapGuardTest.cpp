// The guard every Linux program carries for SDL's Wayland keyboard (SdlWaylandKeys.cpp).
#include <xkbcommon/xkbcommon.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The libraries a loaded object names in its own dynamic section.
std::vector<std::string> NeededBy(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return {};
    }
    const char* strings = nullptr;
    std::vector<ElfW(Xword)> offsets;
    for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB) {
            strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
        } else if (entry->d_tag == DT_NEEDED) {
            offsets.push_back(entry->d_un.d_val);
        }
    }
    std::vector<std::string> names;
    for (ElfW(Xword) offset : offsets) {
        names.emplace_back(strings + offset);
    }
    dlclose(handle);
    return names;
}

} // namespace

// The guard works only for an SDL that links libxkbcommon itself: one that opened it at run
// time (SDL's "wayland-shared" build) would look the function up in the library's own handle.
TEST(WaylandKeymapGuard, SdlLinksLibxkbcommonItself) {
    const std::vector<std::string> needed = NeededBy("libSDL2-2.0.so.0");
    ASSERT_FALSE(needed.empty()) << "SDL is loaded and its dynamic section readable";
    bool links = false;
    for (const std::string& name : needed) {
        links = links || name.rfind("libxkbcommon.so", 0) == 0;
    }
    EXPECT_TRUE(links);
}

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
