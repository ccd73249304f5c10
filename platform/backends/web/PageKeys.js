// The browser's keys as the layer's virtual-key codes, named as platform/Events.h names them,
// and the keys whose default the page must stop. Compiled into tanglepath.js ahead of
// WebPage.js (--pre-js).

var TanglepathKeys = (() => {
    // platform::vk, letters and digits aside ('0'..'9' and 'A'..'Z' are their ASCII codes).
    const vk = {
        Back: 8, Tab: 9, Return: 13, Shift: 16, Control: 17, Alt: 18, Pause: 19, CapsLock: 20,
        Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, Left: 37, Up: 38,
        Right: 39, Down: 40, Insert: 45, Delete: 46, Numpad0: 96, NumpadMultiply: 106,
        NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110, NumpadDivide: 111, F1: 112,
        Semicolon: 186, Equals: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
        Backquote: 192, LeftBracket: 219, Backslash: 220, RightBracket: 221, Quote: 222,
    };
    const letter = (c) => c.toUpperCase().charCodeAt(0);

    // By KeyboardEvent.key: what the key does, whatever the layout.
    const named = {
        Backspace: vk.Back, Tab: vk.Tab, Enter: vk.Return, Escape: vk.Escape, " ": vk.Space,
        PageUp: vk.PageUp, PageDown: vk.PageDown, End: vk.End, Home: vk.Home,
        ArrowLeft: vk.Left, ArrowUp: vk.Up, ArrowRight: vk.Right, ArrowDown: vk.Down,
        Insert: vk.Insert, Delete: vk.Delete, Shift: vk.Shift, Control: vk.Control, Alt: vk.Alt,
        Pause: vk.Pause, CapsLock: vk.CapsLock,
    };
    // By KeyboardEvent.code: where the key is, as on a US layout.
    const punctuation = {
        Semicolon: vk.Semicolon, Equal: vk.Equals, Comma: vk.Comma, Minus: vk.Minus,
        Period: vk.Period, Slash: vk.Slash, Backquote: vk.Backquote,
        BracketLeft: vk.LeftBracket, Backslash: vk.Backslash, BracketRight: vk.RightBracket,
        Quote: vk.Quote,
    };
    // Keypad keys with Num Lock off arrive as the navigation keys printed on them.
    const keypad = {
        NumpadMultiply: vk.NumpadMultiply, NumpadAdd: vk.NumpadAdd,
        NumpadSubtract: vk.NumpadSubtract, NumpadDecimal: vk.NumpadDecimal,
        NumpadDivide: vk.NumpadDivide,
    };

    // The virtual-key code of a key (its KeyboardEvent key and code), or 0 for keys the
    // windows have no use for.
    function virtualKey(key, code) {
        if (key.length === 1 && /[a-z]/i.test(key)) {
            return letter(key);
        }
        if (/^Digit[0-9]$/.test(code)) {
            return letter("0") + Number(code[5]);
        }
        if (/^Numpad[0-9]$/.test(code) && /^[0-9]$/.test(key)) {
            return vk.Numpad0 + Number(key);
        }
        if (/^F([1-9]|1[0-2])$/.test(key)) {
            return vk.F1 + Number(key.slice(1)) - 1;
        }
        if (key in named) {
            return named[key];
        }
        if (code in keypad && key.length === 1) {
            return keypad[code];
        }
        return punctuation[code] || 0;
    }

    // Keys the page would otherwise act on: scrolling, focus moves, going back.
    const pageKeys = new Set([vk.Back, vk.Tab, vk.Return, vk.Escape, vk.Space, vk.PageUp,
                              vk.PageDown, vk.End, vk.Home, vk.Left, vk.Up, vk.Right, vk.Down,
                              vk.Delete]);
    // Ctrl+V in a text box: the paste event brings the text, then this key.
    const paste = letter("V");

    return {vk, virtualKey, pageKeys, paste};
})();
