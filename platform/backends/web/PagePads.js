// Pads through the Gamepad API's standard mapping, as the layer's pad events. The page reads
// them once a frame while one is connected, and not at all otherwise or once the program has
// ended; while another program or tab has the player, their pads are not the game's. Compiled
// into tanglepath.js ahead of WebPage.js (--pre-js).

var TanglepathPads = (page) => {
    // The layer's event types, in the order of platform::EventType.
    const PadDown = 13, PadUp = 14, PadMotion = 15, PadRemoved = 16;
    // The standard mapping's button of each of the layer's platform::PadButton: A, B, X, Y,
    // Back, Start, then the D-pad up, down, left, right. Axes 0 and 1 are the left stick.
    const padButtons = [0, 1, 2, 3, 8, 9, 12, 13, 14, 15];
    const told = new Map(); // gamepad index -> what the program was told of it
    let frame = 0;

    function axisValue(value) {
        return Math.round(Math.max(-1, Math.min(1, value || 0)) * 32767);
    }

    function read() {
        frame = 0;
        if (document.body.dataset.ended) {
            return;
        }
        const front = document.visibilityState === "visible" && document.hasFocus();
        const seen = new Set();
        for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
            if (!pad || !pad.connected || pad.mapping !== "standard") {
                continue;
            }
            seen.add(pad.index);
            let state = told.get(pad.index);
            if (!state) {
                state = {buttons: padButtons.map(() => false), axes: [0, 0]};
                told.set(pad.index, state);
            }
            padButtons.forEach((from, key) => {
                const down = Boolean(pad.buttons[from] && pad.buttons[from].pressed);
                if (down !== state.buttons[key]) {
                    state.buttons[key] = down;
                    if (front) {
                        page.push({type: down ? PadDown : PadUp, pad: pad.index, padKey: key});
                    }
                }
            });
            [0, 1].forEach((axis) => {
                const value = axisValue(pad.axes[axis]);
                if (value !== state.axes[axis]) {
                    state.axes[axis] = value;
                    if (front) {
                        page.push({type: PadMotion, pad: pad.index, axis, value});
                    }
                }
            });
        }
        told.forEach((state, index) => {
            if (!seen.has(index)) {
                told.delete(index);
                page.push({type: PadRemoved, pad: index});
            }
        });
        if (told.size) {
            frame = requestAnimationFrame(read);
        }
    }

    function connected() {
        if (!frame) {
            frame = requestAnimationFrame(read);
        }
    }

    return {
        start() {
            window.addEventListener("gamepadconnected", connected);
        },
    };
};
