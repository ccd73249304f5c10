// A guard for SDL 2.26's Wayland keyboard. When a new keymap arrives (a new keyboard, such as
// a virtual one, appears), SDL forgets the active layout until the compositor's next
// modifiers event, and a key that comes first is looked up in layout "none" (~0u), on which
// libxkbcommon reads outside the key's layouts and the process dies. The executable's own
// definition of the lookup comes before the library's for SDL, which Debian links against
// libxkbcommon, so the layout is mended here: a keymap starts in its first layout until the
// compositor says otherwise. An SDL that loads the library itself (dlopen) would bypass this;
// the platform tests check that SDL links it and that the process finds this definition first.

#include <xkbcommon/xkbcommon.h>

#include <dlfcn.h>

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** symsOut) {
    using Lookup = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                           const xkb_keysym_t**);
    static const auto real =
        reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
    constexpr xkb_layout_index_t kNoLayout = XKB_LAYOUT_INVALID;
    if (real == nullptr || keymap == nullptr) {
        *symsOut = nullptr;
        return 0;
    }
    return real(keymap, key, layout == kNoLayout ? 0 : layout, level, symsOut);
}
