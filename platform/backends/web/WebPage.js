// The page side of the web backend: each window of the program is a canvas of its own, input
// becomes the layer's events in one queue, and the loop's wait sleeps until an event or a
// deadline. Compiled into tanglepath.js ahead of the program (--pre-js).

// The program's error stream is console.error, as a failed save must report there.
Module["printErr"] = (text) => console.error(text);

var TanglepathPage = (() => {
    // The layer's event types, in the order of platform::EventType.
    const KeyDown = 0, TextInput = 1, MouseDown = 2, MouseUp = 3, MouseMove = 4;

    const windows = new Map(); // id -> window record
    const queue = [];
    const pressed = new Map(); // mouse button -> id of the window that took the press
    let pressPoint = null; // where the left button went down, in CSS pixels of the page
    let pointer = null; // where the pointer is
    let drag = null; // the window that follows the pointer, and where both started
    let nextId = 1;
    let topZ = 10;
    let textInput = false;
    let clipboard = "";
    let errorShown = false;
    let waiter = null;
    let waitTimer = 0;
    let density = 1; // backing-store pixels per CSS pixel
    let textBox = null;

    // Timers fire late, often by more than a millisecond, and browsers clamp a nested
    // setTimeout to 4 ms. A long wait rests on a timer set for just past the deadline: a
    // millisecond late costs a timer of that length nothing. A short one sleeps on a timer to
    // half a millisecond before the deadline when there is room for one of a millisecond, and
    // messages to ourselves, neither clamped nor coarse, cover the rest, so that a 2 ms timer
    // keeps its rate: spinning on messages all the way burns a core, and a renderer that does
    // is stalled for milliseconds more often than one that sleeps. Waking through a message
    // also keeps the next wait's timer from counting as nested. Without a deadline nothing
    // runs until an event comes.
    const kLongWaitMs = 10;
    const kTimerMarginMs = 0.5;
    const channel = new MessageChannel();
    let deadline = -1;
    let messagePosted = false;
    channel.port1.onmessage = () => {
        messagePosted = false;
        if (waiter && (queue.length || (deadline >= 0 && performance.now() >= deadline))) {
            const resume = waiter;
            waiter = null;
            deadline = -1;
            resume();
        } else if (waiter && deadline >= 0) {
            approach();
        }
    };
    function postMessageToSelf() {
        if (!messagePosted) {
            messagePosted = true;
            channel.port2.postMessage(0);
        }
    }
    function approach() {
        const left = deadline - performance.now();
        if (left >= kLongWaitMs) {
            waitTimer = setTimeout(approach, Math.ceil(left));
        } else if (left >= kTimerMarginMs + 1) {
            waitTimer = setTimeout(approach, Math.floor(left - kTimerMarginMs));
        } else {
            postMessageToSelf();
        }
    }
    function wake() {
        if (waiter) {
            clearTimeout(waitTimer);
            postMessageToSelf();
        }
    }

    function status(error) {
        let box = document.getElementById("tp-status");
        if (!box) {
            box = document.createElement("div");
            box.id = "tp-status";
            document.body.appendChild(box);
        }
        box.textContent = "";
        box.hidden = false;
        box.setAttribute("role", error ? "alert" : "status");
        box.className = error ? "tp-error" : "";
        return box;
    }

    function restartLink(box, label) {
        const link = document.createElement("a");
        link.href = location.href.replace(/#.*$/, "");
        link.textContent = label;
        box.appendChild(document.createTextNode(" "));
        box.appendChild(link);
    }

    function deviceScale() {
        return Math.max(1, Math.floor(window.devicePixelRatio || 1));
    }

    function place(win) {
        if (win.moved) {
            setPosition(win, win.left, win.top);
            return;
        }
        const owner = windows.get(win.owner);
        let left, top;
        if (owner && owner.visible) {
            left = owner.left + Math.floor((owner.cssWidth - win.cssWidth) / 2);
            top = owner.top + Math.floor((owner.cssHeight - win.cssHeight) / 2);
        } else {
            left = Math.floor((window.innerWidth - win.cssWidth) / 2);
            top = Math.floor((window.innerHeight - win.cssHeight) / 2);
        }
        setPosition(win, Math.max(0, left), Math.max(0, top));
    }

    function setPosition(win, left, top) {
        win.left = left;
        win.top = top;
        win.canvas.style.left = left + "px";
        win.canvas.style.top = top + "px";
    }

    // A dragged window keeps a corner of itself on the page, where the pointer can take it.
    function follow(x, y) {
        const win = windows.get(drag.id);
        if (!win) {
            drag = null;
            return;
        }
        const grip = 40;
        const left = Math.min(Math.max(drag.left + x - drag.x, grip - win.cssWidth),
                              window.innerWidth - grip);
        const top = Math.min(Math.max(drag.top + y - drag.y, 0), window.innerHeight - grip);
        win.moved = true;
        setPosition(win, Math.round(left), Math.round(top));
        placeTextBox();
    }

    function placeAll() {
        // Owners before the windows above them: ids grow with creation, owners come first.
        Array.from(windows.values()).sort((a, b) => a.z - b.z).forEach(place);
        placeTextBox();
    }

    // The backing store follows the device pixel ratio in whole steps; the browser shows it
    // at the window's size in CSS pixels, nearest neighbour.
    function sizeBacking(win) {
        const factor = win.scale * density;
        win.canvas.width = win.width * factor;
        win.canvas.height = win.height * factor;
        win.context = win.canvas.getContext("2d", {alpha: false});
        win.context.imageSmoothingEnabled = false;
        win.context.drawImage(win.frame, 0, 0, win.width * factor, win.height * factor);
    }

    function rescale() {
        const wanted = deviceScale();
        if (wanted !== density) {
            density = wanted;
            windows.forEach(sizeBacking);
        }
        placeAll();
    }

    function topmost() {
        let best = null;
        windows.forEach((win) => {
            if (win.visible && (!best || win.z > best.z)) {
                best = win;
            }
        });
        return best;
    }

    function push(event) {
        queue.push(event);
        wake();
    }

    function shiftOf(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    }

    function windowOf(element) {
        let found = 0;
        windows.forEach((win, id) => {
            if (win.canvas === element) {
                found = id;
            }
        });
        return found;
    }

    function mouse(type, id, e) {
        const rect = windows.get(id).canvas.getBoundingClientRect();
        const event = {type, window: id, shift: shiftOf(e), button: e.button,
                       x: Math.floor(e.clientX - rect.left), y: Math.floor(e.clientY - rect.top)};
        const last = queue[queue.length - 1];
        if (type === MouseMove && last && last.type === MouseMove && last.window === id) {
            queue[queue.length - 1] = event; // only the latest position matters
            return;
        }
        push(event);
    }

    const namedKeys = {
        Backspace: 8, Tab: 9, Enter: 13, Escape: 27, " ": 32, PageUp: 33, PageDown: 34, End: 35,
        Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45,
        Delete: 46, Shift: 16, Control: 17, Alt: 18, Pause: 19, CapsLock: 20,
    };
    const punctuation = {
        Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
        Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
    };
    // Keypad keys with Num Lock off arrive as the navigation keys printed on them.
    const keypad = {NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110,
                    NumpadDivide: 111};

    // The virtual-key code of a key, or 0 for keys the windows have no use for.
    function virtualKey(e) {
        if (e.key.length === 1 && /[a-z]/i.test(e.key)) {
            return e.key.toUpperCase().charCodeAt(0);
        }
        if (/^Digit[0-9]$/.test(e.code)) {
            return 48 + Number(e.code[5]);
        }
        if (/^Numpad[0-9]$/.test(e.code) && /^[0-9]$/.test(e.key)) {
            return 96 + Number(e.key);
        }
        if (/^F([1-9]|1[0-2])$/.test(e.key)) {
            return 111 + Number(e.key.slice(1));
        }
        if (e.key in namedKeys) {
            return namedKeys[e.key];
        }
        if (e.code in keypad && e.key.length === 1) {
            return keypad[e.code];
        }
        return punctuation[e.code] || 0;
    }

    // Keys the page would otherwise act on: scrolling, focus moves, going back.
    const pageKeys = new Set([8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 46]);

    function onKeyDown(e) {
        if (e.isComposing || e.keyCode === 229 || errorShown) {
            return; // the input method owns the key
        }
        const win = topmost();
        const key = virtualKey(e);
        if (!win || key === 0) {
            return;
        }
        if (textInput && key === 86 && (e.ctrlKey || e.metaKey)) {
            return; // the paste event brings the text, then the key
        }
        const typing = textInput && e.key.length === 1 && !e.ctrlKey && !e.metaKey;
        if (!typing && (pageKeys.has(key) || e.ctrlKey)) {
            e.preventDefault();
        }
        push({type: KeyDown, window: win.id, key, shift: shiftOf(e)});
    }

    function placeTextBox() {
        const win = topmost();
        if (textBox && win) {
            textBox.style.left = win.left + "px";
            textBox.style.top = win.top + "px";
        }
    }

    function createTextBox() {
        textBox = document.createElement("textarea");
        textBox.className = "tp-text";
        textBox.setAttribute("aria-label", "Name");
        textBox.autocomplete = "off";
        textBox.spellcheck = false;
        textBox.addEventListener("input", (e) => {
            // Composition text arrives whole at compositionend.
            if (e.isComposing || e.inputType === "insertCompositionText") {
                return;
            }
            if (e.data) {
                push({type: TextInput, window: topmost() ? topmost().id : 0, text: e.data});
            }
            textBox.value = "";
        });
        textBox.addEventListener("compositionend", (e) => {
            if (e.data) {
                push({type: TextInput, window: topmost() ? topmost().id : 0, text: e.data});
            }
            textBox.value = "";
        });
        textBox.addEventListener("paste", (e) => {
            e.preventDefault();
            clipboard = e.clipboardData ? e.clipboardData.getData("text") : "";
            const win = topmost();
            if (win) {
                push({type: KeyDown, window: win.id, key: 86, shift: 2});
            }
        });
        document.body.appendChild(textBox);
    }

    function start() {
        density = deviceScale();
        window.addEventListener("keydown", onKeyDown, true);
        window.addEventListener("mouseup", (e) => {
            const id = pressed.get(e.button) || windowOf(e.target);
            pressed.delete(e.button);
            if (drag && e.button === 0) {
                drag = null; // the window system's, as on the desktop: no release for the game
                return;
            }
            if (id) {
                mouse(MouseUp, id, e);
            }
        }, true);
        window.addEventListener("mousemove", (e) => {
            pointer = {x: e.clientX, y: e.clientY};
            if (drag) {
                follow(e.clientX, e.clientY);
                return;
            }
            // A window that took a press keeps the pointer until the release, as on the desktop.
            const id = pressed.size ? pressed.values().next().value : windowOf(e.target);
            if (id && windows.has(id)) {
                mouse(MouseMove, id, e);
            }
        }, true);
        window.addEventListener("resize", rescale);
        createTextBox();
        const status = document.getElementById("tp-status");
        if (status) {
            status.hidden = true;
        }
    }

    return {
        start,
        wake,

        // Resolves when an event is queued or the clock (performance.now) reaches until;
        // until < 0 waits for an event only.
        wait(until) {
            if (queue.length) {
                return Promise.resolve();
            }
            return new Promise((resolve) => {
                waiter = resolve;
                deadline = until;
                if (deadline >= 0) {
                    approach();
                }
            });
        },

        take() {
            return queue.shift() || null;
        },

        // A window of width x height logical pixels, each shown as scale x scale CSS pixels.
        createWindow(title, width, height, scale, isMain, icon) {
            const id = nextId++;
            const canvas = document.createElement("canvas");
            canvas.className = "tp-window";
            canvas.title = title;
            canvas.style.width = width * scale + "px";
            canvas.style.height = height * scale + "px";
            canvas.hidden = true;
            canvas.addEventListener("mousedown", (e) => {
                e.preventDefault(); // keeps the focus where text input wants it
                pressed.set(e.button, id);
                if (e.button === 0) {
                    pressPoint = pointer = {x: e.clientX, y: e.clientY};
                }
                mouse(MouseDown, id, e);
            });
            canvas.addEventListener("contextmenu", (e) => e.preventDefault());
            const frame = document.createElement("canvas");
            frame.width = width;
            frame.height = height;
            const win = {id, canvas, frame, frameContext: frame.getContext("2d", {alpha: false}),
                         width, height, scale, cssWidth: width * scale, cssHeight: height * scale,
                         visible: false, owner: 0, z: ++topZ, left: 0, top: 0};
            windows.set(id, win);
            sizeBacking(win);
            document.body.appendChild(canvas);
            place(win);
            if (isMain) {
                document.title = title;
                if (icon) {
                    const link = document.createElement("link");
                    link.rel = "icon";
                    link.href = icon.toDataURL("image/png");
                    document.head.appendChild(link);
                }
            }
            return id;
        },

        destroyWindow(id) {
            const win = windows.get(id);
            if (win) {
                win.canvas.remove();
                windows.delete(id);
            }
        },

        showWindow(id, visible) {
            const win = windows.get(id);
            if (win) {
                if (visible && !win.visible) {
                    win.moved = false; // each showing of a modal window is centred on its owner
                }
                win.visible = visible;
                win.canvas.hidden = !visible;
                if (!visible) {
                    win.owner = 0;
                }
                place(win);
                placeTextBox();
            }
        },

        // The program found that the left press on the window grabs it: the window follows the
        // pointer until the release, as a window manager would move it.
        beginDrag(id) {
            const win = windows.get(id);
            if (win && pressed.get(0) === id && pressPoint) {
                drag = {id, x: pressPoint.x, y: pressPoint.y, left: win.left, top: win.top};
                follow(pointer.x, pointer.y);
            }
        },

        activateWindow(id, owner) {
            const win = windows.get(id);
            if (win) {
                win.owner = owner;
                win.z = ++topZ;
                win.canvas.style.zIndex = win.z;
                place(win);
                placeTextBox();
            }
        },

        // rgba: w * h * 4 bytes of the changed area at (x, y).
        present(id, rgba, x, y, w, h) {
            const win = windows.get(id);
            if (!win || w <= 0 || h <= 0) {
                return;
            }
            win.frameContext.putImageData(new ImageData(rgba, w, h), x, y);
            const f = win.scale * density;
            win.context.drawImage(win.frame, x, y, w, h, x * f, y * f, w * f, h * f);
        },

        setTextInput(enabled) {
            textInput = enabled;
            if (enabled) {
                placeTextBox();
                textBox.focus({preventScroll: true});
            } else {
                textBox.blur();
                textBox.value = "";
            }
        },

        clipboardText() {
            return clipboard;
        },

        iconCanvas(rgba, w, h) {
            const canvas = document.createElement("canvas");
            canvas.width = w;
            canvas.height = h;
            canvas.getContext("2d").putImageData(new ImageData(rgba, w, h), 0, 0);
            return canvas;
        },

        showError(title, message) {
            errorShown = true;
            windows.forEach((win) => { win.canvas.hidden = true; });
            const box = status(true);
            const heading = document.createElement("strong");
            heading.textContent = title;
            box.appendChild(heading);
            box.appendChild(document.createTextNode(": " + message));
        },

        // The program has returned: its windows go and the page says so.
        end() {
            windows.forEach((win) => win.canvas.remove());
            windows.clear();
            if (textBox) {
                textBox.remove();
            }
            window.removeEventListener("keydown", onKeyDown, true);
            document.body.dataset.ended = "true";
            if (errorShown) {
                restartLink(document.getElementById("tp-status"), "Try again");
                return;
            }
            const box = status(false);
            box.appendChild(document.createTextNode("The game has ended."));
            restartLink(box, "Play again");
        },
    };
})();
