// A finger on the page's windows as the layer's touch events: one finger at a time, and the
// window it went down on follows it to the lift, as a pressed mouse button does. The page makes
// no mouse events of it, and neither scrolls nor zooms. What a stroke means (a tap, a swipe) is
// the program's to tell. Compiled into tanglepath.js ahead of WebPage.js (--pre-js).

var TanglepathTouch = (page) => {
    // The layer's event types, in the order of platform::EventType.
    const TouchDown = 9, TouchMove = 10, TouchUp = 11, TouchCancel = 12;
    let finger = null; // its id, its window, where it went down in the window's pixels

    function followed(e) {
        return finger ? Array.from(e.changedTouches).find((t) => t.identifier === finger.id)
                      : null;
    }

    function send(type, window, t) {
        const at = page.windowPoint(window, t.clientX, t.clientY);
        const event = {type, window, x: at.x, y: at.y};
        if (type === TouchMove) {
            page.pushLatest(event);
        } else {
            page.push(event);
        }
        return at;
    }

    // A phone shows its keyboard only for a focus given while the player's tap is handled,
    // which the program's own focus, given later, is not: a tap on the text box gives it here.
    function keyboardOnTap(window, start, end) {
        const area = page.textArea(window);
        const inside = (p) => area && p.x >= area.x && p.x < area.x + area.width &&
                              p.y >= area.y && p.y < area.y + area.height;
        if (inside(start) && inside(end)) {
            page.focusText();
        }
    }

    return {
        start(window, e) {
            e.preventDefault();
            const t = e.changedTouches[0];
            if (finger || !t || !page.has(window)) {
                return;
            }
            finger = {id: t.identifier, window, start: send(TouchDown, window, t)};
        },

        move(e) {
            const t = followed(e);
            if (t && page.has(finger.window)) {
                e.preventDefault();
                send(TouchMove, finger.window, t);
            }
        },

        end(e) {
            const t = followed(e);
            if (!t) {
                return;
            }
            const took = finger;
            finger = null;
            if (!page.has(took.window)) {
                return;
            }
            e.preventDefault();
            if (e.type === "touchcancel") {
                page.push({type: TouchCancel, window: took.window});
                return;
            }
            keyboardOnTap(took.window, took.start, send(TouchUp, took.window, t));
        },
    };
};
