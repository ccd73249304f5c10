// Every key the page maps, against the virtual-key codes the handlers expect, as the SDL
// backend's table is tested; and the page's names for the codes against platform/Events.h.
"use strict";
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");
const vm = require("node:vm");

const root = path.join(__dirname, "..", "..");
const source = fs.readFileSync(path.join(root, "platform/backends/web/PageKeys.js"), "utf8");
const keys = vm.runInNewContext(source + "\nTanglepathKeys;");

test("every mapped key gives its virtual-key code", () => {
    // [KeyboardEvent.key, KeyboardEvent.code, expected]
    const cases = [
        ["a", "KeyA", 65], ["Z", "KeyZ", 90], ["q", "KeyA", 81], // the layout's letter counts
        ["0", "Digit0", 48], ["9", "Digit9", 57], ["!", "Digit1", 49], ["à", "Digit0", 48],
        ["F1", "F1", 112], ["F5", "F5", 116], ["F12", "F12", 123],
        ["Backspace", "Backspace", 8], ["Tab", "Tab", 9], ["Enter", "Enter", 13],
        ["Enter", "NumpadEnter", 13], ["Escape", "Escape", 27], [" ", "Space", 32],
        ["PageUp", "PageUp", 33], ["PageDown", "PageDown", 34], ["End", "End", 35],
        ["Home", "Home", 36], ["ArrowLeft", "ArrowLeft", 37], ["ArrowUp", "ArrowUp", 38],
        ["ArrowRight", "ArrowRight", 39], ["ArrowDown", "ArrowDown", 40],
        ["Insert", "Insert", 45], ["Delete", "Delete", 46],
        ["Shift", "ShiftLeft", 16], ["Shift", "ShiftRight", 16], ["Control", "ControlLeft", 17],
        ["Control", "ControlRight", 17], ["Alt", "AltLeft", 18], ["Pause", "Pause", 19],
        ["CapsLock", "CapsLock", 20],
        [";", "Semicolon", 186], ["=", "Equal", 187], [",", "Comma", 188], ["-", "Minus", 189],
        [".", "Period", 190], ["/", "Slash", 191], ["`", "Backquote", 192],
        ["[", "BracketLeft", 219], ["\\", "Backslash", 220], ["]", "BracketRight", 221],
        ["'", "Quote", 222], ["ö", "Semicolon", 186], // a German layout's key there
        ["Dead", "BracketLeft", 219], // a dead key keeps its place's code, as on Windows
        // The keypad with Num Lock on: digits and its operators.
        ["0", "Numpad0", 96], ["5", "Numpad5", 101], ["9", "Numpad9", 105],
        ["*", "NumpadMultiply", 106], ["+", "NumpadAdd", 107], ["-", "NumpadSubtract", 109],
        [".", "NumpadDecimal", 110], [",", "NumpadDecimal", 110], ["/", "NumpadDivide", 111],
        // With Num Lock off, the navigation keys printed on them.
        ["ArrowLeft", "Numpad4", 37], ["Home", "Numpad7", 36], ["Delete", "NumpadDecimal", 46],
        ["Insert", "Numpad0", 45],
        // Keys the windows have no use for.
        ["F13", "F13", 0], ["Meta", "MetaLeft", 0], ["ContextMenu", "ContextMenu", 0],
        ["NumLock", "NumLock", 0], ["Dead", "IntlBackslash", 0], ["AudioVolumeUp", "", 0],
        ["Unidentified", "", 0], ["é", "", 0],
    ];
    for (const [key, code, expected] of cases) {
        assert.strictEqual(keys.virtualKey(key, code), expected, `${key} / ${code}`);
    }
});

test("the page's names are the layer's codes", () => {
    const header = fs.readFileSync(path.join(root, "platform/Events.h"), "utf8");
    const block = header.slice(header.indexOf("namespace vk {"), header.indexOf("} // namespace vk"));
    const layer = {};
    for (const [, name, value] of block.matchAll(/constexpr int (\w+) = (\d+);/g)) {
        layer[name] = Number(value);
    }
    assert.deepStrictEqual({...keys.vk}, layer);
});

test("the keys whose default the page stops, and the paste key", () => {
    const stopped = [8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 46];
    assert.deepStrictEqual([...keys.pageKeys].sort((a, b) => a - b), stopped);
    assert.strictEqual(keys.paste, 86);
});
