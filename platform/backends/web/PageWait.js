// The loop's wait on the page: resolves when an event is queued or a deadline comes, keeping a
// short timer's rate without spinning. Compiled into tanglepath.js ahead of WebPage.js
// (--pre-js).

var TanglepathWait = (queued) => {
    let waiter = null;
    let waitTimer = 0;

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
        if (waiter && (queued() || (deadline >= 0 && performance.now() >= deadline))) {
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

    return {
        wake,

        // Resolves when an event is queued or the clock (performance.now) reaches until;
        // until < 0 waits for an event only.
        wait(until) {
            if (queued()) {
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
    };
};
