// A guard for SDL 2.26's Wayland keyboard. When a new keymap arrives (a new keyboard, such as
// a virtual one, appears), SDL forgets the active layout until the compositor's next
// modifiers event, and a key that comes first is looked up in layout "none" (~0u), on which
// libxkbcommon reads outside the key's layouts and the process dies. The executable's own
// definition of the lookup comes before the library's for SDL, so the layout is mended here:
// a keymap starts in its first layout until the compositor says otherwise.

#include <dlfcn.h>

#include <cstdint>

struct xkb_keymap;

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, uint32_t key, uint32_t layout,
                                                uint32_t level, const uint32_t** symsOut) {
    using Lookup = int (*)(xkb_keymap*, uint32_t, uint32_t, uint32_t, const uint32_t**);
    static const auto real =
        reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
    constexpr uint32_t kNoLayout = 0xFFFFFFFFu;
    if (real == nullptr || keymap == nullptr) {
        *symsOut = nullptr;
        return 0;
    }
    return real(keymap, key, layout == kNoLayout ? 0 : layout, level, symsOut);
}
